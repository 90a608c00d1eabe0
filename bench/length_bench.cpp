// Curve lengths as translators ask for them: GetCurveLength of a line and of a
// circle arc (the tool makes and deletes the modeler's mass-properties object on
// every call), each beside its floor, the closed form computed by hand from the
// curve's own data. The allocs_per_call counter shows that a warm call takes
// nothing from the heap.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "GYRCircle.h"
#include "GYRGeoFactory.h"
#include "GYRLine.h"
#include "GYRXlatorLengthGeomTool.h"

namespace {

std::atomic<long> gAllocations{0};

struct Model {
  GYRGeoFactory factory;
  GYRLine* line = factory.CreateLine(GYRMathPoint(1, 2, 3), GYRMathPoint(13.5, 5, 4));
  GYRCircle* arc = factory.CreateCircle(GYRMathPoint(0, 0, 0), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0),
                                        2.0, 0.25, 2.5);
};

Model& TheModel() {
  static Model model;
  return model;
}

// The curve is read through a pointer the compiler cannot see through, so the
// floor recomputes the closed form on every iteration as a caller would.
template <class Curve>
Curve* Opaque(Curve* curve) {
  benchmark::DoNotOptimize(curve);
  return curve;
}

double LineByHand(const GYRLine* line) {
  const GYRMathVector& d = line->GetDirection();
  const double norm = std::sqrt(d.GetX() * d.GetX() + d.GetY() * d.GetY() + d.GetZ() * d.GetZ());
  return norm * (line->GetHighParam() - line->GetLowParam());
}

double ArcByHand(const GYRCircle* arc) {
  return arc->GetRadius() * (arc->GetHighParam() - arc->GetLowParam());
}

template <class Curve>
void Measure(benchmark::State& state, Curve* curve) {
  const long before = gAllocations.load(std::memory_order_relaxed);
  for (auto _ : state)
    benchmark::DoNotOptimize(GYRXlatorLengthGeomTool::GetCurveLength(Opaque(curve), nullptr));
  const long allocations = gAllocations.load(std::memory_order_relaxed) - before;
  state.counters["allocs_per_call"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}

void BM_GetCurveLengthLine(benchmark::State& state) {
  GYRXlatorLengthGeomTool::GetCurveLength(TheModel().line, nullptr); // warm
  Measure(state, TheModel().line);
}
BENCHMARK(BM_GetCurveLengthLine);

void BM_ClosedFormLine(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(LineByHand(Opaque(TheModel().line)));
}
BENCHMARK(BM_ClosedFormLine);

void BM_GetCurveLengthArc(benchmark::State& state) {
  GYRXlatorLengthGeomTool::GetCurveLength(TheModel().arc, nullptr); // warm
  Measure(state, TheModel().arc);
}
BENCHMARK(BM_GetCurveLengthArc);

void BM_ClosedFormArc(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ArcByHand(Opaque(TheModel().arc)));
}
BENCHMARK(BM_ClosedFormArc);

} // namespace

// Counts every allocation of the process, so allocs_per_call shows what a call takes from the heap.
__attribute__((noinline)) void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
