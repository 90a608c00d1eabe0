// XlatorDumpCurve of a line beside the parts it is made of, measured alone in
// the same binary: the length query, the three evaluations and four AddStr
// calls. The dump should stay within twice the sum of its parts.
#include <benchmark/benchmark.h>

#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRGeoFactory.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorLengthGeomTool.h"
#include "GYRXlatorStrTools.h"

namespace {

struct LineFixture {
  LineFixture() {
    line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
    line->SetTypeName("TestCurve");
    GYRCrvLimits limits;
    line->GetLimits(limits);
    limits.GetStartParam(start);
    limits.GetEndParam(end);
    middle.SetParam(0.5, start, end);
    text.Reserve(256);
  }

  GYRGeoFactory factory;
  GYRLine* line = nullptr;
  GYRCrvParam start, middle, end;
  GYRUnicodeString text;
};

void BM_DumpCurve(benchmark::State& state) {
  LineFixture f;
  for (auto _ : state) {
    f.text.Clear();
    XlatorDumpCurve(f.line, f.text, "C ", nullptr);
    benchmark::DoNotOptimize(f.text.ConvertToChar());
  }
}
BENCHMARK(BM_DumpCurve);

void BM_PartLength(benchmark::State& state) {
  LineFixture f;
  for (auto _ : state)
    benchmark::DoNotOptimize(GYRXlatorLengthGeomTool::GetCurveLength(f.line, nullptr));
}
BENCHMARK(BM_PartLength);

void BM_PartThreeEvals(benchmark::State& state) {
  LineFixture f;
  GYRMathPoint points[3];
  for (auto _ : state) {
    f.line->Eval(f.start, GYRCrvEvalCommand::EvalPoint, &points[0]);
    f.line->Eval(f.end, GYRCrvEvalCommand::EvalPoint, &points[1]);
    f.line->Eval(f.middle, GYRCrvEvalCommand::EvalPoint, &points[2]);
    benchmark::DoNotOptimize(points);
  }
}
BENCHMARK(BM_PartThreeEvals);

void BM_PartFourAddStr(benchmark::State& state) {
  LineFixture f;
  for (auto _ : state) {
    f.text.Clear();
    AddStr(f.text, "L : %f", 12.5);
    AddStr(f.text, " : S(%.3f,%.3f,%.3f)", 0.0, 0.0, 0.0);
    AddStr(f.text, " : M(%.3f,%.3f,%.3f)", 6.25, 0.0, 0.0);
    AddStr(f.text, " : E(%.3f,%.3f,%.3f)", 12.5, 0.0, 0.0);
    benchmark::DoNotOptimize(f.text.ConvertToChar());
  }
}
BENCHMARK(BM_PartFourAddStr);

// The three parts run back to back: the floor the dump is compared with.
void BM_PartsTogether(benchmark::State& state) {
  LineFixture f;
  GYRMathPoint points[3];
  for (auto _ : state) {
    const double length = GYRXlatorLengthGeomTool::GetCurveLength(f.line, nullptr);
    f.line->Eval(f.start, GYRCrvEvalCommand::EvalPoint, &points[0]);
    f.line->Eval(f.end, GYRCrvEvalCommand::EvalPoint, &points[1]);
    f.line->Eval(f.middle, GYRCrvEvalCommand::EvalPoint, &points[2]);
    f.text.Clear();
    AddStr(f.text, "L : %f", length);
    AddStr(f.text, " : S(%.3f,%.3f,%.3f)", points[0].GetX(), points[0].GetY(), points[0].GetZ());
    AddStr(f.text, " : M(%.3f,%.3f,%.3f)", points[2].GetX(), points[2].GetY(), points[2].GetZ());
    AddStr(f.text, " : E(%.3f,%.3f,%.3f)", points[1].GetX(), points[1].GetY(), points[1].GetZ());
    benchmark::DoNotOptimize(f.text.ConvertToChar());
  }
}
BENCHMARK(BM_PartsTogether);

} // namespace
