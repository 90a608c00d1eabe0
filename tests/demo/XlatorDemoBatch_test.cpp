// xlator_demo as a batch tool: its command line (help, usage errors, folders
// without drawings), one notation for handles, the shipped drawing found
// beside the program (built or installed), worker processes whose number
// changes no byte of what is written, a worker killed by a signal taking only
// its own input, and shards whose lines together are one run's.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GYRTestSupport.h"
#include "XlatorDemoTestSupport.h"

namespace {

using namespace demotest;
namespace fs = std::filesystem;

const char* const kLibrary = "/usr/share/librecad/library";
// An LWPOLYLINE whose first segment the modeler refuses (a bulge too small to place) and whose second it
// makes.
const std::string kBrokenBulge =
    "90\n3\n70\n0\n10\n0.0\n20\n0.0\n42\n1e-300\n10\n1.0\n20\n0.0\n10\n2.0\n20\n0.0\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Every file below dir, by its path relative to dir, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().filename() != "demo.stderr")
      files[fs::relative(entry.path(), dir).string()] = gyrtest::ReadFile(entry.path().string());
  return files;
}

// The printed output without the run's time, the one thing two runs may differ in.
std::string WithoutTime(const std::string& out) {
  std::string kept;
  for (const std::string& line : Lines(out))
    kept += line.rfind("bodies made: ", 0) == 0 ? line.substr(0, line.find(", time: ")) + "\n" : line + "\n";
  return kept;
}

std::string Entity(const std::string& kind, const std::string& handle, const std::string& layer,
                   const std::string& pairs) {
  return "0\n" + kind + "\n5\n" + handle + "\n8\n" + layer + "\n" + pairs;
}

std::string LineFrom(double x0, double y0, double x1, double y1) {
  std::ostringstream p;
  p << "10\n" << x0 << "\n20\n" << y0 << "\n30\n0.0\n11\n" << x1 << "\n21\n" << y1 << "\n31\n0.0\n";
  return p.str();
}

// Drawing n of a folder made by the tests: lines, circles and a block of its
// own size, every third with a line the modeler refuses, the fifth broken.
std::string Drawing(int n) {
  std::string entities;
  for (int i = 0; i <= n; ++i)
    entities +=
        Entity("LINE", std::to_string(100 + i), "L" + std::to_string(i % 3), LineFrom(i, 0, i, n + 1.5));
  entities += Entity("CIRCLE", "A0", "C", "10\n5.0\n20\n5.0\n30\n0.0\n40\n" + std::to_string(n + 1) + "\n");
  entities += Entity("INSERT", "A1", "0", "2\nB\n10\n20.0\n20\n0.0\n30\n0.0\n41\n2.0\n42\n2.0\n43\n2.0\n");
  if (n % 3 == 0) entities += Entity("LINE", "FF", "Broken", LineFrom(7, 7, 7, 7));
  entities += Entity("TEXT", "B0", "Notes", "10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n1\nnote\n");
  std::string text =
      Dxf(entities, Block("B", Entity("ARC", "C0", "0",
                                      "10\n0.0\n20\n0.0\n30\n0.0\n40\n" + std::to_string(n + 2) +
                                          "\n50\n0.0\n51\n" + std::to_string(30 * n + 10) + "\n")));
  return n == 5 ? text.substr(0, text.size() / 2) : text;
}

// A folder of count drawings in dir/name, in subfolders.
std::string MakeFolder(const gyrtest::TempDir& dir, const std::string& name, int count) {
  for (int n = 0; n < count; ++n) {
    const fs::path file =
        dir.path() / name / ("part" + std::to_string(n % 4)) / ("d" + std::to_string(n) + ".dxf");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << Drawing(n);
  }
  return (dir.path() / name).string();
}

