// Translating a library of real DXF drawings, beside its floor: dxflib parsing
// the same files into a creation adapter that does nothing. The translation
// writes every trace line (one file channel per drawing) and saves nothing.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "DemoTranslator.h"
#include "GYRXlatorToolsEnvs.h"

namespace {

const char* const kLibrary = "/usr/share/librecad/library";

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

void BM_TranslateLibrary(benchmark::State& state) {
  if (Files().empty()) state.SkipWithError("librecad-data is not installed");
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "xlator_demo_bench";
  std::filesystem::create_directories(dir);
  ::setenv("GYRTraceDir", dir.c_str(), 1);
  GYRXlatorToolsEnvs variables;
  xlator_demo::DemoOptions options;
  options.save = false;
  options.outputDirectory = dir.string();
  long entities = 0;
  for (auto _ : state) {
    entities = 0;
    for (const std::string& file : Files()) {
      xlator_demo::DemoSummary summary;
      summary.input = file;
      xlator_demo::Translate(file, options, variables, summary);
      for (const auto& entry : summary.read)
        entities += entry.second;
    }
  }
  state.counters["entities"] = static_cast<double>(entities);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TranslateLibrary)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
