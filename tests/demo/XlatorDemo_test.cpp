// Tests of xlator_demo against the drawings it translates: the counts must be
// what the files hold (blocks expanded), every length must equal the length
// computed directly from the DXF numbers, and a bad input must be reported while
// the other inputs are still translated.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "GYRTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fields of one JSON line of --json: flat objects of numbers, strings and numbers.
struct Line {
  std::map<std::string, std::map<std::string, double>> objects;
  std::map<std::string, std::string> strings;
  std::map<std::string, double> numbers;
};

std::string ReadString(const std::string& s, std::size_t& i) {
  std::string out;
  for (++i; s[i] != '"'; ++i) {
    if (s[i] == '\\') ++i;
    out += s[i];
  }
  ++i;
  return out;
}

Line ParseLine(const std::string& s) {
  Line line;
  std::size_t i = 1;
  while (i < s.size() && s[i] != '}') {
    const std::string key = ReadString(s, i);
    ++i; // ':'
    if (s[i] == '{') {
      auto& object = line.objects[key];
      ++i;
      while (s[i] != '}') {
        const std::string name = ReadString(s, i);
        ++i;
        std::size_t used = 0;
        object[name] = std::stod(s.substr(i), &used);
        i += used;
        if (s[i] == ',') ++i;
      }
      ++i;
    } else if (s[i] == '"') {
      line.strings[key] = ReadString(s, i);
    } else if (s[i] == '[') {
      i = s.find(']', i) + 1;
    } else {
      std::size_t used = 0;
      line.numbers[key] = std::stod(s.substr(i), &used);
      i += used;
    }
    if (s[i] == ',') ++i;
  }
  return line;
}

struct DemoRun {
  int status = -1;
  std::vector<Line> lines;
  std::string out;
};

DemoRun RunDemo(const std::string& args, const std::string& traceDir) {
  DemoRun run;
  const std::string command = "GYRTraceDir='" + traceDir + "' GYRNRVDDir='" + traceDir +
                              "' '" XLATOR_DEMO_BINARY "' --json " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[1 << 16];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    run.out += buffer;
    run.lines.push_back(ParseLine(buffer));
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

double Count(const Line& line, const char* object, const char* kind) {
  auto o = line.objects.find(object);
  if (o == line.objects.end()) return 0;
  auto k = o->second.find(kind);
  return k == o->second.end() ? 0 : k->second;
}

// Length of the ellipse arc a cos t, b sin t between t0 and t1, by composite
// Gauss-Legendre on many panels (far beyond 1e-9 relative for these shapes).
double EllipseArc(double a, double b, double t0, double t1) {
  static const double x[5] = {-0.9061798459386640, -0.5384693101056831, 0, 0.5384693101056831,
                              0.9061798459386640};
  static const double w[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                              0.2369268850561891};
  const int panels = 2000;
  const double h = (t1 - t0) / panels;
  double sum = 0;
  for (int p = 0; p < panels; ++p)
    for (int k = 0; k < 5; ++k) {
      const double t = t0 + h * (p + 0.5) + 0.5 * h * x[k];
      sum +=
          w[k] * 0.5 * h * std::sqrt(a * a * std::sin(t) * std::sin(t) + b * b * std::cos(t) * std::cos(t));
    }
  return sum;
}

// Length of a polyline segment of the given chord and bulge.
double Bulge(double chord, double bulge) {
  if (bulge == 0) return chord;
  const double theta = 4 * std::atan(std::fabs(bulge));
  return chord / (2 * std::sin(theta / 2)) * theta;
}

void ExpectLength(const Line& line, const char* kind, double expected) {
  SCOPED_TRACE(kind);
  EXPECT_NEAR(Count(line, "length", kind), expected, 1e-9 * expected);
}

TEST(XlatorDemoShippedDrawing, CountsMatchTheFileWithBlocksExpanded) {
  gyrtest::TempDir dir;
  const DemoRun run = RunDemo("'" XLATOR_DEMO_DATA "/sample.dxf'", dir.str());
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(run.lines.size(), 1u);
  const Line& line = run.lines[0];
  const struct {
    const char* kind;
    double read, translated, refused, skipped;
  } cases[] = {
      {"LINE", 5, 5, 0, 0},     {"ARC", 1, 1, 0, 0},     {"CIRCLE", 3, 3, 0, 0}, {"LWPOLYLINE", 3, 2, 1, 0},
      {"POLYLINE", 1, 1, 0, 0}, {"ELLIPSE", 2, 2, 0, 0}, {"POINT", 1, 1, 0, 0},  {"TEXT", 1, 0, 0, 1},
  };
  double read = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(Count(line, "read", c.kind), c.read);
    EXPECT_EQ(Count(line, "translated", c.kind), c.translated);
    EXPECT_EQ(Count(line, "refused", c.kind), c.refused);
    EXPECT_EQ(Count(line, "skipped", c.kind), c.skipped);
    read += c.read;
  }
  EXPECT_EQ(line.objects.at("read").size(), std::size(cases)) << "no other kind is read";
  EXPECT_EQ(line.numbers.at("bodies"), 5 + 1 + 3 + 2 + 1 + 2 + 1);
  EXPECT_EQ(line.strings.count("error"), 0u);
}

