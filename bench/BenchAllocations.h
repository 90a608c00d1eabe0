// BenchAllocations.h - counts every allocation of a benchmark program.
//
// Included by exactly one source of a program (each benchmark program is one
// source): it replaces the global operator new and delete, so that a loop can
// show how many allocations a call makes with AllocationsPerCall.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

namespace gyrbench {

inline std::atomic<long> allocations{0};

// Allocations per iteration of state since before, as a counter.
inline benchmark::Counter AllocationsPerCall(const benchmark::State& state, long before) {
  const double iterations = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
  return benchmark::Counter(static_cast<double>(allocations.load(std::memory_order_relaxed) - before) /
                            iterations);
}

} // namespace gyrbench

// Kept out of line so that the compiler never pairs an inlined malloc with an
// inlined free across new and delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
  gyrbench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
