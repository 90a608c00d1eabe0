// Trace channel prints and bounded formatting, each beside its floor.
//
// PrintCString on a file channel (one flushed line per print) against fwrite +
// fflush of the same line on a FILE*, and against a bare write(2);
// XlatorVsnprintf against vsnprintf with the same format and arguments.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "BenchTempDir.h"
#include "GYRXlatorTrace.h"

namespace {

// 59 characters and a line end: the 60-byte line of every print benchmark.
const char kLine[] = "XlatorCreateBody : GYRXlatorBodyFactory_BreakOnBody T12 #74\n";
// sizeof counts the closing null too, 61 in all, hence the minus one. The benchmarks below pass 60
// as a literal, so a changed text has to keep this length.
static_assert(sizeof kLine - 1 == 60, "a 60-byte line");

void BM_PrintCStringFileChannel(benchmark::State& state) {
  // Declared first and so destroyed last, after the trace and the bounded file that work inside
  // the folder.
  gyrbench::TempDir dir;
  ::setenv("GYRTraceDir", dir.str().c_str(), 1);
  // GYRTraceDir names the folder while this constructor runs and is removed right after, so the
  // benchmarks that follow do not inherit it.
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, "channel.txt");
  ::unsetenv("GYRTraceDir");
  gyrbench::BoundedFile file(dir.file("channel.txt"));
  if (!trace.IsActive() || !file.IsOpen()) {
    // SkipWithError marks the run as failed but does not leave the function, so the return has to
    // follow.
    state.SkipWithError("file channel not opened");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(trace.PrintCString(kLine));
    file.Tick(state);
  }
  // Gives the report its bytes per second: 1000 iterations count as 60000 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 60);
}
BENCHMARK(BM_PrintCStringFileChannel);

void BM_FloorFwriteFflush(benchmark::State& state) {
  gyrbench::TempDir dir;
  FILE* file = std::fopen(dir.file("stdio.txt").c_str(), "a");
  // Comes after fopen, which creates the file when it is missing.
  gyrbench::BoundedFile bounded(dir.file("stdio.txt"));
  if (!file || !bounded.IsOpen()) {
    state.SkipWithError("fopen failed");
    if (file) std::fclose(file);
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::fwrite(kLine, 1, 60, file));
    // fwrite alone would leave the line in the stdio buffer; the flush hands it to the system in
    // every iteration.
    std::fflush(file);
    bounded.Tick(state);
  }
  std::fclose(file);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 60);
}
BENCHMARK(BM_FloorFwriteFflush);

void BM_FloorWrite(benchmark::State& state) {
  gyrbench::TempDir dir;
  // Without O_APPEND a write lands at the descriptor's own offset, and truncating the file would
  // not move that offset back.
  const int fd = ::open(dir.file("raw.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  gyrbench::BoundedFile file(dir.file("raw.txt"));
  if (fd < 0 || !file.IsOpen()) {
    state.SkipWithError("open failed");
    if (fd >= 0) ::close(fd);
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(::write(fd, kLine, 60));
    file.Tick(state, fd);
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 60);
}
BENCHMARK(BM_FloorWrite);

// XlatorVsnprintf takes a va_list, so this wrapper builds one. ViaStd has the same shape, which
// puts the cost of the variadic call on both sides of the comparison.
GYRXlatorPrintfLike(3, 4) int ViaXlator(char* buffer, unsigned int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = XlatorVsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

GYRXlatorPrintfLike(3, 4) int ViaStd(char* buffer, unsigned int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

void BM_XlatorVsnprintf(benchmark::State& state) {
  char buffer[2000];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ViaXlator(buffer, 1999, "%s : %d %.3f %.3f %.3f\n", "point", 42, 1.5, -2.25, 1e3));
    // Makes the compiler treat the buffer as read, so that the formatting cannot be dropped as
    // unused.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_XlatorVsnprintf);

void BM_FloorVsnprintf(benchmark::State& state) {
  char buffer[2000];
  for (auto _ : state) {
    // vsnprintf turns these arguments into "point : 42 1.500 -2.250 1000.000" and a line end, 33
    // characters, far below the 1999 allowed.
    benchmark::DoNotOptimize(ViaStd(buffer, 1999, "%s : %d %.3f %.3f %.3f\n", "point", 42, 1.5, -2.25, 1e3));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloorVsnprintf);

void BM_XlatorVsnprintfTwoInts(benchmark::State& state) {
  char buffer[2000];
  for (auto _ : state) {
    benchmark::DoNotOptimize(ViaXlator(buffer, 1999, "%d/%d", 3, 7));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_XlatorVsnprintfTwoInts);

void BM_FloorVsnprintfTwoIntsInBuffer(benchmark::State& state) {
  char buffer[2000];
  for (auto _ : state) {
    benchmark::DoNotOptimize(ViaStd(buffer, 1999, "%d/%d", 3, 7));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloorVsnprintfTwoIntsInBuffer);

} // namespace
