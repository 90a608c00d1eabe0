// Selector decoding on the hot path of a translator: CStrFind_K on a short
// selector, beside the floor, an allocation-free std::string_view scan that
// answers the same question (the result, the segment count and the matching
// segment). The allocs_per_call counter shows that a warm call allocates
// nothing.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string_view>

#include "BenchAllocations.h"
#include "GYRMathDebug.h"
#include "GYRXlatorDecodeTool.h"

namespace {

// Magnitude-insensitive match of number under prefix "k" in the segments of
// selector, with the count of segments and the matching position.
int FloorFindK(std::string_view selector, int number, int& nbr, int& pos) {
  int result = 0;
  pos = 0;
  nbr = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = selector.find('.', start);
    const std::string_view segment = selector.substr(start, end - start);
    ++nbr;
    if (!pos && segment.size() >= 2 && segment[0] == 'k') {
      const std::string_view rest = segment.substr(1);
      int value = 0;
      if (rest == "*") {
        result = -999999998;
        pos = nbr;
      } else {
        const char* first = rest.data();
        if (*first == '+') ++first;
        std::from_chars(first, rest.data() + rest.size(), value);
        if (value == number || value == -number) {
          result = number;
          pos = nbr;
        }
      }
    }
    if (end == std::string_view::npos) return result;
    start = end + 1;
  }
}

void BM_FloorStringViewFindK(benchmark::State& state) {
  const char* selector = "i3.k12.n5";
  for (auto _ : state) {
    benchmark::DoNotOptimize(selector);
    int nbr = 0;
    int pos = 0;
    int result = FloorFindK(selector, 12, nbr, pos);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(nbr);
    benchmark::DoNotOptimize(pos);
  }
}
BENCHMARK(BM_FloorStringViewFindK);

void BM_CStrFindK(benchmark::State& state) {
  GYRMathDebug::SetDebugForTests(true);
  XlatorDecodeData data;
  Init_XlatorDecodeData(data);
  const char* selector = "i3.k12.n5";
  if (GYRXlatorDecodeTool::CStrFind_K(selector, 12, data) != 12) state.SkipWithError("debug switch is off");
  const long before = gyrbench::allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(selector);
    int result = GYRXlatorDecodeTool::CStrFind_K(selector, 12, data);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(data.PosDecoded);
  }
  state.counters["allocs_per_call"] = gyrbench::AllocationsPerCall(state, before);
}
BENCHMARK(BM_CStrFindK);

void BM_SplitStringCCS(benchmark::State& state) {
  GYRListValGYRUnicodeString segments;
  for (auto _ : state) {
    GYRXlatorDecodeTool::SplitStringCCS("i3.k12.n5", segments, ".");
    benchmark::DoNotOptimize(segments.Size());
  }
}
BENCHMARK(BM_SplitStringCCS);

} // namespace
