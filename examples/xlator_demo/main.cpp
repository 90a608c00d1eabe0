// xlator_demo - translates DXF drawings into the modeler with the translator tools.
//
//   xlator_demo [--json] [--tolerance X] [--trace-dir DIR] [--select SELECTOR] [--no-save] [INPUT...]
//
// An input is a DXF file or a folder searched recursively for *.dxf; without
// one, the drawing shipped in examples/data/ is translated. Exit status: 0 done,
// 1 an input could not be translated (the others still were), 2 an internal
// error, 64 a usage error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "DemoSummary.h"
#include "DemoTranslator.h"
#include "GYRXlatorTools.h"

namespace fs = std::filesystem;
using namespace xlator_demo;

namespace {

struct Input {
  std::string path;    // to open
  std::string display; // as given, or relative to the folder given
  bool inFolder = false;
};

bool IsDxf(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".dxf";
}

void Collect(const std::string& given, std::vector<Input>& inputs) {
  std::error_code ec;
  if (!fs::is_directory(given, ec)) {
    inputs.push_back({given, given, false});
    return;
  }
  std::vector<Input> found;
  for (fs::recursive_directory_iterator it(given, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsDxf(it->path()))
      found.push_back({it->path().string(), fs::relative(it->path(), given, ec).string(), true});
  std::sort(found.begin(), found.end(), [](const Input& a, const Input& b) { return a.display < b.display; });
  inputs.insert(inputs.end(), found.begin(), found.end());
}

int Usage() {
  std::fprintf(stderr, "usage: xlator_demo [--json] [--tolerance X] [--trace-dir DIR] [--select SELECTOR] "
                       "[--no-save] [INPUT...]\n");
  return 64;
}

} // namespace

int main(int argc, char** argv) {
  // The options are the demo's registered variables: a command-line option sets
  // the variable's environment text, the registry then reads every variable
  // from the environment, and the trace reports those that are not standard.
  bool json = false;
  std::vector<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* variable = arg == "--tolerance"   ? "XLATOR_DEMO_TOLERANCE"
                           : arg == "--select"    ? "XLATOR_DEMO_SELECT"
                           : arg == "--trace-dir" ? "GYRTraceDir"
                                                  : nullptr;
    if (variable) {
      if (i + 1 >= argc) return Usage();
      ::setenv(variable, argv[++i], 1);
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--no-save") {
      ::setenv("XLATOR_DEMO_SAVE", "0", 1);
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      given.push_back(arg);
    }
  }

  GYRXlatorToolsEnvs variables;
  char* tolerance = nullptr;
  char* selector = nullptr;
  char* traceDir = nullptr;
  int save = 1;
  variables.AddChr("XLATOR_DEMO_TOLERANCE", "1e-6", &tolerance, "connection tolerance");
  variables.AddChr("XLATOR_DEMO_SELECT", &selector, "entities dumped in full");
  variables.AddInt("XLATOR_DEMO_SAVE", 1, &save, "geometry saved");
  variables.Active(0);
  variables.AddChr("GYRTraceDir", &traceDir, "trace directory");
  variables.Active(1);

  char* end = nullptr;
  DemoOptions options;
  options.tolerance = std::strtod(tolerance ? tolerance : "", &end);
  if (!tolerance || end == tolerance || !(options.tolerance > 0)) {
    std::fprintf(stderr, "xlator_demo: the tolerance must be a positive number\n");
    return 64;
  }
  options.selector = selector ? selector : "";
  options.save = save != 0;
  // Selectors are debug texts: the decode tool reads them only while the
  // modeler's debug switch is on.
  if (options.selector[0]) ::setenv("GYRMathDebug", "1", 0);
  const char* dir = std::getenv("GYRTraceDir");
  if (!dir || !*dir) dir = std::getenv("ZRB_QTS_OUT");
  options.outputDirectory = dir && *dir ? dir : "/tmp";
  std::error_code ec;
  fs::create_directories(options.outputDirectory, ec);
  if (!fs::is_directory(options.outputDirectory, ec)) {
    std::fprintf(stderr, "xlator_demo: cannot make the trace directory %s\n",
                 options.outputDirectory.c_str());
    return 1;
  }
  // The modeler's native files go beside the traces unless its own variable says otherwise.
  ::setenv("GYRNRVDDir", options.outputDirectory.c_str(), 0);

  if (given.empty()) given.push_back(XLATOR_DEMO_DATA "/sample.dxf");
  std::vector<Input> inputs;
  for (const std::string& g : given)
    Collect(g, inputs);
  const bool progress =
      ::isatty(2) && std::any_of(inputs.begin(), inputs.end(), [](const Input& in) { return in.inFolder; });

  int status = 0;
  DemoSummary total;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (progress)
      std::fprintf(stderr, "\r[%zu/%zu] %s\033[K", i + 1, inputs.size(), inputs[i].display.c_str());
    DemoSummary summary;
    summary.input = inputs[i].display;
    options.inFolder = inputs[i].inFolder;
    try {
      Translate(inputs[i].path, options, variables, summary);
    } catch (GYRError::ThrowSmartPtr& handle) {
      GYRError* error = handle.Get();
      summary.error = error->GetText();
      status = std::max(status, error->IsAKindOf("GYRXlatorInternalError") ? 2 : 1);
      std::fprintf(stderr, "%sxlator_demo: %s\n", progress ? "\n" : "", summary.error.c_str());
    }
    total.Add(summary);
    files.insert(files.end(), summary.files.begin(), summary.files.end());
    if (json) {
      WriteJson(std::cout, summary);
    } else {
      long counts[4] = {0, 0, 0, 0};
      const std::map<std::string, long>* maps[4] = {&summary.read, &summary.translated, &summary.refused,
                                                    &summary.skipped};
      for (int m = 0; m < 4; ++m)
        for (const auto& entry : *maps[m])
          counts[m] += entry.second;
      std::printf("%s: read %ld, translated %ld, refused %ld, skipped %ld, bodies %ld%s%s\n",
                  summary.input.c_str(), counts[0], counts[1], counts[2], counts[3], summary.bodies,
                  summary.error.empty() ? "" : ", error: ", summary.error.c_str());
    }
  }
  if (progress) std::fputc('\n', stderr);
  if (!json) {
    std::printf("\n%zu input%s\n", inputs.size(), inputs.size() == 1 ? "" : "s");
    WriteTable(std::cout, total);
    std::printf("\nfiles written:\n");
    for (const std::string& f : files)
      std::printf("  %s\n", f.c_str());
  }
  std::cout.flush();
  return status;
}
