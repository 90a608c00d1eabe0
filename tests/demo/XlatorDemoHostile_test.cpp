// Broken and hostile inputs: each case is a small file made here (or a special
// file named on the command line), translated before a sound drawing, within a
// time and memory limit. Each must end as that input's error (exit 1, its JSON
// line with an error naming what is wrong and where), or be translated when it
// is sound DXF, never crash, hang or run away; the drawing after it is still
// translated.
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "GYRTestSupport.h"
#include "XlatorDemoTestSupport.h"

namespace {

using namespace demotest;

const std::string kLine = "0\nLINE\n5\n1\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n";

std::string LineWith(const std::string& code, const std::string& value) {
  return Dxf("0\nLINE\n8\n0\n" + code + "\n" + value + "\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n");
}

// Random bytes from a fixed seed: the same file on every run.
std::string Noise(std::size_t size) {
  std::string bytes;
  unsigned state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(state >> 16);
  }
  return bytes;
}

// Blocks B0 .. B<n-1>, each inserting the next, the first inserted in model space.
std::string NestedBlocks(int n) {
  std::string blocks;
  for (int i = 0; i < n; ++i)
    blocks +=
        "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\nB" + std::to_string(i + 1) + "\n0\nENDBLK\n";
  return Dxf("0\nINSERT\n5\nAA\n2\nB0\n",
             blocks + "0\nBLOCK\n2\nB" + std::to_string(n) + "\n" + kLine + "0\nENDBLK\n");
}

// Blocks D1 .. D<n>, each inserting the one before it twice; D0 holds a line.
std::string DoublingBlocks(int n) {
  std::string blocks = "0\nBLOCK\n2\nD0\n" + kLine + "0\nENDBLK\n";
  for (int i = 1; i <= n; ++i) {
    const std::string inner = "0\nINSERT\n2\nD" + std::to_string(i - 1) + "\n";
    blocks += "0\nBLOCK\n2\nD" + std::to_string(i) + "\n" + inner + inner + "0\nENDBLK\n";
  }
  return Dxf("0\nINSERT\n5\nAB\n2\nD" + std::to_string(n) + "\n", blocks);
}

struct Case {
  const char* name;
  std::function<std::string()> content; // the file's bytes; not called for a named special file
  const char* special;                  // a path to give instead of a file made here
  int status;                           // 1: an input error; 0: translated
  const char* message;                  // in the input's error (status 1)
};

