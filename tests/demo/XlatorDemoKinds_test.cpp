// SPLINE, HATCH, SOLID, TRACE and 3DFACE as xlator_demo translates them, each
// on small drawings made here and checked against closed forms: lengths of
// splines, areas and boundary lengths of regions (islands and the hatch
// styles, edges of every type, paths out of order), faces of corners in DXF's
// order, placement by blocks; the trace of a region, the refusal of a boundary
// that does not close; the kinds without plain geometry skipped by kind.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GYRTestSupport.h"
#include "XlatorDemoTestSupport.h"

namespace {

using namespace demotest;

// Seventeen significant digits bring any finite double back bit for bit when the text is read
// again, so the closed forms are compared with the very numbers a test wrote. The longest such
// text, with sign, point and a three-digit exponent, has 24 characters and fits the buffer.
std::string Num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// DXF keeps y under the code of x plus 10, so Point(11, x, y) writes groups 11 and 21. No z is
// written: SPLINE adds its own 30 or 31 after the call, while hatch edges are plane data and have
// none.
std::string Point(int code, double x, double y) {
  return std::to_string(code) + "\n" + Num(x) + "\n" + std::to_string(code + 10) + "\n" + Num(y) + "\n";
}

// Hatch edges and paths, in the hatch's own (x, y).
std::string LineEdge(double x1, double y1, double x2, double y2) {
  // Edge type 1 is a line, its start in groups 10 and 20, its end in 11 and 21.
  return "72\n1\n" + Point(10, x1, y1) + Point(11, x2, y2);
}
// Angles are in degrees and are written as given. With ccw false DXF measures them clockwise, so a
// caller negates the true angle: an arc running from 90 down to 0 degrees is passed as 270 to 360,
// since -270 is 90 and -360 is 0.
std::string ArcEdge(double cx, double cy, double r, double startDeg, double endDeg, bool ccw = true) {
  return "72\n2\n" + Point(10, cx, cy) + "40\n" + Num(r) + "\n50\n" + Num(startDeg) + "\n51\n" + Num(endDeg) +
         "\n73\n" + (ccw ? "1" : "0") + "\n";
}
std::string EllipseEdge(double cx, double cy, double mx, double my, double ratio, double startDeg,
                        double endDeg, bool ccw = true) {
  // Groups 11 and 21 hold the end of the major axis relative to the centre, not a point of the
  // plane, and the ratio is minor to major radius: (4, 0) with ratio 0.5 gives radii 4 and 2.
  return "72\n3\n" + Point(10, cx, cy) + Point(11, mx, my) + "40\n" + Num(ratio) + "\n50\n" + Num(startDeg) +
         "\n51\n" + Num(endDeg) + "\n73\n" + (ccw ? "1" : "0") + "\n";
}
// Path flag 1 lacks the polyline bit 2, so a reader expects the count in 93 and then typed edges.
// The count is taken from the vector and an empty one gives a path of zero edges. The edges go out
// in the order given, which lets a test shuffle them. The closing 97 says that no source objects
// follow.
std::string EdgePath(const std::vector<std::string>& edges) {
  std::string path = "92\n1\n93\n" + std::to_string(edges.size()) + "\n";
  for (const std::string& edge : edges)
    path += edge;
  return path + "97\n0\n";
}
// A polyline path of (x, y, bulge) vertices.
std::string PolylinePath(const std::vector<std::array<double, 3>>& vertices, bool closed = true) {
  // Flag 3 is 1 plus the polyline bit 2, and here 72 means "has bulges" rather than an edge type.
  // A bulge is the tangent of a quarter of the arc's angle, held by the vertex where the arc
  // starts: 0 is a straight side, 1 a half circle run counter-clockwise, -1 the same run
  // clockwise. Two vertices of bulge 1 thus make a full circle.
  std::string path = "92\n3\n72\n1\n73\n" + std::string(closed ? "1" : "0") + "\n93\n" +
                     std::to_string(vertices.size()) + "\n";
  for (const auto& v : vertices)
    path += Point(10, v[0], v[1]) + "42\n" + Num(v[2]) + "\n";
  return path + "97\n0\n";
}
// The corners run counter-clockwise from the lower left one. The last side comes from the closed
// flag, so the first corner is not repeated.
std::string Square(double x, double y, double side) {
  return PolylinePath({{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}});
}
// A HATCH of the paths; head adds groups before them (extrusion, elevation point).
std::string Hatch(const std::vector<std::string>& paths, int style = 0, const std::string& head = "") {
  // Order matters in this record: the elevation point in head reuses codes 10, 20 and 30, which
  // further down belong to edges, vertices and the seed point, so head must stand before the
  // paths. The path count in 91 comes from the vector, and zero is allowed. The single seed point
  // is the same for every hatch, whatever its paths.
  std::string text =
      "0\nHATCH\n5\nA1\n8\nH\n" + head + "2\nSOLID\n70\n1\n71\n0\n91\n" + std::to_string(paths.size()) + "\n";
  for (const std::string& path : paths)
    text += path;
  return text + "75\n" + std::to_string(style) + "\n76\n1\n98\n1\n" + Point(10, 0.5, 0.5);
}

// A face kind of four corners, as DXF numbers them.
std::string Face(const char* kind, const std::vector<std::array<double, 3>>& corners,
                 const std::string& extra = "") {
  // The corners are written as numbered, without reordering, because the kinds join them
  // differently: the outline of a SOLID runs 1, 2, 4, 3 and that of a 3DFACE 1, 2, 3, 4. A caller
  // picks the order that suits the kind.
  std::string text = std::string("0\n") + kind + "\n5\nB1\n8\nF\n" + extra;
  for (std::size_t k = 0; k < corners.size(); ++k) {
    // Corner k takes codes 10+k, 20+k and 30+k, so the fourth is 13, 23, 33. Given three corners,
    // these groups are left out altogether, which is another input than a fourth corner equal to
    // the third.
    const int code = 10 + static_cast<int>(k);
    text += std::to_string(code) + "\n" + Num(corners[k][0]) + "\n" + std::to_string(code + 10) + "\n" +
            Num(corners[k][1]) + "\n" + std::to_string(code + 20) + "\n" + Num(corners[k][2]) + "\n";
  }
  return text;
}

// A SPLINE of control points (x, y, weight) with its knots, or of fit points (weights unused).
std::string Spline(int degree, int flags, const std::vector<double>& knots,
                   const std::vector<std::array<double, 3>>& controls,
                   const std::vector<std::array<double, 2>>& fits = {}, const std::string& extra = "") {
  // All three counts come from the vectors, so a fit-point spline states zero knots and zero
  // control points. A spline of control points needs as many knots as control points plus degree
  // plus 1: three points of degree 2 take six. In the flags 1 is closed, 4 rational and 8 planar.
  // The extra groups, such as the end tangents in 12 and 13, go before the repeated data.
  std::string text = "0\nSPLINE\n5\nC1\n8\nS\n70\n" + std::to_string(flags) + "\n71\n" +
                     std::to_string(degree) + "\n72\n" + std::to_string(knots.size()) + "\n73\n" +
                     std::to_string(controls.size()) + "\n74\n" + std::to_string(fits.size()) + "\n" + extra;
  for (double k : knots)
    text += "40\n" + Num(k) + "\n";
  // A weight is written for each control point, also when it is 1, so that weights and points stay
  // paired by position.
  for (const auto& c : controls)
    text += Point(10, c[0], c[1]) + "30\n0.0\n41\n" + Num(c[2]) + "\n";
  for (const auto& f : fits)
    text += Point(11, f[0], f[1]) + "31\n0.0\n";
  return text;
}

// The block is inserted at the origin, on layer 0. Scales (41, 42, 43) and the rotation (50, in
// degrees) come through extra; without them DXF takes scale 1 and no rotation.
std::string Insert(const std::string& block, const std::string& extra) {
  return "0\nINSERT\n5\nD1\n8\n0\n2\n" + block + "\n10\n0.0\n20\n0.0\n30\n0.0\n" + extra;
}

// The cosine of 45 degrees, about 0.7071: the weight that the middle control point of a rational
// quadratic needs to be an exact 90 degree arc. For radius r the middle of the curve is then at x
// = r(1 + 2w) / (2 + 2w) = 0.7071 r, with the same y, which lies on the circle.
const double kHalf = std::sqrt(0.5);

// A quarter circle of radius r about the origin, from (r, 0) to (0, r), as a rational quadratic.
std::string QuarterCircle(double r, int flags = 8) {
  // The default flags leave the rational bit 4 unset although the middle weight is not 1. The
  // expected circle lengths therefore hold only if the weights are used whatever that bit says.
  return Spline(2, flags, {0, 0, 0, 1, 1, 1}, {{r, 0, 1}, {r, r, kHalf}, {0, r, 1}});
}

// One drawing and the totals expected for one kind in it. The length and the area are sums over
// the whole kind, so a drawing with several regions gives one pair of numbers. The drawing is a
// complete DXF text, not a bare entity.
struct KindCase {
  const char* name;
  std::string drawing;
  const char* kind;
  double length, area; // area < 0: none
};

// The ASSERT lines leave only this function, so the caller's loop goes on with its next case after
// a failure; the scoped trace names the case that failed.
void ExpectTranslated(const KindCase& c) {
  SCOPED_TRACE(c.name);
  const Translated t = Translate(c.drawing);
  ASSERT_EQ(t.run.status, 0) << t.run.out << t.run.err;
  ASSERT_EQ(t.run.lines.size(), 1u);
  const JsonLine& line = t.run.lines[0];
  // Equal counts alone would also hold for a kind that was never read, as 0 equals 0. The check
  // that follows rules this out.
  EXPECT_EQ(Count(line, "read", c.kind), Count(line, "translated", c.kind)) << t.trace;
  EXPECT_GT(Count(line, "translated", c.kind), 0) << t.trace;
  ExpectLength(line, c.kind, c.length);
  // A kind made of curves must have no entry among the areas at all; an entry of zero would fail.
  if (c.area >= 0)
    ExpectArea(line, c.kind, c.area);
  else
    EXPECT_EQ(line.objects.at("area").count(c.kind), 0u);
}

TEST(XlatorDemoKinds, SplinesAreTheCurvesOfTheirData) {
  const double r = 3;
  // The full circle as a rational quadratic of nine control points.
  std::vector<std::array<double, 3>> round;
  // The circle is four quarter arcs whose control points go round the square about it. Even ones
  // lie on the circle and have weight 1, odd ones are the square's corners and have weight 0.7071:
  // for r = 3, point 1 is (3, 3) and point 2 is (0, 3). The ninth repeats the first to close the
  // curve, and the doubled inner knots part the quarters. Nine points of degree 2 need the twelve
  // knots given.
  const double corners[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (int i = 0; i < 9; ++i)
    round.push_back({r * corners[i][0], r * corners[i][1], i % 2 ? kHalf : 1.0});
  const std::string block = Block("Q", QuarterCircle(r));
  // Placement scales before it rotates, so a rotation leaves the lengths alone: the fit points
  // from x = 0 to 6 at scale 3 along x give 18, whatever the angle. At scales 2 and 1 the arc
  // turns into an ellipse's quarter with radii 6 and 3, whose length is no multiple of the
  // circle's. The polygon of degree 1 measures 3 + 4 + 3 = 10.
  const KindCase cases[] = {
      {"a quarter circle in rational form", Dxf(QuarterCircle(r)), "SPLINE", kPi * r / 2, -1},
      {"a full circle in rational form, closed",
       Dxf(Spline(2, 1 | 4 | 8, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, round)), "SPLINE",
       2 * kPi * r, -1},
      {"a quarter circle placed by a block at scale 2",
       Dxf(Insert("Q", "41\n2.0\n42\n2.0\n43\n2.0\n"), block), "SPLINE", kPi * r, -1},
      {"a quarter circle placed at scales 2 and 1: a quarter ellipse",
       Dxf(Insert("Q", "41\n2.0\n42\n1.0\n43\n1.0\n50\n90.0\n"), block), "SPLINE",
       EllipseArc(2 * r, r, 0, kPi / 2), -1},
      {"fit points on a line: the line", Dxf(Spline(3, 8, {}, {}, {{0, 0}, {1, 0}, {3, 0}, {6, 0}})),
       "SPLINE", 6, -1},
      {"fit points on a line, placed at scales 3 and 1, rotated",
       Dxf(Insert("F", "41\n3.0\n42\n1.0\n43\n1.0\n50\n30.0\n"),
           Block("F", Spline(3, 8, {}, {}, {{0, 0}, {1, 0}, {3, 0}, {6, 0}}))),
       "SPLINE", 18, -1},
      {"a spline of degree 1: its control polygon",
       Dxf(Spline(1, 8, {0, 0, 1, 2, 3, 3}, {{0, 0, 1}, {3, 0, 1}, {3, 4, 1}, {0, 4, 1}})), "SPLINE", 10, -1},
  };
  for (const KindCase& c : cases)
    ExpectTranslated(c);
}

// A fit-point spline passes through its points: the middle fit point of a
// symmetric row is the curve's middle; given tangents bend it.
TEST(XlatorDemoKinds, FitPointSplinesPassThroughTheirPoints) {
  // The middle point tells the curves apart where start and end agree. With tangents (0, 1) and
  // (0, -1) over a chord of 2, a cubic whose end derivatives have the chord's length rises to (2 +
  // 2) / 8 = 0.5. The zero tangent must leave the straight line, with its middle at y = 0. The
  // closed case has equal chords, so half way round is the third point, (2, 2).
  const struct {
    const char* name;
    std::string spline;
    const char* dump; // the curve's start, middle and end in the trace
  } cases[] = {
      {"three points", Spline(3, 8, {}, {}, {{0, 0}, {1, 1}, {2, 0}}),
       "S(0.000,0.000,0.000) : M(1.000,1.000,0.000) : E(2.000,0.000,0.000)"},
      {"two points and their tangents",
       Spline(3, 8, {}, {}, {{0, 0}, {2, 0}}, "12\n0.0\n22\n1.0\n32\n0.0\n13\n0.0\n23\n-1.0\n33\n0.0\n"),
       "S(0.000,0.000,0.000) : M(1.000,0.500,0.000) : E(2.000,0.000,0.000)"},
      {"two points, zero tangents: none given", Spline(3, 8, {}, {}, {{0, 0}, {2, 0}}, "12\n0.0\n22\n0.0\n"),
       "S(0.000,0.000,0.000) : M(1.000,0.000,0.000) : E(2.000,0.000,0.000)"},
      {"closed: back to its first point", Spline(3, 1 | 8, {}, {}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}),
       "S(0.000,0.000,0.000) : M(2.000,2.000,0.000) : E(0.000,0.000,0.000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Translated t = Translate(Dxf(c.spline));
    ASSERT_EQ(t.run.status, 0) << t.run.err;
    // One entity must give one trace line; the ASSERT also guards the index 0 used next.
    ASSERT_EQ(t.entityLines.size(), 1u) << t.trace;
    EXPECT_NE(t.entityLines[0].find(c.dump), std::string::npos) << t.entityLines[0];
  }
}

TEST(XlatorDemoKinds, HatchesHaveTheAreasAndBoundariesOfTheirClosedForms) {
  const double a = 10, r = 2;
  // An island takes its area away but adds its circumference to the boundary: the area is 100 -
  // 4π, about 87.43, and the boundary 40 + 4π, about 52.57.
  const double island = a * a - kPi * r * r, rim = 4 * a + 2 * kPi * r;
  const std::string outer = Square(0, 0, a);
  // The half ellipse of radii 4 and 2 over its major axis, and the sector of its first 45 degrees:
  // the angles are angles from the major axis, so that 45 degrees is the parameter atan(2).
  const double ea = 4, eb = 2, at45 = ea * eb / std::sqrt(ea * ea + eb * eb);
  // Direction, edge order and the way a path is written must not change a result, so several cases
  // share one pair of numbers; the shuffled triangle still has 3 + 4 + 5 = 12 and area 6. For the
  // elliptic sector, x = y on the ellipse of radii 4 and 2 gives 8 / √20, about 1.789; its
  // parameter has cosine 0.447 and sine 0.894, hence atan(2). At scales 3 and 1 the square becomes
  // 30 by 10, the island an ellipse of radii 6 and 2, and the area grows by 3.
  const KindCase cases[] = {
      {"a square with a round island (a polyline path and an arc edge)",
       Dxf(Hatch({outer, EdgePath({ArcEdge(5, 5, r, 0, 360)})})), "HATCH", rim, island},
      {"the island as a polyline path of two half circles",
       Dxf(Hatch({outer, PolylinePath({{5 - r, 5, 1}, {5 + r, 5, 1}})})), "HATCH", rim, island},
      {"the island as two clockwise arc edges",
       Dxf(Hatch({outer, EdgePath({ArcEdge(5, 5, r, 270, 90, false), ArcEdge(5, 5, r, 90, 270, false)})})),
       "HATCH", rim, island},
      {"clockwise bulges", Dxf(Hatch({PolylinePath({{0, 0, -1}, {2 * r, 0, -1}})})), "HATCH", 2 * kPi * r,
       kPi * r * r},
      {"a sector: a clockwise arc run from 90 to 0 degrees",
       Dxf(Hatch(
           {EdgePath({LineEdge(0, 0, 0, r), ArcEdge(0, 0, r, 270, 360, false), LineEdge(r, 0, 0, 0)})})),
       "HATCH", 2 * r + kPi * r / 2, kPi * r * r / 4},
      {"edges out of order and run against each other",
       Dxf(Hatch({EdgePath({LineEdge(0, 0, 4, 0), LineEdge(0, 0, 0, 3), LineEdge(4, 0, 0, 3)})})), "HATCH",
       12, 6},
      {"one path holding two loops",
       Dxf(Hatch({EdgePath({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 1, 1), LineEdge(1, 1, 0, 0),
                            LineEdge(5, 0, 6, 0), LineEdge(6, 0, 6, 1), LineEdge(6, 1, 5, 0)})})),
       "HATCH", 2 * (2 + std::sqrt(2.0)), 1},
      {"a line edge of length zero is left out",
       Dxf(Hatch({EdgePath(
           {LineEdge(0, 0, 4, 0), LineEdge(4, 0, 4, 0), LineEdge(4, 0, 0, 3), LineEdge(0, 3, 0, 0)})})),
       "HATCH", 12, 6},
      {"a half ellipse and its chord",
       Dxf(Hatch({EdgePath({EllipseEdge(0, 0, ea, 0, eb / ea, 0, 180), LineEdge(-ea, 0, ea, 0)})})), "HATCH",
       EllipseArc(ea, eb, 0, kPi) + 2 * ea, kPi * ea * eb / 2},
      {"the half ellipse run clockwise",
       Dxf(Hatch({EdgePath({LineEdge(ea, 0, -ea, 0), EllipseEdge(0, 0, ea, 0, eb / ea, 180, 360, false)})})),
       "HATCH", EllipseArc(ea, eb, 0, kPi) + 2 * ea, kPi * ea * eb / 2},
      {"the sector of an elliptic edge from 0 to 45 degrees",
       Dxf(Hatch({EdgePath(
           {LineEdge(0, 0, ea, 0), EllipseEdge(0, 0, ea, 0, eb / ea, 0, 45), LineEdge(at45, at45, 0, 0)})})),
       "HATCH", ea + EllipseArc(ea, eb, 0, std::atan(2.0)) + at45 * std::sqrt(2.0),
       ea * eb * std::atan(2.0) / 2},
      {"a quarter circle spline edge and two radii",
       Dxf(Hatch({"92\n1\n93\n3\n" + LineEdge(0, 0, r, 0) +
                  "72\n4\n94\n2\n73\n1\n74\n0\n95\n6\n96\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n" +
                  Point(10, r, 0) + "42\n1\n" + Point(10, r, r) + "42\n" + Num(kHalf) + "\n" +
                  Point(10, 0, r) + "42\n1\n" + LineEdge(0, r, 0, 0) + "97\n0\n"})),
       "HATCH", 2 * r + kPi * r / 2, kPi * r * r / 4},
      {"a spline edge through fit points on a line",
       Dxf(Hatch({"92\n1\n93\n4\n72\n4\n94\n3\n73\n0\n74\n0\n95\n0\n96\n0\n97\n3\n" + Point(11, 0, 0) +
                  Point(11, 2, 0) + Point(11, 4, 0) + LineEdge(4, 0, 4, 3) + LineEdge(4, 3, 0, 3) +
                  LineEdge(0, 3, 0, 0) + "97\n0\n"})),
       "HATCH", 14, 12},
      {"two regions side by side", Dxf(Hatch({Square(0, 0, 1), Square(3, 0, 2)})), "HATCH", 12, 5},
      {"a mirrored hatch at an elevation",
       Dxf(Hatch({outer, EdgePath({ArcEdge(5, 5, r, 0, 360)})}, 0,
                 "10\n0.0\n20\n0.0\n30\n7.0\n210\n0.0\n220\n0.0\n230\n-1.0\n")),
       "HATCH", rim, island},
      {"placed by a block at scale 2, rotated",
       Dxf(Insert("I", "41\n2.0\n42\n2.0\n43\n2.0\n50\n30.0\n"),
           Block("I", Hatch({outer, EdgePath({ArcEdge(5, 5, r, 0, 360)})}))),
       "HATCH", 2 * rim, 4 * island},
      {"placed at scales 3 and 1: the island an ellipse",
       Dxf(Insert("I", "41\n3.0\n42\n1.0\n43\n1.0\n"),
           Block("I", Hatch({outer, EdgePath({ArcEdge(5, 5, r, 0, 360)})}))),
       "HATCH", 2 * 3 * a + 2 * a + EllipseArc(3 * r, r, 0, 2 * kPi), 3 * island},
  };
  for (const KindCase& c : cases)
    ExpectTranslated(c);
}

// Paths inside paths: the style decides which bound the region (squares of 10, 6 and 2 nested).
TEST(XlatorDemoKinds, TheHatchStyleDecidesWhichIslandsBoundTheRegion) {
  // The innermost square comes first and all three paths carry the same flags, so the nesting can
  // be found only from the geometry, not from the order or the data of the paths.
  const std::vector<std::string> paths = {Square(4, 4, 2), Square(0, 0, 10), Square(2, 2, 6)};
  // The squares have perimeters 40, 24 and 8 and areas 100, 36 and 4. Style 0 alternates filled
  // and empty, 100 - 36 + 4 = 68; style 1 stops after the first island, 64; style 2 ignores what
  // is inside, 100.
  const KindCase cases[] = {
      {"normal: islands in islands are filled again", Dxf(Hatch(paths, 0)), "HATCH", 40 + 24 + 8,
       100 - 36 + 4},
      {"outer: the outermost paths and their islands", Dxf(Hatch(paths, 1)), "HATCH", 40 + 24, 100 - 36},
      {"ignore: the outermost paths alone", Dxf(Hatch(paths, 2)), "HATCH", 40, 100},
  };
  for (const KindCase& c : cases)
    ExpectTranslated(c);
}

TEST(XlatorDemoKinds, SolidsTracesAndFacesAreTheFacesOfTheirCorners) {
  // The length of the slanted side from (0, 0, 0) to (4, 0, 4). The other side is 3 and
  // perpendicular to it, so the area is 3√32, about 16.97.
  const double tilted = std::sqrt(32.0);
  // The non-planar face: triangles (0,0,0) (4,0,0) (4,3,1) and (0,0,0) (4,3,1) (0,3,0).
  const double diagonal = std::sqrt(26.0);
  // In the non-planar face the diagonal counts twice, once for each triangle it bounds. The areas
  // are half the cross products of the sides: (0, -4, 12) has length √160 and (-3, 0, 12) has
  // length √153. The SOLID at scale 2 doubles its perimeter of 12 to 24, while its area grows by
  // 4, from 6 to 24.
  const KindCase cases[] = {
      {"a SOLID triangle: the third and fourth corners the same",
       Dxf(Face("SOLID", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 3, 0}})), "SOLID", 12, 6},
      {"a SOLID triangle of three corners", Dxf(Face("SOLID", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}})), "SOLID",
       12, 6},
      {"a SOLID quadrilateral: its outline runs 1, 2, 4, 3",
       Dxf(Face("SOLID", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}})), "SOLID", 14, 12},
      {"a TRACE as a SOLID", Dxf(Face("TRACE", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}})), "TRACE", 14,
       12},
      {"a SOLID mirrored at an elevation",
       Dxf(Face("SOLID", {{0, 0, 5}, {4, 0, 5}, {0, 3, 5}, {4, 3, 5}}, "210\n0.0\n220\n0.0\n230\n-1.0\n")),
       "SOLID", 14, 12},
      {"a 3DFACE quadrilateral: its outline runs 1, 2, 3, 4",
       Dxf(Face("3DFACE", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}})), "3DFACE", 14, 12},
      {"a 3DFACE in a tilted plane", Dxf(Face("3DFACE", {{0, 0, 0}, {4, 0, 4}, {4, 3, 4}, {0, 3, 0}})),
       "3DFACE", 2 * 3 + 2 * tilted, 3 * tilted},
      {"a 3DFACE out of one plane: two triangles",
       Dxf(Face("3DFACE", {{0, 0, 0}, {4, 0, 0}, {4, 3, 1}, {0, 3, 0}})), "3DFACE",
       4 + std::sqrt(10.0) + 2 * diagonal + std::sqrt(17.0) + 3, (std::sqrt(160.0) + std::sqrt(153.0)) / 2},
      {"a SOLID placed by a block at scale 2",
       Dxf(Insert("S", "41\n2.0\n42\n2.0\n43\n2.0\n"),
           Block("S", Face("SOLID", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 3, 0}}))),
       "SOLID", 24, 24},
  };
  for (const KindCase& c : cases)
    ExpectTranslated(c);
}

