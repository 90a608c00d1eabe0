// Planar faces bounded by p-curve loops: areas against closed forms, refusals, tolerance, the face body of
// the library, the native file, the assemble copy, fault points; areas of faces bounded by their box.
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GYRCreateTopAssemble.h"
#include "GYRGeoFactory.h"
#include "GYRListPtrGYRBody.h"
#include "GYRTopData.h"
#include "GYRXlatorBodyFactory.h"
#include "ModelerTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Corners = std::vector<std::pair<double, double>>;

// The factory, one plane and the loop builders shared by the tests. The members depend on their
// order: the initializer of plane calls Plane, which uses factory, so factory must be declared
// first.
class ModelerFaces : public gyrtest::ModelerFaultsReset {
protected:
  GYRGeoFactory factory;
  GYRPlane* plane = Plane(GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0));

  // The origin is the same for all planes made here, so two planes differ just by their u and v
  // vectors. These need not be of unit length or at right angles; the area of a face scales with
  // |u x v|.
  GYRPlane* Plane(const GYRMathVector& u, const GYRMathVector& v) {
    return factory.CreatePlane(GYRMathPoint(1, 2, 3), u, v);
  }
  // The polygon through the corners, closed, each side a p-line; orientation -1 runs each side backwards
  // (and the loop the other way round).
  GYRFaceLoop Polygon(GYRPlane* on, const Corners& corners, int orientation = 1) {
    GYRFaceLoop loop;
    const std::size_t n = corners.size();
    for (std::size_t k = 0; k < n; ++k) {
      // With four corners and orientation -1, k = 0 gives the line from corner 3 to corner 0,
      // which run backwards goes 0 to 3; k = 1 gives 2 to 3, run 3 to 2. The pieces therefore
      // still join end to end, as 0, 3, 2, 1, 0. Changing the order of i without the orientation
      // would break the chain.
      std::size_t i = orientation > 0 ? k : n - 1 - k;
      std::size_t j = (i + 1) % n;
      GYRSurParam a(corners[i].first, corners[i].second), b(corners[j].first, corners[j].second);
      loop.Append(factory.CreatePLine(on, a, b), orientation);
    }
    return loop;
  }
  // One full turn closes on itself, so a single piece makes the whole loop; orientation -1 runs it
  // clockwise in u and v.
  GYRFaceLoop Circle(GYRPlane* on, double cu, double cv, double r, int orientation = 1) {
    GYRFaceLoop loop;
    loop.Append(factory.CreatePCircle(on, GYRSurParam(cu, cv), r, 0, 2 * kPi), orientation);
    return loop;
  }
  // The inner loops are taken by value, so a braced list can be passed. No inner loops means a
  // count of 0. In the face the outer loop is number 1 and the holes follow from 2.
  GYRFace* Face(GYRPlane* on, const GYRFaceLoop& outer, std::vector<GYRFaceLoop> inner = {}) {
    return factory.CreatePlanarFace(on, outer, static_cast<int>(inner.size()), inner.data());
  }
  // The users counted on an object. The tests compare it before and after an operation to see
  // whether a reference was left behind.
  static int Refs(const GYRGeometry* object) { return object->GetReferenceValue(GYRReferenceValueUsers); }
  // As a translator makes a face body: the face, the library's body, the domain added, finished, measured,
  // then the body removed; on an error everything made so far is removed. The face's area.
  double CarefulFaceBody(const GYRFaceLoop& outer, const GYRFaceLoop& hole) {
    // Declared outside the try block and null at first, so that the handler can tell how far the
    // work got: both null when the face itself failed, just the face set when the body was not
    // made.
    GYRFace* face = nullptr;
    GYRBody* body = nullptr;
    try {
      face = Face(plane, outer, {hole});
      XlatorCreateBody(&factory, face, body, nullptr, nullptr);
      body->AddDomain(face->GetDomain(), 3);
      body->Completed(true, "", nullptr);
      double area = face->GetArea();
      Remove(body);
      return area;
    } catch (...) {
      // The body goes first, because a face already attached to it goes with it. Holds then tells
      // whether the face is still in the factory; without that test it would be removed a second
      // time.
      if (body) Remove(body);
      if (face && factory.Holds(face)) factory.Remove(face, 1);
      throw;
    }
  }
  static void Remove(GYRBody* body) { body->GetContainer(true, 8)->Remove(body, 1); }
};

