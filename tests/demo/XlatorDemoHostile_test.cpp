// Broken and hostile inputs: each case is a small file made here (or a special
// file named on the command line), translated before a sound drawing, within a
// time and memory limit. Each must end as that input's error (exit 1, its JSON
// line with an error naming what is wrong and where), or be translated when it
// is sound DXF, never crash, hang or run away; the drawing after it is still
// translated.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "GYRTestSupport.h"
#include "XlatorDemoTestSupport.h"

namespace {

using namespace demotest;

// Feeds the translator malformed, oversized and extreme DXF input and checks that each failure
// stays with the input that caused it. Small builders assemble the text, from one LINE with a
// chosen pair to deep block chains and hatches of thousands of edges, and a table joins each input
// to its exit status, error text and options. The table's test names a sound drawing after each
// input, so the second JSON line shows whether the run went on. Separate tests cover work done
// before an error, exhausted memory and control bytes in the output. Many expected messages quote
// line numbers, so adding or removing a pair in a builder shifts them.
const std::string kLine = "0\nLINE\n5\n1\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n";

std::string LineWith(const std::string& code, const std::string& value) {
  return Dxf("0\nLINE\n8\n0\n" + code + "\n" + value + "\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n");
}

// Random bytes from a fixed seed: the same file on every run.
std::string Noise(std::size_t size) {
  std::string bytes;
  unsigned state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the overflow here is intended and
    // the sequence is the same everywhere.
    state = state * 1103515245u + 12345u;
    // The byte comes from bits 16 to 23, since the lowest bits of such a generator repeat after
    // very few steps.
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
  // The last block, B<n>, holds a LINE and closes the chain. Every name inserted is thus defined
  // and none recurs, which leaves the depth as the only ground for an error.
  return Dxf("0\nINSERT\n5\nAA\n2\nB0\n",
             blocks + "0\nBLOCK\n2\nB" + std::to_string(n) + "\n" + kLine + "0\nENDBLK\n");
}

// Blocks D1 .. D<n>, each inserting the one before it twice; D0 holds a line.
std::string DoublingBlocks(int n) {
  // The lines placed double with each level: D1 places 2, D2 places 4 and D40 places 2^40, about
  // 1.1e12. A file of some 600 lines thus asks for far more than the 10000000 entities allowed, at
  // a depth of only about 40.
  std::string blocks = "0\nBLOCK\n2\nD0\n" + kLine + "0\nENDBLK\n";
  for (int i = 1; i <= n; ++i) {
    const std::string inner = "0\nINSERT\n2\nD" + std::to_string(i - 1) + "\n";
    blocks += "0\nBLOCK\n2\nD" + std::to_string(i) + "\n" + inner + inner + "0\nENDBLK\n";
  }
  return Dxf("0\nINSERT\n5\nAB\n2\nD" + std::to_string(n) + "\n", blocks);
}

// A HATCH of the paths (pairs from group 92 on), its handle AA.
std::string Hatch(int paths, const std::string& pairs) {
  return "0\nHATCH\n5\nAA\n8\n0\n70\n1\n91\n" + std::to_string(paths) + "\n" + pairs + "75\n0\n98\n0\n";
}

// Squares of side 1 side by side, each a polyline path.
std::string Squares(int count) {
  std::string paths;
  for (int i = 0; i < count; ++i) {
    // Square i spans x from 2i to 2i + 1, leaving a gap of 1 before the next, so no square touches
    // or contains another.
    const std::string x = std::to_string(2 * i), x1 = std::to_string(2 * i + 1);
    paths += "92\n2\n72\n0\n73\n1\n93\n4\n10\n" + x + "\n20\n0\n10\n" + x1 + "\n20\n0\n10\n" + x1 +
             "\n20\n1\n10\n" + x + "\n20\n1\n";
  }
  return Hatch(count, paths);
}

// A polygon of n line edges listed from its last edge to its first.
std::string Backwards(int n) {
  std::string edges = "92\n1\n93\n" + std::to_string(n) + "\n";
  // Each edge still runs from corner k to corner k + 1; only their order in the list is reversed.
  // With n = 4 the list is 3, 2, 1, 0, and the edge that continues edge 3 comes last. For 2,000
  // edges there are about 2,000,000 pairs to compare, against the 256000 tests its case allows.
  for (int k = n - 1; k >= 0; --k) {
    // The end of edge k and the start of edge k + 1 come from the same expression, so they are
    // equal to the last bit. Only the closing corner, reached at 2 pi and left at 0, can differ by
    // rounding.
    const double a0 = 2 * kPi * k / n, a1 = 2 * kPi * (k + 1) / n;
    char edge[256];
    // Seventeen significant digits bring a double back exactly when read, so the corners stay as
    // equal in the file as they are here.
    std::snprintf(edge, sizeof edge, "72\n1\n10\n%.17g\n20\n%.17g\n11\n%.17g\n21\n%.17g\n", std::cos(a0),
                  std::sin(a0), std::cos(a1), std::sin(a1));
    edges += edge;
  }
  return Hatch(1, edges);
}

const std::string kSplineHead = "0\nSPLINE\n8\n0\n70\n8\n71\n2\n";

struct Case {
  const char* name;
  // Being a function, it builds the text only when its case runs, so the large inputs are not all
  // held in memory from program start.
  std::function<std::string()> content; // the file's bytes; not called for a named special file
  // The word FIFO is no path: the test makes a pipe in its own folder for it. Any other value is
  // passed on as it stands.
  const char* special;                  // a path to give instead of a file made here
  int status;                           // 1: an input error; 0: translated
  // The message is searched for as a part of the error, and for status 0 it is left unread.
  const char* message;                  // in the input's error (status 1)
  // Some limits are lowered or raised here so that the intended one is met first. The 20,000
  // squares have 80,000 vertices, within the 200000 allowed, so it is the limit on point tests
  // that stops them. In both hatch cases that limit is 64 times the vertex limit: 64 * 200000 =
  // 12800000 and 64 * 4000 = 256000.
  const char* options = "";             // of the run
};

// The rows with status 0 are well-formed DXF whose values are extreme or whose geometry does not
// work out. For them the test asks only that the run ends normally without an error, not what
// became of the entity.
const Case kCases[] = {
    {"an empty file", [] { return std::string(); }, nullptr, 1, "the file is empty"},
    {"random bytes", [] { return Noise(4096); }, nullptr, 1, "line 1: "},
    {"plain text", [] { return std::string("hello\nthis is no drawing\n"); }, nullptr, 1,
     "line 1: \"hello\" is not a DXF group code"},
    {"a binary DXF", [] { return std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 24); }, nullptr, 1,
     "a binary DXF file"},
    {"UTF-16 text",
     [] {
       // The explicit length of 6 keeps the NUL bytes, at which a plain C string would end. The
       // literal is split because a hex escape takes in every hex digit that follows, and the 0
       // would otherwise join \xfe.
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
    {"a spline holding more knots than the budget",
     [] { return Dxf(kSplineHead + "40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"); }, nullptr, 1,
     "line 24: SPLINE of line 6 holds more than 5 items (XLATOR_DEMO_MAX_VERTICES) at its knot",
     "--max-vertices 5"},
    {"a control point's y before its x", [] { return Dxf(kSplineHead + "20\n1.0\n"); }, nullptr, 1,
     "line 14: group code 20 before the first control point of SPLINE of line 6"},
    {"knots that decrease",
     [] {
       // Six knots fit three control points of degree 2 (3 + 2 + 1), so the count is right and
       // only the step from 2 down to 1 is wrong.
       return Dxf(kSplineHead + "40\n0\n40\n0\n40\n0\n40\n2\n40\n1\n40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n"
                                "1\n30\n0\n10\n2\n20\n0\n30\n0\n");
     },
     nullptr, 0, ""},
    {"a hatch declaring 2^31-1 boundary paths", [] { return Dxf(Hatch(2147483647, "")); }, nullptr, 1,
     "HATCH of line 6 declares 2147483647 items"},
    {"a hatch spline edge declaring 2^31-1 control points",
     [] { return Dxf(Hatch(1, "92\n1\n93\n1\n72\n4\n94\n3\n96\n2147483647\n")); }, nullptr, 1,
     "HATCH of line 6 declares 2147483647 items"},
    {"a hatch edge of type 7", [] { return Dxf(Hatch(1, "92\n1\n93\n1\n72\n7\n")); }, nullptr, 1,
     "line 20: edge type 7 of HATCH of line 6 is not one DXF defines (1 to 4)"},
    {"a hatch edge's point before its edge", [] { return Dxf(Hatch(1, "92\n1\n93\n1\n10\n0.0\n")); }, nullptr,
     1, "line 20: group code 10 before the first edge of HATCH of line 6"},
    {"a hatch boundary left open",
     [] {
       // The two edges run from (0, 0) to (1, 0) to (1, 1), and none leads back to the start.
       return Dxf(
           Hatch(1, "92\n1\n93\n2\n72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n72\n1\n10\n1\n20\n0\n11\n1\n21\n1\n"));
     },
     nullptr, 0, ""},
    {"a hatch of 20,000 squares side by side, too many to compare", [] { return Dxf(Squares(20000)); },
     nullptr, 1,
     "HATCH AA of line 6: sorting out its boundary paths takes more than 12800000 point tests "
     "(XLATOR_DEMO_MAX_VERTICES)",
     "--max-vertices 200000"},
    {"a hatch path of 2,000 edges from its last to its first", [] { return Dxf(Backwards(2000)); }, nullptr,
     1, "sorting out its boundary paths takes more than 256000 point tests", "--max-vertices 4000"},
    {"a SOLID corner of nan", [] { return Dxf("0\nSOLID\n8\n0\n10\nnan\n20\n0\n30\n0\n"); }, nullptr, 1,
     "line 10: \"nan\" is not a number (group code 10)"},
    {"SOLID corners of 1e308",
     [] {
       // Each coordinate is a finite double, but the difference between 1e308 and -1e308 is not:
       // 2e308 exceeds the largest double, about 1.8e308, and becomes infinity.
       return Dxf(
           "0\nSOLID\n8\n0\n10\n1e308\n20\n-1e308\n30\n0\n11\n-1e308\n21\n1e308\n31\n0\n12\n1e308\n22\n"
           "1e308\n32\n0\n0\n3DFACE\n8\n0\n10\n1e308\n20\n0\n30\n0\n11\n-1e308\n21\n0\n31\n1e308\n12\n0\n22\n"
           "1e308\n32\n-1e308\n");
     },
     nullptr, 0, ""},
    {"a POLYLINE without its SEQEND",
     [] { return Dxf("0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n0\nVERTEX\n8\n0\n10\n0.0\n20\n0.0\n" + kLine); },
     nullptr, 1, "line 22: POLYLINE of line 6 ends without its SEQEND"},
    {"an array of 10^5 x 10^5 columns and rows",
     [] {
       // The array asks for 10^10 copies, a product that no longer fits a 32-bit integer, so a
       // limit check made on an int product would not see the true number.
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
       // The angles are finite, but end minus start is -2e308 and overflows. The INSERT names a
       // block this drawing does not define, which still leaves the exit status at 0.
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
      // Nothing ever writes to this pipe, so simply opening it for reading would block; the case
      // passes only if the kind of file is found out first.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (c.special) {
      path = c.special;
    } else {
      // Binary mode and the string's own length put every byte into the file unchanged, NUL bytes
      // and a missing last newline included.
      std::ofstream(path, std::ios::binary) << c.content();
    }
    std::ofstream(dir.file("sound.dxf")) << Dxf(kLine);
    // The broken input is named first, so the sound one is translated in a process that has
    // already met the failure.
    const DemoRun run =
        RunDemo(std::string(c.options) + " " + Quoted(path) + " " + Quoted(dir.file("sound.dxf")), dir.str());
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    // The undefined behaviour sanitizer by default reports and carries on without changing the
    // exit status, so its reports have to be looked for in the text.
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    // One line per input is expected even for a failed one, and the indexing below depends on
    // there being two.
    ASSERT_EQ(run.lines.size(), 2u) << run.out << run.err;
    for (const JsonLine& line : run.lines)
      EXPECT_TRUE(line.valid) << run.out;
    const JsonLine& broken = run.lines[0];
    if (c.status == 1) {
      ASSERT_EQ(broken.strings.count("error"), 1u) << run.out;
      EXPECT_NE(broken.strings.at("error").find(c.message), std::string::npos) << broken.strings.at("error");
      // A search backwards from position 0 can only match at the very start, which makes this a
      // test for the prefix.
      EXPECT_EQ(broken.strings.at("error").rfind(path + ": ", 0), 0u) << "the error names its input first";
    } else {
      EXPECT_EQ(broken.strings.count("error"), 0u) << run.out;
    }
    EXPECT_EQ(run.lines[1].strings.count("error"), 0u) << run.out;
    // Exactly one LINE shows that nothing of the broken input was carried over into this one's
    // counts.
    EXPECT_EQ(Count(run.lines[1], "translated", "LINE"), 1) << run.out;
  }
}

// An input error ends an input only after everything read before it is
// translated: the lines before a broken value are counted; and an error that
// translating one of them raises lies earlier in the file, so it is the one
// reported, whatever the reader met after it.
TEST(XlatorDemoHostile, WhatComesBeforeAnErrorIsTranslatedAndTheFirstErrorIsReported) {
  std::string lines;
  for (int i = 0; i < 300; ++i)
    lines += kLine;
  // The broken value stands after 300 whole lines. With a limit of 280 the 281st line raises its
  // error earlier in the file than abc does, so the limit is what must be reported, with 280
  // counted.
  const std::string broken = Dxf(lines + "0\nLINE\n8\n0\n10\nabc\n");
  struct Expected {
    const char* options;
    int translated;
    const char* message;
  } cases[] = {{"", 300, "\"abc\" is not a number (group code 10)"},
               {"--max-placed 280", 280, "more than 280 entities placed (XLATOR_DEMO_MAX_PLACED)"}};
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.options);
    gyrtest::TempDir dir;
    std::ofstream(dir.file("broken.dxf")) << broken;
    const DemoRun run = RunDemo(std::string(c.options) + " " + Quoted(dir.file("broken.dxf")), dir.str());
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    ASSERT_EQ(run.lines.size(), 1u) << run.out << run.err;
    EXPECT_EQ(Count(run.lines[0], "translated", "LINE"), c.translated) << run.out;
    ASSERT_EQ(run.lines[0].strings.count("error"), 1u) << run.out;
    EXPECT_NE(run.lines[0].strings.at("error").find(c.message), std::string::npos) << run.out;
  }
}

