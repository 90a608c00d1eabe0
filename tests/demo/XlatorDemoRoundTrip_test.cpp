// --write-dxf: what xlator_demo translated, written back to DXF with dxflib's
// writer, reads back as the same summary (every translated entity of every
// kind, the same lengths and areas, blocks expanded) on the shipped drawing,
// on drawings made here and on Debian's librecad library; numbers keep every
// digit; what a kind cannot hold is written as what it became; a file that
// cannot be written is the input's error, and no input is written over.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "GYRTestSupport.h"
#include "XlatorDemoTestSupport.h"

namespace {

using namespace demotest;

// The written file reads back as what was translated: the same kinds and
// counts, none refused or skipped, the same lengths and areas, the same bodies.
void ExpectSameSummary(const JsonLine& first, const JsonLine& second) {
  EXPECT_EQ(second.strings.count("error"), 0u);
  const auto& translated = first.objects.at("translated");
  EXPECT_EQ(second.objects.at("read").size(), translated.size());
  for (const auto& [kind, count] : translated) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Count(second, "read", kind), count);
    EXPECT_EQ(Count(second, "translated", kind), count);
  }
  EXPECT_TRUE(second.objects.at("refused").empty());
  EXPECT_TRUE(second.objects.at("skipped").empty());
  for (const char* measure : {"length", "area"}) {
    SCOPED_TRACE(measure);
    const auto& expected = first.objects.at(measure);
    EXPECT_EQ(second.objects.at(measure).size(), expected.size());
    for (const auto& [kind, value] : expected) {
      SCOPED_TRACE(kind);
      EXPECT_NEAR(Count(second, measure, kind), value, 1e-12 * value);
    }
  }
  EXPECT_EQ(second.numbers.at("bodies"), first.numbers.at("bodies"));
}

struct RoundTrip {
  DemoRun first, second;
  std::string written; // the DXF file of the first run
};

// Translates input with --write-dxf (files in dir), then the file it wrote (files in dir/back).
RoundTrip TranslateTwice(const std::string& input, const gyrtest::TempDir& dir) {
  RoundTrip r;
  r.first = RunDemo("--write-dxf " + Quoted(input), dir.str());
  for (const std::string& file : r.first.lines.empty() ? std::vector<std::string>() : r.first.lines[0].files)
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dxf") == 0) r.written = file;
  std::filesystem::create_directories(dir.file("back"));
  if (!r.written.empty()) r.second = RunDemo(Quoted(r.written), dir.file("back"));
  return r;
}

std::string Drawing(const std::string& entities, const std::string& blocks = "") {
  return Dxf(entities, blocks);
}

const std::string kHatch =
    "0\nHATCH\n5\nA1\n8\nH\n10\n0.0\n20\n0.0\n30\n2.0\n2\nANSI31\n70\n0\n71\n0\n91\n4\n"
    // a square of 10 as a polyline path, a bulged island, a clockwise round island, an island in the island
    "92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n97\n0\n"
    "92\n3\n72\n1\n73\n1\n93\n2\n10\n1\n20\n1\n42\n1\n10\n3\n20\n1\n42\n0.5\n97\n0\n"
    "92\n1\n93\n2\n72\n2\n10\n6\n20\n6\n40\n3\n50\n270\n51\n90\n73\n0\n72\n2\n10\n6\n20\n6\n40\n3\n50\n90\n51"
    "\n"
    "270\n73\n0\n97\n0\n"
    "92\n1\n93\n2\n72\n3\n10\n6\n20\n6\n11\n1\n21\n1\n40\n0."
    "5\n50\n0\n51\n180\n73\n1\n72\n1\n10\n5\n20\n5\n11\n7\n"
    "21\n7\n97\n0\n"
    "75\n0\n76\n1\n52\n0.0\n41\n1.0\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-1\n46\n1\n79\n0\n98\n1\n10\n0."
    "5\n"
    "20\n0.5\n";

