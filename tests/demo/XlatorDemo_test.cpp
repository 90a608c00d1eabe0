// Tests of xlator_demo against the drawings it translates: the counts must be
// what the files hold (blocks expanded), every length must equal the length
// computed directly from the DXF numbers, and a bad input must be reported while
// the other inputs are still translated.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GYRTestSupport.h"
#include "XlatorDemoTestSupport.h"

namespace {

using namespace demotest;

DemoRun RunDemo(const std::string& args, const std::string& traceDir) {
  return demotest::RunDemo(args, traceDir);
}

TEST(XlatorDemoShippedDrawing, CountsMatchTheFileWithBlocksExpanded) {
  gyrtest::TempDir dir;
  const DemoRun run = RunDemo("'" XLATOR_DEMO_DATA "/sample.dxf'", dir.str());
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(run.lines.size(), 1u);
  const JsonLine& line = run.lines[0];
  const struct {
    const char* kind;
    double read, translated, refused, skipped;
  } cases[] = {
      {"LINE", 6, 5, 1, 0},     {"ARC", 1, 1, 0, 0},     {"CIRCLE", 3, 3, 0, 0}, {"LWPOLYLINE", 3, 3, 0, 0},
      {"POLYLINE", 1, 1, 0, 0}, {"ELLIPSE", 2, 2, 0, 0}, {"POINT", 1, 1, 0, 0},  {"TEXT", 1, 0, 0, 1},
      {"SPLINE", 1, 1, 0, 0},   {"HATCH", 1, 1, 0, 0},   {"SOLID", 1, 1, 0, 0},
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
  EXPECT_EQ(line.numbers.at("bodies"), 5 + 1 + 3 + 3 + 1 + 2 + 1 + 1 + 1 + 1);
  EXPECT_EQ(line.strings.count("error"), 0u);
}

TEST(XlatorDemoShippedDrawing, LengthsEqualTheClosedFormsOfTheDxfNumbers) {
  gyrtest::TempDir dir;
  const DemoRun run = RunDemo("'" XLATOR_DEMO_DATA "/sample.dxf'", dir.str());
  ASSERT_EQ(run.lines.size(), 1u);
  const JsonLine& line = run.lines[0];
  // Three outline lines, and the block's line of length 3 inserted at scales 1 and 2.
  ExpectLength(line, "LINE", 100 + 50 + 50 + 3 * (1 + 2));
  ExpectLength(line, "ARC", 50 * kPi);
  // The hole of radius 10, and the block's circle of radius 1 at scales 1 and 2.
  ExpectLength(line, "CIRCLE", 2 * kPi * 10 + 2 * kPi * (1 + 2));
  // The closed slot (three straight sides and a half circle on a chord of 20),
  // the open polyline with a clockwise bulge, and the one whose repeated
  // vertex gives a segment of length zero, left out of its wire; the line of
  // length zero is refused.
  ExpectLength(line, "LWPOLYLINE", 20 + BulgeLength(20, 1) + 20 + 20 + 20 + BulgeLength(20, -0.5) + 20);
  ExpectLength(line, "POLYLINE", BulgeLength(20, 0.25) + 20);
  ExpectLength(line, "ELLIPSE", EllipseArc(30, 15, 0, 2 * kPi) + EllipseArc(20, 5, 0.5, 2.5));
  // A quarter circle of radius 10 as a rational quadratic spline.
  ExpectLength(line, "SPLINE", 2 * kPi * 10 / 4);
  // A square of side 20 with a round island of radius 5; a triangle of base 20 and height 15.
  ExpectLength(line, "HATCH", 4 * 20 + 2 * kPi * 5);
  ExpectArea(line, "HATCH", 20 * 20 - kPi * 5 * 5);
  ExpectLength(line, "SOLID", 20 + 2 * std::hypot(10, 15));
  ExpectArea(line, "SOLID", 20 * 15 / 2);
  EXPECT_EQ(line.objects.at("area").size(), 2u) << "only faces have an area";
}

// Translators diff their traces between runs: the same drawing must give the
// same trace file, byte for byte, also with every entity dumped in full.
TEST(XlatorDemoShippedDrawing, TwoRunsWriteTheSameTrace) {
  for (const char* options :
       {"", "--select 'i1.i2.i3.i4.i5.i6.i7.i8.i9.i10.i11.i12.i13.i14.i15.i16.i17.i18.i19.i20.i21' "}) {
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
  const JsonLine& line = run.lines[0];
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
  const std::string command = CleanEnv() + "GYRTraceDir='" + dir.str() +
                              "' script -qec \"'" XLATOR_DEMO_BINARY "' --json '" + dir.file("in") + "'\" '" +
                              log + "' </dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = gyrtest::ReadFile(log);
  EXPECT_NE(text.find("[1/2] a.dxf"), std::string::npos) << text;
  EXPECT_NE(text.find("[2/2] b.dxf"), std::string::npos) << text;
  const std::string errors = dir.file("stderr.log");
  const std::string piped = CleanEnv() + "GYRTraceDir='" + dir.str() + "' '" XLATOR_DEMO_BINARY "' --json '" +
                            dir.file("in") + "' >/dev/null 2>'" + errors + "'";
  ASSERT_EQ(std::system(piped.c_str()), 0);
  EXPECT_EQ(gyrtest::ReadFile(errors), "");
}

// File names, kinds and layers are bytes: the JSON stays valid UTF-8 whatever
// they hold (a byte outside UTF-8 is written as the Latin-1 character of its number).
TEST(XlatorDemoInputs, TheJsonIsUtf8WhateverTheBytesOfNamesAndLayers) {
  gyrtest::TempDir dir;
  const std::string name = dir.file("caf\xe9 \"q\" \xc3\xa9.dxf");
  std::ofstream(name) << Dxf("0\nLINE\n8\nL\xff\x01\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n"
                             "0\nODD\xc3\n8\n0\n");
  const DemoRun run = RunDemo(Quoted(name), dir.str());
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_TRUE(run.lines[0].valid) << run.out;
  EXPECT_NE(run.out.find("\"input\":\"" + dir.str() + "/caf\\u00e9 \\\"q\\\" \xc3\xa9.dxf\""),
            std::string::npos)
      << run.out;
  EXPECT_EQ(Count(run.lines[0], "translated", "LINE"), 1);
  EXPECT_EQ(Count(run.lines[0], "skipped", "ODD\xc3\x83"), 1) << run.out;
}

// Inputs whose names map to the same file names get names of their own, and
// "--" ends the options, so that a file named like an option is an input.
TEST(XlatorDemoInputs, OutputNamesNeverCollideAndDashDashEndsTheOptions) {
  gyrtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "in" / "a");
  for (const char* input : {"in/a/b.dxf", "in/a_b.dxf", "in/a_b_refused.dxf", "--json.dxf"})
    std::ofstream(dir.file(input)) << BlockDrawing();
  const DemoRun run = RunDemo(Quoted(dir.file("in")) + " -- " + Quoted(dir.file("--json.dxf")), dir.str());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  ASSERT_EQ(run.lines.size(), 4u) << run.out;
  std::set<std::string> files;
  for (const JsonLine& line : run.lines)
    for (const std::string& file : line.files)
      EXPECT_TRUE(files.insert(file).second) << file << " written twice";
  // in/a_b_refused.dxf would write where in/a/b.dxf writes its refused entities.
  const std::vector<std::string> traces = {"a_b", "a_b_2", "a_b_refused_2", "--json"};
  for (std::size_t i = 0; i < traces.size(); ++i)
    EXPECT_EQ(run.lines[i].files.at(0), dir.file("xlator_demo_" + traces[i] + ".trace")) << i;
}

// Entities whose numbers the modeler cannot take: each is refused (or, for
// what the demo never translates, skipped), traced, counted, and nothing else
// is lost.
TEST(XlatorDemoInputs, DegenerateEntitiesAreRefusedOneByOne) {
  gyrtest::TempDir dir;
  const std::string path = dir.file("degenerate.dxf");
  std::ofstream(path) << "0\nSECTION\n2\nENTITIES\n"
                         "0\nCIRCLE\n5\nA1\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n0.0\n"
                         "0\nARC\n5\nA2\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n0.0\n50\n0.0\n51\n90.0\n"
                         "0\nELLIPSE\n5\nA3\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n"
                         "40\n0.0\n41\n0.0\n42\n6.283185307179586\n"
                         "0\nLINE\n5\nA4\n8\n0\n10\n1e308\n20\n0.0\n30\n0.0\n11\n-1e308\n21\n0.0\n31\n0.0\n"
                         "0\nLWPOLYLINE\n5\nA5\n8\n0\n90\n1\n70\n1\n10\n3.0\n20\n3.0\n42\n1e300\n"
                         "0\nLINE\n5\nA6\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n2.0\n21\n0.0\n31\n0.0\n"
                         "0\nENDSEC\n0\nEOF\n";
  const DemoRun run = RunDemo("'" + path + "'", dir.str());
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(run.lines.size(), 1u);
  const JsonLine& line = run.lines[0];
  for (const char* kind : {"CIRCLE", "ARC", "ELLIPSE", "LWPOLYLINE"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Count(line, "read", kind), 1);
    EXPECT_EQ(Count(line, "translated", kind) + Count(line, "refused", kind), 1);
  }
  // Zero radius, zero ratio, a closed polyline of one vertex: nothing to make.
  for (const char* kind : {"CIRCLE", "ARC", "ELLIPSE", "LWPOLYLINE"})
    EXPECT_EQ(Count(line, "refused", kind), 1) << kind;
  // The line whose length overflows a double is refused; the sound one is translated.
  EXPECT_EQ(Count(line, "read", "LINE"), 2);
  EXPECT_EQ(Count(line, "translated", "LINE"), 1);
  EXPECT_EQ(Count(line, "refused", "LINE"), 1);
  ExpectLength(line, "LINE", 2.0);
}

// The summary kept beside this test: inputs, bodies, and per kind read,
// translated, refused, skipped, total length and total area (NaN for none).
struct LibrarySummary {
  double inputs = 0, bodies = 0;
  std::map<std::string, std::vector<double>> kinds;
};

LibrarySummary ReadLibrarySummary(const std::string& path) {
  LibrarySummary summary;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind, field;
    std::getline(fields, kind, '\t');
    std::vector<double> values;
    while (std::getline(fields, field, '\t'))
      values.push_back(field == "-" ? NAN : std::stod(field));
    if (kind == "inputs")
      summary.inputs = values.at(0);
    else if (kind == "bodies")
      summary.bodies = values.at(0);
    else
      summary.kinds[kind] = values;
  }
  return summary;
}

// The drawings of the package librecad-data, which none of us drew: every
// entity accounted for, no error, no crash, and the whole summary as kept
// beside the test (counts per kind, lengths to 1e-9).
TEST(XlatorDemoLibrary, EveryEntityOfTheLibreCadLibraryIsAccountedFor) {
  const char* library = "/usr/share/librecad/library";
  if (!std::filesystem::is_directory(library)) GTEST_SKIP() << "librecad-data is not installed";
  gyrtest::TempDir dir;
  const DemoRun run = RunDemo(std::string("--no-save '") + library + "'", dir.str());
  EXPECT_EQ(run.status, 0);
  EXPECT_GT(run.lines.size(), 1000u);
  double entities = 0, bodies = 0;
  std::map<std::string, std::vector<double>> totals;
  for (const JsonLine& line : run.lines) {
    SCOPED_TRACE(line.strings.at("input"));
    EXPECT_EQ(line.strings.count("error"), 0u);
    bodies += line.numbers.at("bodies");
    for (const auto& [kind, read] : line.objects.at("read")) {
      EXPECT_EQ(read, Count(line, "translated", kind.c_str()) + Count(line, "refused", kind.c_str()) +
                          Count(line, "skipped", kind.c_str()))
          << kind;
      entities += read;
      std::vector<double>& total = totals[kind];
      total.resize(6, 0.0);
      const char* objects[] = {"read", "translated", "refused", "skipped", "length", "area"};
      for (int i = 0; i < 6; ++i)
        total[static_cast<std::size_t>(i)] += Count(line, objects[i], kind);
    }
  }
  EXPECT_GT(entities, 50000);

  const LibrarySummary expected = ReadLibrarySummary(XLATOR_DEMO_TEST_DATA "/librecad_summary.tsv");
  EXPECT_EQ(static_cast<double>(run.lines.size()), expected.inputs);
  EXPECT_EQ(bodies, expected.bodies);
  EXPECT_EQ(totals.size(), expected.kinds.size());
  for (const auto& [kind, values] : expected.kinds) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(values.size(), 6u);
    const std::vector<double>& got = totals[kind];
    ASSERT_EQ(got.size(), 6u);
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(got[i], values[i]) << "count " << i;
    for (std::size_t i = 4; i < 6; ++i) {
      SCOPED_TRACE(i == 4 ? "length" : "area");
      if (std::isnan(values[i]))
        EXPECT_EQ(got[i], 0.0);
      else
        EXPECT_NEAR(got[i], values[i], 1e-9 * values[i]);
    }
  }
}

} // namespace