TEST(XlatorDemoShippedDrawing, LengthsEqualTheClosedFormsOfTheDxfNumbers) {
  gyrtest::TempDir dir;
  const DemoRun run = RunDemo("'" XLATOR_DEMO_DATA "/sample.dxf'", dir.str());
  ASSERT_EQ(run.lines.size(), 1u);
  const Line& line = run.lines[0];
  // Three outline lines, and the block's line of length 3 inserted at scales 1 and 2.
  ExpectLength(line, "LINE", 100 + 50 + 50 + 3 * (1 + 2));
  ExpectLength(line, "ARC", 50 * kPi);
  // The hole of radius 10, and the block's circle of radius 1 at scales 1 and 2.
  ExpectLength(line, "CIRCLE", 2 * kPi * 10 + 2 * kPi * (1 + 2));
  // The closed slot (three straight sides and a half circle on a chord of 20)
  // and the open polyline with a clockwise bulge; the broken one is refused.
  ExpectLength(line, "LWPOLYLINE", 20 + Bulge(20, 1) + 20 + 20 + 20 + Bulge(20, -0.5));
  ExpectLength(line, "POLYLINE", Bulge(20, 0.25) + 20);
  ExpectLength(line, "ELLIPSE", EllipseArc(30, 15, 0, 2 * kPi) + EllipseArc(20, 5, 0.5, 2.5));
}

// Translators diff their traces between runs: the same drawing must give the
// same trace file, byte for byte, also with every entity dumped in full.
TEST(XlatorDemoShippedDrawing, TwoRunsWriteTheSameTrace) {
  for (const char* options : {"", "--select 'i1.i2.i3.i4.i5.i6.i7.i8.i9.i10.i11.i12.i13.i14.i15.i16.i17' "}) {
    SCOPED_TRACE(options);
    gyrtest::TempDir dir;
    const std::string args = std::string(options) + "'" XLATOR_DEMO_DATA "/sample.dxf'";
    const std::string path = dir.file("xlator_demo_sample.trace");
    ASSERT_EQ(RunDemo(args, dir.str()).status, 0);
    const std::string first = gyrtest::ReadFile(path);
    ASSERT_EQ(RunDemo(args, dir.str()).status, 0);
    EXPECT_NE(first.find("(i17)(k277) TEXT layer Notes : not translated\n"), std::string::npos) << first;
    EXPECT_EQ(first, gyrtest::ReadFile(path));
  }
}

