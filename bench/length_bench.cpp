// Curve lengths as translators ask for them: GetCurveLength of a line and of a
// circle arc (the tool makes and deletes the modeler's mass-properties object on
// every call), each beside its floor, the closed form computed by hand from the
// curve's limits and data as a caller reads them. The allocs_per_call counter shows that a warm call takes
// nothing from the heap.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchAllocations.h"
#include "GYRCircle.h"
#include "GYRCrvLimits.h"
#include "GYRGeoFactory.h"
#include "GYRLine.h"
#include "GYRXlatorLengthGeomTool.h"

namespace {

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

// The closed forms as a caller holding the curve computes them: its current
// limits through the limits query (a call into the modeler, as the tool's
// path makes), its direction or radius through its accessors.
double LimitsRange(const GYRCurve* curve) {
  GYRCrvLimits limits;
  curve->GetLimits(limits);
  return limits.GetHigh().GetParam() - limits.GetLow().GetParam();
}

double LineByHand(const GYRLine* line) {
  const GYRMathVector& d = line->GetDirection();
  const double norm = std::sqrt(d.GetX() * d.GetX() + d.GetY() * d.GetY() + d.GetZ() * d.GetZ());
  return norm * LimitsRange(line);
}

double ArcByHand(const GYRCircle* arc) {
  return arc->GetRadius() * LimitsRange(arc);
}

// The same closed forms from the curves' inspection fields, without the limits
// query: what the arithmetic alone costs.
double LineFromFields(const GYRLine* line) {
  const GYRMathVector& d = line->GetDirection();
  const double norm = std::sqrt(d.GetX() * d.GetX() + d.GetY() * d.GetY() + d.GetZ() * d.GetZ());
  return norm * (line->GetHighParam() - line->GetLowParam());
}

double ArcFromFields(const GYRCircle* arc) {
  return arc->GetRadius() * (arc->GetHighParam() - arc->GetLowParam());
}

template <class Curve>
void Measure(benchmark::State& state, Curve* curve) {
  const long before = gyrbench::allocations.load();
  for (auto _ : state)
    benchmark::DoNotOptimize(GYRXlatorLengthGeomTool::GetCurveLength(Opaque(curve), nullptr));
  state.counters["allocs_per_call"] = gyrbench::AllocationsPerCall(state, before);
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

void BM_ClosedFormLineFromFields(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(LineFromFields(Opaque(TheModel().line)));
}
BENCHMARK(BM_ClosedFormLineFromFields);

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

void BM_ClosedFormArcFromFields(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ArcFromFields(Opaque(TheModel().arc)));
}
BENCHMARK(BM_ClosedFormArcFromFields);

} // namespace
