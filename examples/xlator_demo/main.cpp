// xlator_demo - translates DXF drawings into the modeler with the translator tools.
//
//   xlator_demo [--json] [--tolerance X] [--trace-dir DIR] [--select SELECTOR] [--no-save]
//               [--max-placed N] [--max-depth N] [--max-vertices N] [--] [INPUT...]
//
// An input is a DXF file or a folder searched recursively for *.dxf; without
// one, the drawing shipped in examples/data/ is translated. Exit status: 0 done,
// 1 an input could not be translated (the others still were), 2 an internal
// error, 64 a usage error.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "DemoFiles.h"
#include "DemoOptions.h"
#include "DemoSummary.h"
#include "DemoTranslator.h"
#include "GYRXlatorTools.h"

namespace fs = std::filesystem;
using namespace xlator_demo;

namespace {

// An option with a value sets the environment text of its registered variable.
struct ValueOption {
  const char* option;
  const char* variable;
};
const ValueOption kValueOptions[] = {
    {"--tolerance", "XLATOR_DEMO_TOLERANCE"}, {"--select", "XLATOR_DEMO_SELECT"},
    {"--trace-dir", "GYRTraceDir"},           {"--max-placed", "XLATOR_DEMO_MAX_PLACED"},
    {"--max-depth", "XLATOR_DEMO_MAX_DEPTH"}, {"--max-vertices", "XLATOR_DEMO_MAX_VERTICES"},
};

struct Input {
  std::string path;    // to open
  std::string display; // as given, or relative to the folder given
  bool inFolder = false;
  std::string name; // of its files, unique in the run
};

bool IsDxf(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".dxf";
}

void Collect(const std::string& given, std::vector<Input>& inputs) {
  std::error_code ec;
  if (!fs::is_directory(given, ec)) {
    inputs.push_back({given, given, false, {}});
    return;
  }
  std::vector<Input> found;
  for (fs::recursive_directory_iterator it(given, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsDxf(it->path()))
      found.push_back({it->path().string(), fs::relative(it->path(), given, ec).string(), true, {}});
  std::sort(found.begin(), found.end(), [](const Input& a, const Input& b) { return a.display < b.display; });
  inputs.insert(inputs.end(), found.begin(), found.end());
}

int Usage() {
  std::fprintf(stderr, "usage: xlator_demo [--json] [--tolerance X] [--trace-dir DIR] [--select SELECTOR] "
                       "[--no-save] [--max-placed N] [--max-depth N] [--max-vertices N] [--] [INPUT...]\n");
  return 64;
}

// Sets the variables of the options given; false for a usage error.
bool ReadArguments(int argc, char** argv, bool& json, std::vector<std::string>& given, bool& help) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!options || arg.empty() || arg[0] != '-') {
      given.push_back(arg);
      continue;
    }
    const auto value = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                    [&](const ValueOption& o) { return arg == o.option; });
    if (value != std::end(kValueOptions)) {
      if (i + 1 >= argc) return false;
      ::setenv(value->variable, argv[++i], 1);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--no-save") {
      ::setenv("XLATOR_DEMO_SAVE", "0", 1);
    } else if (arg == "-h" || arg == "--help") {
      help = true;
    } else {
      return false;
    }
  }
  return true;
}

// A budget read from its variable: from 1 to limit.
bool Budget(const char* variable, int value, long limit, long& budget) {
  if (value >= 1 && value <= limit) {
    budget = value;
    return true;
  }
  std::fprintf(stderr, "xlator_demo: %s must be a whole number from 1 to %ld\n", variable, limit);
  return false;
}

// Where the registry keeps the variables' values; it reads them again when it
// reports them, so they live as long as the registry.
struct VariableValues {
  char* tolerance = nullptr;
  char* selector = nullptr;
  char* traceDir = nullptr;
  int save = 1;
  int placed = 0, depth = 0, vertices = 0;
};

