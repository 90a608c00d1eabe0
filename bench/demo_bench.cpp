// xlator_demo beside its floors. Generated drawings of 10^5 and 10^6 entities
// (lines, arcs, circles, bulged polylines, a block inserted many times) are
// translated by the demo's own binary with every trace line written and
// nothing saved (and again with the default saving, for its peak memory), each
// run a child process measured from start to exit (its factory's teardown
// included) with its peak memory; beside it, dxflib's bare parse of the same
// file in a child process of its own, and ezdxf reading the file and measuring
// every curve, blocks expanded, when python3-ezdxf is there. The librecad
// library is translated in process beside dxflib parsing it, and by the demo's
// binary with 1, 2, 4, ... worker processes up to the cores.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DemoFiles.h"
#include "DemoInputs.h"
#include "DemoTranslator.h"
#include "GYRXlatorToolsEnvs.h"

namespace {

const char* const kLibrary = "/usr/share/librecad/library";

// A folder of the benchmark's own, removed at exit.
const std::filesystem::path& WorkDir() {
  static const struct Dir {
    std::filesystem::path path;
    Dir() {
      std::string pattern = (std::filesystem::temp_directory_path() / "xlator_demo_bench-XXXXXX").string();
      if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~Dir() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } dir;
  return dir.path;
}

// A drawing of about n model-space entities: a cycle of a line, an arc, a
// circle, a polyline of four vertices with two bulges, and an INSERT of a
// block of a line and a circle (two placed entities). Written once per size.
std::string Generated(long n) {
  static std::map<long, std::string> made;
  auto& path = made[n];
  if (!path.empty()) return path;
  path = (WorkDir() / ("generated_" + std::to_string(n) + ".dxf")).string();
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
             "0\nLINE\n5\nA\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n"
             "0\nCIRCLE\n5\nB\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n0.5\n0\nENDBLK\n0\nENDSEC\n"
             "0\nSECTION\n2\nENTITIES\n",
             f);
  long handle = 0x100;
  for (long i = 0; i < n; ++handle) {
    const double x = static_cast<double>(i % 1000) * 3, y = static_cast<double>(i / 1000) * 3;
    switch (i % 5) {
    case 0:
      std::fprintf(f, "0\nLINE\n5\n%lX\n8\nL\n10\n%g\n20\n%g\n30\n0.0\n11\n%g\n21\n%g\n31\n0.0\n", handle, x,
                   y, x + 2, y + 1);
      break;
    case 1:
      std::fprintf(f, "0\nARC\n5\n%lX\n8\nL\n10\n%g\n20\n%g\n30\n0.0\n40\n1.0\n50\n10.0\n51\n200.0\n", handle,
                   x, y);
      break;
    case 2:
      std::fprintf(f, "0\nCIRCLE\n5\n%lX\n8\nL\n10\n%g\n20\n%g\n30\n0.0\n40\n1.25\n", handle, x, y);
      break;
    case 3:
      std::fprintf(f,
                   "0\nLWPOLYLINE\n5\n%lX\n8\nL\n100\nAcDbEntity\n100\nAcDbPolyline\n90\n4\n70\n0\n10\n%"
                   "g\n20\n%g\n42\n0.5\n10\n%g\n20\n%g\n"
                   "10\n%g\n20\n%g\n42\n-0.3\n10\n%g\n20\n%g\n",
                   handle, x, y, x + 1, y, x + 1, y + 1, x, y + 1);
      break;
    default:
      std::fprintf(f, "0\nINSERT\n5\n%lX\n8\nL\n2\nB\n10\n%g\n20\n%g\n30\n0.0\n", handle, x, y);
      ++i;
    }
    ++i;
  }
  std::fputs("0\nENDSEC\n0\nEOF\n", f);
  std::fclose(f);
  return path;
}

struct ChildRun {
  double seconds = 0;
  long peakKB = 0;
  bool ok = false;
};

// Runs child() in a process of its own: wall time from fork to exit, its peak
// resident memory. child returns the exit status.
template <class Child>
ChildRun InChild(Child child) {
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(child());
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKB = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Runs a program with stdout and stderr sent to /dev/null.
int Exec(std::vector<std::string> args) {
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  ::dup2(null, 2);
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  return 127;
}

ChildRun DxflibParse(const std::string& file) {
  return InChild([&] {
    DL_CreationAdapter adapter;
    DL_Dxf dxf;
    return dxf.in(file, &adapter) ? 0 : 1;
  });
}

long Cores() {
  return xlator_demo::CoreCount();
}

// The demo on one file, its traces (and with save, its native files) into a folder of the benchmark's.
ChildRun DemoRun(const std::string& file, bool save = false) {
  const std::string traces = (WorkDir() / "traces").string();
  std::filesystem::create_directories(traces);
  return InChild([&] {
    if (save) return Exec({XLATOR_DEMO_BINARY, "--trace-dir", traces, file});
    return Exec({XLATOR_DEMO_BINARY, "--no-save", "--trace-dir", traces, file});
  });
}

// ezdxf reading the file and measuring its curves (closed forms), blocks expanded.
const char* const kEzdxfScript = R"(
import math, sys, ezdxf
def length(e):
    t = e.dxftype()
    if t == 'LINE': return (e.dxf.end - e.dxf.start).magnitude
    if t == 'CIRCLE': return 2 * math.pi * e.dxf.radius
    if t == 'ARC': return e.dxf.radius * math.radians((e.dxf.end_angle - e.dxf.start_angle) % 360 or 360)
    if t == 'LWPOLYLINE':
        points = list(e.get_points('xyb')); total = 0.0
        for (x0, y0, b), (x1, y1, _) in zip(points, points[1:] + (points[:1] if e.closed else [])):
            chord = math.hypot(x1 - x0, y1 - y0)
            if b == 0 or chord == 0: total += chord
            else:
                theta = 4 * math.atan(abs(b)); total += chord / (2 * math.sin(theta / 2)) * theta
        return total
    if t == 'INSERT': return sum(length(v) for v in e.virtual_entities())
    return 0.0
doc = ezdxf.readfile(sys.argv[1])
print(sum(length(e) for e in doc.modelspace()))
)";

// A python3 that imports ezdxf, or "".
const std::string& EzdxfPython() {
  static const std::string python = [] {
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
      const std::string probe = std::string(candidate) + " -c 'import ezdxf' >/dev/null 2>&1";
      if (std::system(probe.c_str()) == 0) return std::string(candidate);
    }
    return std::string();
  }();
  return python;
}