// The trace of a region: its body, faces, areas and boundary lengths, then
// each p-curve as XlatorStrPCurve dumps it, headed by its face and loop.
TEST(XlatorDemoKinds, TheTraceShowsTheFacesAndTheirPCurves) {
  // Two entities in one drawing show how the numbering goes on from one to the next. The SOLID
  // repeats its third corner, so it must come out with three sides and none of length zero.
  const Translated t = Translate(Dxf(Hatch({Square(0, 0, 4), EdgePath({ArcEdge(2, 2, 1, 0, 360)})}) +
                                     Face("SOLID", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {4, 3, 0}})));
  ASSERT_EQ(t.run.status, 0) << t.run.err;
  // The trace shows handles in decimal: A1 is 161 and B1 is 177. The hatch has area 16 - π and
  // boundary 16 + 2π. Each curve has a line in space, start, middle in brackets, end, and then its
  // ends in the face's plane; the circle starts and ends at (3, 2) with its middle opposite, at
  // (1, 2). The T numbers run on over both entities, curves before their face and the face before
  // its body, so objects created in another number or order change this text.
  const std::string expected = "(i1)(k161) HATCH layer H body GYRBody(T8) 1 face A 12.858407 L 22.283185\n"
                               "   face 1 GYRFace(T7) 2 loops A 12.858407\n"
                               "   [1.1] GYRPLine(T2) L : 4.000000\n"
                               "         1 (0.000,0.000,0.000) [(2.000,0.000,0.000)](4.000,0.000,0.000)\n"
                               "         1 (0.000,0.000)(4.000,0.000)\n"
                               "         GYRPLine(T3) L : 4.000000\n"
                               "         2 (4.000,0.000,0.000) [(4.000,2.000,0.000)](4.000,4.000,0.000)\n"
                               "         2 (4.000,0.000)(4.000,4.000)\n"
                               "         GYRPLine(T4) L : 4.000000\n"
                               "         3 (4.000,4.000,0.000) [(2.000,4.000,0.000)](0.000,4.000,0.000)\n"
                               "         3 (4.000,4.000)(0.000,4.000)\n"
                               "         GYRPLine(T5) L : 4.000000\n"
                               "         4 (0.000,4.000,0.000) [(0.000,2.000,0.000)](0.000,0.000,0.000)\n"
                               "         4 (0.000,4.000)(0.000,0.000)\n"
                               "   [1.2] GYRPCircle(T6) L : 6.283185\n"
                               "         1 (3.000,2.000,0.000) [(1.000,2.000,0.000)](3.000,2.000,0.000)\n"
                               "         1 (3.000,2.000)(3.000,2.000)\n"
                               "(i2)(k177) SOLID layer F body GYRBody(T15) 1 face A 6.000000 L 12.000000\n"
                               "   face 1 GYRFace(T14) 1 loop A 6.000000\n"
                               "   [1.1] GYRPLine(T11) L : 4.000000\n"
                               "         1 (0.000,0.000,0.000) [(2.000,0.000,0.000)](4.000,0.000,0.000)\n"
                               "         1 (0.000,0.000)(4.000,0.000)\n"
                               "         GYRPLine(T12) L : 3.000000\n"
                               "         2 (4.000,0.000,0.000) [(4.000,1.500,0.000)](4.000,3.000,0.000)\n"
                               "         2 (4.000,0.000)(4.000,3.000)\n"
                               "         GYRPLine(T13) L : 5.000000\n"
                               "         3 (4.000,3.000,0.000) [(2.000,1.500,0.000)](0.000,0.000,0.000)\n"
                               "         3 (4.000,3.000)(0.000,0.000)\n";
  // A substring search leaves the rest of the trace free, but inside the block every space, digit
  // and line must match.
  EXPECT_NE(t.trace.find(expected), std::string::npos) << t.trace;
}