// The area is |u x v| times the area in the parameters, here 16 - 1.5625 pi = 11.0913, so the
// scaled axes give 66.548. Running the outer loop or the hole the other way must not change this:
// the hole is subtracted whatever its direction.
TEST_F(ModelerFaces, SquareWithACircularHoleHasItsAreaExactly) {
  struct Case {
    const char* name;
    GYRMathVector u, v;
    // For the skew axes (1, 0, 0) x (1, 1, 1) = (0, -1, 1), of length sqrt 2; for the scaled ones
    // 2 * 3 = 6.
    double jacobian; // |u x v|
  } planes[] = {
      {"unit axes", GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0), 1.0},
      {"scaled axes", GYRMathVector(0, 2, 0), GYRMathVector(0, 0, 3), 6.0},
      {"skew axes", GYRMathVector(1, 0, 0), GYRMathVector(1, 1, 1), std::sqrt(2.0)},
  };
  const double a = 4, r = 1.25;
  for (const Case& c : planes)
    for (int outerWay : {1, -1})
      for (int holeWay : {1, -1}) {
        SCOPED_TRACE(testing::Message() << c.name << ", outer " << outerWay << ", hole " << holeWay);
        GYRPlane* on = Plane(c.u, c.v);
        GYRFace* face = Face(on, Polygon(on, {{0, 0}, {a, 0}, {a, a}, {0, a}}, outerWay),
                             {Circle(on, 1.5, 2, r, holeWay)});
        const double expected = c.jacobian * (a * a - kPi * r * r);
        // The bound is relative, a few units of rounding, so it demands a closed form rather than
        // an approximate integral.
        EXPECT_NEAR(face->GetArea(), expected, 4 * DBL_EPSILON * expected);
        EXPECT_EQ(face->GetLoopCount(), 2);
        EXPECT_EQ(face->GetSurface(), on);
        const GYRSurLimits& box = face->GetSurfaceLimits();
        // Exact equality holds because the box comes straight from the corners 0 and 4. The hole
        // spans 0.25 to 2.75 in u and would give other numbers.
        EXPECT_EQ(box.GetUMin(), 0.0);
        EXPECT_EQ(box.GetUMax(), a);
        EXPECT_EQ(box.GetVMax(), a) << "the box of the outer loop";
      }
}

TEST_F(ModelerFaces, LinesAndCircleArcsGiveExactAreas) {
  const double r = 1.5, L = 4;
  // A stadium: two sides and two half circles.
  GYRFaceLoop stadium;
  // The pieces run counterclockwise: along the bottom to (4, -1.5), round to (4, 1.5), back along
  // the top to (0, 1.5) and round to the start. The area is 12 + 2.25 pi = 19.069.
  stadium.Append(factory.CreatePLine(plane, GYRSurParam(0, -r), GYRSurParam(L, -r)));
  stadium.Append(factory.CreatePCircle(plane, GYRSurParam(L, 0), r, -kPi / 2, kPi / 2));
  stadium.Append(factory.CreatePLine(plane, GYRSurParam(L, r), GYRSurParam(0, r)));
  stadium.Append(factory.CreatePCircle(plane, GYRSurParam(0, 0), r, kPi / 2, 3 * kPi / 2));
  // A circular segment: the arc over 100 degrees and its chord, r^2 (t - sin t) / 2.
  const double t = 100 * kPi / 180;
  GYRFaceLoop segment;
  segment.Append(factory.CreatePCircle(plane, GYRSurParam(2, 1), r, 0.3, 0.3 + t));
  // The p-line is made from the start of the arc to its end, so it is appended with -1 to lead
  // from the end back to the start. With 1 the two pieces would not meet.
  segment.Append(factory.CreatePLine(plane, GYRSurParam(2 + r * std::cos(0.3), 1 + r * std::sin(0.3)),
                                     GYRSurParam(2 + r * std::cos(0.3 + t), 1 + r * std::sin(0.3 + t))),
                 -1);
  struct Case {
    const char* name;
    GYRFaceLoop loop;
    double expected;
  } cases[] = {
      {"stadium", stadium, 2 * r * L + kPi * r * r},
      {"circular segment", segment, r * r * (t - std::sin(t)) / 2},
      {"triangle", Polygon(plane, {{0, 0}, {3, 0.5}, {1, 2}}), 5.5 / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Face(plane, c.loop)->GetArea(), c.expected, 4 * DBL_EPSILON * c.expected);
  }
}