// Memory running out inside one input (dxflib's allocation for a count the
// budget was raised to allow) is that input's error; the next is translated.
TEST(XlatorDemoHostile, RunningOutOfMemoryIsTheInputsError) {
  // Without a limit on memory the large allocation may well succeed, and there would be no error
  // to check.
  if (!XLATOR_DEMO_MEMORY_LIMIT) GTEST_SKIP() << "no memory limit under sanitizers or valgrind";
  gyrtest::TempDir dir;
  // The drawing declares 100,000,000 vertices but holds one, so the memory is asked for on the
  // count alone: even one double for each would take 800 MB. The option below raises the vertex
  // limit to that same number; otherwise the limit of 1000000 would refuse the count first.
  std::ofstream(dir.file("big.dxf")) << Dxf("0\nLWPOLYLINE\n8\n0\n90\n100000000\n10\n0.0\n20\n0.0\n");
  std::ofstream(dir.file("sound.dxf")) << Dxf(kLine);
  const DemoRun run =
      RunDemo("--max-vertices 100000000 " + Quoted(dir.file("big.dxf")) + " " + Quoted(dir.file("sound.dxf")),
              dir.str());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  ASSERT_EQ(run.lines.size(), 2u) << run.out << run.err;
  EXPECT_NE(run.lines[0].strings.at("error").find("out of memory"), std::string::npos) << run.out;
  // The sound drawing can only be translated if the failed allocation left the process able to go
  // on.
  EXPECT_EQ(Count(run.lines[1], "translated", "LINE"), 1) << run.out;
}

} // namespace