// A boundary that does not close within the tolerance refuses its hatch: it is
// counted, traced with the modeler's reason, and its curves are saved as
// those of a refused polyline; the next entity is translated.
TEST(XlatorDemoKinds, ABoundaryThatDoesNotCloseIsRefusedAndItsCurvesKept) {
  // This test reads the files the run leaves behind, so it runs the demo in a directory of its
  // own; the files' names are built from the drawing's, here "d".
  gyrtest::TempDir dir;
  // The last edge ends at (0, 0.01) while the first starts at (0, 0): the gap of 0.01 is the only
  // fault of this triangle.
  const std::string open = EdgePath({LineEdge(0, 0, 4, 0), LineEdge(4, 0, 4, 3), LineEdge(4, 3, 0, 0.01)});
  // The stream is a temporary, destroyed at the end of this statement, so the drawing is flushed
  // and closed before the demo opens it.
  std::ofstream(dir.file("d.dxf")) << Dxf(Hatch({open}) + Face("SOLID", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  const DemoRun run = RunDemo(Quoted(dir.file("d.dxf")), dir.str());
  // A refused entity is no failure of the run, whose status stays 0.
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 1u);
  const JsonLine& line = run.lines[0];
  EXPECT_EQ(Count(line, "refused", "HATCH"), 1);
  EXPECT_EQ(Count(line, "translated", "SOLID"), 1);
  EXPECT_EQ(line.objects.at("area").count("HATCH"), 0u);
  EXPECT_NE(
      gyrtest::ReadFile(dir.file("xlator_demo_d.trace"))
          .find("(i1)(k161) HATCH layer H [face refused: GYRGeoFactory::CreatePlanarFace: the loop 1 is not "
                "closed"),
      std::string::npos);
  const std::string refused = gyrtest::ReadFile(dir.file("xlator_demo_d_refused_1.txt"));
  // rfind with position 0 can match only at the start, so this tests that the file begins with the
  // entity's header and its first segment. All three curves are kept, including the one that
  // misses the start.
  EXPECT_EQ(
      refused.rfind("HATCH handle k161 layer H: 3 segments\n  segment [1] GYRPLine(T2) L : 4.000000", 0), 0u)
      << refused;
  // Only the presence of the saved model is checked, not its content.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("xlator_demo_d_refused.NRVD")));
}

// What the modeler cannot take refuses its entity alone, with the modeler's reason.
TEST(XlatorDemoKinds, WhatTheModelerRefusesIsRefusedEntityByEntity) {
  // Each entity has one defect and is otherwise well formed: the decreasing knots, for one, are
  // six, as three points of degree 2 need. The reason is matched from the bracket to the name of
  // the refusing call, which tells a refused curve ("segment") from a refused region ("face"). A
  // hatch without paths is reported like one with an empty path, as an empty loop 1.
  const struct {
    const char* name;
    std::string entity;
    const char* kind;
    const char* reason;
  } cases[] = {
      {"knots that decrease", Spline(2, 8, {0, 0, 0, 2, 1, 1}, {{0, 0, 1}, {1, 1, 1}, {2, 0, 1}}), "SPLINE",
       "[segment refused: GYRGeoFactory::CreateBSplineCurve: "},
      {"a weight of zero", Spline(2, 8, {0, 0, 0, 1, 1, 1}, {{0, 0, 1}, {1, 1, 0}, {2, 0, 1}}), "SPLINE",
       "[segment refused: GYRGeoFactory::CreateBSplineCurve: "},
      {"a single fit point", Spline(3, 8, {}, {}, {{1, 1}}), "SPLINE",
       "[segment refused: GYRGeoFactory::CreateBSplineCurveThrough: "},
      {"a SOLID of corners in a row", Face("SOLID", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), "SOLID",
       "[face refused: GYRGeoFactory::CreatePlanarFace: "},
      {"a hatch path without edges", Hatch({"92\n1\n93\n0\n97\n0\n"}), "HATCH",
       "[face refused: GYRGeoFactory::CreatePlanarFace: the loop 1 is empty"},
      {"a hatch without paths", Hatch({}), "HATCH",
       "[face refused: GYRGeoFactory::CreatePlanarFace: the loop 1 is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A good triangle follows each bad entity to show that the translation goes on after a
    // refusal.
    const Translated t = Translate(Dxf(c.entity + Face("SOLID", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})));
    ASSERT_EQ(t.run.status, 0) << t.run.err;
    const JsonLine& line = t.run.lines.at(0);
    // In the case of corners in a row both entities are SOLIDs, so the kind counts one refused and
    // one translated; elsewhere the two counts belong to different kinds.
    EXPECT_EQ(Count(line, "refused", c.kind), 1) << t.trace;
    EXPECT_EQ(Count(line, "translated", "SOLID"), 1) << "the next entity";
    ASSERT_FALSE(t.entityLines.empty());
    // The bad entity stands first in the drawing, so its line is the first one.
    EXPECT_NE(t.entityLines[0].find(c.reason), std::string::npos) << t.entityLines[0];
  }
}

// Texts, dimensions, images and the proprietary solids stay skipped, counted by kind.
TEST(XlatorDemoKinds, KindsWithoutPlainGeometryAreSkippedByKind) {
  // The entities hold little more than a kind and a layer; DIMENSION and IMAGE have no coordinates
  // at all. They must be skipped by their kind, not refused for bad data.
  const std::string entities = "0\nTEXT\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n1\nA\n"
                               "0\nMTEXT\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n1\nB\n"
                               "0\nDIMENSION\n8\n0\n70\n0\n0\nIMAGE\n8\n0\n0\nREGION\n8\n0\n1\nDATA\n"
                               "0\n3DSOLID\n8\n0\n1\nDATA\n";
  const Translated t = Translate(Dxf(entities));
  ASSERT_EQ(t.run.status, 0) << t.run.err;
  const JsonLine& line = t.run.lines.at(0);
  for (const char* kind : {"TEXT", "MTEXT", "DIMENSION", "IMAGE", "REGION", "3DSOLID"}) {
    SCOPED_TRACE(kind);
    // Read and skipped are both checked, so a kind that is dropped without being counted fails
    // here.
    EXPECT_EQ(Count(line, "read", kind), 1);
    EXPECT_EQ(Count(line, "skipped", kind), 1);
  }
  // Nothing skipped may leave a body behind.
  EXPECT_EQ(line.numbers.at("bodies"), 0);
}

} // namespace
