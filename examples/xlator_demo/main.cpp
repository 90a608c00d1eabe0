// xlator_demo - translates DXF drawings into the modeler with the translator tools.
//
//   xlator_demo [OPTION...] [--] [INPUT...]        (xlator_demo --help lists the options)
//
// An input is a DXF file or a folder searched recursively for *.dxf; without
// one, the drawing shipped with the demo is translated. Exit status: 0 done,
// 1 an input could not be translated (the others still were) or a folder
// holds no drawing, 2 an internal error, 64 a usage error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "DemoBatch.h"
#include "DemoFiles.h"
#include "DemoInputs.h"
#include "DemoOptions.h"
#include "DemoReport.h"
#include "DemoSummary.h"
#include "DxfWriter.h"
#include "GYRXlatorTools.h"

namespace fs = std::filesystem;
using namespace xlator_demo;

namespace {

constexpr int kUsageError = 64;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "xlator_demo: %s\n", Printable(message).c_str());
  return status;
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

// The path with its folders resolved, to compare files by.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? path : canonical.string();
}

// The inputs of the whole run, every shard's, named; status 1 after a message
// for each folder without a drawing and for a list that cannot be read.
int GatherInputs(const DemoCommandLine& line, const DemoOptions& options, std::vector<DemoInput>& inputs) {
  int status = 0;
  std::vector<std::string> given = line.inputs;
  std::string error;
  if (!line.inputsFrom.empty() && !ReadInputList(line.inputsFrom, given, error)) return Fail(1, error);
  if (given.empty() && !line.inputsFrom.empty()) return Fail(1, "the list of inputs is empty");
  if (given.empty()) {
    const std::string shipped = ShippedDrawing();
    if (shipped.empty()) return Fail(1, "the drawing shipped with the demo is not beside the program");
    given.push_back(shipped);
  }
  for (const std::string& g : given)
    if (!CollectInputs(g, inputs)) status = Fail(1, g + ": no DXF drawing in this folder");
  DemoOutputNames names;
  std::set<std::string> inputFiles;
  for (const DemoInput& input : inputs)
    inputFiles.insert(Canonical(input.path));
  for (DemoInput& input : inputs) {
    input.name = names.Claim(input.display, input.inFolder);
    // A DXF file written back never replaces an input of the run.
    while (options.writeDxf &&
           inputFiles.count(Canonical(DxfWriterPath(options.outputDirectory, input.name))))
      input.name = names.Claim(input.display, input.inFolder);
  }
  return status;
}

void WriteTotals(const std::vector<DemoInput>& inputs, const DemoSummary& total,
                 const std::vector<std::string>& files) {
  std::printf("\n%zu input%s\n", inputs.size(), inputs.size() == 1 ? "" : "s");
  WriteTable(std::cout, total);
  std::printf("\nfiles written:\n");
  for (const std::string& f : files)
    std::printf("  %s\n", Printable(f).c_str());
}

} // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  DemoCommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, line, error)) {
    Fail(kUsageError, error);
    WriteUsage(stderr);
    return kUsageError;
  }
  if (line.help) {
    WriteHelp(stdout);
    return 0;
  }
  DemoVariableValues values;
  GYRXlatorToolsEnvs variables;
  DemoOptions options;
  if (!ReadVariables(variables, values, options, error)) return Fail(kUsageError, error);
  // Selectors are debug texts: the decode tool reads them only while the
  // modeler's debug switch is on.
  if (!options.selector.empty()) ::setenv("GYRMathDebug", "1", 0);
  options.outputDirectory = TraceDirectory();
  if (options.outputDirectory.empty()) return Fail(1, "cannot make the trace directory");
  // The modeler's native files go beside the traces unless its own variable says otherwise.
  ::setenv("GYRNRVDDir", options.outputDirectory.c_str(), 0);

  std::vector<DemoInput> inputs;
  int status = GatherInputs(line, options, inputs);
  if (line.shards > 1)
    inputs.erase(
        std::remove_if(inputs.begin(), inputs.end(),
                       [&](const DemoInput& in) { return ShardOf(in.display, line.shards) != line.shard; }),
        inputs.end());

  DemoReport report;
  DemoBatchSetup setup;
  setup.json = line.json;
  setup.jobs = line.jobs ? line.jobs : inputs.size() > 1 ? CoreCount() : 1;
  setup.jobs = std::min<long>(setup.jobs, std::max<long>(1, static_cast<long>(inputs.size())));
  setup.progress = ::isatty(2) &&
                   std::any_of(inputs.begin(), inputs.end(), [](const DemoInput& in) { return in.inFolder; });
  if (!line.reportDirectory.empty()) {
    if (!report.Open(line.reportDirectory, error)) return Fail(1, error);
    setup.report = &report;
  }

  DemoSummary total;
  std::vector<std::string> files;
  status = std::max(status, TranslateAll(inputs, options, variables, setup, total, files));
  std::string page;
  if (setup.report) {
    if (report.Finish(total, page, error))
      files.push_back(page);
    else
      status = std::max(status, Fail(1, error));
  }
  if (!line.json) {
    total.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    WriteTotals(inputs, total, files);
  }
  std::cout.flush();
  return status;
}