TEST_F(ModelerFaces, EllipseFacesHaveTheirAreas) {
  // Radii 5 (along (3, 4)) and 2 about (1, -1).
  const double a = 5, b = 2, t0 = 0.4, t1 = 2.9;
  auto arc = [&](double from, double to) {
    // The vector (3, 4) gives both the direction of the major axis and its radius, 5; the minor
    // radius is passed as a ratio, 2 / 5 = 0.4.
    return factory.CreatePEllipse(plane, GYRSurParam(1, -1), GYRMathVector2D(3, 4), b / a, from, to);
  };
  // Takes the ends from the arc itself instead of computing them again, so the chord meets the arc
  // to rounding. It runs from the high end to the low one and closes the loop with the default
  // orientation.
  auto chord = [&](GYRPEllipse* on) {
    GYRSurParam start, end;
    on->Eval(GYRCrvParam(on->GetLowParam()), GYRCrvEvalCommand::EvalPoint, &start);
    on->Eval(GYRCrvParam(on->GetHighParam()), GYRCrvEvalCommand::EvalPoint, &end);
    return factory.CreatePLine(plane, end, start);
  };
  GYRFaceLoop whole, half, segment;
  whole.Append(arc(-kPi, kPi));
  GYRPEllipse* upper = arc(0, kPi);
  half.Append(upper);
  half.Append(chord(upper));
  GYRPEllipse* part = arc(t0, t1);
  segment.Append(part);
  segment.Append(chord(part));
  struct Case {
    const char* name;
    GYRFaceLoop loop;
    double expected;
  } cases[] = {
      {"whole", whole, kPi * a * b},
      {"half", half, kPi * a * b / 2},
      {"segment", segment, a * b * ((t1 - t0) - std::sin(t1 - t0)) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Face(plane, c.loop)->GetArea(), c.expected, 8 * DBL_EPSILON * c.expected);
  }
}