// The options from the registered variables; false (after a message) for a usage error.
bool ReadVariables(GYRXlatorToolsEnvs& variables, VariableValues& v, DemoOptions& options) {
  const DemoBudgets defaults;
  variables.AddChr("XLATOR_DEMO_TOLERANCE", "1e-6", &v.tolerance, "connection tolerance");
  variables.AddChr("XLATOR_DEMO_SELECT", &v.selector, "entities dumped in full");
  variables.AddInt("XLATOR_DEMO_SAVE", 1, &v.save, "geometry saved");
  variables.AddInt("XLATOR_DEMO_MAX_PLACED", static_cast<int>(defaults.maxPlaced), &v.placed,
                   "placed entities per input");
  variables.AddInt("XLATOR_DEMO_MAX_DEPTH", static_cast<int>(defaults.maxDepth), &v.depth,
                   "block nesting depth");
  variables.AddInt("XLATOR_DEMO_MAX_VERTICES", static_cast<int>(defaults.maxVertices), &v.vertices,
                   "vertices per entity");
  variables.Active(0);
  variables.AddChr("GYRTraceDir", &v.traceDir, "trace directory");
  variables.Active(1);

  const char* tolerance = v.tolerance;
  char* end = nullptr;
  options.tolerance = std::strtod(tolerance ? tolerance : "", &end);
  if (!tolerance || end == tolerance || *end || !(options.tolerance > 0) ||
      !std::isfinite(options.tolerance)) {
    std::fprintf(stderr, "xlator_demo: the tolerance must be a positive number\n");
    return false;
  }
  options.selector = v.selector ? v.selector : "";
  options.save = v.save != 0;
  DemoBudgets& b = options.budgets;
  return Budget("XLATOR_DEMO_MAX_PLACED", v.placed, INT_MAX, b.maxPlaced) &&
         Budget("XLATOR_DEMO_MAX_DEPTH", v.depth, INT_MAX, b.maxDepth) &&
         Budget("XLATOR_DEMO_MAX_VERTICES", v.vertices, kMaxVerticesLimit, b.maxVertices);
}

// The trace directory, made when missing; empty when it cannot be made.
std::string TraceDirectory() {
  const char* dir = std::getenv("GYRTraceDir");
  if (!dir || !*dir) dir = std::getenv("ZRB_QTS_OUT");
  const std::string directory = dir && *dir ? dir : "/tmp";
  std::error_code ec;
  fs::create_directories(directory, ec);
  return fs::is_directory(directory, ec) ? directory : std::string();
}

} // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  // The options are the demo's registered variables: a command-line option sets
  // the variable's environment text, the registry then reads every variable
  // from the environment, and the trace reports those that are not standard.
  bool json = false, help = false;
  std::vector<std::string> given;
  if (!ReadArguments(argc, argv, json, given, help)) return Usage();
  if (help) {
    Usage();
    return 0;
  }
  VariableValues values;
  GYRXlatorToolsEnvs variables;
  DemoOptions options;
  if (!ReadVariables(variables, values, options)) return 64;
  // Selectors are debug texts: the decode tool reads them only while the
  // modeler's debug switch is on.
  if (!options.selector.empty()) ::setenv("GYRMathDebug", "1", 0);
  options.outputDirectory = TraceDirectory();
  if (options.outputDirectory.empty()) {
    std::fprintf(stderr, "xlator_demo: cannot make the trace directory\n");
    return 1;
  }
  // The modeler's native files go beside the traces unless its own variable says otherwise.
  ::setenv("GYRNRVDDir", options.outputDirectory.c_str(), 0);

  if (given.empty()) given.push_back(XLATOR_DEMO_DATA "/sample.dxf");
  std::vector<Input> inputs;
  for (const std::string& g : given)
    Collect(g, inputs);
  DemoOutputNames names;
  for (Input& input : inputs)
    input.name = names.Claim(input.display, input.inFolder);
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
    const auto began = std::chrono::steady_clock::now();
    status = std::max(status, TranslateInput(inputs[i].path, inputs[i].name, options, variables, summary));
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!summary.error.empty())
      std::fprintf(stderr, "%sxlator_demo: %s\n", progress ? "\n" : "", summary.error.c_str());
    total.Add(summary);
    files.insert(files.end(), summary.files.begin(), summary.files.end());
    // Each input's line is out before the next input starts.
    if (json)
      WriteJson(std::cout, summary);
    else
      WriteLine(std::cout, summary);
    std::cout.flush();
    std::fflush(stdout);
  }
  if (progress) std::fputc('\n', stderr);
  if (!json) {
    total.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("\n%zu input%s\n", inputs.size(), inputs.size() == 1 ? "" : "s");
    WriteTable(std::cout, total);
    std::printf("\nfiles written:\n");
    for (const std::string& f : files)
      std::printf("  %s\n", f.c_str());
  }
  std::cout.flush();
  return status;
}
