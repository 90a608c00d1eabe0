// The DXF rules of xlator_demo, each on a small drawing made here and checked
// against its closed form: object coordinate systems only where DXF defines
// them, elevations, fit polylines, segments of length zero, angles modulo a
// full turn, full ellipses within the file's precision, block names in any
// case, INSERTs of missing or self-inserting blocks refused by themselves.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GYRTestSupport.h"
#include "XlatorDemoTestSupport.h"

namespace {

using namespace demotest;

// Each test writes small drawings as DXF text, has the translator process them and compares its
// report with values worked out by hand. Positions are checked on the entity lines of the trace,
// while lengths and counts come from the one JSON line that each input yields. Line builds the
// LINE entities, on their own or as the content of blocks, and the tables of cases hold the
// drawing beside its expected result. Handles are hexadecimal in the drawing and decimal in the
// trace, so an entity written with handle A is looked for as k10.
std::string Line(const std::string& handle, const std::string& extra, const std::string& from,
                 const std::string& to) {
  // The two points bring their own group codes, 10/20/30 for from and 11/21/31 for to, and extra
  // must be whole code and value pairs as well. An empty handle leaves an empty value line after
  // group 5, so codes and values still alternate.
  return "0\nLINE\n5\n" + handle + "\n8\n0\n" + extra + from + to;
}

// Where the curves land: each case's whole trace lines, compared exactly.
TEST(XlatorDemoDxf, EntitiesLandWhereTheirCoordinateSystemsPutThem) {
  // An extrusion of (0, 0, -1) gives object axes X = (-1, 0, 0) and Y = (0, 1, 0), so an object
  // point (x, y, z) lands at (-x, y, -z) in the world. The 2D POLYLINE vertex (1, 2) at elevation
  // 4 therefore ends at (-1, 2, -4), while the LINE with the same extrusion keeps x from 1 to 3.
  const std::string mirrored = "210\n0.0\n220\n0.0\n230\n-1.0\n";
  const struct {
    const char* name;
    std::string drawing;
    // In these lines L is the curve's length and S, M and E are its start, middle and end. For a
    // block's content the handle is that of the entity inside: the INSERT case expects k12, the
    // LINE written as C, and not k11.
    std::vector<std::string> lines;
  } cases[] = {
      {"a LINE's points are world coordinates whatever its extrusion",
       Dxf(Line("A", mirrored, "10\n1.0\n20\n0.0\n30\n0.0\n", "11\n3.0\n21\n0.0\n31\n0.0\n")),
       {"(i1)(k10) LINE layer 0 body GYRBody(T2) GYRLine(T1) L : 2.000000 : S(1.000,0.000,0.000) : "
        "M(2.000,0.000,0.000) : E(3.000,0.000,0.000)"}},
      {"an INSERT's point and block lie in its object coordinate system",
       Dxf("0\nINSERT\n5\nB\n8\n0\n2\nL\n10\n5.0\n20\n0.0\n30\n0.0\n" + mirrored,
           Block("L", Line("C", "", "10\n0.0\n20\n0.0\n30\n0.0\n", "11\n1.0\n21\n0.0\n31\n0.0\n"))),
       {"(i1)(k12) LINE layer 0 body GYRBody(T2) GYRLine(T1) L : 1.000000 : S(-5.000,0.000,0.000) : "
        "M(-5.500,0.000,0.000) : E(-6.000,0.000,0.000)"}},
      {"an ARC's centre lies in its object coordinate system",
       Dxf("0\nARC\n5\nD\n8\n0\n10\n2.0\n20\n0.0\n30\n0.0\n40\n1.0\n50\n0.0\n51\n90.0\n" + mirrored),
       {"(i1)(k13) ARC layer 0 body GYRBody(T2) CIC(T1) L : 1.570796 : S(-3.000,0.000,0.000) : "
        "M(-2.707,0.707,0.000) : E(-2.000,1.000,0.000)"}},
      {"an LWPOLYLINE lies at its elevation (group 38)",
       Dxf("0\nLWPOLYLINE\n5\nE\n8\n0\n90\n2\n70\n0\n38\n7.0\n10\n0.0\n20\n0.0\n10\n4.0\n20\n0.0\n"),
       {"(i1)(k14) LWPOLYLINE layer 0 body GYRBody(T2) GYRLine(T1) L : 4.000000 : S(0.000,0.000,7.000) : "
        "M(2.000,0.000,7.000) : E(4.000,0.000,7.000)"}},
      {"a 2D POLYLINE lies at its header's z, mirrored with its extrusion",
       Dxf("0\nPOLYLINE\n5\nF\n8\n0\n66\n1\n10\n0.0\n20\n0.0\n30\n4.0\n70\n0\n" + mirrored +
           "0\nVERTEX\n5\n10\n8\n0\n10\n1.0\n20\n0.0\n30\n0.0\n0\nVERTEX\n5\n11\n8\n0\n10\n1.0\n20\n2."
           "0\n30\n0.0\n"
           "0\nSEQEND\n5\n12\n8\n0\n"),
       {"(i1)(k15) POLYLINE layer 0 body GYRBody(T2) GYRLine(T1) L : 2.000000 : S(-1.000,0.000,-4.000) : "
        "M(-1.000,1.000,-4.000) : E(-1.000,2.000,-4.000)"}},
      {"a 3D POLYLINE's vertices are world coordinates",
       Dxf("0\nPOLYLINE\n5\n20\n8\n0\n66\n1\n10\n0.0\n20\n0.0\n30\n4.0\n70\n8\n" + mirrored +
           "0\nVERTEX\n5\n21\n8\n0\n10\n1.0\n20\n0.0\n30\n2.0\n70\n32\n"
           "0\nVERTEX\n5\n22\n8\n0\n10\n1.0\n20\n0.0\n30\n5.0\n70\n32\n0\nSEQEND\n5\n23\n8\n0\n"),
       {"(i1)(k32) POLYLINE layer 0 body GYRBody(T2) GYRLine(T1) L : 3.000000 : S(1.000,0.000,2.000) : "
        "M(1.000,0.000,3.500) : E(1.000,0.000,5.000)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Translated t = Translate(c.drawing);
    EXPECT_EQ(t.run.status, 0) << t.run.out << t.run.err;
    // The whole list is compared, so an additional, missing or reordered entity fails as well as a
    // misplaced one.
    EXPECT_EQ(t.entityLines, c.lines);
  }
}

// What is left out of a curve, and how sweeps are taken: lengths against closed forms.
TEST(XlatorDemoDxf, LengthsFollowTheDxfRules) {
  // The frame vertex lies at (100, 100), about 141 from the origin, so taking in even one of them
  // would push the length far beyond the expected 3 + 4 = 7.
  const std::string frame = "0\nVERTEX\n5\n31\n8\n0\n10\n100.0\n20\n100.0\n30\n0.0\n70\n16\n";
  // The flags go to group 70 of the VERTEX: 16 marks a frame vertex, 8 one made by spline fitting,
  // 1 one added by curve fitting and 0 a plain one.
  const auto vertex = [](const char* x, const char* y, const char* flags) {
    return std::string("0\nVERTEX\n8\n0\n10\n") + x + "\n20\n" + y + "\n30\n0.0\n70\n" + flags + "\n";
  };
  // The radius is 2 and the angles are degrees, so the length is twice the sweep in radians. From
  // 10 to 400 degrees the end reduces to 40, the sweep is 30 degrees and the length 2 * pi / 6,
  // about 1.047.
  const auto arc = [](const char* start, const char* end) {
    return std::string("0\nARC\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n2.0\n50\n") + start + "\n51\n" + end +
           "\n";
  };
  // The major axis ends at (3, 0) and the ratio is 0.5, which gives half axes of 3 and 1.5. Start
  // and end are parameters in radians: 7.5 reduces to about 1.217, just past the start at 1.0.
  const auto ellipse = [](const char* start, const char* end) {
    return std::string(
               "0\nELLIPSE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n3.0\n21\n0.0\n31\n0.0\n40\n0.5\n41\n") +
           start + "\n42\n" + end + "\n";
  };
  const struct {
    const char* name;
    std::string entities;
    const char* kind;
    // Segments of length zero add nothing: the closed polyline measures 4 + 3 + 5 = 12, and the
    // repeated vertex with its bulge leaves 1 + 0 + 1 = 2. For ellipses, 6.28318530718 is within
    // 1e-12 of a full turn and counts as one, whereas 6.2831 falls short by about 8.5e-5 and stays
    // an arc.
    double length;
  } cases[] = {
      {"a spline-fit POLYLINE is its fit vertices, its frame vertices (flag 16) left out",
       "0\nPOLYLINE\n8\n0\n66\n1\n70\n4\n" + frame + vertex("0.0", "0.0", "8") + frame +
           vertex("3.0", "0.0", "8") + vertex("3.0", "4.0", "8") + frame + "0\nSEQEND\n8\n0\n",
       "POLYLINE", 7},
      {"a curve-fit POLYLINE keeps the vertices fitting added (flag 1)",
       "0\nPOLYLINE\n8\n0\n66\n1\n70\n2\n" + vertex("0.0", "0.0", "0") + vertex("3.0", "0.0", "1") +
           vertex("3.0", "4.0", "0") + "0\nSEQEND\n8\n0\n",
       "POLYLINE", 7},
      {"a closed polyline whose last vertex repeats its first",
       "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0.0\n20\n0.0\n10\n4.0\n20\n0.0\n10\n4.0\n20\n3.0\n10\n0."
       "0\n20\n0.0\n",
       "LWPOLYLINE", 12},
      {"a repeated vertex, with a bulge on its empty segment",
       "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n0\n10\n0.0\n20\n0.0\n10\n1.0\n20\n0.0\n42\n1.0\n10\n1.0\n20\n0."
       "0\n10\n1.0\n"
       "20\n1.0\n",
       "LWPOLYLINE", 2},
      {"an ARC from 10 to 400 degrees spans 30", arc("10.0", "400.0"), "ARC", 2 * kPi / 6},
      {"an ARC from -90 to 90 degrees spans 180", arc("-90.0", "90.0"), "ARC", 2 * kPi},
      {"an ARC from 0 to 360 degrees is a full circle", arc("0.0", "360.0"), "ARC", 2 * 2 * kPi},
      {"an ARC ending a hair before its start, as written", arc("270", "269.99999427"), "ARC",
       2 * (360 - 5.73e-6) * kPi / 180},
      {"an ELLIPSE from 0 to 2 pi as the file writes it is full", ellipse("0.0", "6.28318530718"), "ELLIPSE",
       EllipseArc(3, 1.5, 0, 2 * kPi)},
      {"an ELLIPSE whose start and end differ by a turn to the file's precision is full",
       ellipse("6.59194920871e-017", "6.28318530718"), "ELLIPSE", EllipseArc(3, 1.5, 0, 2 * kPi)},
      {"an ELLIPSE short of a turn by more than the file's precision is an arc", ellipse("0.0", "6.2831"),
       "ELLIPSE", EllipseArc(3, 1.5, 0, 6.2831)},
      {"ELLIPSE parameters modulo a full turn", ellipse("1.0", "7.5"), "ELLIPSE",
       EllipseArc(3, 1.5, 1, 7.5 - 2 * kPi)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Translated t = Translate(Dxf(c.entities));
    ASSERT_EQ(t.run.status, 0) << t.run.out << t.run.err;
    // This has to stop the case when it fails, because the checks below index the first line.
    ASSERT_EQ(t.run.lines.size(), 1u);
    // One entity must count as one curve of its own kind, so an ARC of 360 degrees is still
    // counted under ARC.
    EXPECT_EQ(Count(t.run.lines[0], "translated", c.kind), 1) << t.run.out;
    ExpectLength(t.run.lines[0], c.kind, c.length);
  }
}

// Block names in any case; an INSERT that cannot place its block is refused by
// itself, traced with its handle, and the rest of the drawing is translated.
TEST(XlatorDemoDxf, BlocksAreFoundInAnyCaseAndABadInsertIsRefusedAlone) {
  const std::string unitLine = Line("", "", "10\n0.0\n20\n0.0\n30\n0.0\n", "11\n1.0\n21\n0.0\n31\n0.0\n");
  const auto insert = [](const char* handle, const char* block) {
    return std::string("0\nINSERT\n5\n") + handle + "\n8\n0\n2\n" + block + "\n10\n0.0\n20\n0.0\n30\n0.0\n";
  };
  const struct {
    const char* name;
    std::string drawing;
    // A refused INSERT takes away only what it would have placed. In the case of P and Q the model
    // space line and P's line count, making 2, and Q adds none because it holds nothing but the
    // INSERT that closes the circle.
    double lines, refusedInserts;
    // The handle is that of the INSERT closing the circle, not of the one that began it: with P
    // and Q it is A8 inside Q, traced as k168.
    const char* refusal; // the refused INSERT's trace line, or ""
  } cases[] = {
      {"names in other cases", Dxf(insert("A1", "BOLT") + insert("A2", "bolt"), Block("Bolt", unitLine)), 2,
       0, ""},
      {"a missing block", Dxf(insert("A3", "NOPE") + unitLine, Block("Bolt", unitLine)), 1, 1,
       "(i1)(k163) INSERT layer 0 : refused, block \"NOPE\" is not defined"},
      {"a block inserting itself", Dxf(insert("A4", "SELF"), Block("SELF", unitLine + insert("A5", "self"))),
       1, 1, "(i2)(k165) INSERT layer 0 : refused, block \"SELF\" would insert itself"},
      {"two blocks inserting each other",
       Dxf(insert("A6", "P") + unitLine,
           Block("P", unitLine + insert("A7", "Q")) + Block("Q", insert("A8", "P"))),
       2, 1, "(i2)(k168) INSERT layer 0 : refused, block \"P\" would insert itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Translated t = Translate(c.drawing);
    // A refused INSERT is no input error, so the exit status stays 0 even where a refusal is
    // expected.
    ASSERT_EQ(t.run.status, 0) << t.run.out << t.run.err;
    ASSERT_EQ(t.run.lines.size(), 1u);
    const JsonLine& line = t.run.lines[0];
    EXPECT_EQ(Count(line, "translated", "LINE"), c.lines) << t.run.out;
    EXPECT_EQ(Count(line, "refused", "INSERT"), c.refusedInserts);
    EXPECT_EQ(Count(line, "read", "INSERT"), c.refusedInserts) << "an INSERT that places counts as nothing";
    if (*c.refusal) {
      EXPECT_NE(std::find(t.entityLines.begin(), t.entityLines.end(), c.refusal), t.entityLines.end());
    }
  }
}

// A second definition of a block's name (in any case) is set aside, and the
// trace says so: the first definition is what INSERT places.
TEST(XlatorDemoDxf, ABlockDefinedTwiceKeepsItsFirstDefinition) {
  gyrtest::TempDir dir;
  // The stream is a temporary, closed and flushed at the end of this statement, so the file is
  // complete before the run starts.
  std::ofstream(dir.file("d.dxf")) << Dxf(
      "0\nINSERT\n5\nA1\n8\n0\n2\nD\n10\n0.0\n20\n0.0\n30\n0.0\n",
      Block("D", Line("", "", "10\n0.0\n20\n0.0\n30\n0.0\n", "11\n1.0\n21\n0.0\n31\n0.0\n")) +
          Block("d", Line("", "", "10\n0.0\n20\n0.0\n30\n0.0\n", "11\n5.0\n21\n0.0\n31\n0.0\n")));
  const DemoRun run = RunDemo("--no-save " + Quoted(dir.file("d.dxf")), dir.str());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(Count(run.lines[0], "translated", "LINE"), 1);
  // The two definitions differ only in their line's length, 1 against 5, so the length tells which
  // of them was placed.
  ExpectLength(run.lines[0], "LINE", 1);
  // The message quotes the name as the second definition spells it, in lower case, although the
  // first one and the INSERT write D.
  EXPECT_NE(gyrtest::ReadFile(dir.file("xlator_demo_d.trace"))
                .find("xlator_demo : block \"d\" is defined again; its first definition is used\n"),
            std::string::npos);
}

} // namespace