TEST_F(ModelerFaces, BSplineBoundedFacesMatchClosedForms) {
  // The full circle as a rational quadratic p-spline: pi r^2, integrated.
  const double r = 0.75;
  const double corners[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  std::vector<GYRSurParam> circle;
  std::vector<double> weights;
  for (int i = 0; i < 9; ++i) {
    circle.emplace_back(2 + r * corners[i][0], 3 + r * corners[i][1]);
    // Odd points are the corners of the square round the circle and need the weight cos 45
    // degrees; even ones lie on the circle. Equal weights would give parabolas instead of arcs,
    // and the area would no longer be pi r^2.
    weights.push_back(i % 2 ? std::sqrt(0.5) : 1.0);
  }
  const double circleKnots[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
  GYRFaceLoop round;
  round.Append(factory.CreatePBSplineCurve(plane, 2, 9, circle.data(), weights.data(), 12, circleKnots, 0));

  // The region under a cubic graph: control points at the Greville abscissae make u(t) = t, so the area is
  // sum y[i] (t[i + 4] - t[i]) / 4, the integrals of the basis functions.
  const std::vector<double> t = {0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4};
  const double y[] = {1, 3, 2, 4, 2.5, 1};
  std::vector<GYRSurParam> graph;
  double underGraph = 0;
  for (int i = 0; i < 6; ++i) {
    // The abscissae come out as 0, 1/3, 7/6, 2.5, 3.5 and 4. The knot differences 1, 2.5, 4, 4, 3
    // and 1.5 weight the y values to 41.5 / 4 = 10.375.
    graph.emplace_back((t[i + 1] + t[i + 2] + t[i + 3]) / 3, y[i]);
    underGraph += y[i] * (t[i + 4] - t[i]) / 4;
  }
  GYRFaceLoop under;
  under.Append(factory.CreatePBSplineCurve(plane, 3, 6, graph.data(), nullptr, 10, t.data(), 0));
  // The cubic ends at (4, 1), so three lines go down, back along v = 0 and up to its start (0, 1).
  // The loop runs clockwise and its area is still positive.
  under.Append(factory.CreatePLine(plane, GYRSurParam(4, 1), GYRSurParam(4, 0)));
  under.Append(factory.CreatePLine(plane, GYRSurParam(4, 0), GYRSurParam(0, 0)));
  under.Append(factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(0, 1)));

  // The periodic quadratic over the corners of [-1, 1]^2: the square less four corners of 1/6 each (a
  // parabola leaves 2/3 of its control triangle, of area 1/2, to the chord's side).
  const GYRSurParam square[] = {GYRSurParam(1, 1), GYRSurParam(-1, 1), GYRSurParam(-1, -1),
                                GYRSurParam(1, -1)};
  const double periodicKnots[] = {0, 1, 2, 3, 4};
  GYRFaceLoop periodic;
  // Four control points and five knots make one closed curve of four spans. The points go
  // counterclockwise, so -1 also tests a spline run backwards.
  periodic.Append(factory.CreatePBSplineCurve(plane, 2, 4, square, nullptr, 5, periodicKnots, 1), -1);

  struct Case {
    const char* name;
    GYRFaceLoop loop;
    double expected;
  } cases[] = {
      {"rational circle", round, kPi * r * r},
      {"under a cubic", under, underGraph},
      {"periodic", periodic, 4 - 4.0 / 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The allowance is 1e-12 here, against about 9e-16 for lines and arcs, since these areas are
    // sums over spline spans.
    EXPECT_NEAR(Face(plane, c.loop)->GetArea(), c.expected, 1e-12 * c.expected);
  }
  GYRFace* ring = Face(plane, Polygon(plane, {{0, 0}, {4, 0}, {4, 6}, {0, 6}}), {round});
  // The same spline loop serves as a hole, so its integral is subtracted from the exact 24 of the
  // rectangle.
  EXPECT_NEAR(ring->GetArea(), 24 - kPi * r * r, 1e-12 * 24);
  const GYRSurLimits& box = Face(plane, round)->GetSurfaceLimits();
  EXPECT_EQ(box.GetUMin(), 2 - r) << "the control points' box";
  EXPECT_EQ(box.GetVMax(), 3 + r);
}

TEST_F(ModelerFaces, LoopsTakeTheirPiecesWithinTheLimitsGiven) {
  // A long p-line used for one side only, and a full p-circle of which the loop takes half.
  GYRPLine* base = factory.CreatePLine(plane, GYRSurParam(-2, 0), GYRSurParam(4, 0));
  GYRPCircle* circle = factory.CreatePCircle(plane, GYRSurParam(1, 0), 1, 0, 2 * kPi);
  GYRFaceLoop loop;
  // The p-line has parameters 0 to 1 over u from -2 to 4, so 1/3 is u = 0 and 2/3 is u = 2. These
  // are the ends of the diameter of the circle about (1, 0), and the half circle leads back from
  // (2, 0) to (0, 0).
  loop.Append(base, 1, GYRCrvLimits(1.0 / 3.0, 2.0 / 3.0));
  loop.Append(circle, 1, GYRCrvLimits(0, kPi));
  GYRFace* face = Face(plane, loop);
  EXPECT_NEAR(face->GetArea(), kPi / 2, 4 * DBL_EPSILON);
  // Loops and pieces are numbered from 1. The face has a single loop, so 0 and 2 both give null
  // instead of an error.
  const GYRFaceLoop* held = face->GetLoop(1);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetPCurve(2), circle);
  EXPECT_EQ(held->GetLimits(2).GetHigh().GetParam(), kPi);
  EXPECT_EQ(face->GetLoop(2), nullptr);
  EXPECT_EQ(face->GetLoop(0), nullptr);
  GYRFaceLoop own;
  own.Append(circle);
  GYRFace* disc = Face(plane, own);
  EXPECT_EQ(disc->GetLoop(1)->GetLimits(1).IsSet(), 1) << "unset limits become the p-curve's own";
  EXPECT_EQ(disc->GetLoop(1)->GetLimits(1).GetHigh().GetParam(), 2 * kPi);
  // The face shares this p-curve, but the limits were stored in its loop when it was made. If the
  // area read the p-curve's own limits, the disc would shrink to an open arc of one radian.
  circle->SetLimits(GYRCrvLimits(0, 1));
  EXPECT_NEAR(disc->GetArea(), kPi, 4 * DBL_EPSILON * kPi) << "kept as it was made";
}

TEST_F(ModelerFaces, BadLoopsAreRefusedAndMakeNothing) {
  // A second factory, whose objects are valid in themselves but must be refused by the first one.
  GYRGeoFactory other;
  GYRPlane* foreign = other.CreatePlane(GYRMathPoint(), GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0));
  // This plane is in the right factory but is not the plane of the face, so it reaches a different
  // refusal from that of the foreign one.
  GYRPlane* elsewhere = Plane(GYRMathVector(1, 0, 0), GYRMathVector(0, 0, 1));
  GYRFaceLoop square = Polygon(plane, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  // Two sides of a triangle and a third piece.
  GYRPLine* closing = factory.CreatePLine(plane, GYRSurParam(0, 1), GYRSurParam(0, 0));
  // The first two sides lead from (0, 0) by (1, 0) to (0, 1). A good third piece runs from there
  // to (0, 0), so each loop made here has its fault in piece 3 alone.
  auto triangle = [&](GYRPCurve* third, int orientation, GYRCrvLimits limits = GYRCrvLimits()) {
    GYRFaceLoop loop;
    loop.Append(factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(1, 0)));
    loop.Append(factory.CreatePLine(plane, GYRSurParam(1, 0), GYRSurParam(0, 1)));
    loop.Append(third, orientation, limits);
    return loop;
  };
  GYRFaceLoop nullPiece = triangle(nullptr, 1);
  GYRFaceLoop foreignPiece = triangle(other.CreatePLine(foreign, GYRSurParam(0, 1), GYRSurParam(0, 0)), 1);
  GYRFaceLoop elsewherePiece =
      triangle(factory.CreatePLine(elsewhere, GYRSurParam(0, 1), GYRSurParam(0, 0)), 1);
  GYRFaceLoop noOrientation = triangle(closing, 0);
  GYRFaceLoop beyondLimits = triangle(closing, 1, GYRCrvLimits(0, 2));
  // Run backwards, the closing side starts at (0, 0) while piece 2 ends at (0, 1).
  GYRFaceLoop reversed = triangle(closing, -1);
  GYRFaceLoop open;
  // Two sides of the square lead from (0, 0) to (2, 2), which leaves sqrt 8 = 2.82843 to the
  // start, the number in the expected text.
  open.Append(square.GetPCurve(1));
  open.Append(square.GetPCurve(2));
  GYRFaceLoop gapped;
  gapped.Append(factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(1, 0)));
  gapped.Append(factory.CreatePLine(plane, GYRSurParam(1, 0.5), GYRSurParam(0, 0)));
  // Closed and without gaps, so it passes the checks on joints and fails on its area alone.
  GYRFaceLoop backAndForth;
  backAndForth.Append(factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(3, 1)));
  backAndForth.Append(factory.CreatePLine(plane, GYRSurParam(3, 1), GYRSurParam(0, 0)));
  GYRFaceLoop empty;
  GYRFaceLoop big = Circle(plane, 1, 1, 1.5), disc = Circle(plane, 1, 1, 1);
  // Each hole is smaller than the disc, with areas 0.49 pi and 0.64 pi, but their sum 1.13 pi
  // exceeds its pi. The refusal therefore has to look at the inner loops together.
  std::vector<GYRFaceLoop> holes = {Circle(plane, 0.8, 0.8, 0.7), Circle(plane, 1.2, 1.2, 0.8)};
  gyrtest::Refusal cases[] = {
      {"null plane", [&] { Face(nullptr, square); }, GYRModelerErrNullArgument,
       "GYRGeoFactory::CreatePlanarFace: the plane is null"},
      {"foreign plane", [&] { Face(foreign, square); }, GYRModelerErrBadInput,
       "the plane is not in this factory"},
      {"negative count", [&] { factory.CreatePlanarFace(plane, square, -1, nullptr); }, GYRModelerErrBadInput,
       "the count of inner loops -1 is negative"},
      {"null inner loops", [&] { factory.CreatePlanarFace(plane, square, 1, nullptr); },
       GYRModelerErrNullArgument, "the array of inner loops is null"},
      {"empty loop", [&] { Face(plane, square, {empty}); }, GYRModelerErrBadInput, "the loop 2 is empty"},
      {"null p-curve", [&] { Face(plane, nullPiece); }, GYRModelerErrNullArgument,
       "the p-curve 3 of the loop 1 is null"},
      {"foreign p-curve", [&] { Face(plane, foreignPiece); }, GYRModelerErrBadInput,
       "of the loop 1 is not an object of this factory"},
      {"p-curve elsewhere", [&] { Face(plane, elsewherePiece); }, GYRModelerErrBadInput,
       "of the loop 1 is not on the plane"},
      {"orientation 0", [&] { Face(plane, noOrientation); }, GYRModelerErrBadInput,
       "the orientation 0 of the p-curve 3 of the loop 1 is neither 1 nor -1"},
      {"limits beyond the p-curve", [&] { Face(plane, beyondLimits); }, GYRModelerErrBadInput,
       "lie outside those of GYRPLine"},
      {"reversed wrongly", [&] { Face(plane, reversed); }, GYRModelerErrBadInput,
       "the p-curves 2 and 3 of the loop 1 do not meet"},
      {"not closed", [&] { Face(plane, open); }, GYRModelerErrBadInput,
       "the loop 1 is not closed: its end lies 2.82843 from its start"},
      {"gap", [&] { Face(plane, gapped); }, GYRModelerErrBadInput,
       "the p-curves 1 and 2 of the loop 1 do not meet (gap 0.5"},
      {"hole not closed", [&] { Face(plane, big, {open}); }, GYRModelerErrBadInput,
       "the loop 2 is not closed"},
      {"no area", [&] { Face(plane, backAndForth); }, GYRModelerErrBadInput,
       "the loop 1 encloses no area (0)"},
      {"holes cover it", [&] { Face(plane, disc, holes); }, GYRModelerErrBadInput,
       "the inner loops cover the outer loop"},
  };
  // Taken after the loops above are built, because their p-curves are objects of the factory too.
  // The calls in the table ask for faces alone, so a refusal must leave these numbers as they are.
  const int before = factory.LiveObjectCount(), planeRefs = Refs(plane), closingRefs = Refs(closing);
  for (const gyrtest::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_MODELER_ERROR(c.create(), c.id, c.text);
    EXPECT_EQ(factory.LiveObjectCount(), before);
    EXPECT_EQ(Refs(plane), planeRefs);
    EXPECT_EQ(Refs(closing), closingRefs);
  }
}

