// XlatorDumpCurve of a line beside the parts it is made of, measured alone in
// the same binary: the length query, the three evaluations and four AddStr
// calls. The dump should stay within twice the sum of its parts. And beside the
// same bytes by hand: std::to_chars, the closed-form length and the points
// computed from the line's origin and direction, read as a caller reads them.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRGeoFactory.h"
#include "GYRLine.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorLengthGeomTool.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTrace.h"

namespace {

// The segment from (0,0,0) to (12.5,0,0) that the benchmarks here share, with its parameters
// worked out at set-up so that the timed loops don't pay for the limits query. Each benchmark
// builds its own before its loop.
struct LineFixture {
  LineFixture() {
    // With these two modes the dump carries the type name and the tag as "(T<tag>)", which
    // DumpByHand writes too; other settings would break the byte comparison.
    GYRXlatorTraceModeNOTAGset(0);
    GYRXlatorTraceModeNOREFset(1);
    line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
    line->SetTypeName("TestCurve");
    GYRCrvLimits limits;
    line->GetLimits(limits);
    limits.GetStartParam(start);
    limits.GetEndParam(end);
    middle.SetParam(0.5, start, end);
    // A dump of this line takes about 100 characters, so the buffer need not grow inside a timed
    // loop.
    text.Reserve(256);
  }

  // Declared first and so destroyed last; line is created by it and is not deleted here.
  GYRGeoFactory factory;
  GYRLine* line = nullptr;
  GYRCrvParam start, middle, end;
  GYRUnicodeString text;
};

void BM_DumpCurve(benchmark::State& state) {
  LineFixture f;
  for (auto _ : state) {
    // The text is kept from one iteration to the next, so it must be emptied or the dumps would
    // pile up in it.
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
    // Constants equal to what the fixture's line gives (length 12.5, middle at 6.25), so that only
    // the formatting is timed.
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
    // Unlike the separate parts, the computed values feed the formatting here. The prefix, type
    // name and tag are not written.
    const double length = GYRXlatorLengthGeomTool::GetCurveLength(f.line, nullptr);
    f.line->Eval(f.start, GYRCrvEvalCommand::EvalPoint, &points[0]);
    f.line->Eval(f.end, GYRCrvEvalCommand::EvalPoint, &points[1]);
    f.line->Eval(f.middle, GYRCrvEvalCommand::EvalPoint, &points[2]);
    f.text.Clear();
    AddStr(f.text, "L : %f", length);
    AddStr(f.text, " : S(%.3f,%.3f,%.3f)", points[0].GetX(), points[0].GetY(), points[0].GetZ());
    // The middle was evaluated last, into points[2], but is printed second.
    AddStr(f.text, " : M(%.3f,%.3f,%.3f)", points[2].GetX(), points[2].GetY(), points[2].GetZ());
    AddStr(f.text, " : E(%.3f,%.3f,%.3f)", points[1].GetX(), points[1].GetY(), points[1].GetZ());
    benchmark::DoNotOptimize(f.text.ConvertToChar());
  }
}
BENCHMARK(BM_PartsTogether);

// The dump's bytes by hand; returns the end.
char* Put(char* out, const char* text) {
  // No terminating null is copied: the next piece starts at the returned end.
  const std::size_t n = std::strlen(text);
  std::memcpy(out, text, n);
  return out + n;
}

char* PutFixed(char* out, double value, int precision) {
  // 400 characters hold any finite double at the precisions used: 309 digits, a sign, the point
  // and 6 decimals make 317. The caller must have the room.
  return std::to_chars(out, out + 400, value, std::chars_format::fixed, precision).ptr;
}

// Writes origin + t * direction; t is a parameter of the line, which is a distance only when the
// direction has length 1.
char* PutPoint(char* out, const char* label, const GYRLine& line, double t) {
  const GYRMathPoint& o = line.GetOrigin();
  const GYRMathVector& d = line.GetDirection();
  out = Put(out, label);
  *out++ = '(';
  out = PutFixed(out, o.GetX() + t * d.GetX(), 3);
  *out++ = ',';
  out = PutFixed(out, o.GetY() + t * d.GetY(), 3);
  *out++ = ',';
  out = PutFixed(out, o.GetZ() + t * d.GetZ(), 3);
  *out++ = ')';
  return out;
}

char* DumpByHand(const GYRLine& line, char* out) {
  out = Put(out, "C ");
  out = Put(out, line.GetTypeName());
  out = Put(out, "(T");
  out = std::to_chars(out, out + 20, line.GetTag()).ptr;
  *out++ = ')';
  GYRCrvLimits limits;
  line.GetLimits(limits);
  const double low = limits.GetLow().GetParam();
  const double high = limits.GetHigh().GetParam();
  const GYRMathVector& d = line.GetDirection();
  // Length per unit of parameter, so the direction need not be normalised: (1,0,0) over 0 to 12.5
  // and (12.5,0,0) over 0 to 1 both give 12.5.
  const double speed = std::sqrt(d.GetX() * d.GetX() + d.GetY() * d.GetY() + d.GetZ() * d.GetZ());
  out = Put(out, " L : ");
  out = PutFixed(out, speed * (high - low), 6);
  out = PutPoint(out, " : S", line, low);
  out = PutPoint(out, " : M", line, low + 0.5 * (high - low));
  return PutPoint(out, " : E", line, high);
}

void BM_FloorDumpCurveByHand(benchmark::State& state) {
  LineFixture f;
  char text[1024];
  XlatorDumpCurve(f.line, f.text, "C ", nullptr);
  // Checked once before timing, since a floor that writes other bytes would be no fair comparison.
  if (std::string(text, DumpByHand(*f.line, text)) != f.text.ConvertToChar()) {
    state.SkipWithError("the dump by hand differs from XlatorDumpCurve's");
    return;
  }
  for (auto _ : state) {
    GYRLine* line = f.line;
    // Hides where the pointer comes from, so the compiler can't work out the line's values ahead
    // of the loop.
    benchmark::DoNotOptimize(line);
    f.text.Clear();
    const char* end = DumpByHand(*line, text);
    // The length is passed because the buffer has no terminating null; the result ends up in the
    // same string type as the dump's.
    f.text.Append(text, static_cast<std::size_t>(end - text));
    benchmark::DoNotOptimize(f.text.ConvertToChar());
  }
}
BENCHMARK(BM_FloorDumpCurveByHand);

} // namespace
