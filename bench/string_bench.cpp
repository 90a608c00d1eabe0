// string_bench.cpp - GYRUnicodeString appends and length queries beside std::string.
//
// An append must cost the same on a 1 MB string as on an empty one: only the
// piece is measured. Each big string is reserved ahead so the figures show the
// append itself, and is cut back to its 1 MB outside the timing when the
// reserve is about to run out.
#include <benchmark/benchmark.h>

#include <string>

#include "GYRUnicodeString.h"

namespace {

constexpr std::size_t kMegabyte = 1u << 20;
constexpr std::size_t kHeadroom = 4u << 20;
const char kPiece[] = "0123456789";
constexpr std::size_t kPieceSize = sizeof kPiece - 1;

// bytes of 'x', or of two-byte characters when wide.
GYRUnicodeString MakeText(std::size_t bytes, bool wide = false) {
  GYRUnicodeString text;
  text.Reserve(bytes + kHeadroom);
  std::string block;
  while (block.size() < 1024)
    block += wide ? "\xC3\xA9" : "x";
  while (static_cast<std::size_t>(text.GetLengthInByte()) + block.size() <= bytes)
    text.Append(block.data(), block.size());
  return text;
}

template <class Reset>
void AppendLoop(benchmark::State& state, GYRUnicodeString& text, std::size_t start, Reset reset) {
  std::size_t appended = 0;
  for (auto _ : state) {
    if (appended + kPieceSize > kHeadroom) {
      state.PauseTiming();
      reset(text, start);
      appended = 0;
      state.ResumeTiming();
    }
    text.Append(kPiece, kPieceSize);
    appended += kPieceSize;
    benchmark::DoNotOptimize(text.GetLengthInChar());
  }
}

// Cuts the text back to its first `start` bytes without giving up its reserve.
void CutBack(GYRUnicodeString& text, std::size_t start) {
  GYRUnicodeString head;
  head.Append(text.ConvertToChar(), start);
  text.Clear();
  text.Reserve(start + kHeadroom);
  text.Append(head);
}

void BM_UnicodeAppendToEmpty(benchmark::State& state) {
  GYRUnicodeString text = MakeText(0);
  AppendLoop(state, text, 0, CutBack);
}
BENCHMARK(BM_UnicodeAppendToEmpty);

void BM_UnicodeAppendTo1MB(benchmark::State& state) {
  GYRUnicodeString text = MakeText(kMegabyte);
  AppendLoop(state, text, kMegabyte, CutBack);
}
BENCHMARK(BM_UnicodeAppendTo1MB);

// The same on 1 MB of two-byte characters: the non-ASCII path checks only the tail.
void BM_UnicodeAppendToWide1MB(benchmark::State& state) {
  GYRUnicodeString text = MakeText(kMegabyte, true);
  AppendLoop(state, text, kMegabyte, CutBack);
}
BENCHMARK(BM_UnicodeAppendToWide1MB);

// The floor: the same piece appended to a std::string of 1 MB.
void BM_StdStringAppendTo1MB(benchmark::State& state) {
  std::string text(kMegabyte, 'x');
  text.reserve(kMegabyte + kHeadroom);
  for (auto _ : state) {
    if (text.size() + kPieceSize > kMegabyte + kHeadroom) {
      state.PauseTiming();
      text.resize(kMegabyte);
      state.ResumeTiming();
    }
    text.append(kPiece, kPieceSize);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_StdStringAppendTo1MB);

void BM_UnicodeLength(benchmark::State& state) {
  const GYRUnicodeString text = MakeText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const GYRUnicodeString* p = &text;
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(p->GetLengthInChar());
  }
}
BENCHMARK(BM_UnicodeLength)->Arg(16)->Arg(kMegabyte);

void BM_BuildFromNumInt(benchmark::State& state) {
  GYRUnicodeString text;
  int i = 0;
  for (auto _ : state) {
    text.BuildFromNum(++i, "%d");
    benchmark::DoNotOptimize(text.ConvertToChar());
  }
}
BENCHMARK(BM_BuildFromNumInt);

// The floor of BuildFromNum: the same decimal written with snprintf into a stack buffer.
void BM_SnprintfInt(benchmark::State& state) {
  char buffer[16];
  int i = 0;
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%d", ++i);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_SnprintfInt);

// "%g", the registry's format for doubles, beside snprintf of the same value.
const double kDoubles[] = {0.5, -999999.0, 3.14159265, 1e-7, 123456789.0, 42.0};
constexpr std::size_t kDoubleCount = sizeof kDoubles / sizeof kDoubles[0];

void BM_BuildFromNumDouble(benchmark::State& state) {
  GYRUnicodeString text;
  std::size_t i = 0;
  for (auto _ : state) {
    text.BuildFromNum(kDoubles[i++ % kDoubleCount], "%g");
    benchmark::DoNotOptimize(text.ConvertToChar());
  }
}
BENCHMARK(BM_BuildFromNumDouble);

void BM_SnprintfDouble(benchmark::State& state) {
  char buffer[32];
  std::size_t i = 0;
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%g", kDoubles[i++ % kDoubleCount]);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_SnprintfDouble);

} // namespace