TEST_F(ModelerFaces, LoopsCloseWithinTheRelativeToleranceOfTheModelSize) {
  // A square of side 10 (size 10 sqrt 2 on the plane) whose last side ends short of the start by the gap.
  auto square = [&](double gap) {
    GYRFaceLoop loop;
    // The fifth point stands in for the return to the first corner, so the gap lies between the
    // last piece and the start of the loop and not between two neighbouring pieces.
    const double corners[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, gap}};
    for (int i = 0; i < 4; ++i)
      loop.Append(factory.CreatePLine(plane, GYRSurParam(corners[i][0], corners[i][1]),
                                      GYRSurParam(corners[i + 1][0], corners[i + 1][1])));
    return loop;
  };
  GYRTopData tight;
  tight.SetRelativeTolerance(1e-7);
  struct Case {
    double gap;
    // Null means the default relative tolerance, 1e-6. The gap 1e-5 appears with both settings,
    // accepted by default and refused by the tighter one, which shows that the data passed is
    // used.
    const GYRTopData* topData;
    bool accepted;
  } cases[] = {
      {1e-5, nullptr, true},  // within 1e-6 * 14.14
      {2e-5, nullptr, false}, // beyond it
      {1e-6, &tight, true},   // within 1e-7 * 14.14
      {1e-5, &tight, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    GYRFaceLoop loop = square(c.gap);
    gyrtest::ModelerFailure failure =
        gyrtest::CatchModelerError([&] { factory.CreatePlanarFace(plane, loop, 0, nullptr, c.topData); });
    EXPECT_EQ(failure.raised, !c.accepted) << failure.text;
  }
}

