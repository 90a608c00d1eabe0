// Curve lengths of the modeler: closed forms against one evaluation, elliptic integrals and quadrature
// with their evaluation counts.
#include <memory>

#include <benchmark/benchmark.h>

#include "GYRDynCreateMassProperties1D.h"
#include "GYRGeoFactory.h"

namespace {

struct Model {
  GYRGeoFactory factory;
  GYRMathPoint o{0, 0, 0};
  GYRMathVector z{0, 0, 1}, x{1, 0, 0};
  GYRLine* line = factory.CreateLine(o, GYRMathPoint(12.5, 3, 1));
  GYRCircle* arc = factory.CreateCircle(o, z, x, 2.0, 0.25, 2.5);
  GYREllipse* ellipse = factory.CreateEllipse(o, z, x, 3.0, 1.0, 0.25, 5.5);
  GYRPlane* stretched = factory.CreatePlane(o, GYRMathVector(3, 0, 0), GYRMathVector(0, 1, 0));
  GYRPCircle* pcircle = factory.CreatePCircle(stretched, GYRSurParam(0, 0), 1.0, 0.25, 5.5);
};

Model& TheModel() {
  static Model model;
  return model;
}

void Measure(benchmark::State& state, const GYRCurve* curve) {
  std::unique_ptr<GYRDynMassProperties1D> mass(GYRDynCreateMassProperties1D(curve));
  for (auto _ : state)
    benchmark::DoNotOptimize(mass->GetLength());
  state.counters["evaluations"] = mass->GetEvaluationCount();
}

// The floor: one point evaluation of the same curve.
void BM_OneEvaluation(benchmark::State& state) {
  GYRMathPoint p;
  GYRCrvParam t(1.0);
  for (auto _ : state) {
    TheModel().arc->Eval(t, GYRCrvEvalCommand::EvalPoint, &p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_OneEvaluation);

void BM_LineLength(benchmark::State& state) {
  Measure(state, TheModel().line);
}
BENCHMARK(BM_LineLength);

void BM_ArcLength(benchmark::State& state) {
  Measure(state, TheModel().arc);
}
BENCHMARK(BM_ArcLength);

void BM_EllipseLength(benchmark::State& state) {
  Measure(state, TheModel().ellipse);
}
BENCHMARK(BM_EllipseLength);

// A general curve: the same ellipse as a p-circle on a stretched plane, integrated.
void BM_PCircleLength(benchmark::State& state) {
  Measure(state, TheModel().pcircle);
}
BENCHMARK(BM_PCircleLength);

} // namespace