// --help names every option with its variable and default.
TEST(XlatorDemoCommandLine, HelpListsEveryOptionWithItsVariableAndDefault) {
  gyrtest::TempDir dir;
  const DemoRun run = RunDemo("--help", dir.str(), "", false);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("usage: xlator_demo [OPTION...] [--] [INPUT...]\n", 0), 0u) << run.out;
  const struct {
    const char* head;
    const char* facts;
  } cases[] = {
      {"  --json\n", "variable: none; default: off (the table)\n"},
      {"  --tolerance X\n", "variable: XLATOR_DEMO_TOLERANCE; default: 1e-6\n"},
      {"  --select S\n", "variable: XLATOR_DEMO_SELECT; default: none\n"},
      {"  --no-save\n", "variable: XLATOR_DEMO_SAVE; default: 1 (save)\n"},
      {"  --trace-dir DIR\n", "variable: GYRTraceDir; default: $ZRB_QTS_OUT, else /tmp\n"},
      {"  --max-placed N\n", "variable: XLATOR_DEMO_MAX_PLACED; default: 10000000\n"},
      {"  --max-depth N\n", "variable: XLATOR_DEMO_MAX_DEPTH; default: 100\n"},
      {"  --max-vertices N\n", "variable: XLATOR_DEMO_MAX_VERTICES; default: 1000000\n"},
      {"  -j N, --jobs N\n", "variable: none; default: the number of cores when there is more than one"},
      {"  --inputs-from FILE\n", "variable: none; default: none\n"},
      {"  --shard K/N\n", "variable: none; default: 1/1 (every input)\n"},
      {"  --report DIR\n", "variable: none; default: none\n"},
      {"  -h, --help\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    const std::size_t at = run.out.find(c.head);
    ASSERT_NE(at, std::string::npos) << run.out;
    // The facts follow the head within its paragraph.
    const std::size_t next = run.out.find("\n  -", at + 1);
    const std::string paragraph = run.out.substr(at, next == std::string::npos ? next : next + 1 - at);
    EXPECT_NE(paragraph.find(c.facts), std::string::npos) << paragraph;
  }
}

// Each bad option or value is a usage error naming the option (as typed) or
// the variable, and the value; nothing is translated.
TEST(XlatorDemoCommandLine, BadOptionsAndValuesAreUsageErrorsNamingThem) {
  const struct {
    const char* args;
    const char* env;
    const char* message;
  } cases[] = {
      {"--tolerance 5abc", "", "bad value \"5abc\" for --tolerance: a positive finite number is wanted"},
      {"--tolerance inf", "", "bad value \"inf\" for --tolerance: a positive finite number is wanted"},
      {"--tolerance nan", "", "bad value \"nan\" for --tolerance: a positive finite number is wanted"},
      {"--tolerance -1e-6", "", "bad value \"-1e-6\" for --tolerance: a positive finite number is wanted"},
      {"--tolerance 0", "", "bad value \"0\" for --tolerance: a positive finite number is wanted"},
      {"--tolerance 1e-400", "", "bad value \"1e-400\" for --tolerance: a positive finite number is wanted"},
      {"--tolerance ' 1'", "", "bad value \" 1\" for --tolerance: a positive finite number is wanted"},
      {"--tolerance=", "", "bad value \"\" for --tolerance: a positive finite number is wanted"},
      {"--max-placed 0", "",
       "bad value \"0\" for --max-placed: a whole number from 1 to 2147483647 is wanted"},
      {"--max-depth 12x", "",
       "bad value \"12x\" for --max-depth: a whole number from 1 to 2147483647 is wanted"},
      {"--max-depth 2147483648", "",
       "bad value \"2147483648\" for --max-depth: a whole number from 1 to 2147483647 is wanted"},
      {"--max-vertices 100000001", "",
       "bad value \"100000001\" for --max-vertices: a whole number from 1 to 100000000 is wanted"},
      {"--max-placed -5", "",
       "bad value \"-5\" for --max-placed: a whole number from 1 to 2147483647 is wanted"},
      {"-j 0", "", "bad value \"0\" for -j: a whole number from 1 to 1024 is wanted"},
      {"-j4x", "", "bad value \"4x\" for -j: a whole number from 1 to 1024 is wanted"},
      {"--jobs 1025", "", "bad value \"1025\" for --jobs: a whole number from 1 to 1024 is wanted"},
      {"--shard 0/4", "", "bad value \"0/4\" for --shard: K/N with whole numbers, K from 1 to N, is wanted"},
      {"--shard 5/4", "", "bad value \"5/4\" for --shard: K/N with whole numbers, K from 1 to N, is wanted"},
      {"--shard 2", "", "bad value \"2\" for --shard: K/N with whole numbers, K from 1 to N, is wanted"},
      {"--shard=1/x", "", "bad value \"1/x\" for --shard: K/N with whole numbers, K from 1 to N, is wanted"},
      {"--frobnicate", "", "unknown option \"--frobnicate\" (xlator_demo --help lists the options)"},
      {"-x", "", "unknown option \"-x\" (xlator_demo --help lists the options)"},
      {"--json=1", "", "--json takes no value (\"--json=1\")"},
      {"--tolerance", "", "--tolerance needs a value (X)"},
      {"", "XLATOR_DEMO_TOLERANCE=5abc",
       "bad value \"5abc\" for XLATOR_DEMO_TOLERANCE: a positive finite number is wanted"},
      {"", "XLATOR_DEMO_MAX_VERTICES=1e6",
       "bad value \"1e6\" for XLATOR_DEMO_MAX_VERTICES: a whole number from 1 to 100000000 is wanted"},
      {"", "XLATOR_DEMO_SAVE=yes", "bad value \"yes\" for XLATOR_DEMO_SAVE: 0 or 1 is wanted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args + std::string(" ") + c.env);
    gyrtest::TempDir dir;
    const DemoRun run = RunDemo(c.args, dir.str(), c.env, false);
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err).at(0), std::string("xlator_demo: ") + c.message) << run.err;
    EXPECT_FALSE(fs::exists(dir.file("xlator_demo_sample.trace")));
  }
}