TEST_F(ModelerFaces, FaceBodyOfTheLibraryHoldsTheBoundedFace) {
  GYRFaceLoop outer = Polygon(plane, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  GYRFaceLoop hole = Circle(plane, 2, 2, 1);
  GYRPCurve* side = outer.GetPCurve(1);
  // Taken once the p-curves exist but before the face, so the final comparison covers the face,
  // its domain and the body.
  const int before = factory.LiveObjectCount(), sideRefs = Refs(side), planeRefs = Refs(plane);
  GYRFace* face = Face(plane, outer, {hole});
  EXPECT_EQ(Refs(side), sideRefs + 1) << "the face uses its p-curves";
  EXPECT_EQ(Refs(plane), planeRefs + 1);
  GYRBody* body = nullptr;
  XlatorCreateBody(&factory, face, body, nullptr, nullptr);
  ASSERT_NE(body, nullptr);
  // The domain already belongs to the body here, though it has not been added to it yet.
  ASSERT_NE(face->GetDomain(), nullptr);
  EXPECT_EQ(face->GetDomain()->GetBody(), body);
  // The overload leaves the body open: the translator adds the domain and finishes it.
  body->AddDomain(face->GetDomain(), 3);
  body->Completed(true, "", nullptr);
  EXPECT_EQ(body->GetCellCount(2), 1);
  EXPECT_NEAR(static_cast<GYRFace*>(body->GetDomain(1)->GetCell(1))->GetArea(), 16 - kPi,
              4 * DBL_EPSILON * 16);
  Remove(body);
  EXPECT_EQ(factory.LiveObjectCount(), before) << "the face went with the body, the p-curves stay";
  EXPECT_EQ(Refs(side), sideRefs);
  EXPECT_EQ(Refs(plane), planeRefs);
}

TEST_F(ModelerFaces, NativeFileRecordsTheLoops) {
  GYRFaceLoop outer = Polygon(plane, {{0, 0}, {4, 0}, {4, 3}});
  GYRFaceLoop hole = Circle(plane, 2.5, 1, 0.5, -1);
  GYRFace* face = Face(plane, outer, {hole});
  // Made without limits, this face takes those of the plane, 0 to 1 both ways, and has no loops.
  GYRFace* boxed = factory.CreateFace(plane, nullptr);
  gyrtest::NativeFiles files;
  GYRNRVDReader reader = files.SaveAndLoad("faces", {face, boxed});
  ASSERT_EQ(reader.Size(), 2);
  EXPECT_EQ(reader[1].typeId, GYRTypeIdFace);
  EXPECT_EQ(reader[1].kind, "face");
  // The record opens with the tag of the plane, the box of the outer loop as 0, 4, 0, 3, the
  // number of loops 2 and the number of pieces 3 in the first loop.
  std::vector<double> expected = {static_cast<double>(plane->GetTag()), 0, 4, 0, 3, 2, 3};
  for (int i = 1; i <= 3; ++i)
    expected.insert(expected.end(), {static_cast<double>(outer.GetPCurve(i)->GetTag()), 0, 1, 1});
  expected.insert(expected.end(), {1, static_cast<double>(hole.GetPCurve(1)->GetTag()), 0, 2 * kPi, -1});
  EXPECT_EQ(reader[1].values, expected);
  EXPECT_EQ(reader[2].values, (std::vector<double>{static_cast<double>(plane->GetTag()), 0, 1, 0, 1}))
      << "a face bounded by its box keeps its record";
}

TEST_F(ModelerFaces, AssembleCopiesTheLoops) {
  GYRFaceLoop hole = Circle(plane, 2, 2, 1);
  GYRFace* face = Face(plane, Polygon(plane, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}), {hole});
  GYRBody* source = factory.CreateBody(1, "Unknown", nullptr, 0);
  GYRDomain* domain = source->CreateDomain(-1);
  domain->AddCell(face, 1);
  source->AddDomain(domain, 3);
  source->Completed(true, "", nullptr);
  GYRListPtrGYRBody bodies;
  bodies.Append(source);
  std::unique_ptr<GYRTopAssemble> op(GYRCreateTopAssemble(&factory, nullptr, &bodies));
  op->Run();
  GYRBody* joined = op->GetResult();
  // The source goes before the result is looked at, so the checks below show that the joined body
  // does not need it.
  Remove(source);
  const auto* copy = static_cast<const GYRFace*>(joined->GetDomain(1)->GetCell(1));
  ASSERT_EQ(copy->GetLoopCount(), 2);
  // The copy refers to the same p-curve object as the source; the loops are copied but not the
  // curves.
  EXPECT_EQ(copy->GetLoop(2)->GetPCurve(1), hole.GetPCurve(1));
  op.reset(); // the operator held the source body, and so its face, until now
  // The local variable hole still names this p-curve but adds nothing to the count, so a loop on
  // the stack does not keep its p-curves in use.
  EXPECT_EQ(Refs(hole.GetPCurve(1)), 2) << "the factory's and the copy's";
  EXPECT_NEAR(copy->GetArea(), 16 - kPi, 4 * DBL_EPSILON * 16);
  EXPECT_EQ(copy->GetSurfaceLimits().GetUMax(), 4.0);
}