namespace {

// A file's name, its kinds and the values its errors quote reach a person's
// terminal with every control byte as '?': no file moves the cursor, retitles
// the terminal or hides a line. The JSON keeps them exactly, escaped.
TEST(XlatorDemoHostile, NoControlByteOfAFileReachesTheTerminal) {
  gyrtest::TempDir dir;
  // The name holds a sequence that sets a terminal's title, ended by a BEL byte, and one that
  // clears the screen.
  const std::string name = dir.file("a\x1b]0;x\x07\x1b[2J.dxf");
  std::ofstream(name) << Dxf("0\nLINE\n8\n0\n10\n\x1b[31m\n");
  // Here the control bytes are in an entity's kind, which reaches the printed counts and not an
  // error. The LINE after it is an ordinary one.
  std::ofstream(dir.file("kinds.dxf")) << Dxf("0\n\x1b[2K\x01X\n8\n0\n" + std::string(kLine));
  const std::string inputs = Quoted(name) + " " + Quoted(dir.file("kinds.dxf"));
  // This run is made for the text a person reads; the inputs are run again below for the JSON.
  const DemoRun run = RunDemo(inputs, dir.str(), "", false);
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  for (const std::string* text : {&run.out, &run.err}) {
    // The cast matters where char is signed: a byte of 0x80 or more would be negative and wrongly
    // taken for a control byte. Newline is the only one let through, so even a tab would fail.
    for (char c : *text)
      EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f))
          << static_cast<int>(c) << " in\n"
          << *text;
  }
  // Each control byte becomes one question mark and the printable rest of its sequence stays, so
  // BEL followed by ESC shows as two.
  EXPECT_NE(run.err.find("a?]0;x??[2J.dxf: line 10: \"?[31m\" is not a number (group code 10)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("?[2K?X "), std::string::npos) << run.out;
  const DemoRun json = RunDemo(inputs, dir.str());
  ASSERT_EQ(json.lines.size(), 2u) << json.out;
  // Once the JSON escapes are undone, the name equals the original byte for byte, so a program
  // reading the output can still find the file.
  EXPECT_EQ(json.lines[0].strings.at("input"), name);
}

} // namespace
