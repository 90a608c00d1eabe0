// DemoOptions.h - what a run of xlator_demo is told: its command line, options and budgets.
//
// Every option that changes a translation is a registered variable: the
// command line sets the variable's environment text, the registry then reads
// every variable from the environment, and each input's trace reports those
// that are not standard. Options that only shape the run (--json, -j,
// --inputs-from, --shard, --report) have no variable, so that they never
// change a file the translation writes. Each value is checked whole, wherever
// it comes from: a bad one is a usage error (exit 64) naming the option or the
// variable and the value.
//
// The budgets are the limits that numbers written in a DXF file can drive: a
// count in a file (vertices, array columns and rows, nesting, blocks that
// insert blocks) never drives allocation, loops or depth unchecked, and an
// input that goes over a budget is that input's error.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

class GYRXlatorToolsEnvs;

namespace xlator_demo {

struct DemoBudgets {
  // Entities placed per input, blocks expanded, a polyline counting one per
  // vertex, a spline or a hatch one per item it holds (XLATOR_DEMO_MAX_PLACED,
  // --max-placed).
  long maxPlaced = 10000000;
  // Blocks nested in blocks through INSERT (XLATOR_DEMO_MAX_DEPTH, --max-depth).
  long maxDepth = 100;
  // Vertices of one polyline, and any other count of items one entity declares
  // or holds (spline knots and points, hatch paths, edges, vertices, knots and
  // points, leader vertices); sorting out a hatch's boundary takes at most 64
  // point tests per item (XLATOR_DEMO_MAX_VERTICES, --max-vertices); at most
  // kMaxVerticesLimit, since dxflib allocates an array of int size for a
  // declared count.
  long maxVertices = 1000000;
};
constexpr long kMaxVerticesLimit = 100000000;
// The most worker processes -j takes.
constexpr long kMaxJobs = 1024;

// What one input's translation is told.
struct DemoOptions {
  double tolerance = 1e-6;     // relative connection tolerance handed to the wire operator
  std::string selector;        // entities to dump in full, e.g. "i3.k274" (k: the handle's number, decimal)
  std::string outputDirectory; // where the text files of refused entities go
  bool save = true;            // save bodies and refused curves
  bool drawing = false;        // record what the modeler holds for the report (--report)
  bool writeDxf = false;       // write what was translated back to DXF (XLATOR_DEMO_WRITE_DXF, --write-dxf)
  DemoBudgets budgets;
};

// What the command line asks of the run, besides the variables it sets.
struct DemoCommandLine {
  bool json = false;
  bool help = false;
  std::vector<std::string> inputs; // as given, in order
  std::string inputsFrom;          // a file listing inputs, "-" for standard input; empty: none
  long jobs = 0;                   // worker processes; 0: the default (the cores, with more than one input)
  long shard = 1, shards = 1;      // translate the shard-th of shards parts of the inputs
  std::string reportDirectory;     // where the HTML report goes; empty: none
};

// Reads argv: sets the environment text of each variable an option names and
// fills line. Returns false with the usage error in error (an unknown option,
// a missing or bad value); the environment may then hold some of the options.
bool ParseCommandLine(int argc, char** argv, DemoCommandLine& line, std::string& error);

// Where the registry keeps the variables' values; it reads them again when it
// reports them, so they live as long as the registry.
struct DemoVariableValues {
  char* tolerance = nullptr;
  char* selector = nullptr;
  char* traceDir = nullptr;
  int save = 1;
  int writeDxf = 0;
  int placed = 0, depth = 0, vertices = 0;
};

// Registers the demo's variables in variables (reading them from the
// environment) and fills options from them. Returns false with the usage error
// in error when a variable's text is not a value it takes (the text from the
// environment is checked whole, before the registry reads it as a number).
bool ReadVariables(GYRXlatorToolsEnvs& variables, DemoVariableValues& values, DemoOptions& options,
                   std::string& error);

// The usage line, then every option with its variable, default and meaning.
void WriteHelp(std::FILE* out);
// The usage line alone.
void WriteUsage(std::FILE* out);

} // namespace xlator_demo