// Without loops the area comes from the limits: for the plane 1 * 2 in the parameters times |u x
// v| = 6, which is 12; for the cylinder the angle times the radius 2 times the height, so the half
// from v = 1 to 5 has 8 pi.
TEST_F(ModelerFaces, FacesBoundedByTheirBoxHaveTheBoxArea) {
  GYRPlane* scaled = factory.CreatePlane(GYRMathPoint(), GYRMathVector(2, 0, 0), GYRMathVector(0, 3, 0),
                                         GYRSurLimits(0, 1, -1, 1));
  GYRCylinder* cylinder =
      factory.CreateCylinder(GYRMathPoint(), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0), 2, 0, 5);
  const GYRSurLimits half(0, kPi, 1, 5);
  struct Case {
    const char* name;
    GYRFace* face;
    double expected;
  } cases[] = {
      {"plane", factory.CreateFace(scaled, nullptr), 2 * 3 * 2},
      {"cylinder", factory.CreateFace(cylinder, nullptr), 2 * kPi * 2 * 5},
      {"half a cylinder", factory.CreateFace(cylinder, &half), kPi * 2 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.face->GetLoopCount(), 0);
    EXPECT_NEAR(c.face->GetArea(), c.expected, 8 * DBL_EPSILON * c.expected);
  }
}