// The iteration's time and peak memory are the child's.
void Measured(benchmark::State& state, const ChildRun& run, const char* failure) {
  if (!run.ok) state.SkipWithError(failure);
  state.SetIterationTime(run.seconds);
  state.counters["peak_MB"] = static_cast<double>(run.peakKB) / 1024;
}

// One run per size: each is seconds long and measured whole.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
}

// The demo on a generated drawing beside dxflib's bare parse of the same file,
// each pair run back to back so that both meet the same load of the machine:
// three pairs at 10^5 (one at 10^6, a minute's work), of which the pair with the
// median ratio is reported; the report's ratio is that of its two counters
// demo_s and dxflib_s.
void BM_DemoGenerated(benchmark::State& state) {
  const long entities = state.range(0);
  const std::string file = Generated(entities);
  const int pairs = entities < 1000000 ? 3 : 1;
  for (auto _ : state) {
    std::vector<std::pair<ChildRun, ChildRun>> runs; // (dxflib, demo)
    for (int i = 0; i < pairs; ++i) {
      const ChildRun floor = DxflibParse(file); // first: the order of a call's arguments is not fixed
      runs.emplace_back(floor, DemoRun(file));
    }
    auto ratio = [](const std::pair<ChildRun, ChildRun>& p) { return p.second.seconds / p.first.seconds; };
    std::sort(runs.begin(), runs.end(), [&](const auto& a, const auto& b) { return ratio(a) < ratio(b); });
    const ChildRun& floor = runs[runs.size() / 2].first;
    ChildRun run = runs[runs.size() / 2].second;
    for (const auto& p : runs)
      run.ok = run.ok && p.second.ok;
    Measured(state, run, "xlator_demo failed on the drawing");
    state.counters["demo_s"] = run.seconds;
    state.counters["dxflib_s"] = floor.seconds;
    state.counters["x_dxflib"] = run.seconds / floor.seconds;
    state.counters["dxflib_peak_MB"] = static_cast<double>(floor.peakKB) / 1024;
    state.counters["KB_per_entity_above_dxflib"] =
        static_cast<double>(run.peakKB - floor.peakKB) / static_cast<double>(entities);
  }
}
BENCHMARK(BM_DemoGenerated)->Apply(Sizes);

