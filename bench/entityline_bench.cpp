// A translator's trace line for one entity, as the demo translator writes it for a
// DXF line:
//   (i4)(k262) LINE layer Outline body GYRBody(T8) GYRLine(T7) L : 105.990566 : S(...) : M(...) : E(...)
// made with the library's calls in the demo's order (identifiers, the body's and
// the curve's marks, the length through GetCurveLength under the platform's
// guard, the three points through the curve's evaluation and AddStrPoint),
// beside the same bytes written by hand: std::to_chars, the closed-form length
// and the points computed from the line's origin and direction. Then the same
// line printed on a file channel, one print per line, beside hand formatting
// and one write(2). Both sides write into a buffer kept from line to line (as
// the demo keeps its line from entity to entity) and check at set-up that they
// give the same bytes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "BenchAllocations.h"
#include "BenchTempDir.h"
#include "GYRCrvEvalCommand.h"
#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRError.h"
#include "GYRGeoFactory.h"
#include "GYRLine.h"
#include "GYRListPtrGYRCurve.h"
#include "GYRTopData.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorBodyFactory.h"
#include "GYRXlatorLengthGeomTool.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTrace.h"
#include "RVDTkCompatCtx.h"

namespace {

// What the translator knows of the entity besides its geometry.
struct Entity {
  GYRUINTPTR ordinal = 4;
  GYRUINTPTR handle = 262;
  const char* kind = "LINE";
  const char* layer = "Outline";
};

struct Model {
  Model() {
    GYRXlatorTraceModeNOTAGset(0);
    GYRXlatorTraceModeNOREFset(1);
    curve = factory.CreateLine(GYRMathPoint(12.25, -3.5, 0), GYRMathPoint(118.2405, 1.75, 0));
    GYRListPtrGYRCurve curves;
    curves.Append(curve);
    XlatorCreateBody(&factory, &topData, curves, body, nullptr, nullptr);
  }

  GYRGeoFactory factory;
  GYRTopData topData;
  GYRLine* curve = nullptr;
  GYRBody* body = nullptr;
};

Model& TheModel() {
  static Model model;
  return model;
}

// The objects reach each iteration through pointers the compiler cannot see through.
template <class T>
T* Opaque(T* object) {
  benchmark::DoNotOptimize(object);
  return object;
}

// ------------------------------------------------------------------ with the library

GYRMathPoint PointAt(const GYRCurve& curve, const GYRCrvParam& param) {
  GYRMathPoint point(0.0, 0.0, 0.0);
  curve.Eval(param, GYRCrvEvalCommand::EvalPoint, &point, nullptr, nullptr, nullptr);
  return point;
}

// The whole curve's length under the platform's guard; 0 when the modeler fails.
double GuardedLength(GYRCurve* curve) {
  try {
    RVDTkCompatCtx guard;
    return GYRXlatorLengthGeomTool::GetCurveLength(curve, nullptr);
  } catch (GYRError::ThrowSmartPtr& handle) {
    Flush(GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle));
  }
  return 0.0;
}

// " L : " and the length as "%f" writes it, with std::to_chars, as the demo does.
void AppendLength(double length, GYRUnicodeString& line) {
  char text[400] = " L : ";
  const auto written = std::to_chars(text + 5, text + sizeof text, length, std::chars_format::fixed, 6);
  line.Append(text, static_cast<std::size_t>(written.ptr - text));
}

void LineWithLibrary(const Entity& entity, GYRBody* body, GYRCurve* curve, GYRUnicodeString& line) {
  AddStrImplemId(entity.ordinal, line);
  AddStrObjectId(entity.handle, line);
  line.Append(" ").Append(entity.kind);
  line.Append(" layer ").Append(entity.layer);
  const double length = GuardedLength(curve);
  AddStrTypTag(body, line, " body ", nullptr);
  line.Append(" ");
  AddStrTypTag(curve, line);
  GYRCrvLimits limits;
  curve->GetLimits(limits);
  GYRCrvParam start, middle, end;
  limits.GetStartParam(start);
  limits.GetEndParam(end);
  middle.SetParam(0.5, start, end);
  AppendLength(length, line);
  AddStrPoint(PointAt(*curve, start), line, " : S");
  AddStrPoint(PointAt(*curve, middle), line, " : M");
  AddStrPoint(PointAt(*curve, end), line, " : E");
  line.Append("\n");
}

// ------------------------------------------------------------------ by hand

// Room for the line: identifiers, names and nine numbers of at most 32 characters each.
constexpr std::size_t kLineRoom = 1024;

char* Put(char* out, const char* text) {
  const std::size_t n = std::strlen(text);
  std::memcpy(out, text, n);
  return out + n;
}

char* PutNumber(char* out, unsigned long long value) {
  return std::to_chars(out, out + 20, value).ptr;
}

char* PutFixed(char* out, double value, int precision) {
  return std::to_chars(out, out + 400, value, std::chars_format::fixed, precision).ptr;
}

// "Name(T<tag>)" of an object, as a caller names it without the library.
char* PutNamed(char* out, const GYRGeometry& object) {
  out = Put(out, object.GetTypeName());
  out = Put(out, "(T");
  out = PutNumber(out, object.GetTag());
  *out++ = ')';
  return out;
}

char* PutPoint(char* out, const char* label, const GYRMathPoint& origin, const GYRMathVector& direction,
               double t) {
  out = Put(out, label);
  *out++ = '(';
  out = PutFixed(out, origin.GetX() + t * direction.GetX(), 3);
  *out++ = ',';
  out = PutFixed(out, origin.GetY() + t * direction.GetY(), 3);
  *out++ = ',';
  out = PutFixed(out, origin.GetZ() + t * direction.GetZ(), 3);
  *out++ = ')';
  return out;
}