const Case kCases[] = {
    {"an empty file", [] { return std::string(); }, nullptr, 1, "the file is empty"},
    {"random bytes", [] { return Noise(4096); }, nullptr, 1, "line 1: "},
    {"plain text", [] { return std::string("hello\nthis is no drawing\n"); }, nullptr, 1,
     "line 1: \"hello\" is not a DXF group code"},
    {"a binary DXF", [] { return std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 24); }, nullptr, 1,
     "a binary DXF file"},
    {"UTF-16 text",
     [] {
       return std::string("\xff\xfe"
                          "0\0\n\0",
                          6);
     },
     nullptr, 1, "UTF-16 text"},
    {"a NUL byte in a value", [] { return LineWith("10", std::string("1\0", 2)); }, nullptr, 1, "a NUL byte"},
    {"/dev/zero by name", nullptr, "/dev/zero", 1, "not a regular file"},
    {"a FIFO by name", nullptr, "FIFO", 1, "not a regular file"},
    {"text that never begins a section", [] { return std::string("0\nLINE\n0\nEOF\n"); }, nullptr, 1,
     "line 2: not a DXF drawing"},
    {"truncated between two pairs of an entity", [] { return Dxf(kLine).substr(0, Dxf(kLine).find("11\n")); },
     nullptr, 1, "line 16: the file ends before its EOF marker (inside LINE of line 6)"},
    {"truncated inside a pair", [] { return Dxf(kLine).substr(0, Dxf(kLine).find("11\n") + 3); }, nullptr, 1,
     "line 17: group code 11 has no value: the file ends"},
    {"no EOF marker", [] { return Dxf(kLine).substr(0, Dxf(kLine).size() - 7); }, nullptr, 1,
     "the file ends before its EOF marker"},
    {"a group code without a value", [] { return "0\nSECTION\n2\nENTITIES\n" + kLine + "10"; }, nullptr, 1,
     "line 23: group code 10 has no value"},
    {"a group code that is no number", [] { return "0\nSECTION\n2\nENTITIES\n0\nLINE\nx1\n0.0\n"; }, nullptr,
     1, "line 7: \"x1\" is not a DXF group code"},
    {"a group code out of range", [] { return "0\nSECTION\n2\nENTITIES\n0\nLINE\n4096\n0.0\n"; }, nullptr, 1,
     "line 7: \"4096\" is not a DXF group code"},
    {"abc for a coordinate", [] { return LineWith("10", "abc"); }, nullptr, 1,
     "\"abc\" is not a number (group code 10)"},
    {"nan for a coordinate", [] { return LineWith("10", "nan"); }, nullptr, 1, "\"nan\" is not a number"},
    {"--4 for a coordinate", [] { return LineWith("10", "--4"); }, nullptr, 1, "\"--4\" is not a number"},
    {"1,5 for a coordinate", [] { return LineWith("10", "1,5"); }, nullptr, 1, "\"1,5\" is not a number"},
    {"1e999 for a coordinate", [] { return LineWith("10", "1e999"); }, nullptr, 1,
     "beyond the range of a double"},
    {"an integer beyond an int", [] { return LineWith("62", "2147483648"); }, nullptr, 1,
     "\"2147483648\" is beyond the range of group code 62"},
    {"a flag that is no integer", [] { return LineWith("62", "1.5"); }, nullptr, 1,
     "\"1.5\" is not an integer"},
    {"a line longer than dxflib reads", [] { return LineWith("8", std::string(2000, 'L')); }, nullptr, 1,
     "line 10: longer than 1022 characters"},
    {"a vertex count of 2^31-1",
     [] { return Dxf("0\nLWPOLYLINE\n8\n0\n90\n2147483647\n70\n0\n10\n0.0\n20\n0.0\n"); }, nullptr, 1,
     "declares 2147483647 items, more than 1000000 (XLATOR_DEMO_MAX_VERTICES)"},
    {"a bulge before the first vertex",
     [] { return Dxf("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n42\n1.0\n10\n0.0\n20\n0.0\n"); }, nullptr, 1,
     "line 14: group code 42 before the first vertex of LWPOLYLINE of line 6"},
    {"more vertices than counted",
     [] { return Dxf("0\nLWPOLYLINE\n8\n0\n90\n1\n10\n0.0\n20\n0.0\n10\n1.0\n20\n0.0\n"); }, nullptr, 1,
     "has more vertices than its count (group 90) declares"},
    {"vertices before their count", [] { return Dxf("0\nLWPOLYLINE\n8\n0\n10\n0.0\n20\n0.0\n90\n1\n"); },
     nullptr, 1, "has a vertex before its vertex count (group 90)"},
    {"a spline declaring 2^31-1 knots", [] { return Dxf("0\nSPLINE\n8\n0\n72\n2147483647\n"); }, nullptr, 1,
     "declares 2147483647 items"},
    {"a POLYLINE without its SEQEND",
     [] { return Dxf("0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n0\nVERTEX\n8\n0\n10\n0.0\n20\n0.0\n" + kLine); },
     nullptr, 1, "line 22: POLYLINE of line 6 ends without its SEQEND"},
    {"an array of 10^5 x 10^5 columns and rows",
     [] {
       return Dxf("0\nINSERT\n5\nAC\n2\nU\n70\n100000\n71\n100000\n44\n1.0\n45\n1.0\n",
                  "0\nBLOCK\n2\nU\n" + kLine + "0\nENDBLK\n");
     },
     nullptr, 1, "INSERT AC of line 36 places more than 10000000 entities (XLATOR_DEMO_MAX_PLACED)"},
    {"blocks nested 10^5 deep", [] { return NestedBlocks(100000); }, nullptr, 1,
     "blocks nested deeper than 100 (XLATOR_DEMO_MAX_DEPTH)"},
    {"forty blocks each inserting the previous twice", [] { return DoublingBlocks(40); }, nullptr, 1,
     "INSERT AB of line 596 places more than 10000000 entities"},
    {"bulges of 1e300",
     [] { return Dxf("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0.0\n20\n0.0\n42\n1e300\n10\n1.0\n20\n0.0\n"); },
     nullptr, 0, ""},
    {"angles of 1e308",
     [] {
       return Dxf("0\nARC\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n50\n1e308\n51\n-1e308\n"
                  "0\nELLIPSE\n8\n0\n11\n1.0\n40\n0.5\n41\n1e308\n42\n-1e308\n"
                  "0\nINSERT\n2\nU\n50\n1e308\n");
     },
     nullptr, 0, ""},
};