// A drawing written by the test: a block of a line and a circle inserted at
// scale 1 and at scale 2 (rotated), and an INSERT nested in another block.
std::string BlockDrawing() {
  return "0\nSECTION\n2\nBLOCKS\n"
         "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n5.0\n20\n5.0\n30\n0.0\n"
         "0\nLINE\n5\n10\n8\n0\n10\n5.0\n20\n5.0\n30\n0.0\n11\n9.0\n21\n8.0\n31\n0.0\n"
         "0\nCIRCLE\n5\n11\n8\n0\n10\n5.0\n20\n5.0\n30\n0.0\n40\n2.0\n"
         "0\nENDBLK\n8\n0\n"
         "0\nBLOCK\n8\n0\n2\nOUTER\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
         "0\nINSERT\n5\n12\n8\n0\n2\nB\n10\n1.0\n20\n1.0\n30\n0.0\n41\n3.0\n42\n3.0\n43\n3.0\n"
         "0\nENDBLK\n8\n0\n"
         "0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n"
         "0\nINSERT\n5\n20\n8\n0\n2\nB\n10\n0.0\n20\n0.0\n30\n0.0\n"
         "0\nINSERT\n5\n21\n8\n0\n2\nB\n10\n50.0\n20\n0.0\n30\n0.0\n41\n2.0\n42\n2.0\n43\n2.0\n50\n30.0\n"
         "0\nINSERT\n5\n22\n8\n0\n2\nOUTER\n10\n0.0\n20\n90.0\n30\n0.0\n"
         "0\nENDSEC\n0\nEOF\n";
}

TEST(XlatorDemoBlocks, EachPlacementCountsAndScalesItsLength) {
  gyrtest::TempDir dir;
  const std::string path = dir.file("blocks.dxf");
  std::ofstream(path) << BlockDrawing();
  const DemoRun run = RunDemo("'" + path + "'", dir.str());
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(run.lines.size(), 1u);
  const Line& line = run.lines[0];
  // Scales 1 and 2 give three times the block's own length; the nested insert at 3 three more.
  EXPECT_EQ(Count(line, "read", "LINE"), 3);
  EXPECT_EQ(Count(line, "read", "CIRCLE"), 3);
  EXPECT_EQ(Count(line, "read", "INSERT"), 0) << "an INSERT itself is not counted";
  ExpectLength(line, "LINE", 5.0 * (1 + 2 + 3));
  ExpectLength(line, "CIRCLE", 2 * kPi * 2 * (1 + 2 + 3));
}

TEST(XlatorDemoInputs, AnUnreadableInputIsAnInputErrorAndTheOthersAreTranslated) {
  gyrtest::TempDir dir;
  const std::string good = dir.file("good.dxf");
  std::ofstream(good) << BlockDrawing();
  const DemoRun run = RunDemo("'" + dir.file("missing.dxf") + "' '" + good + "'", dir.str());
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_NE(run.lines[0].strings.at("error").find("cannot open"), std::string::npos) << run.out;
  EXPECT_EQ(run.lines[1].strings.count("error"), 0u);
  EXPECT_EQ(Count(run.lines[1], "translated", "LINE"), 3);
}

TEST(XlatorDemoInputs, AFolderIsSearchedRecursivelyAndNamedRelativeToIt) {
  gyrtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "in" / "sub");
  std::ofstream(dir.file("in/sub/b.DXF")) << BlockDrawing();
  std::ofstream(dir.file("in/a.dxf")) << BlockDrawing();
  std::ofstream(dir.file("in/notes.txt")) << "not a drawing";
  const DemoRun run = RunDemo("'" + dir.file("in") + "'", dir.str());
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[0].strings.at("input"), "a.dxf");
  EXPECT_EQ(run.lines[1].strings.at("input"), "sub/b.DXF");
}