// Values may follow their option after '=' or, for -j, at once.
TEST(XlatorDemoCommandLine, ValuesMayBeAttached) {
  gyrtest::TempDir dir;
  const DemoRun run =
      RunDemo("--tolerance=1e-5 -j2 --jobs=2 " + Quoted(XLATOR_DEMO_DATA "/sample.dxf"), dir.str());
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(Count(run.lines[0], "translated", "LINE"), 5);
  EXPECT_NE(gyrtest::ReadFile(dir.file("xlator_demo_sample.trace"))
                .find("connection tolerance     =1e-5     [=1e-6]"),
            std::string::npos);
}

// A folder without a drawing says so and makes the run's status 1; the other
// inputs are still translated.
TEST(XlatorDemoCommandLine, AFolderWithoutDrawingsSaysSo) {
  gyrtest::TempDir dir;
  fs::create_directories(dir.path() / "empty" / "sub");
  std::ofstream(dir.file("empty/sub/notes.txt")) << "no drawing";
  const DemoRun run =
      RunDemo(Quoted(dir.file("empty")) + " " + Quoted(XLATOR_DEMO_DATA "/sample.dxf"), dir.str());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "xlator_demo: " + dir.file("empty") + ": no DXF drawing in this folder\n");
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(run.lines[0].strings.count("error"), 0u);
}

