// Formatter hot paths beside their floors: AddStr against vsnprintf into a stack
// buffer plus a std::string append, and AddStr with no conversion or only %s
// against a plain append of the same bytes; AddStrPoint with the default format
// against snprintf of the same three doubles plus the append, and against
// std::to_chars of them (the standard library's way to the same bytes); the same calls
// on a 1 MB target, which must cost what they cost on an empty one; the
// identity marks of a curve and of an identifier beside the same text by hand.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "GYRGeoFactory.h"
#include "GYRGeometry.h"
#include "GYRLine.h"
#include "GYRMathPoint.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTrace.h"

namespace {

constexpr std::size_t kMegabyte = 1 << 20;

__attribute__((format(printf, 2, 3))) void FloorAppend(std::string& target, const char* format, ...) {
  char buffer[2000];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, 1999, format, args);
  va_end(args);
  if (n > 0) target.append(buffer, static_cast<std::size_t>(n) < 1999 ? static_cast<std::size_t>(n) : 1998);
}

// Points cycled through so that no call formats a constant.
const GYRMathPoint kPoints[] = {GYRMathPoint(1, 2.5, -3), GYRMathPoint(123.456, -0.0625, 7.125),
                                GYRMathPoint(-1024.75, 0.001, 99999.5), GYRMathPoint(0.5, 0.25, 0.125)};
constexpr std::size_t kPointCount = sizeof kPoints / sizeof kPoints[0];

// Empties the target every so often so it stays small (and its buffer warm).
template <class Target>
void Trim(Target& target, std::size_t& calls) {
  if (++calls % 256 == 0) target.Clear();
}
void Trim(std::string& target, std::size_t& calls) {
  if (++calls % 256 == 0) target.clear();
}

void BM_FloorVsnprintfTwoInts(benchmark::State& state) {
  std::string target;
  std::size_t calls = 0;
  for (auto _ : state) {
    FloorAppend(target, "%d/%d", 3, 7);
    Trim(target, calls);
  }
  benchmark::DoNotOptimize(target.data());
}
BENCHMARK(BM_FloorVsnprintfTwoInts);

void BM_AddStrTwoInts(benchmark::State& state) {
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AddStr(target, "%d/%d", 3, 7));
    Trim(target, calls);
  }
}
BENCHMARK(BM_AddStrTwoInts);

// Formats without a conversion and with only %s, beside the plain append of
// the same bytes to the same kind of target.
const char kLineEnd[] = "\n";
const char* const kNames[] = {"Outline", "GYRLine", "Hatch_12", "0"};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

void BM_AddStrNoConversion(benchmark::State& state) {
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AddStr(target, kLineEnd));
    Trim(target, calls);
  }
}
BENCHMARK(BM_AddStrNoConversion);

void BM_FloorAppendNoConversion(benchmark::State& state) {
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    const char* text = kLineEnd;
    benchmark::DoNotOptimize(text);
    target.Append(text);
    Trim(target, calls);
  }
  benchmark::DoNotOptimize(target.ConvertToChar());
}
BENCHMARK(BM_FloorAppendNoConversion);

void BM_AddStrOnlyString(benchmark::State& state) {
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AddStr(target, "%s", kNames[calls % kNameCount]));
    Trim(target, calls);
  }
}
BENCHMARK(BM_AddStrOnlyString);

void BM_FloorAppendOnlyString(benchmark::State& state) {
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    target.Append(kNames[calls % kNameCount]);
    Trim(target, calls);
  }
  benchmark::DoNotOptimize(target.ConvertToChar());
}
BENCHMARK(BM_FloorAppendOnlyString);

// Short coordinates and long ones: the default format's cost grows with the digits.
const GYRMathPoint kShortPoint(1.25, -2.5, 3.75);
const GYRMathPoint kLongPoint(123456.789, -0.0625, 99999.5);

void FloorSnprintfPoint(benchmark::State& state, const GYRMathPoint& point) {
  std::string target;
  std::size_t calls = 0;
  for (auto _ : state) {
    const GYRMathPoint* p = &point;
    benchmark::DoNotOptimize(p);
    FloorAppend(target, "(%.3f,%.3f,%.3f)", p->GetX(), p->GetY(), p->GetZ());
    Trim(target, calls);
  }
  benchmark::DoNotOptimize(target.data());
}

