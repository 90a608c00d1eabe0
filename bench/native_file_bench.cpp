// The native debug file of 10^7 lines (5,000,000 objects, each an object line
// and a data line), written as it is built. The time is reported, and two
// counters for the memory: the file's size and the peak resident memory above
// what the collected objects already hold (the peak is reset through
// /proc/self/clear_refs just before the save), so the report can set the one
// beside the other.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "BenchTempDir.h"
#include "GYRCX_NRVD.h"
#include "GYRGeoFactory.h"
#include "GYRListPtrGYRIRVDObject.h"

namespace {

constexpr int kObjects = 5'000'000;

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
double StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  double kilobytes = 0;
  while (status >> key) {
    if (key == std::string(field) + ":" && status >> kilobytes) return kilobytes * 1024.0;
    status.ignore(1 << 20, '\n');
  }
  return -1;
}

// Starts a new peak from the memory in use now; false where the kernel does not allow it.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  return static_cast<bool>(clear << "5" << std::flush);
}

void BM_SaveNativeFile(benchmark::State& state) {
  gyrbench::TempDir dir;
  ::setenv("GYRNRVDDir", dir.str().c_str(), 1);
  GYRGeoFactory factory;
  GYRGeometry* kinds[] = {
      factory.CreatePoint(GYRMathPoint(1.25, -2.5, 3.75)),
      factory.CreateLine(GYRMathPoint(0.1, 0.2, 0.3), GYRMathPoint(123456.789, -0.0625, 9)),
      factory.CreateCircle(GYRMathPoint(1, 2, 3), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0), 2.0 / 3.0,
                           0.25, 2.5)};
  GYRListPtrGYRIRVDObject objects;
  for (int i = 0; i < kObjects; ++i)
    objects.Append(kinds[i % 3]);
  GYRCX_NRVD* saver = GYRCX_NRVD::GetDebug("bench", "", 0);
  double aboveCollected = -1;
  for (auto _ : state) {
    if (!ResetPeak()) state.SkipWithError("the peak memory cannot be reset");
    const double collected = StatusBytes("VmRSS");
    saver->SaveObjects(objects, "", nullptr, 0);
    aboveCollected = StatusBytes("VmHWM") - collected;
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(saver->GetFilePath()));
  state.counters["peak_above_collected_bytes"] = aboveCollected;
  ::unsetenv("GYRNRVDDir");
}
BENCHMARK(BM_SaveNativeFile)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