// The same bytes, the line read through its limits query and accessors; returns the end.
char* LineByHand(const Entity& entity, const GYRBody& body, const GYRLine& curve, char* out) {
  out = Put(out, "(i");
  out = PutNumber(out, entity.ordinal);
  out = Put(out, ")(k");
  out = PutNumber(out, entity.handle);
  out = Put(out, ") ");
  out = Put(out, entity.kind);
  out = Put(out, " layer ");
  out = Put(out, entity.layer);
  out = Put(out, " body ");
  out = PutNamed(out, body);
  *out++ = ' ';
  out = PutNamed(out, curve);
  GYRCrvLimits limits;
  curve.GetLimits(limits);
  const double low = limits.GetLow().GetParam();
  const double high = limits.GetHigh().GetParam();
  const GYRMathPoint& origin = curve.GetOrigin();
  const GYRMathVector& d = curve.GetDirection();
  const double speed = std::sqrt(d.GetX() * d.GetX() + d.GetY() * d.GetY() + d.GetZ() * d.GetZ());
  out = Put(out, " L : ");
  out = PutFixed(out, speed * (high - low), 6);
  out = PutPoint(out, " : S", origin, d, low);
  out = PutPoint(out, " : M", origin, d, low + 0.5 * (high - low));
  out = PutPoint(out, " : E", origin, d, high);
  *out++ = '\n';
  return out;
}

// Skips the benchmark unless both ways give the same bytes.
bool SameBytes(benchmark::State& state) {
  Model& m = TheModel();
  if (!m.body) {
    state.SkipWithError("the body of the line was not made");
    return false;
  }
  GYRUnicodeString library;
  LineWithLibrary(Entity(), m.body, m.curve, library);
  char hand[kLineRoom];
  const std::string byHand(hand, LineByHand(Entity(), *m.body, *m.curve, hand));
  if (byHand == library.ConvertToChar()) return true;
  state.SkipWithError(("the two lines differ: " + byHand + " | " + library.ConvertToChar()).c_str());
  return false;
}

// Every so often the buffers start again, so that they stay small and warm.
constexpr int kLinesPerBuffer = 64;

// ------------------------------------------------------------------ formatted

void BM_EntityLineFormatted(benchmark::State& state) {
  if (!SameBytes(state)) return;
  Model& m = TheModel();
  const Entity entity;
  GYRUnicodeString text;
  text.Reserve(kLinesPerBuffer * kLineRoom);
  int lines = 0;
  const long before = gyrbench::allocations.load();
  for (auto _ : state) {
    LineWithLibrary(entity, Opaque(m.body), Opaque(m.curve), text);
    if (++lines == kLinesPerBuffer) {
      text.Clear();
      lines = 0;
    }
  }
  state.counters["allocs_per_line"] = gyrbench::AllocationsPerCall(state, before);
  benchmark::DoNotOptimize(text.ConvertToChar());
}
BENCHMARK(BM_EntityLineFormatted);

void BM_FloorEntityLineByHand(benchmark::State& state) {
  if (!SameBytes(state)) return;
  Model& m = TheModel();
  const Entity entity;
  std::string text(kLinesPerBuffer * kLineRoom, '\0');
  char* out = text.data();
  int lines = 0;
  for (auto _ : state) {
    out = LineByHand(entity, *Opaque(m.body), *Opaque(m.curve), out);
    if (++lines == kLinesPerBuffer) {
      benchmark::DoNotOptimize(text.data());
      out = text.data();
      lines = 0;
    }
  }
}
BENCHMARK(BM_FloorEntityLineByHand);

// ------------------------------------------------------------------ formatted and printed

void BM_EntityLinePrinted(benchmark::State& state) {
  if (!SameBytes(state)) return;
  gyrbench::TempDir dir;
  ::setenv("GYRTraceDir", dir.str().c_str(), 1);
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, "lines.txt");
  ::unsetenv("GYRTraceDir");
  gyrbench::BoundedFile file(dir.file("lines.txt"));
  if (!trace.IsActive() || !file.IsOpen()) {
    state.SkipWithError("file channel not opened");
    return;
  }
  Model& m = TheModel();
  const Entity entity;
  GYRUnicodeString line;
  line.Reserve(kLineRoom);
  for (auto _ : state) {
    line.Clear();
    LineWithLibrary(entity, Opaque(m.body), Opaque(m.curve), line);
    benchmark::DoNotOptimize(trace.PrintCUS(line));
    file.Tick(state);
  }
}
BENCHMARK(BM_EntityLinePrinted);

void BM_FloorEntityLineByHandWritten(benchmark::State& state) {
  if (!SameBytes(state)) return;
  gyrbench::TempDir dir;
  const int fd = ::open(dir.file("lines.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  gyrbench::BoundedFile file(dir.file("lines.txt"));
  if (fd < 0 || !file.IsOpen()) {
    state.SkipWithError("open failed");
    if (fd >= 0) ::close(fd);
    return;
  }
  Model& m = TheModel();
  const Entity entity;
  char line[kLineRoom];
  for (auto _ : state) {
    const char* end = LineByHand(entity, *Opaque(m.body), *Opaque(m.curve), line);
    benchmark::DoNotOptimize(::write(fd, line, static_cast<std::size_t>(end - line)));
    file.Tick(state, fd);
  }
  ::close(fd);
}
BENCHMARK(BM_FloorEntityLineByHandWritten);

} // namespace