// The trace, the refused-entity text, the native file and the report all name
// a handle "k" and its number in decimal, as --select takes it; a handle that is
// no hexadecimal number below 2^63 is k0. Counts of one are singular.
TEST(XlatorDemoHandles, EveryFileNamesAHandleOneWay) {
  gyrtest::TempDir dir;
  const std::string zero = LineFrom(1, 1, 1, 1);
  std::ofstream(dir.file("h.dxf")) << Dxf(
      Entity("LINE", "1F", "A", zero) + Entity("LINE", "7FFFFFFFFFFFFFFF", "B", zero) +
      Entity("LINE", "8000000000000000", "C", zero) + Entity("LINE", "G1", "D", zero) +
      Entity("LWPOLYLINE", "2A", "E",
             "90\n3\n70\n0\n10\n0.0\n20\n0.0\n10\n0.0\n20\n0.0\n10\n0.0\n20\n"
             "0.0\n") +
      Entity("LWPOLYLINE", "2C", "F", kBrokenBulge));
  const DemoRun run = RunDemo(
      "--select k31 --report " + Quoted(dir.file("report")) + " " + Quoted(dir.file("h.dxf")), dir.str());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> handles = {"k31", "k9223372036854775807", "k0", "k0"};
  const std::string trace = gyrtest::ReadFile(dir.file("xlator_demo_h.trace"));
  const std::string text = gyrtest::ReadFile(dir.file("xlator_demo_h_refused_1.txt"));
  const std::string page = gyrtest::ReadFile(dir.file("report/index.html"));
  for (std::size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE(handles[i]);
    const std::string layer(1, static_cast<char>('A' + i));
    EXPECT_NE(trace.find("(i" + std::to_string(i + 1) + ")(" + handles[i] + ") LINE layer " + layer +
                         " [segment refused: GYRGeoFactory::CreateLine: start and end are the same point] : "
                         "refused by the modeler, 1 segment kept for inspection\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(
        text.find("LINE handle " + handles[i] + " layer " + layer + ": 1 segment\n  segment [1] refused\n"),
        std::string::npos)
        << text;
    EXPECT_NE(page.find("<title>LINE " + handles[i] + " layer " + layer + ", refused by the modeler</title>"),
              std::string::npos);
  }
  // The polyline of three equal vertices has no segment left; the one whose
  // first bulge the modeler refuses keeps its second segment.
  EXPECT_NE(text.find("LWPOLYLINE handle k42 layer E: 0 segments\n"), std::string::npos) << text;
  EXPECT_NE(
      trace.find("(i5)(k42) LWPOLYLINE layer E : refused by the modeler, 0 segments kept for inspection\n"),
      std::string::npos)
      << trace;
  EXPECT_NE(
      text.find("LWPOLYLINE handle k44 layer F: 2 segments\n  segment [1] refused\n  segment [2] GYRLine"),
      std::string::npos)
      << text;
  EXPECT_NE(trace.find(" : refused by the modeler, 2 segments kept for inspection\n"), std::string::npos);
  // The selector takes the trace's notation: the entity k31 is dumped in full, its body factory's hook line
  // first.
  EXPECT_NE(trace.find("(i1)(k31) LINE"), std::string::npos);
}

// Without an input the demo finds the drawing shipped with it beside the
// program, wherever it is run from, built or installed, and the installed
// program runs moved elsewhere with its folder. The demo's own install rules
// run here (the whole project's would write their manifest into the build
// tree); the libraries come from the build, and CI runs the installed package whole.
TEST(XlatorDemoInstall, TheShippedDrawingIsFoundBesideTheBuiltAndTheInstalledProgram) {
  gyrtest::TempDir dir;
  const DemoRun built = RunDemo("", dir.str());
  ASSERT_EQ(built.status, 0) << built.err;
  ASSERT_EQ(built.lines.size(), 1u);
  EXPECT_EQ(Count(built.lines[0], "read", "LINE"), 6);
  const std::string prefix = dir.file("prefix");
  const std::string install = "cmake -DCMAKE_INSTALL_PREFIX=" + Quoted(prefix) + " -P " +
                              Quoted(XLATOR_DEMO_BUILD_DIR "/examples/cmake_install.cmake") + " >" +
                              Quoted(dir.file("install.log")) + " 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << gyrtest::ReadFile(dir.file("install.log"));
  EXPECT_EQ(gyrtest::ReadFile(prefix + "/share/xlator_demo/sample.dxf"),
            gyrtest::ReadFile(XLATOR_DEMO_DATA "/sample.dxf"));
  fs::rename(prefix, dir.file("moved"));
  const std::string out = dir.file("installed.out");
  const std::string libraries = std::string(XLATOR_DEMO_BUILD_DIR) +
                                "/XlatorRVDimp:" + XLATOR_DEMO_BUILD_DIR +
                                "/Platform/System:" + XLATOR_DEMO_BUILD_DIR + "/Platform/Modeler";
  const std::string run = "cd " + Quoted(dir.str()) + " && " + CleanEnv() +
                          "LD_LIBRARY_PATH=" + Quoted(libraries) + " GYRTraceDir=" + Quoted(dir.str()) + " " +
                          Quoted(dir.file("moved/bin/xlator_demo")) + " --json >" + Quoted(out) + " 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << gyrtest::ReadFile(out);
  const JsonLine line = ParseLine(gyrtest::ReadFile(out));
  // Shown relative to the folder it was run in, which holds it.
  EXPECT_EQ(line.strings.at("input"), "moved/share/xlator_demo/sample.dxf");
  EXPECT_EQ(Count(line, "translated", "LINE"), 5);
}

// What every output of a run is: its printed lines (without the time) and
// every file of its trace folder and report.
struct RunOutputs {
  int status = -1;
  std::string out;
  std::map<std::string, std::string> files;
};

RunOutputs Outputs(const std::string& args, const gyrtest::TempDir& dir, bool json) {
  const fs::path traces = dir.path() / "traces";
  fs::remove_all(traces);
  fs::create_directories(traces);
  const DemoRun run =
      RunDemo(args + " --report " + Quoted((traces / "report").string()), traces.string(), "", json);
  return {run.status, json ? run.out : WithoutTime(run.out), Tree(traces)};
}

// The number of workers changes nothing: the lines in input order, the table,
// and every file written (traces, native files, refused texts, the report) are
// byte for byte those of -j 1.
TEST(XlatorDemoJobs, AnyNumberOfJobsWritesTheSameBytes) {
  gyrtest::TempDir dir;
  const std::string folder = MakeFolder(dir, "in", 13);
  for (bool json : {true, false}) {
    SCOPED_TRACE(json ? "json" : "table");
    const RunOutputs one = Outputs("-j 1 " + Quoted(folder), dir, json);
    EXPECT_EQ(one.status, 1) << "the broken drawing is an input error";
    EXPECT_GT(one.files.size(), 13u * 2);
    EXPECT_EQ(one.files.count("xlator_demo_part0_d0_refused_1.txt"), 1u);
    EXPECT_EQ(one.files.count("xlator_demo_part1_d9_refused_1.txt"), 1u)
        << "each input numbers its own texts";
    for (const char* jobs : {"-j 2", "-j 4", "-j 13", ""}) {
      SCOPED_TRACE(jobs);
      const RunOutputs many = Outputs(std::string(jobs) + " " + Quoted(folder), dir, json);
      EXPECT_EQ(many.status, one.status);
      EXPECT_EQ(many.out, one.out);
      EXPECT_EQ(many.files, one.files);
    }
  }
}

TEST(XlatorDemoJobs, TheLibreCadLibraryGivesTheSameBytesWithEightJobsAsWithOne) {
  if (!fs::is_directory(kLibrary)) GTEST_SKIP() << "librecad-data is not installed";
  gyrtest::TempDir dir;
  const RunOutputs one = Outputs(std::string("-j 1 ") + kLibrary, dir, true);
  const RunOutputs eight = Outputs(std::string("-j 8 ") + kLibrary, dir, true);
  EXPECT_EQ(one.status, 0);
  EXPECT_GT(one.files.size(), 1272u);
  EXPECT_EQ(eight.out, one.out);
  EXPECT_EQ(eight.files, one.files);
}

// A worker killed by a signal (here its trace outgrowing the file size limit)
// ends its own input, with an error that says so, and no other.
TEST(XlatorDemoJobs, AWorkerKilledBySignalTakesOnlyItsOwnInput) {
  gyrtest::TempDir dir;
  std::string many;
  for (int i = 0; i < 4000; ++i)
    many += Entity("LINE", "", "0", LineFrom(i, 0, i, 1));
  std::ofstream(dir.file("a.dxf")) << Drawing(1);
  std::ofstream(dir.file("big.dxf")) << Dxf(many);
  std::ofstream(dir.file("c.dxf")) << Drawing(2);
  for (const char* jobs : {"-j 1", "-j 3"}) {
    SCOPED_TRACE(jobs);
    const std::string err = dir.file("stderr");
    const std::string command =
        "(ulimit -c 0; ulimit -f 200; exec " + CleanEnv() + "GYRTraceDir=" + Quoted(dir.str()) + " " +
        Quoted(XLATOR_DEMO_BINARY) + " --json --no-save " + jobs + " " + Quoted(dir.file("a.dxf")) + " " +
        Quoted(dir.file("big.dxf")) + " " + Quoted(dir.file("c.dxf")) + ") 2>" + Quoted(err);
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
      out.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 3u) << out;
    const JsonLine killed = ParseLine(lines[1]);
    const std::string error =
        dir.file("big.dxf") + ": the worker translating it ended by signal 25 (File size limit exceeded)";
    EXPECT_EQ(killed.strings.at("error"), error);
    EXPECT_EQ(gyrtest::ReadFile(err), "xlator_demo: " + error + "\n");
    for (std::size_t i : {0u, 2u}) {
      const JsonLine sound = ParseLine(lines[i]);
      EXPECT_EQ(sound.strings.count("error"), 0u) << lines[i];
      EXPECT_EQ(Count(sound, "translated", "LINE"), i == 0 ? 2 : 3) << lines[i];
    }
  }
}