// On a terminal, translating a folder shows which input is being translated;
// through a pipe nothing but the summary is written.
TEST(XlatorDemoInputs, AFolderOnATerminalShowsProgress) {
  if (std::system("command -v script >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no script(1) to make a terminal";
  gyrtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "in");
  std::ofstream(dir.file("in/a.dxf")) << BlockDrawing();
  std::ofstream(dir.file("in/b.dxf")) << BlockDrawing();
  const std::string log = dir.file("terminal.log");
  const std::string command = "GYRTraceDir='" + dir.str() +
                              "' script -qec \"'" XLATOR_DEMO_BINARY "' --json '" + dir.file("in") + "'\" '" +
                              log + "' </dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = gyrtest::ReadFile(log);
  EXPECT_NE(text.find("[1/2] a.dxf"), std::string::npos) << text;
  EXPECT_NE(text.find("[2/2] b.dxf"), std::string::npos) << text;
  const std::string errors = dir.file("stderr.log");
  const std::string piped = "GYRTraceDir='" + dir.str() + "' '" XLATOR_DEMO_BINARY "' --json '" +
                            dir.file("in") + "' >/dev/null 2>'" + errors + "'";
  ASSERT_EQ(std::system(piped.c_str()), 0);
  EXPECT_EQ(gyrtest::ReadFile(errors), "");
}

// Entities whose numbers the modeler cannot take: each is refused (or, for
// what the demo never translates, skipped), traced, counted, and nothing else
// is lost.
TEST(XlatorDemoInputs, DegenerateEntitiesAreRefusedOneByOne) {
  gyrtest::TempDir dir;
  const std::string path = dir.file("degenerate.dxf");
  std::ofstream(path) << "0\nSECTION\n2\nENTITIES\n"
                         "0\nCIRCLE\n5\nA1\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n0.0\n"
                         "0\nARC\n5\nA2\n8\n0\n10\nnan\n20\n0.0\n30\n0.0\n40\n1.0\n50\n0.0\n51\n90.0\n"
                         "0\nELLIPSE\n5\nA3\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n"
                         "40\n0.0\n41\n0.0\n42\n6.283185307179586\n"
                         "0\nLINE\n5\nA4\n8\n0\n10\n1e308\n20\n0.0\n30\n0.0\n11\n-1e308\n21\n0.0\n31\n0.0\n"
                         "0\nLWPOLYLINE\n5\nA5\n8\n0\n90\n1\n70\n1\n10\n3.0\n20\n3.0\n42\n1e300\n"
                         "0\nLINE\n5\nA6\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n2.0\n21\n0.0\n31\n0.0\n"
                         "0\nENDSEC\n0\nEOF\n";
  const DemoRun run = RunDemo("'" + path + "'", dir.str());
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(run.lines.size(), 1u);
  const Line& line = run.lines[0];
  for (const char* kind : {"CIRCLE", "ARC", "ELLIPSE", "LWPOLYLINE"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Count(line, "read", kind), 1);
    EXPECT_EQ(Count(line, "translated", kind) + Count(line, "refused", kind), 1);
  }
  // Zero radius, zero ratio, a closed polyline of one vertex: nothing to make.
  for (const char* kind : {"CIRCLE", "ELLIPSE", "LWPOLYLINE"})
    EXPECT_EQ(Count(line, "refused", kind), 1) << kind;
  // The line whose length overflows a double is refused; the sound one is translated.
  EXPECT_EQ(Count(line, "read", "LINE"), 2);
  EXPECT_EQ(Count(line, "translated", "LINE"), 1);
  EXPECT_EQ(Count(line, "refused", "LINE"), 1);
  ExpectLength(line, "LINE", 2.0);
}

// The drawings of the package librecad-data, which none of us drew: every
// entity accounted for, no error, no crash.
TEST(XlatorDemoLibrary, EveryEntityOfTheLibreCadLibraryIsAccountedFor) {
  const char* library = "/usr/share/librecad/library";
  if (!std::filesystem::is_directory(library)) GTEST_SKIP() << "librecad-data is not installed";
  gyrtest::TempDir dir;
  const DemoRun run = RunDemo(std::string("--no-save '") + library + "'", dir.str());
  EXPECT_EQ(run.status, 0);
  EXPECT_GT(run.lines.size(), 1000u);
  double entities = 0;
  for (const Line& line : run.lines) {
    SCOPED_TRACE(line.strings.at("input"));
    EXPECT_EQ(line.strings.count("error"), 0u);
    for (const auto& [kind, read] : line.objects.at("read")) {
      EXPECT_EQ(read, Count(line, "translated", kind.c_str()) + Count(line, "refused", kind.c_str()) +
                          Count(line, "skipped", kind.c_str()))
          << kind;
      entities += read;
    }
  }
  EXPECT_GT(entities, 50000);
}

} // namespace