TEST(XlatorDemoHostile, EachBrokenInputIsItsOwnErrorAndTheNextIsTranslated) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    gyrtest::TempDir dir;
    std::string path = dir.file("case.dxf");
    if (c.special && std::string(c.special) == "FIFO") {
      path = dir.file("fifo.dxf");
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (c.special) {
      path = c.special;
    } else {
      std::ofstream(path, std::ios::binary) << c.content();
    }
    std::ofstream(dir.file("sound.dxf")) << Dxf(kLine);
    const DemoRun run = RunDemo(Quoted(path) + " " + Quoted(dir.file("sound.dxf")), dir.str());
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    ASSERT_EQ(run.lines.size(), 2u) << run.out << run.err;
    for (const JsonLine& line : run.lines)
      EXPECT_TRUE(line.valid) << run.out;
    const JsonLine& broken = run.lines[0];
    if (c.status == 1) {
      ASSERT_EQ(broken.strings.count("error"), 1u) << run.out;
      EXPECT_NE(broken.strings.at("error").find(c.message), std::string::npos) << broken.strings.at("error");
      EXPECT_EQ(broken.strings.at("error").rfind(path + ": ", 0), 0u) << "the error names its input first";
    } else {
      EXPECT_EQ(broken.strings.count("error"), 0u) << run.out;
    }
    EXPECT_EQ(run.lines[1].strings.count("error"), 0u) << run.out;
    EXPECT_EQ(Count(run.lines[1], "translated", "LINE"), 1) << run.out;
  }
}

// Memory running out inside one input (dxflib's allocation for a count the
// budget was raised to allow) is that input's error; the next is translated.
TEST(XlatorDemoHostile, RunningOutOfMemoryIsTheInputsError) {
  if (!XLATOR_DEMO_MEMORY_LIMIT) GTEST_SKIP() << "no memory limit under sanitizers or valgrind";
  gyrtest::TempDir dir;
  std::ofstream(dir.file("big.dxf")) << Dxf("0\nLWPOLYLINE\n8\n0\n90\n100000000\n10\n0.0\n20\n0.0\n");
  std::ofstream(dir.file("sound.dxf")) << Dxf(kLine);
  const DemoRun run =
      RunDemo("--max-vertices 100000000 " + Quoted(dir.file("big.dxf")) + " " + Quoted(dir.file("sound.dxf")),
              dir.str());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  ASSERT_EQ(run.lines.size(), 2u) << run.out << run.err;
  EXPECT_NE(run.lines[0].strings.at("error").find("out of memory"), std::string::npos) << run.out;
  EXPECT_EQ(Count(run.lines[1], "translated", "LINE"), 1) << run.out;
}

} // namespace