// The demo with its default debug saving: every body lives until the native
// file of the input is written. Its peak above dxflib's, in bytes, beside
// 1 KB per entity (the ratio of the two is the KB per entity), at both sizes
// so that a per-entity figure that grows shows.
void BM_DemoGeneratedSaved(benchmark::State& state) {
  const long entities = state.range(0);
  const std::string file = Generated(entities);
  for (auto _ : state) {
    const ChildRun floor = DxflibParse(file);
    const ChildRun run = DemoRun(file, true);
    Measured(state, run, "xlator_demo failed on the drawing");
    state.counters["dxflib_peak_MB"] = static_cast<double>(floor.peakKB) / 1024;
    state.counters["KB_per_entity_above_dxflib"] =
        static_cast<double>(run.peakKB - floor.peakKB) / static_cast<double>(entities);
    state.counters["peak_above_dxflib_bytes"] = static_cast<double>(run.peakKB - floor.peakKB) * 1024;
    state.counters["one_KB_per_entity_bytes"] = static_cast<double>(entities) * 1024;
  }
}
BENCHMARK(BM_DemoGeneratedSaved)->Apply(Sizes);

void BM_EzdxfGenerated(benchmark::State& state) {
  if (EzdxfPython().empty()) {
    state.SkipWithError("python3-ezdxf is not installed");
    for (auto _ : state) {
    }
    return;
  }
  const std::string file = Generated(state.range(0));
  for (auto _ : state)
    Measured(state, InChild([&] {
               return Exec({EzdxfPython(), "-c", kEzdxfScript, file});
             }),
             "ezdxf could not read the drawing");
}
BENCHMARK(BM_EzdxfGenerated)->Apply(Sizes);

const std::vector<std::string>& Files() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(kLibrary, ec), end; !ec && it != end;
         it.increment(ec))
      if (it->path().extension() == ".dxf") found.push_back(it->path().string());
    std::sort(found.begin(), found.end());
    return found;
  }();
  return files;
}

// The librecad library in worker processes, -j N, every trace line written,
// the whole run timed from start to exit: 1, 2, 4, 8 and on to the cores.
void JobCurve(benchmark::internal::Benchmark* b) {
  std::set<long> jobs{Cores()};
  for (long j : {1L, 2L, 3L, 4L, 6L, 8L, 12L, 16L, 24L, 32L})
    if (j <= Cores()) jobs.insert(j);
  for (long j : jobs)
    b->Arg(j);
  b->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
}

void BM_LibraryJobs(benchmark::State& state) {
  if (Files().empty()) state.SkipWithError("librecad-data is not installed");
  const std::string traces = (WorkDir() / "jobs").string();
  std::filesystem::create_directories(traces);
  const std::string jobs = std::to_string(state.range(0));
  for (auto _ : state)
    Measured(state, InChild([&] {
               return Exec(
                   {XLATOR_DEMO_BINARY, "--json", "--no-save", "-j", jobs, "--trace-dir", traces, kLibrary});
             }),
             "xlator_demo failed on the librecad library");
  state.counters["jobs"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LibraryJobs)->Apply(JobCurve);

void BM_FloorDxflibParse(benchmark::State& state) {
  if (Files().empty()) state.SkipWithError("librecad-data is not installed");
  for (auto _ : state)
    for (const std::string& file : Files()) {
      DL_CreationAdapter adapter;
      DL_Dxf dxf;
      benchmark::DoNotOptimize(dxf.in(file, &adapter));
    }
  state.counters["files"] = static_cast<double>(Files().size());
}
BENCHMARK(BM_FloorDxflibParse)->Unit(benchmark::kMillisecond)->MinTime(2);

// Translating the library with every trace written: again into the folder of
// the run before (fresh = 0: each trace file is emptied and written anew, as
// when a developer translates the same drawings again), or into a new folder
// each time (fresh = 1: each trace file is created).
void BM_TranslateLibrary(benchmark::State& state) {
  if (Files().empty()) state.SkipWithError("librecad-data is not installed");
  const bool fresh = state.range(0) != 0;
  const std::filesystem::path base = WorkDir() / (fresh ? "library_fresh" : "library");
  GYRXlatorToolsEnvs variables;
  xlator_demo::DemoOptions options;
  options.save = false;
  long entities = 0, run = 0;
  for (auto _ : state) {
    const std::filesystem::path dir = fresh ? base / std::to_string(run++) : base;
    std::filesystem::create_directories(dir);
    ::setenv("GYRTraceDir", dir.c_str(), 1);
    options.outputDirectory = dir.string();
    entities = 0;
    xlator_demo::DemoOutputNames names;
    for (const std::string& file : Files()) {
      xlator_demo::DemoSummary summary;
      summary.input = file;
      xlator_demo::Translate(file, names.Claim(file, false), options, variables, summary);
      for (const auto& entry : summary.read)
        entities += entry.second;
    }
  }
  state.counters["entities"] = static_cast<double>(entities);
  std::error_code ec;
  if (fresh) std::filesystem::remove_all(base, ec); // the next call counts its folders from 0 again
}
BENCHMARK(BM_TranslateLibrary)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