const std::string kSplineEdgeHatch =
    "0\nHATCH\n5\nA2\n8\nH\n10\n0.0\n20\n0.0\n30\n0.0\n210\n0.0\n220\n0.0\n230\n-1."
    "0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
    "92\n1\n93\n3\n72\n1\n10\n0\n20\n0\n11\n2\n21\n0\n"
    "72\n4\n94\n2\n73\n1\n74\n0\n95\n6\n96\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
    "10\n2\n20\n0\n42\n1\n10\n2\n20\n2\n42\n0.7071067811865476\n10\n0\n20\n2\n42\n1\n"
    "72\n4\n94\n3\n73\n0\n74\n0\n95\n0\n96\n0\n97\n3\n11\n0\n21\n2\n11\n-0."
    "5\n21\n1\n11\n0\n21\n0\n97\n0\n75\n0\n"
    "76\n1\n98\n0\n";

// Sectors of a circle and of an ellipse run clockwise, and a quarter disc of a clockwise bulge.
const std::string kClockwiseHatch =
    "0\nHATCH\n5\nA3\n8\nH\n10\n0.0\n20\n0.0\n30\n0.0\n2\nSOLID\n70\n1\n71\n0\n91\n3\n"
    "92\n1\n93\n3\n72\n1\n10\n0\n20\n0\n11\n0\n21\n2\n72\n2\n10\n0\n20\n0\n40\n2\n50\n270\n51\n360\n73\n0\n"
    "72\n1\n10\n2\n20\n0\n11\n0\n21\n0\n97\n0\n"
    "92\n1\n93\n3\n72\n1\n10\n5\n20\n0\n11\n5\n21\n1\n72\n3\n10\n5\n20\n0\n11\n2\n21\n0\n40\n0."
    "5\n50\n270\n51\n360\n"
    "73\n0\n72\n1\n10\n7\n20\n0\n11\n5\n21\n0\n97\n0\n"
    "92\n3\n72\n1\n73\n1\n93\n3\n10\n10\n20\n0\n42\n0\n10\n10\n20\n2\n42\n-0."
    "41421356237309503\n10\n12\n20\n0\n"
    "42\n0\n97\n0\n75\n0\n76\n1\n98\n0\n";