// The same bytes by hand: std::to_chars with fixed notation and 3 decimals, which
// gives printf's digits, into a stack buffer, then one append.
void FloorToCharsPoint(benchmark::State& state, const GYRMathPoint& point) {
  std::string target;
  std::size_t calls = 0;
  for (auto _ : state) {
    const GYRMathPoint* p = &point;
    benchmark::DoNotOptimize(p);
    char buffer[1024];
    char* end = buffer;
    *end++ = '(';
    end = std::to_chars(end, buffer + sizeof buffer, p->GetX(), std::chars_format::fixed, 3).ptr;
    *end++ = ',';
    end = std::to_chars(end, buffer + sizeof buffer, p->GetY(), std::chars_format::fixed, 3).ptr;
    *end++ = ',';
    end = std::to_chars(end, buffer + sizeof buffer, p->GetZ(), std::chars_format::fixed, 3).ptr;
    *end++ = ')';
    target.append(buffer, end);
    Trim(target, calls);
  }
  benchmark::DoNotOptimize(target.data());
}

void AddStrPointOf(benchmark::State& state, const GYRMathPoint& point) {
  Xlator_Set_XlatorPoint3DFmtFct(nullptr);
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    const GYRMathPoint* p = &point;
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(AddStrPoint(*p, target));
    Trim(target, calls);
  }
}

void BM_AddStrPointShort(benchmark::State& state) {
  AddStrPointOf(state, kShortPoint);
}
BENCHMARK(BM_AddStrPointShort);
void BM_FloorSnprintfPointShort(benchmark::State& state) {
  FloorSnprintfPoint(state, kShortPoint);
}
BENCHMARK(BM_FloorSnprintfPointShort);
void BM_FloorToCharsPointShort(benchmark::State& state) {
  FloorToCharsPoint(state, kShortPoint);
}
BENCHMARK(BM_FloorToCharsPointShort);
void BM_AddStrPointLong(benchmark::State& state) {
  AddStrPointOf(state, kLongPoint);
}
BENCHMARK(BM_AddStrPointLong);
void BM_FloorSnprintfPointLong(benchmark::State& state) {
  FloorSnprintfPoint(state, kLongPoint);
}
BENCHMARK(BM_FloorSnprintfPointLong);
void BM_FloorToCharsPointLong(benchmark::State& state) {
  FloorToCharsPoint(state, kLongPoint);
}
BENCHMARK(BM_FloorToCharsPointLong);

void BM_FloorSnprintfPoint(benchmark::State& state) {
  std::string target;
  std::size_t calls = 0;
  for (auto _ : state) {
    const GYRMathPoint& p = kPoints[calls % kPointCount];
    FloorAppend(target, "(%.3f,%.3f,%.3f)", p.GetX(), p.GetY(), p.GetZ());
    Trim(target, calls);
  }
  benchmark::DoNotOptimize(target.data());
}
BENCHMARK(BM_FloorSnprintfPoint);

void BM_AddStrPointDefault(benchmark::State& state) {
  Xlator_Set_XlatorPoint3DFmtFct(nullptr);
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AddStrPoint(kPoints[calls % kPointCount], target));
    Trim(target, calls);
  }
}
BENCHMARK(BM_AddStrPointDefault);

// A caller's format goes through printf: it stays beside the printf floor.
void BM_AddStrPointCallerFormat(benchmark::State& state) {
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        AddStrPoint(kPoints[calls % kPointCount], target, nullptr, nullptr, "<%.3f %.3f %.3f>"));
    Trim(target, calls);
  }
}
BENCHMARK(BM_AddStrPointCallerFormat);

// Target length: the same calls on an empty target and on one of 1 MB. Each
// target keeps growing a little per call; the long one is refilled to 1 MB when
// it has grown by 64 KB, outside the timed region.
GYRUnicodeString LongTarget() {
  GYRUnicodeString target;
  target.Reserve(kMegabyte + 128 * 1024);
  const std::string filler(kMegabyte, 'x');
  target.Append(filler.data(), filler.size());
  return target;
}

template <class Call>
void RunOnTarget(benchmark::State& state, bool longTarget, Call call) {
  GYRUnicodeString target = longTarget ? LongTarget() : GYRUnicodeString();
  const std::size_t start = static_cast<std::size_t>(target.GetLengthInByte());
  std::size_t calls = 0;
  for (auto _ : state) {
    call(target, calls++);
    if (static_cast<std::size_t>(target.GetLengthInByte()) - start > 64 * 1024) {
      state.PauseTiming();
      target = longTarget ? LongTarget() : GYRUnicodeString();
      state.ResumeTiming();
    }
  }
}

