// Save collector: appending n elements, at 100,000 and 1,000,000, beside the
// floor of the same work without the collector (the elements made one by one
// and kept in a growing vector of owners). Appending is amortised constant
// time, so the time per element stays flat from one size to the other.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "GYRXlatorSaveQ7.h"

namespace {

GYRGeometry* FakeGeometry(int i) {
  // Never dereferenced: the collector only keeps the pointer.
  return reinterpret_cast<GYRGeometry*>(static_cast<std::uintptr_t>(i + 1) * 64u);
}

// From the default capacity, so the slot array doubles log2(n / 20) times.
void BM_CollectorAppend(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    GYRXlatorSaveQ7Collector collector;
    for (int i = 0; i < count; ++i)
      benchmark::DoNotOptimize(collector.Append(FakeGeometry(i)));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CollectorAppend)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Floor: the same element allocations, owned by a vector that grows by itself.
void BM_FloorVectorOfElements(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<std::unique_ptr<GYRXlatorSaveQ7Elem>> elements;
    for (int i = 0; i < count; ++i) {
      elements.push_back(std::make_unique<GYRXlatorSaveQ7Elem>());
      elements.back()->SetGeometry(FakeGeometry(i));
      benchmark::DoNotOptimize(elements.back().get());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FloorVectorOfElements)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