// Every kind, some in a block placed at scale 2 and rotated, and mirrored.
std::string EveryKind() {
  const std::string curves =
      "0\nLINE\n8\nA\n10\n0\n20\n0\n30\n0\n11\n3\n21\n4\n31\n5\n"
      "0\nARC\n8\nA\n10\n1\n20\n2\n30\n0\n40\n5\n50\n30\n51\n300\n210\n0.6\n220\n0\n230\n0.8\n"
      "0\nARC\n8\nA\n10\n1\n20\n2\n30\n0\n40\n5\n50\n0\n51\n360\n"
      "0\nCIRCLE\n8\nA\n10\n4\n20\n4\n30\n1\n40\n2\n210\n0\n220\n0\n230\n-1\n"
      "0\nELLIPSE\n8\nA\n10\n0\n20\n0\n30\n0\n11\n3\n21\n1\n31\n0\n40\n0.4\n41\n0.5\n42\n4\n"
      "0\nELLIPSE\n8\nA\n10\n0\n20\n0\n30\n0\n11\n0\n21\n3\n31\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n"
      "0\nLWPOLYLINE\n8\nP\n90\n4\n70\n1\n38\n3\n10\n0\n20\n0\n42\n0.5\n10\n4\n20\n0\n10\n4\n20\n3\n42\n-0."
      "3\n"
      "10\n0\n20\n3\n210\n0\n220\n0\n230\n-1\n"
      "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n2\n70\n0\n0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n42\n1\n"
      "0\nVERTEX\n8\nP\n10\n2\n20\n0\n30\n0\n0\nVERTEX\n8\nP\n10\n2\n20\n5\n30\n0\n0\nSEQEND\n8\nP\n"
      "0\nPOLYLINE\n8\nP\n66\n1\n70\n9\n0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n70\n32\n"
      "0\nVERTEX\n8\nP\n10\n1\n20\n2\n30\n3\n70\n32\n0\nVERTEX\n8\nP\n10\n4\n20\n0\n30\n1\n70\n32\n0\nSEQEND"
      "\n8\nP\n"
      "0\nPOINT\n8\nA\n10\n7\n20\n8\n30\n9\n"
      "0\nSPLINE\n8\nS\n70\n12\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
      "10\n1\n20\n0\n30\n0\n41\n1\n10\n1\n20\n1\n30\n0\n41\n0.7071067811865476\n10\n0\n20\n1\n30\n0\n41\n1\n"
      "0\nSPLINE\n8\nS\n70\n8\n71\n3\n74\n4\n11\n0\n21\n0\n31\n0\n11\n1\n21\n2\n31\n0\n11\n3\n21\n1\n31\n0\n"
      "11\n5\n21\n3\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
      "0\nSPLINE\n8\nS\n70\n9\n71\n3\n74\n3\n11\n0\n21\n0\n31\n0\n11\n2\n21\n0\n31\n0\n11\n1\n21\n2\n31\n0\n";
  const std::string faces =
      "0\nSOLID\n8\nF\n10\n0\n20\n0\n30\n1\n11\n4\n21\n0\n31\n1\n12\n0\n22\n3\n32\n1\n13\n4\n23\n3\n33\n1\n"
      "210\n0\n220\n1\n230\n1\n"
      "0\nSOLID\n8\nF\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n12\n2\n22\n3\n32\n0\n"
      "0\nTRACE\n8\nF\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n4\n23\n1\n33\n0\n"
      "0\n3DFACE\n8\nF\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n12\n4\n22\n3\n32\n1\n13\n0\n23\n3\n33\n0\n"
      "0\n3DFACE\n8\nF\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n4\n12\n4\n22\n3\n32\n4\n13\n0\n23\n3\n33\n0\n";
  const std::string all = curves + faces + kHatch + kSplineEdgeHatch + kClockwiseHatch;
  return Drawing(all + "0\nINSERT\n8\n0\n2\nALL\n10\n100\n20\n0\n30\n0\n41\n2\n42\n2\n43\n2\n50\n30\n" +
                     "0\nINSERT\n8\n0\n2\nALL\n10\n0\n20\n100\n30\n0\n41\n-1\n42\n1\n43\n1\n",
                 Block("ALL", all));
}