// The inputs of the shards of a list are the list's, each in one shard, the
// same one whatever else is listed; the shards' lines together, sorted, are the
// lines of one run sorted, and their files are one run's.
TEST(XlatorDemoShards, TheShardsOfAListTogetherAreOneRun) {
  gyrtest::TempDir dir;
  const std::string folder = MakeFolder(dir, "in", 13);
  std::string list;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) list += entry.path().string() + "\n";
  std::ofstream(dir.file("list")) << list << "\n";
  const RunOutputs whole = Outputs("--inputs-from " + Quoted(dir.file("list")), dir, true);
  std::vector<std::string> merged;
  std::map<std::string, std::string> files;
  std::map<std::string, int> shardOf;
  for (int k = 1; k <= 4; ++k) {
    const std::string shard = "--shard " + std::to_string(k) + "/4 ";
    // The list from standard input this time.
    const RunOutputs part = Outputs(shard + "--inputs-from - <" + Quoted(dir.file("list")), dir, true);
    for (const std::string& line : Lines(part.out)) {
      merged.push_back(line);
      shardOf[ParseLine(line).strings.at("input")] = k;
    }
    for (const auto& [name, bytes] : part.files)
      if (name.rfind("report/", 0) != 0) files[name] = bytes;
  }
  std::vector<std::string> lines = Lines(whole.out);
  EXPECT_EQ(lines.size(), 13u);
  std::sort(lines.begin(), lines.end());
  std::sort(merged.begin(), merged.end());
  EXPECT_EQ(merged, lines);
  for (const auto& [name, bytes] : whole.files)
    if (name.rfind("report/", 0) != 0) {
      EXPECT_EQ(files[name], bytes) << name;
    }
  // Listed alone, an input stays in its shard.
  const std::string one = Lines(list).at(3);
  for (int k = 1; k <= 4; ++k) {
    gyrtest::TempDir alone;
    const DemoRun run = RunDemo("--shard " + std::to_string(k) + "/4 " + Quoted(one), alone.str());
    EXPECT_EQ(run.lines.size(), shardOf[one] == k ? 1u : 0u) << k;
  }
}