void BM_AddStrOnTarget(benchmark::State& state) {
  RunOnTarget(state, state.range(0) != 0, [](GYRUnicodeString& target, std::size_t) {
    benchmark::DoNotOptimize(AddStr(target, "%d/%d", 3, 7));
  });
}
BENCHMARK(BM_AddStrOnTarget)->Arg(0)->Arg(1)->ArgName("megabyte");

void BM_AddStrPointOnTarget(benchmark::State& state) {
  Xlator_Set_XlatorPoint3DFmtFct(nullptr);
  RunOnTarget(state, state.range(0) != 0, [](GYRUnicodeString& target, std::size_t calls) {
    benchmark::DoNotOptimize(AddStrPoint(kPoints[calls % kPointCount], target, " : "));
  });
}
BENCHMARK(BM_AddStrPointOnTarget)->Arg(0)->Arg(1)->ArgName("megabyte");

// The identity marks of a curve and an identifier beside the same text by hand:
// the type name and the tag read from the object, the numbers with
// std::to_chars, one append. The trace modes are the defaults (tags shown,
// reference values not).
struct Marked {
  Marked() { line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 2, 3)); }
  GYRGeoFactory factory;
  GYRLine* line = nullptr;
};

const GYRGeometry* MarkedCurve() {
  static Marked marked;
  const GYRGeometry* curve = marked.line;
  benchmark::DoNotOptimize(curve);
  return curve;
}

void DefaultTraceModes() {
  GYRXlatorTraceModeNOTAGset(0);
  GYRXlatorTraceModeNOREFset(1);
}

void BM_AddStrTypTag(benchmark::State& state) {
  DefaultTraceModes();
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AddStrTypTag(MarkedCurve(), target));
    Trim(target, calls);
  }
}
BENCHMARK(BM_AddStrTypTag);

void BM_FloorTypTagByHand(benchmark::State& state) {
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    const GYRGeometry* curve = MarkedCurve();
    char text[64];
    const char* name = curve->GetTypeName();
    const std::size_t n = std::strlen(name);
    std::memcpy(text, name, n);
    char* end = text + n;
    *end++ = '(';
    *end++ = 'T';
    end = std::to_chars(end, text + sizeof text - 1, curve->GetTag()).ptr;
    *end++ = ')';
    target.Append(text, static_cast<std::size_t>(end - text));
    Trim(target, calls);
  }
  benchmark::DoNotOptimize(target.ConvertToChar());
}
BENCHMARK(BM_FloorTypTagByHand);

// Handles cycled through so that no call writes a constant.
const GYRUINTPTR kHandles[] = {262, 0x1A4F, 7, 123456};
constexpr std::size_t kHandleCount = sizeof kHandles / sizeof kHandles[0];

void BM_AddStrObjectId(benchmark::State& state) {
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AddStrObjectId(kHandles[calls % kHandleCount], target));
    Trim(target, calls);
  }
}
BENCHMARK(BM_AddStrObjectId);

void BM_FloorObjectIdByHand(benchmark::State& state) {
  GYRUnicodeString target;
  std::size_t calls = 0;
  for (auto _ : state) {
    char text[24] = {'(', 'k'};
    char* end = std::to_chars(text + 2, text + sizeof text - 1, kHandles[calls % kHandleCount]).ptr;
    *end++ = ')';
    target.Append(text, static_cast<std::size_t>(end - text));
    Trim(target, calls);
  }
  benchmark::DoNotOptimize(target.ConvertToChar());
}
BENCHMARK(BM_FloorObjectIdByHand);

void BM_AddStrTypTagOnTarget(benchmark::State& state) {
  GYRXlatorTraceModeNOTAGset(0);
  GYRXlatorTraceModeNOREFset(0);
  RunOnTarget(state, state.range(0) != 0, [](GYRUnicodeString& target, std::size_t) {
    benchmark::DoNotOptimize(AddStrTypTag(nullptr, target, "P ", " : "));
  });
}
BENCHMARK(BM_AddStrTypTagOnTarget)->Arg(0)->Arg(1)->ArgName("megabyte");

} // namespace