TEST(XlatorDemoRoundTrip, WhatIsWrittenReadsBackAsWhatWasTranslated) {
  gyrtest::TempDir made;
  std::ofstream(made.file("every.dxf")) << EveryKind();
  const struct {
    const char* name;
    std::string input;
    const char* written;
    double translated, refused;
  } cases[] = {
      {"the shipped drawing", XLATOR_DEMO_DATA "/sample.dxf", "xlator_demo_sample.dxf", 19, 1},
      // 21 entities of model space, twice more in the block.
      {"every kind, placed by blocks", made.file("every.dxf"), "xlator_demo_every.dxf", 3 * 21, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gyrtest::TempDir dir;
    const RoundTrip r = TranslateTwice(c.input, dir);
    ASSERT_EQ(r.first.status, 0) << r.first.err;
    ASSERT_FALSE(r.written.empty()) << r.first.out;
    EXPECT_EQ(r.written, dir.file(c.written));
    double translated = 0, refused = 0;
    for (const auto& [kind, count] : r.first.lines[0].objects.at("translated"))
      translated += count;
    for (const auto& [kind, count] : r.first.lines[0].objects.at("refused"))
      refused += count;
    EXPECT_EQ(translated, c.translated) << r.first.out;
    EXPECT_EQ(refused, c.refused) << r.first.out;
    ASSERT_EQ(r.second.status, 0) << r.second.err;
    ASSERT_EQ(r.second.lines.size(), 1u);
    ExpectSameSummary(r.first.lines[0], r.second.lines[0]);
    EXPECT_FALSE(std::filesystem::exists(r.written + ".part"));
  }
}

// The text of an entity's trace line from its body on, the line of layer's entity.
std::string Dumped(const std::string& trace, const std::string& layer) {
  const std::size_t at = trace.find(" layer " + layer + " ");
  if (at == std::string::npos) return "";
  return trace.substr(at, trace.find('\n', at) - at);
}

// dxflib's own writer puts sixteen decimals into 256 bytes: a large number
// would be cut, a small one would lose its digits. Every number is written
// to read back the same: a line at 1e300 lands where it was, an arc of radius
// 1e-12 keeps its length.
TEST(XlatorDemoRoundTrip, NumbersReadBackAsTheyWere) {
  gyrtest::TempDir dir;
  std::ofstream(dir.file("d.dxf")) << Drawing(
      "0\nLINE\n8\nBig\n10\n1e300\n20\n0\n30\n0\n11\n1e300\n21\n1\n31\n0\n"
      "0\nARC\n8\nSmall\n10\n0\n20\n0\n30\n0\n40\n1.2345678912345678e-12\n50\n0.1\n51\n170.30000000000001\n");
  const RoundTrip r = TranslateTwice(dir.file("d.dxf"), dir);
  ASSERT_EQ(r.first.status, 0) << r.first.err;
  ASSERT_EQ(r.second.status, 0) << r.second.err;
  const std::string first = gyrtest::ReadFile(dir.file("xlator_demo_d.trace"));
  const std::string second = gyrtest::ReadFile(dir.file("back/xlator_demo_xlator_demo_d.trace"));
  EXPECT_NE(Dumped(first, "Big"), "");
  EXPECT_EQ(Dumped(second, "Big"), Dumped(first, "Big"));
  const double arc = Count(r.first.lines.at(0), "length", "ARC");
  EXPECT_NEAR(arc, 1.2345678912345678e-12 * (170.3 - 0.1) * kPi / 180, 1e-15 * arc);
  EXPECT_NEAR(Count(r.second.lines.at(0), "length", "ARC"), arc, 1e-14 * arc);
  EXPECT_NE(gyrtest::ReadFile(r.written).find("\n 10\n1e+300\n"), std::string::npos);
}

// A block's non-uniform scale makes circles elliptic: such a curve comes back
// as an ELLIPSE, and a polyline holding one segment by segment; the lengths are kept.
TEST(XlatorDemoRoundTrip, WhatAKindCannotHoldIsWrittenAsWhatItBecame) {
  gyrtest::TempDir dir;
  const std::string block =
      Block("B", "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n"
                 "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n"
                 "10\n2\n20\n3\n");
  std::ofstream(dir.file("d.dxf")) << Drawing(
      "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n30\n0\n41\n3\n42\n1\n43\n1\n", block);
  const RoundTrip r = TranslateTwice(dir.file("d.dxf"), dir);
  ASSERT_EQ(r.second.status, 0) << r.first.err << r.second.err;
  const JsonLine &first = r.first.lines.at(0), &second = r.second.lines.at(0);
  EXPECT_EQ(Count(second, "read", "ELLIPSE"), 2) << r.second.out;
  EXPECT_EQ(Count(second, "read", "LINE"), 1);
  EXPECT_EQ(second.objects.at("read").size(), 2u);
  const double total = Count(first, "length", "CIRCLE") + Count(first, "length", "LWPOLYLINE");
  EXPECT_NEAR(Count(second, "length", "ELLIPSE") + Count(second, "length", "LINE"), total, 1e-12 * total);
  ExpectLength(first, "CIRCLE", EllipseArc(3, 1, 0, 2 * kPi));
}

// A DXF file that cannot be written is the input's error: it is not listed,
// and nothing half-written is left under its name.
TEST(XlatorDemoRoundTrip, AFileThatCannotBeWrittenIsTheInputsError) {
  const struct {
    const char* name;
    const char* directory; // made where the file or its temporary name would go
    const char* message;
  } cases[] = {
      {"the temporary file cannot be made", "xlator_demo_d.dxf.part", "cannot open"},
      {"the file cannot take its name", "xlator_demo_d.dxf", "cannot name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gyrtest::TempDir dir;
    std::ofstream(dir.file("d.dxf")) << Drawing("0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n");
    std::filesystem::create_directory(dir.file(c.directory));
    const DemoRun run = RunDemo("--write-dxf " + Quoted(dir.file("d.dxf")), dir.str());
    EXPECT_EQ(run.status, 1) << run.out;
    ASSERT_EQ(run.lines.size(), 1u);
    ASSERT_EQ(run.lines[0].strings.count("error"), 1u) << run.out;
    EXPECT_NE(run.lines[0].strings.at("error").find(c.message), std::string::npos) << run.out;
    EXPECT_EQ(Count(run.lines[0], "translated", "LINE"), 1) << "what was translated is still counted";
    for (const std::string& file : run.lines[0].files)
      EXPECT_EQ(file.find(".dxf"), std::string::npos) << file;
    EXPECT_FALSE(std::filesystem::is_regular_file(dir.file("xlator_demo_d.dxf.part")));
  }
}

// Translating the trace directory itself: an input named as another input's
// DXF file would be is not written over; the other input's file gets a name of its own.
TEST(XlatorDemoRoundTrip, NoInputIsWrittenOver) {
  gyrtest::TempDir dir;
  const std::string line = Drawing("0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n");
  const std::string other = Drawing("0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n");
  std::ofstream(dir.file("a.dxf")) << line;
  std::ofstream(dir.file("xlator_demo_a.dxf")) << other;
  const DemoRun run = RunDemo("--no-save --write-dxf " + Quoted(dir.str()), dir.str());
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 2u) << run.out;
  EXPECT_EQ(gyrtest::ReadFile(dir.file("xlator_demo_a.dxf")), other);
  EXPECT_EQ(Count(run.lines[1], "translated", "CIRCLE"), 1) << "the input was read as it was";
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("xlator_demo_a_2.dxf")));
}