TEST(XlatorDemoShards, AListThatCannotBeReadOrIsEmptyIsAnError) {
  gyrtest::TempDir dir;
  std::ofstream(dir.file("empty")) << "\n\n";
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--inputs-from " + Quoted(dir.file("missing")), "xlator_demo: cannot read the list of inputs \"" +
                                                           dir.file("missing") +
                                                           "\": No such file or directory\n"},
      {"--inputs-from " + Quoted(dir.str()),
       "xlator_demo: cannot read the list of inputs \"" + dir.str() + "\": it is a folder\n"},
      {"--inputs-from " + Quoted(dir.file("empty")), "xlator_demo: the list of inputs is empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const DemoRun run = RunDemo(c.args, dir.str());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
  }
}

// The librecad library as four shards through GNU parallel, as the README
// shows it for many hosts: the merged lines are one run's.
TEST(XlatorDemoShards, FourShardsThroughGnuParallelAreOneRun) {
  if (!fs::is_directory(kLibrary)) GTEST_SKIP() << "librecad-data is not installed";
  if (std::system("command -v parallel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "GNU parallel is not installed";
  gyrtest::TempDir dir;
  const std::string list = dir.file("list");
  const std::string find =
      "find " + std::string(kLibrary) + " -name '*.dxf' | LC_ALL=C sort >" + Quoted(list);
  ASSERT_EQ(std::system(find.c_str()), 0);
  const std::string one = dir.file("one.jsonl"), merged = dir.file("merged.jsonl");
  const std::string demo = CleanEnv() + Quoted(XLATOR_DEMO_BINARY) + " --json --no-save -j 2 --inputs-from " +
                           Quoted(list) + " --trace-dir " + Quoted(dir.file("traces"));
  ASSERT_EQ(std::system((demo + " >" + Quoted(one)).c_str()), 0);
  const std::string shards = "HOME=" + Quoted(dir.str()) + " parallel --will-cite -k -j 4 " + Quoted(demo) +
                             " --shard {}/4 ::: 1 2 3 4 | LC_ALL=C sort >" + Quoted(merged);
  ASSERT_EQ(std::system(shards.c_str()), 0);
  const std::string sorted = dir.file("one.sorted");
  ASSERT_EQ(std::system(("LC_ALL=C sort " + Quoted(one) + " >" + Quoted(sorted)).c_str()), 0);
  const std::string expected = gyrtest::ReadFile(sorted);
  EXPECT_GT(Lines(expected).size(), 1000u);
  EXPECT_EQ(gyrtest::ReadFile(merged), expected);
}

} // namespace