TEST_F(ModelerFaces, CreationAndAreaAreFaultPoints) {
  GYRFaceLoop outer = Polygon(plane, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  GYRFaceLoop hole = Circle(plane, 2, 2, 1);
  GYRPCurve* side = outer.GetPCurve(2);
  const int before = factory.LiveObjectCount(), sideRefs = Refs(side);
  // The loops are built beforehand, so the first call to pass a fault point is CreatePlanarFace
  // itself and not the making of a p-curve.
  GYRModelerFaults::FailCallAfter(1);
  EXPECT_MODELER_ERROR(Face(plane, outer, {hole}), GYRModelerErrInjectedFault,
                       "GYRGeoFactory::CreatePlanarFace: injected fault");
  GYRModelerFaults::FailNextAllocation();
  // Failure to allocate the face object is reported by a null result, whereas the injected call
  // fault above raises an error. Callers have to handle both.
  EXPECT_EQ(Face(plane, outer, {hole}), nullptr);
  EXPECT_EQ(factory.LiveObjectCount(), before);
  EXPECT_EQ(Refs(side), sideRefs);
  GYRFace* face = Face(plane, outer, {hole});
  GYRModelerFaults::FailCallAfter(1);
  EXPECT_MODELER_ERROR(face->GetArea(), GYRModelerErrInjectedFault, "GYRFace::GetArea: injected fault");
}

TEST_F(ModelerFaces, EveryFaultOfAFaceBodyLeavesNothingBehind) {
  GYRFaceLoop outer = Polygon(plane, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  GYRFaceLoop hole = Circle(plane, 2, 2, 1);
  auto careful = [&] { CarefulFaceBody(outer, hole); };
  const int before = factory.LiveObjectCount(), holeRefs = Refs(hole.GetPCurve(1));
  int n = 1;
  // Fails the first call, then the second, and so on until a run gets through. The loop has no
  // upper bound of its own and ends at the first run without an error.
  for (;; ++n) {
    SCOPED_TRACE(n);
    GYRModelerFaults::FailCallAfter(n);
    gyrtest::ModelerFailure failure = gyrtest::CatchModelerError(careful);
    EXPECT_EQ(factory.LiveObjectCount(), before);
    EXPECT_EQ(Refs(hole.GetPCurve(1)), holeRefs);
    // Placed after the checks on the counts, so the successful run is checked for leftovers as
    // well.
    if (!failure.raised) break;
    EXPECT_EQ(failure.id, static_cast<unsigned int>(GYRModelerErrInjectedFault)) << failure.text;
  }
  // Seven calls can fail and the eighth run succeeds. The translator's three are AddDomain,
  // Completed and GetArea; a new fault point on this path changes the number.
  EXPECT_EQ(n, 8) << "the face, the library's three calls, the translator's three";
}

TEST_F(ModelerFaces, EveryContainerAllocationFailureOfAFaceBodyLeavesNothingBehind) {
  GYRFaceLoop outer = Polygon(plane, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  GYRFaceLoop hole = Circle(plane, 2, 2, 1);
  auto careful = [&] { CarefulFaceBody(outer, hole); };
  GYRModelerFaults::SetCounting(true);
  // A run without failures counts the allocations to sweep. This relies on later runs allocating
  // the same number, since otherwise the last values of n would fail nothing and the expected
  // exception would be missing.
  careful();
  const long allocations = GYRModelerFaults::AllocationsPassed();
  GYRModelerFaults::Reset();
  EXPECT_GT(allocations, 4) << "the face's loops and references among them";
  const int before = factory.LiveObjectCount(), holeRefs = Refs(hole.GetPCurve(1)), planeRefs = Refs(plane);
  for (long n = 1; n <= allocations; ++n) {
    SCOPED_TRACE(n);
    GYRModelerFaults::FailAllocationAfter(static_cast<int>(n));
    EXPECT_THROW(careful(), std::bad_alloc);
    // Cleared before the counts are read, so the checks run with no failure pending.
    GYRModelerFaults::Reset();
    EXPECT_EQ(factory.LiveObjectCount(), before);
    EXPECT_EQ(Refs(hole.GetPCurve(1)), holeRefs);
    EXPECT_EQ(Refs(plane), planeRefs);
  }
}

} // namespace