// The whole librecad library written back and read again: every input's file
// gives that input's summary.
TEST(XlatorDemoRoundTrip, TheLibreCadLibraryReadsBackAsTranslated) {
  const char* library = "/usr/share/librecad/library";
  if (!std::filesystem::is_directory(library)) GTEST_SKIP() << "librecad-data is not installed";
  gyrtest::TempDir dir;
  std::filesystem::create_directories(dir.file("out"));
  std::filesystem::create_directories(dir.file("back"));
  const DemoRun first = RunDemo(std::string("--no-save --write-dxf '") + library + "'", dir.file("out"));
  ASSERT_EQ(first.status, 0) << first.err;
  const DemoRun second = RunDemo("--no-save " + Quoted(dir.file("out")), dir.file("back"));
  ASSERT_EQ(second.status, 0) << second.err;
  std::map<std::string, const JsonLine*> back;
  for (const JsonLine& line : second.lines)
    back[line.strings.at("input")] = &line;
  EXPECT_EQ(back.size(), first.lines.size());
  for (const JsonLine& line : first.lines) {
    SCOPED_TRACE(line.strings.at("input"));
    std::string written;
    for (const std::string& file : line.files)
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dxf") == 0)
        written = std::filesystem::path(file).filename().string();
    ASSERT_EQ(back.count(written), 1u) << written;
    ExpectSameSummary(line, *back[written]);
  }
}

} // namespace
