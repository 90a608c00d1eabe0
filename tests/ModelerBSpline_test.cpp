// B-spline curves and p-curves, p-ellipses: evaluation against closed forms, lengths, periodic and closed
// splines, fitting through points, refusals, the native file, fault points.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GYRCreateTopWire.h"
#include "GYRDynCreateMassProperties1D.h"
#include "GYRGeoFactory.h"
#include "ModelerTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The weight cos(45 degrees) that a quarter-circle arc needs at its middle control point.
// RationalCircle gives it to its four corner points.
const double kHalfRoot2 = std::sqrt(0.5);

// What one evaluation yields at a parameter: the point and the first three derivatives by the
// parameter. The derivatives are not unit vectors, so their lengths carry the speed of the curve
// as well as its direction.
struct Derivatives {
  GYRMathPoint p;
  GYRMathVector d1, d2, d3;
};

double Distance(const GYRMathPoint& a, double x, double y, double z) {
  return a.DistanceTo(GYRMathPoint(x, y, z));
}

// Measures how far a vector is from the expected components as one number, the length of the
// difference, so a single tolerance covers all three axes. Comparing lengths alone would let a
// wrong direction through.
double Distance(const GYRMathVector& a, double x, double y, double z) {
  return GYRMathVector(a.GetX() - x, a.GetY() - y, a.GetZ() - z).Norm();
}

// Returns the length of the cross product, |a| |b| sin(angle). Divided by |b| it is the part of a
// that runs across b, which is how the fitting test uses it. The sign is lost: a vector pointing
// the opposite way also gives 0, so direction needs a dot product as well.
double Cross(const GYRMathVector& a, const GYRMathVector& b) {
  return GYRMathVector(a.GetY() * b.GetZ() - a.GetZ() * b.GetY(), a.GetZ() * b.GetX() - a.GetX() * b.GetZ(),
                       a.GetX() * b.GetY() - a.GetY() * b.GetX())
      .Norm();
}

// Fixture of the tests below. GoogleTest builds a new one for each test, so every test starts with
// its own factory holding just the plane, and object counts taken in one test are not affected by
// another. The helpers turn short literal lists into factory calls and read curves back through
// Eval and the mass properties.
class ModelerBSpline : public gyrtest::ModelerFaultsReset {
protected:
  GYRGeoFactory factory;
  // Must stay declared after factory: members are initialised in declaration order, and this
  // initialiser already calls the factory. The axes are perpendicular and of length 1, so on this
  // plane a (u, v) pair is the 3D point (u, v, 0) and lengths in the parameter plane equal lengths
  // in space.
  GYRPlane* plane =
      factory.CreatePlane(GYRMathPoint(0, 0, 0), GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0));

  static Derivatives At(const GYRCurve* curve, double t) {
    Derivatives e;
    curve->Eval(GYRCrvParam(t), GYRCrvEvalCommand::EvalAll, &e.p, &e.d1, &e.d2, &e.d3);
    return e;
  }
  static GYRMathPoint PointAt(const GYRCurve* curve, double t) {
    GYRMathPoint p;
    curve->Eval(GYRCrvParam(t), GYRCrvEvalCommand::EvalPoint, &p);
    return p;
  }
  // Length over the limits the curve has at the moment of the call, so a SetLimits before it
  // changes the result. The mass object is made for this one query and released by the unique_ptr.
  static double Length(const GYRCurve* curve) {
    std::unique_ptr<GYRDynMassProperties1D> mass(GYRDynCreateMassProperties1D(curve));
    return mass->GetLength();
  }
  // Length between two given parameters, whatever part of the curve's limits they cover. For a
  // periodic curve the range may run across the place where the period starts again.
  static double Length(const GYRCurve* curve, double t0, double t1) {
    std::unique_ptr<GYRDynMassProperties1D> mass(GYRDynCreateMassProperties1D(curve));
    return mass->GetLength(GYRCrvParam(t0), GYRCrvParam(t1));
  }

  // Builds a spline from lists, taking both counts from the list sizes. An open spline needs
  // points + degree + 1 knots (4 points of degree 3: 8 knots); a periodic one needs points + 1,
  // the knots of a single period (4 points: 5 knots). Cases with a negative count or a null array
  // cannot be expressed here and call the factory directly.
  GYRBSplineCurve* Spline(int degree, const std::vector<GYRMathPoint>& points,
                          const std::vector<double>& knots, const std::vector<double>& weights = {},
                          int periodic = 0) {
    // No weights means a null pointer, which makes a non-rational spline. The weights are not
    // counted separately: a list that is not empty must have one entry for each control point,
    // since the factory is told only the number of points.
    return factory.CreateBSplineCurve(degree, static_cast<int>(points.size()), points.data(),
                                      weights.empty() ? nullptr : weights.data(),
                                      static_cast<int>(knots.size()), knots.data(), periodic);
  }
  // The rational quadratic arc of radius r about the origin from angle 0 to angle: ends on the circle, middle
  // control point where their tangents cross, middle weight cos(angle / 2).
  GYRBSplineCurve* RationalArc(double r, double angle) {
    // Distance from the origin to the crossing of the end tangents. For r = 2.5 and an angle of
    // 120 degrees, cos 60 is 0.5, so h = 5 and the middle control point is (2.5, 4.33) with weight
    // 0.5. The angle must stay below half a turn: there the cosine reaches 0, the tangents are
    // parallel and the weight is no longer positive.
    double h = r / std::cos(angle / 2);
    return Spline(2,
                  {GYRMathPoint(r, 0, 0), GYRMathPoint(h * std::cos(angle / 2), h * std::sin(angle / 2), 0),
                   GYRMathPoint(r * std::cos(angle), r * std::sin(angle), 0)},
                  {0, 0, 0, 1, 1, 1}, {1, std::cos(angle / 2), 1});
  }
  // The full circle of radius r about (cx, cy) as nine control points over four double inner knots.
  GYRBSplineCurve* RationalCircle(double r, double cx, double cy) {
    std::vector<GYRMathPoint> points;
    std::vector<double> weights;
    // A walk round the square that encloses the unit circle. Even entries are the side middles,
    // which lie on the circle; odd entries are the corners, where the tangents of neighbouring
    // side middles cross. The first entry is repeated at the end so that the curve closes.
    const double corners[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                  {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    for (int i = 0; i < 9; ++i) {
      points.emplace_back(cx + r * corners[i][0], cy + r * corners[i][1], 0);
      // Odd indices are the corners, each the middle control point of a 90 degree arc, hence the
      // weight cos 45. The side middles keep weight 1, so every quarter is the same arc that
      // RationalArc makes for a right angle.
      weights.push_back(i % 2 ? kHalfRoot2 : 1.0);
    }
    // Twelve knots for nine points of degree 2. A knot doubled in a quadratic makes the curve pass
    // through a control point, so the side middles are reached exactly at 0, 0.25, 0.5, 0.75 and
    // 1, and each quarter of the parameter range is one quarter of the circle.
    return Spline(2, points, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, weights);
  }
};

TEST_F(ModelerBSpline, RationalQuadraticArcsAreCircleArcs) {
  const double r = 2.5;
  // The angles come close to, but stay under, half a turn. At 0.9 pi the middle weight is cos(0.45
  // pi), about 0.16, and the middle control point lies more than six radii out, which is the
  // hardest case here for the rounding.
  for (double angle : {kPi / 3, kPi / 2, 2 * kPi / 3, 0.9 * kPi}) {
    SCOPED_TRACE(angle);
    GYRBSplineCurve* arc = RationalArc(r, angle);
    for (double t : {0.0, 0.1, 0.37, 0.5, 0.8, 1.0})
      EXPECT_NEAR(Distance(PointAt(arc, t), 0, 0, 0), r, 1e-14 * r) << t;
    // A rational arc does not run at even speed, so in general a parameter is not a fraction of
    // the angle. The weights 1, w, 1 are symmetric, though, so the parameter 0.5 is at exactly
    // half the angle, and the length from there to the end is half the arc.
    GYRMathPoint middle = PointAt(arc, 0.5);
    EXPECT_NEAR(Distance(middle, r * std::cos(angle / 2), r * std::sin(angle / 2), 0), 0, 1e-14 * r);
    EXPECT_NEAR(Length(arc), r * angle, 1e-12 * r * angle);
    EXPECT_NEAR(Length(arc, 0.5, 1.0), r * angle / 2, 1e-12 * r * angle) << "the middle halves it";
    Derivatives e = At(arc, 0.3);
    // The centre is the origin, so the point itself is the radius vector and its dot product with
    // the tangent must vanish. The tolerance is scaled by both lengths, since the rounding error
    // of the product grows with them.
    double radial = e.p.GetX() * e.d1.GetX() + e.p.GetY() * e.d1.GetY();
    EXPECT_NEAR(radial, 0, 1e-13 * r * e.d1.Norm()) << "the tangent is across the radius";
  }
}

TEST_F(ModelerBSpline, RationalFullCircleHasItsPerimeter) {
  const double r = 3.0;
  GYRBSplineCurve* circle = RationalCircle(r, 1.0, -2.0);
  const double quarters[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  for (int k = 0; k <= 4; ++k)
    EXPECT_NEAR(Distance(PointAt(circle, k / 4.0), 1.0 + r * quarters[k][0], -2.0 + r * quarters[k][1], 0), 0,
                1e-15 * r)
        << k;
  EXPECT_NEAR(Length(circle), 2 * kPi * r, 1e-12 * 2 * kPi * r);
  EXPECT_NEAR(Length(circle, 0.25, 0.75), kPi * r, 1e-12 * kPi * r);
  // Closed and periodic are separate properties. This curve is closed because its two ends meet,
  // yet its knots are clamped and do not repeat, so it does not count as periodic.
  EXPECT_EQ(circle->IsClosed(), 1);
  EXPECT_EQ(circle->GetData().IsRational(), 1);
  EXPECT_EQ(circle->GetData().IsPeriodic(), 0);
}

TEST_F(ModelerBSpline, CubicBezierMatchesItsHandComputedDerivatives) {
  // P = (0,0), (1,2), (3,2), (4,0): at t = 1/2 the Bernstein weights are 1/8, 3/8, 3/8, 1/8.
  GYRBSplineCurve* bezier =
      Spline(3, {GYRMathPoint(0, 0, 0), GYRMathPoint(1, 2, 0), GYRMathPoint(3, 2, 0), GYRMathPoint(4, 0, 0)},
             {0, 0, 0, 0, 1, 1, 1, 1});
  // For the point, x = (0 + 3 * 1 + 3 * 3 + 4) / 8 = 2 and y = (3 * 2 + 3 * 2) / 8 = 1.5. The
  // first derivative adds (0.75, 1.5), (3, 0) and (0.75, -1.5) to (4.5, 0). The tolerances widen
  // with the order, as each further difference of control points magnifies the rounding.
  Derivatives e = At(bezier, 0.5);
  EXPECT_NEAR(Distance(e.p, 2.0, 1.5, 0), 0, 1e-15);
  EXPECT_NEAR(Distance(e.d1, 4.5, 0, 0), 0, 1e-14); // 3 (P1 - P0)/4 + 3 (P2 - P1)/2 + 3 (P3 - P2)/4
  EXPECT_NEAR(Distance(e.d2, 0, -12, 0), 0, 1e-13); // 6 ((P2 - 2 P1 + P0) + (P3 - 2 P2 + P1)) / 2
  EXPECT_NEAR(Distance(e.d3, -12, 0, 0), 0, 1e-13); // 6 (P3 - 3 P2 + 3 P1 - P0)
}

TEST_F(ModelerBSpline, UniformCubicAtItsKnotsWeighsOneFourOne) {
  // Six control points over the uniform knots 0..9: the curve runs over [3, 6]; at the knot 3 + k the point
  // is (P[k] + 4 P[k+1] + P[k+2]) / 6, the first derivative (P[k+2] - P[k]) / 2, the second P[k] - 2 P[k+1]
  // + P[k+2].
  std::vector<GYRMathPoint> P = {GYRMathPoint(0, 0, 0), GYRMathPoint(1, 3, 1),  GYRMathPoint(4, 4, -1),
                                 GYRMathPoint(6, 0, 2), GYRMathPoint(9, -2, 0), GYRMathPoint(12, 1, 1)};
  GYRBSplineCurve* spline = Spline(3, P, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // With unclamped knots the curve is defined only where degree + 1 basis functions overlap: from
  // the fourth knot, 3, to the fourth from the end, 6. The outer knots still shape the basis
  // functions but lie outside the limits.
  EXPECT_EQ(spline->GetLowParam(), 3.0);
  EXPECT_EQ(spline->GetHighParam(), 6.0);
  // Reads one coordinate of one control point by axis number, so that the three formulas below are
  // written once and run for x, y and z.
  auto c = [&P](int i, int axis) { return axis == 0 ? P[i].GetX() : axis == 1 ? P[i].GetY() : P[i].GetZ(); };
  // The last round, k = 3, uses P[3] to P[5] and lies on the high limit 6, so evaluation at the
  // end of the last span is covered too. For k = 0 the expected x values are (0 + 4 + 4) / 6 for
  // the point, (4 - 0) / 2 = 2 for the first derivative and 0 - 2 + 4 = 2 for the second.
  for (int k = 0; k <= 3; ++k) {
    SCOPED_TRACE(k);
    Derivatives e = At(spline, 3.0 + k);
    double point[3], d1[3], d2[3];
    for (int a = 0; a < 3; ++a) {
      point[a] = (c(k, a) + 4 * c(k + 1, a) + c(k + 2, a)) / 6;
      d1[a] = (c(k + 2, a) - c(k, a)) / 2;
      d2[a] = c(k, a) - 2 * c(k + 1, a) + c(k + 2, a);
    }
    EXPECT_NEAR(Distance(e.p, point[0], point[1], point[2]), 0, 1e-14);
    EXPECT_NEAR(Distance(e.d1, d1[0], d1[1], d1[2]), 0, 1e-13);
    EXPECT_NEAR(Distance(e.d2, d2[0], d2[1], d2[2]), 0, 1e-13);
  }
}

TEST_F(ModelerBSpline, LengthsAgainstClosedForms) {
  // One curve, the parameter range to measure and its exact length. The polyline has sides 5 and
  // 6, run over 1 and 2 units of parameter, so the speed jumps from 5 to 3 at the knot 1 while the
  // length stays 11. The straight cubic ends at (3, 6, 6), which is 9 from the origin.
  struct Case {
    const char* name;
    GYRBSplineCurve* curve;
    double t0, t1, expected;
  } cases[] = {
      // y = x^2 over [-1, 1] as a quadratic Bezier; arc length x sqrt(1 + 4x^2) / 2 + asinh(2x) / 4.
      {"parabola",
       Spline(2, {GYRMathPoint(-1, 1, 0), GYRMathPoint(0, -1, 0), GYRMathPoint(1, 1, 0)}, {0, 0, 0, 1, 1, 1}),
       0, 1, std::sqrt(5.0) + std::asinh(2.0) / 2},
      {"half the parabola",
       Spline(2, {GYRMathPoint(-1, 1, 0), GYRMathPoint(0, -1, 0), GYRMathPoint(1, 1, 0)}, {0, 0, 0, 1, 1, 1}),
       0.5, 1, std::sqrt(5.0) / 2 + std::asinh(2.0) / 4},
      // A kinked polyline: the kink lies on a knot, where the integration starts a new piece.
      {"polyline of degree 1",
       Spline(1, {GYRMathPoint(0, 0, 0), GYRMathPoint(3, 4, 0), GYRMathPoint(3, 4, 6)}, {0, 0, 1, 3, 3}), 0,
       3, 11.0},
      // Control points evenly along a line: a straight segment run at even speed.
      {"straight cubic",
       Spline(3, {GYRMathPoint(0, 0, 0), GYRMathPoint(1, 2, 2), GYRMathPoint(2, 4, 4), GYRMathPoint(3, 6, 6)},
              {0, 0, 0, 0, 1, 1, 1, 1}),
       0, 1, 9.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tolerance is relative to the expected length, so short and long cases are held to the
    // same number of digits.
    EXPECT_NEAR(Length(c.curve, c.t0, c.t1), c.expected, 1e-12 * c.expected);
  }
}

TEST_F(ModelerBSpline, IntegrationPiecesStartAtTheKnots) {
  // A polyline of degree 1 is straight between its knots: one 21-point rule per span, and no refinement
  // around the kinks, since they lie where pieces start.
  GYRBSplineCurve* polyline =
      Spline(1, {GYRMathPoint(0, 0, 0), GYRMathPoint(3, 4, 0), GYRMathPoint(3, 4, 6), GYRMathPoint(4, 4, 6)},
             {0, 0, 0.7, 2.9, 3.3, 3.3});
  // One object serves both lengths here, unlike in the Length helpers, because the evaluation
  // count has to be read from the object that did the integration.
  std::unique_ptr<GYRDynMassProperties1D> mass(GYRDynCreateMassProperties1D(polyline));
  EXPECT_NEAR(mass->GetLength(), 12.0, 12e-13);
  // Three spans of 21 evaluations make 63. A piece boundary anywhere other than on a knot would
  // put a kink inside a piece and drive the count up by refinement.
  EXPECT_EQ(mass->GetEvaluationCount(), 3 * 21);
  // The range starts halfway through the first span [0, 0.7] and ends halfway through the last
  // [2.9, 3.3], which gives half of the side of 5, the whole side of 6 and half of the side of 1.
  // The count is 63 again and not 126: it covers the latest query alone, and a partly used span
  // still costs one full rule.
  EXPECT_NEAR(mass->GetLength(GYRCrvParam(0.35), GYRCrvParam(3.1)), 2.5 + 6 + 0.5, 9e-13);
  EXPECT_EQ(mass->GetEvaluationCount(), 3 * 21);
}

TEST_F(ModelerBSpline, ManySpansStillReachTheAccuracy) {
  // 250 straight Bezier spans, then one with a cusp in its middle (P = (0,0), (1,1), (0,1), (1,0): speed
  // 3 |s| sqrt(s^2 + 1), s = 1 - 2t, length 2^1.5 - 1), joined end to end by triple knots. More spans than
  // the integration's usual piece cap: the cusp's span must still be refined.
  const int straight = 250;
  std::vector<GYRMathPoint> points;
  std::vector<double> knots = {0, 0, 0, 0};
  for (int k = 0; k < straight; ++k) {
    // Three points per span are enough, at k, k + 1/3 and k + 2/3. The fourth point of each Bezier
    // span is the first of the next one, and the last straight span gets its end from the first
    // point of the cusp's span. Even spacing along the line keeps the speed constant.
    for (int i = 0; i < 3; ++i)
      points.emplace_back(k + i / 3.0, 0, 0);
    // A knot repeated three times in a cubic makes the curve pass through the shared control
    // point, so each span is an independent Bezier piece. In total there are 3 * 250 + 4 = 754
    // points and 4 + 750 + 4 = 758 knots, which is points + degree + 1.
    knots.insert(knots.end(), {k + 1.0, k + 1.0, k + 1.0});
  }
  const double x = straight;
  // At the middle of this span, s = 0, the speed falls to zero and the direction reverses in y.
  // The length integrand has a corner there like |s|, which a single quadrature rule cannot
  // follow; only splitting near the middle reaches the accuracy.
  for (const GYRMathPoint& p :
       {GYRMathPoint(x, 0, 0), GYRMathPoint(x + 1, 1, 0), GYRMathPoint(x, 1, 0), GYRMathPoint(x + 1, 0, 0)})
    points.push_back(p);
  knots.insert(knots.end(), {x + 1, x + 1, x + 1, x + 1});
  GYRBSplineCurve* spline = Spline(3, points, knots);
  const double expected = straight + std::pow(2.0, 1.5) - 1;
  EXPECT_NEAR(Length(spline), expected, 1e-12 * expected);
  // Measuring the cusp's span alone shows that the total was not right by errors cancelling. The
  // tolerance is still taken from the whole length, about 251.8, although this span is only about
  // 1.83 long.
  EXPECT_NEAR(Length(spline, x, x + 1), std::pow(2.0, 1.5) - 1, 1e-12 * expected);
}

// Periodic quadratic over the corners of the square [-1, 1]^2: each span is the parabola from one side's
// middle past the corner to the next side's middle, of length 2 sqrt(2) (F(1/2) - F(-1/2)),
// F(s) = s sqrt(s^2 + 1/4) / 2 + ln(s + sqrt(s^2 + 1/4)) / 8.
double SquareSpanLength() {
  // Antiderivative of sqrt(s^2 + 1/4). The logarithm's argument stays positive for negative s too,
  // because the root is larger than |s|. F is not odd, as it carries a constant from the
  // logarithm, so the difference of both ends is needed and not twice F(1/2). One span comes to
  // about 1.623.
  auto F = [](double s) {
    return s * std::sqrt(s * s + 0.25) / 2 + std::log(s + std::sqrt(s * s + 0.25)) / 8;
  };
  return 2 * std::sqrt(2.0) * (F(0.5) - F(-0.5));
}

TEST_F(ModelerBSpline, PeriodicSplineClosesOnItselfAndWraps) {
  std::vector<GYRMathPoint> corners = {GYRMathPoint(1, 1, 0), GYRMathPoint(-1, 1, 0), GYRMathPoint(-1, -1, 0),
                                       GYRMathPoint(1, -1, 0)};
  // Four control points need only five knots here, one period from 0 to 4. The control points are
  // reused cyclically: the last spans take the first corners again, so no corner has to be
  // repeated in the list.
  GYRBSplineCurve* loop = Spline(2, corners, {0, 1, 2, 3, 4}, {}, 1);
  EXPECT_EQ(loop->GetData().IsPeriodic(), 1);
  EXPECT_EQ(loop->GetLowParam(), 0.0);
  EXPECT_EQ(loop->GetHighParam(), 4.0);
  EXPECT_EQ(loop->IsClosed(), 1);
  // At the knot 0: the middle of the first two control points.
  EXPECT_NEAR(Distance(PointAt(loop, 0), 0, 1, 0), 0, 1e-15);
  // Parameters 0 and 4 are the same place one period apart. Equal points show that the loop
  // closes; equal first derivatives show that it closes without a corner.
  Derivatives start = At(loop, 0), end = At(loop, 4);
  EXPECT_NEAR(Distance(end.p, start.p.GetX(), start.p.GetY(), 0), 0, 1e-15);
  EXPECT_NEAR(Distance(end.d1, start.d1.GetX(), start.d1.GetY(), 0), 0, 1e-14) << "smooth where it closes";
  EXPECT_NEAR(Length(loop), 4 * SquareSpanLength(), 1e-12 * 4 * SquareSpanLength());

  // Any range up to one period: the curve is evaluated modulo the period.
  loop->SetLimits(GYRCrvLimits(2.5, 6.5));
  EXPECT_NEAR(Distance(PointAt(loop, 6.0), 0, -1, 0), 0, 1e-15) << "6 is 2 a period on";
  EXPECT_NEAR(Length(loop), 4 * SquareSpanLength(), 1e-12 * 4 * SquareSpanLength());
  // From 3 to 5 the range crosses the knot 4, where the period starts again: one span before it
  // and one after it, so two span lengths.
  EXPECT_NEAR(Length(loop, 3.0, 5.0), 2 * SquareSpanLength(), 1e-12 * 2 * SquareSpanLength());
  // Negative parameters are accepted as well. Half a period runs from (1, 0) at -1, the same place
  // as 3, to (-1, 0) at 1. The ends differ, so IsClosed is 0: it answers for the current limits
  // and not for the underlying loop.
  loop->SetLimits(GYRCrvLimits(-1.0, 1.0));
  EXPECT_EQ(loop->IsClosed(), 0);
  // The period is 4, so a range of 4.5 would cover part of the loop twice. It is refused even
  // though the curve could be evaluated at each single parameter in it.
  EXPECT_MODELER_ERROR(loop->SetLimits(GYRCrvLimits(0.0, 4.5)), GYRModelerErrBadInput, "wider than");
}

TEST_F(ModelerBSpline, OpenSplineTakesLimitsWithinItsKnotsOnly) {
  GYRBSplineCurve* spline =
      Spline(3, {GYRMathPoint(0, 0, 0), GYRMathPoint(1, 2, 0), GYRMathPoint(3, 2, 0), GYRMathPoint(4, 0, 0)},
             {0, 0, 0, 0, 2, 2, 2, 2});
  EXPECT_EQ(spline->IsClosed(), 0);
  spline->SetLimits(GYRCrvLimits(0.5, 1.5));
  EXPECT_EQ(spline->GetLowParam(), 0.5);
  // An open spline has nothing to evaluate beyond its knots [0, 2], so a range that passes either
  // end is refused, by however little.
  EXPECT_MODELER_ERROR(spline->SetLimits(GYRCrvLimits(-0.5, 1.0)), GYRModelerErrBadInput,
                       "lie outside those GYRBSplineCurve takes");
  EXPECT_MODELER_ERROR(spline->SetLimits(GYRCrvLimits(1.0, 2.5)), GYRModelerErrBadInput, "lie outside");
  // 1.75 is inside the knots but outside [0.5, 1.5]. The error shows that evaluation obeys the
  // limits and that the two refused calls before it left the earlier limits in force.
  EXPECT_MODELER_ERROR(PointAt(spline, 1.75), GYRModelerErrOutOfLimits, "outside the limits");
  // Limits may be widened again after being narrowed, since they are checked against the knots and
  // not against the limits in force.
  spline->SetLimits(GYRCrvLimits(0.0, 2.0));
  GYRBSplineCurve* closed =
      Spline(2, {GYRMathPoint(0, 0, 0), GYRMathPoint(2, 0, 0), GYRMathPoint(1, 2, 0), GYRMathPoint(0, 0, 0)},
             {0, 0, 0, 0.5, 1, 1, 1});
  EXPECT_EQ(closed->IsClosed(), 1) << "clamped, first and last control point the same";
}

TEST_F(ModelerBSpline, SplinesJoinWiresEndToEnd) {
  // The full rational circle alone closes its wire; a quarter arc and two lines close a wire of three edges.
  GYRCurve* circle[] = {RationalCircle(1, 0, 0)};
  // Each curve starts where the one before it ends: the arc from (1, 0) to (0, 1), a line to the
  // centre, and a line back to (1, 0). The wire can close only if the spline's end points agree
  // with those of the lines.
  GYRCurve* sector[] = {RationalArc(1, kPi / 2),
                        factory.CreateLine(GYRMathPoint(0, 1, 0), GYRMathPoint(0, 0, 0)),
                        factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0))};
  for (auto [curves, count] : {std::pair<GYRCurve**, int>{circle, 1}, {sector, 3}}) {
    SCOPED_TRACE(count);
    std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, count, curves, nullptr, nullptr));
    op->Run();
    GYRBody* wire = op->GetResult();
    // Cells are numbered from 1. For the circle, count is 1, so first and last are the same edge
    // and the check becomes that its end vertex is its own start vertex. The pointers are
    // compared: the edges must share one vertex object, not merely have vertices at the same
    // place.
    const auto* first = static_cast<const GYREdge*>(wire->GetDomain(1)->GetCell(1));
    const auto* last = static_cast<const GYREdge*>(wire->GetDomain(1)->GetCell(count));
    EXPECT_EQ(last->GetEndVertex(), first->GetStartVertex()) << "closed";
    wire->GetContainer(true, 8)->Remove(wire, 1);
  }
}

TEST_F(ModelerBSpline, TypeTestsAndNames) {
  GYRBSplineCurve* spline = RationalArc(1, kPi / 2);
  GYRSurParam uv[] = {GYRSurParam(0, 0), GYRSurParam(1, 1)};
  double knots[] = {0, 0, 1, 1};
  GYRPBSplineCurve* pspline = factory.CreatePBSplineCurve(plane, 1, 2, uv, nullptr, 4, knots, 0);
  GYRPEllipse* pellipse =
      factory.CreatePEllipse(plane, GYRSurParam(0, 0), GYRMathVector2D(2, 0), 0.5, 0, 2 * kPi);
  // Each object must answer yes to its own type and two more general ones, and no to its close
  // relatives. A p-spline is a curve and a p-curve but not a 3D spline, which is what permits a
  // cast by type id. The lists are of fixed size and full; a shorter one would be padded with 0
  // and test that id too.
  struct Case {
    const GYRGeometry* object;
    const char* name;
    unsigned int yes[3];
    unsigned int no[4];
  } cases[] = {
      {spline,
       "GYRBSplineCurve",
       {GYRTypeIdBSplineCurve, GYRTypeIdCurve, GYRTypeIdGeometry},
       {GYRTypeIdConic, GYRTypeIdEllipse, GYRTypeIdPCurve, GYRTypeIdLine}},
      {pspline,
       "GYRPBSplineCurve",
       {GYRTypeIdPBSplineCurve, GYRTypeIdPCurve, GYRTypeIdCurve},
       {GYRTypeIdPLine, GYRTypeIdBSplineCurve, GYRTypeIdConic, GYRTypeIdPCircle}},
      {pellipse,
       "GYRPEllipse",
       {GYRTypeIdPEllipse, GYRTypeIdPCurve, GYRTypeIdCurve},
       {GYRTypeIdPCircle, GYRTypeIdEllipse, GYRTypeIdConic, GYRTypeIdPLine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.object->GetTypeName(), c.name);
    for (unsigned int id : c.yes)
      EXPECT_EQ(c.object->IsATypeOf(id), 1) << std::hex << id;
    for (unsigned int id : c.no)
      EXPECT_EQ(c.object->IsATypeOf(id), 0) << std::hex << id;
  }
}

TEST_F(ModelerBSpline, FittedCubicPassesThroughItsPoints) {
  std::vector<GYRMathPoint> fit = {GYRMathPoint(0, 0, 0), GYRMathPoint(1, 2, 0), GYRMathPoint(3, 3, 1),
                                   GYRMathPoint(4, 1, 2), GYRMathPoint(6, 0, 0), GYRMathPoint(7, 2, 1)};
  // Total length of the straight steps between the fit points, about 12.58. It serves twice below:
  // to normalise the chord spacing to [0, 1], and as the expected length of the end derivatives.
  double chords = 0;
  for (std::size_t k = 1; k < fit.size(); ++k)
    chords += fit[k].DistanceTo(fit[k - 1]);
  // The given tangents have lengths sqrt(2) and 5, different from each other and from the chord
  // total, so the checks below can tell that only their direction is used.
  const GYRMathVector start(1, 1, 0), end(0, 3, 4);
  for (GYRBSplineFit spacing : {GYRBSplineFitChord, GYRBSplineFitSquareRoot, GYRBSplineFitUniform})
    for (bool tangents : {false, true}) {
      SCOPED_TRACE(testing::Message() << "spacing " << spacing << (tangents ? ", tangents" : ""));
      GYRBSplineCurve* curve = factory.CreateBSplineCurveThrough(6, fit.data(), tangents ? &start : nullptr,
                                                                 tangents ? &end : nullptr, spacing);
      const GYRBSplineData& data = curve->GetData();
      EXPECT_EQ(data.GetDegree(), 3);
      EXPECT_EQ(data.GetControlPointCount(), 8) << "two more than the fit points";
      EXPECT_EQ(data.IsRational(), 0);
      EXPECT_EQ(curve->GetLowParam(), 0.0);
      EXPECT_EQ(curve->GetHighParam(), 1.0);
      // Fit point k is reached at u[k], the inner knot 4 + k.
      for (int k = 0; k < 6; ++k) {
        // Knots are counted from 1. Eight control points of degree 3 have twelve knots: four at 0,
        // the inner ones 5 to 8, and four at 1. Fit points 1 to 4, counted from 0, therefore sit
        // at knots 5 to 8, and the first and last fit points sit at the ends of the range.
        double u = k == 0 ? 0.0 : k == 5 ? 1.0 : data.GetKnot(4 + k);
        const GYRMathPoint& q = fit[static_cast<std::size_t>(k)];
        EXPECT_NEAR(Distance(PointAt(curve, u), q.GetX(), q.GetY(), q.GetZ()), 0, 1e-13) << k;
      }
      // The first inner knot: one step of five equal ones, or the first chord of all.
      if (spacing != GYRBSplineFitSquareRoot) {
        // With chord spacing the first step is sqrt(5) of about 12.58, so the knot is about 0.178,
        // against 0.2 when the steps are equal. Square-root spacing is left to the pass-through
        // check above, which holds for whichever knots were chosen.
        double u1 = spacing == GYRBSplineFitUniform ? 0.2 : fit[1].DistanceTo(fit[0]) / chords;
        EXPECT_NEAR(data.GetKnot(5), u1, 1e-15);
      }
      if (!tangents) continue;
      Derivatives first = At(curve, 0), last = At(curve, 1);
      // The part of the derivative across the given tangent must vanish. That would also hold for
      // a derivative pointing backwards, so the dot product for the start tangent follows; its z
      // term can be left out because start has z = 0.
      EXPECT_NEAR(Cross(first.d1, start) / start.Norm(), 0, 1e-12 * chords) << "along the start tangent";
      EXPECT_NEAR(Cross(last.d1, end) / end.Norm(), 0, 1e-12 * chords) << "along the end tangent";
      EXPECT_GT(first.d1.GetX() * start.GetX() + first.d1.GetY() * start.GetY(), 0.0);
      EXPECT_NEAR(first.d1.Norm(), chords, 1e-12 * chords) << "of the total chord length";
      EXPECT_NEAR(last.d1.Norm(), chords, 1e-12 * chords);
    }
}

TEST_F(ModelerBSpline, FittedCubicThroughPointsOnALineIsThatLine) {
  // Uneven steps along a line: with chord spacing the parameter is the distance along it, so the cubic is the
  // segment itself (the estimated end slopes are exact on a line).
  std::vector<GYRMathPoint> fit = {GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0), GYRMathPoint(3, 0, 0),
                                   GYRMathPoint(6, 0, 0)};
  GYRBSplineCurve* line = factory.CreateBSplineCurveThrough(4, fit.data(), nullptr, nullptr);
  // The whole length is 6, so parameter u belongs at x = 6u, for example 1.5 at 0.25. The steps of
  // 1, 2 and 3 would show up as uneven speed if the parameter did not follow the distance.
  for (double u : {0.1, 0.25, 0.5, 0.9})
    EXPECT_NEAR(Distance(PointAt(line, u), 6 * u, 0, 0), 0, 1e-14) << u;
  EXPECT_NEAR(Length(line), 6.0, 6e-12);
  // Starts at the second fit point, so the segment runs from x = 1 to x = 3, and a quarter of the
  // way is 1.5. Two points is the smallest number accepted.
  GYRBSplineCurve* two = factory.CreateBSplineCurveThrough(2, fit.data() + 1, nullptr, nullptr);
  EXPECT_NEAR(Distance(PointAt(two, 0.25), 1.5, 0, 0), 0, 1e-15) << "two points: the segment at even speed";
}

TEST_F(ModelerBSpline, FittedCubicThroughAClosedRowTurnsSmoothlyWhereItStarts) {
  std::vector<GYRMathPoint> fit = {GYRMathPoint(1, 0, 0), GYRMathPoint(0, 1, 0), GYRMathPoint(-1, 0, 0),
                                   GYRMathPoint(0, -1, 0), GYRMathPoint(1, 0, 0)};
  GYRBSplineCurve* closed = factory.CreateBSplineCurveThrough(5, fit.data(), nullptr, nullptr);
  EXPECT_EQ(closed->IsClosed(), 1);
  Derivatives start = At(closed, 0), end = At(closed, 1);
  // Guards the comparison after it: two derivatives that had both collapsed to zero would be equal
  // as well and would prove nothing about smoothness.
  EXPECT_GT(start.d1.Norm(), 1.0);
  EXPECT_NEAR(Distance(end.d1, start.d1.GetX(), start.d1.GetY(), start.d1.GetZ()), 0, 1e-13);
  EXPECT_NEAR(start.d1.GetX(), 0, 1e-14) << "by symmetry, straight up at (1, 0)";
}

TEST_F(ModelerBSpline, BadInputIsRefusedAndMakesNothing) {
  std::vector<GYRMathPoint> four = {GYRMathPoint(0, 0, 0), GYRMathPoint(1, 1, 0), GYRMathPoint(2, 0, 0),
                                    GYRMathPoint(3, 1, 0)};
  const double nan = std::nan("");
  GYRGeoFactory other;
  // A surface owned by a different factory. A p-curve must lie in the same factory as its support,
  // and the case using this plane checks that it is refused although the plane itself is well
  // formed.
  GYRPlane* foreign = other.CreatePlane(GYRMathPoint(), GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0));
  GYRSurParam uv[] = {GYRSurParam(0, 0), GYRSurParam(1, 1)};
  double knots2[] = {0, 0, 1, 1};
  GYRMathPoint same[] = {GYRMathPoint(1, 1, 1), GYRMathPoint(1, 1, 1), GYRMathPoint(2, 1, 1)};
  GYRMathVector zero(0, 0, 0);
  // Each entry holds a name for the trace, the call to make, and the error id and piece of text it
  // must produce. The calls are stored as lambdas, so nothing runs while the table is built.
  // Positions quoted in the messages count from 1.
  gyrtest::Refusal cases[] = {
      {"degree 0",
       [&] {
         // The four knots would not fit degree 0 either, as points + degree + 1 is 5. The expected
         // text names the degree, so the degree has to be checked before the knot count.
         Spline(0, four, {0, 1, 2, 3});
       },
       GYRModelerErrBadInput, "the degree 0 is not within 1..25"},
      {"degree 26", [&] { Spline(26, four, std::vector<double>(31, 0.0)); }, GYRModelerErrBadInput,
       "the degree 26"},
      {"too few points", [&] { Spline(4, four, std::vector<double>(9, 0.0)); }, GYRModelerErrBadInput,
       "4 control points are too few for degree 4"},
      {"knot count",
       [&] {
         Spline(3, four, {0, 0, 0, 0, 1, 1, 1});
       },
       GYRModelerErrBadInput, "7 knots given, 8 expected"},
      {"periodic knot count",
       [&] {
         // These eight knots would be right for an open cubic with four points. The periodic flag
         // alone changes the expected number to points + 1 = 5.
         Spline(3, four, {0, 0, 0, 0, 1, 1, 1, 1}, {}, 1);
       },
       GYRModelerErrBadInput, "8 knots given, 5 expected for 4 control points (periodic)"},
      {"decreasing knots",
       [&] {
         Spline(3, four, {0, 0, 0, 0, 1, 1, 0.5, 1});
       },
       GYRModelerErrBadInput, "the knots 6 and 7 decrease"},
      {"non-finite knot",
       [&] {
         // A NaN compares false with every number, so a test for decreasing knots alone would not
         // notice it; finiteness needs its own check.
         Spline(3, four, {0, 0, 0, 0, nan, 1, 1, 1});
       },
       GYRModelerErrBadInput, "the knot 5 (nan) is not finite"},
      {"empty range",
       [&] {
         // The knots do span [0, 2], but for degree 1 the curve runs from the second knot to the
         // second from the end, and both are 1. The check has to look at the usable range and not
         // at the outer knots.
         Spline(1, four, {0, 1, 1, 1, 1, 2});
       },
       GYRModelerErrBadInput, "the knots leave an empty range"},
      {"broken inside",
       [&] {
         // An inner knot may occur at most as often as the degree, here once. Twice in a polyline
         // would let the curve jump from one control point to the next.
         Spline(1, four, {0, 0, 0.5, 0.5, 1, 1});
       },
       GYRModelerErrBadInput, "the knot 0.5 is repeated 2 times, more than 1: the curve would break"},
      {"useless end knot",
       [&] {
         // At an end the allowed number is degree + 1, here 2, one more than inside. With a third
         // 0 the first control point would influence only an empty stretch of parameter.
         Spline(1, four, {0, 0, 0, 0.5, 1, 1});
       },
       GYRModelerErrBadInput,
       "the knot 0 is repeated 3 times, more than 2: a control point would have no effect"},
      {"periodic repeated knot",
       [&] {
         Spline(2, four, {0, 1, 1, 1, 2}, {}, 1);
       },
       GYRModelerErrBadInput, "the knot 1 is repeated 3 times, more than 2"},
      {"zero weight",
       [&] {
         Spline(1, four, {0, 0, 1, 2, 3, 3}, {1, 0, 1, 1});
       },
       GYRModelerErrBadInput, "the weight 2 (0) is not positive and finite"},
      {"negative weight",
       [&] {
         Spline(1, four, {0, 0, 1, 2, 3, 3}, {1, 1, 1, -2});
       },
       GYRModelerErrBadInput, "the weight 4 (-2)"},
      {"non-finite weight",
       [&] {
         Spline(1, four, {0, 0, 1, 2, 3, 3}, {nan, 1, 1, 1});
       },
       GYRModelerErrBadInput, "the weight 1 (nan)"},
      {"non-finite point",
       [&] {
         Spline(1, {four[0], GYRMathPoint(1, nan, 0)}, {0, 0, 1, 1});
       },
       GYRModelerErrBadInput, "the control point 2 is not finite"},
      {"weighted point overflows",
       [&] {
         // Point and weight are both finite, but their product is 1e310, beyond the largest double
         // of about 1.8e308. Rational evaluation works with weighted points, so the product has to
         // be checked and not just its factors.
         Spline(1, {four[0], GYRMathPoint(1e300, 0, 0)}, {0, 0, 1, 1}, {1, 1e10});
       },
       GYRModelerErrBadInput, "the control point 2 is not finite (weighted too)"},
      {"one place",
       [&] {
         // Counts and knots are all in order; the refusal comes from the geometry, because a curve
         // that stays at one place has neither length nor direction.
         Spline(1, {four[0], four[0], four[0]}, {0, 0, 1, 2, 2});
       },
       GYRModelerErrBadInput, "the control points are all at one place"},
      {"derivative overflows",
       [&] {
         // The coordinates and knots are finite and increasing, but the first derivative would be
         // 1e300 / 1e-10 = 1e310 and overflow. Knot spacing is therefore judged together with the
         // control points it joins.
         Spline(1, {four[0], GYRMathPoint(1e300, 0, 0)}, {0, 0, 1e-10, 1e-10});
       },
       GYRModelerErrBadInput, "too close for the control points they join"},
      {"negative count", [&] { factory.CreateBSplineCurve(1, -1, four.data(), nullptr, 4, knots2, 0); },
       GYRModelerErrBadInput, "are not both at least 0"},
      {"null points", [&] { factory.CreateBSplineCurve(1, 2, nullptr, nullptr, 4, knots2, 0); },
       GYRModelerErrNullArgument, "the control point array is null"},
      {"null knots", [&] { factory.CreateBSplineCurve(1, 2, four.data(), nullptr, 4, nullptr, 0); },
       GYRModelerErrNullArgument, "the knot array is null"},
      {"p-spline null support",
       [&] { factory.CreatePBSplineCurve(nullptr, 1, 2, uv, nullptr, 4, knots2, 0); },
       GYRModelerErrNullArgument, "GYRGeoFactory::CreatePBSplineCurve: the support surface is null"},
      {"p-spline foreign support",
       [&] { factory.CreatePBSplineCurve(foreign, 1, 2, uv, nullptr, 4, knots2, 0); }, GYRModelerErrBadInput,
       "the support surface is not in this factory"},
      {"p-spline knots", [&] { factory.CreatePBSplineCurve(plane, 1, 2, uv, nullptr, 3, knots2, 0); },
       GYRModelerErrBadInput, "GYRGeoFactory::CreatePBSplineCurve: 3 knots given, 4 expected"},
      {"one fit point", [&] { factory.CreateBSplineCurveThrough(1, four.data(), nullptr, nullptr); },
       GYRModelerErrBadInput, "GYRGeoFactory::CreateBSplineCurveThrough: 1 fit points are too few"},
      {"null fit points", [&] { factory.CreateBSplineCurveThrough(3, nullptr, nullptr, nullptr); },
       GYRModelerErrNullArgument, "the fit point array is null"},
      {"repeated fit point", [&] { factory.CreateBSplineCurveThrough(3, same, nullptr, nullptr); },
       GYRModelerErrBadInput, "the fit points 1 and 2 are the same point"},
      {"non-finite fit point",
       [&] {
         GYRMathPoint bad[] = {four[0], GYRMathPoint(nan, 0, 0)};
         factory.CreateBSplineCurveThrough(2, bad, nullptr, nullptr);
       },
       GYRModelerErrBadInput, "the fit point 2 is not finite"},
      {"zero tangent", [&] { factory.CreateBSplineCurveThrough(4, four.data(), nullptr, &zero); },
       GYRModelerErrBadInput, "the end tangent is zero or not finite"},
      {"unknown spacing",
       [&] {
         factory.CreateBSplineCurveThrough(4, four.data(), nullptr, nullptr, static_cast<GYRBSplineFit>(7));
       },
       GYRModelerErrBadInput, "the spacing 7 is none of the GYRBSplineFit values"},
      {"p-ellipse zero axis",
       [&] { factory.CreatePEllipse(plane, GYRSurParam(0, 0), GYRMathVector2D(0, 0), 0.5, 0, 1); },
       GYRModelerErrBadInput, "CreatePEllipse: the major radius 0 is not positive and finite"},
      {"p-ellipse ratio",
       [&] { factory.CreatePEllipse(plane, GYRSurParam(0, 0), GYRMathVector2D(1, 0), nan, 0, 1); },
       GYRModelerErrBadInput, "the ratio nan is not positive and finite"},
      {"p-ellipse minor radius overflows",
       [&] { factory.CreatePEllipse(plane, GYRSurParam(0, 0), GYRMathVector2D(1e300, 0), 1e10, 0, 1); },
       GYRModelerErrBadInput, "the minor radius inf"},
      {"p-ellipse angles",
       [&] { factory.CreatePEllipse(plane, GYRSurParam(0, 0), GYRMathVector2D(1, 0), 0.5, 1, 1); },
       GYRModelerErrBadInput, "the angles [1, 1] are not an increasing range within one turn"},
      {"p-ellipse centre",
       [&] { factory.CreatePEllipse(plane, GYRSurParam(nan, 0), GYRMathVector2D(1, 0), 0.5, 0, 1); },
       GYRModelerErrBadInput, "the center is not finite"},
  };
  // Both numbers are taken before the first refusal and stay the reference for the whole loop, so
  // something left behind by one case is reported at that case. The plane's user count matters for
  // the p-curves: one that had registered with its support before being refused would leave the
  // count raised.
  const int before = factory.LiveObjectCount();
  const int planeRefs = plane->GetReferenceValue(GYRReferenceValueUsers);
  for (const gyrtest::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_MODELER_ERROR(c.create(), c.id, c.text);
    EXPECT_EQ(factory.LiveObjectCount(), before);
    EXPECT_EQ(plane->GetReferenceValue(GYRReferenceValueUsers), planeRefs);
  }
}

TEST_F(ModelerBSpline, PSplineOnAPlaneIsTheSplineOfTheMappedControlPoints) {
  // B-splines keep affine maps: the p-spline on origin + u U + v V is the spline of the mapped control
  // points.
  GYRPlane* skewed =
      factory.CreatePlane(GYRMathPoint(1, 2, 3), GYRMathVector(2, 0, 1), GYRMathVector(1, 3, 0));
  std::vector<GYRSurParam> uv = {GYRSurParam(0, 0), GYRSurParam(1, 2), GYRSurParam(3, 2), GYRSurParam(4, -1),
                                 GYRSurParam(5, 1)};
  std::vector<double> weights = {1, 2, 0.5, 1, 3}, knots = {0, 0, 0, 1, 2.5, 4, 4, 4};
  std::vector<GYRMathPoint> mapped;
  // The support's map written out by hand. The parameter point (3, 2) becomes (1 + 6 + 2, 2 + 6, 3
  // + 3) = (9, 8, 6).
  for (const GYRSurParam& p : uv)
    mapped.emplace_back(1 + 2 * p.GetParamU() + p.GetParamV(), 2 + 3 * p.GetParamV(), 3 + p.GetParamU());
  GYRPBSplineCurve* pspline =
      factory.CreatePBSplineCurve(skewed, 2, 5, uv.data(), weights.data(), 8, knots.data(), 0);
  GYRBSplineCurve* spline = Spline(2, mapped, knots, weights);
  // Includes both ends and the inner knot 1.0, where evaluation has to choose between two spans,
  // as well as parameters inside each of the three spans.
  for (double t : {0.0, 0.7, 1.0, 2.2, 3.9, 4.0}) {
    SCOPED_TRACE(t);
    GYRMathPoint p, q;
    GYRMathVector d1, e1, d2, e2;
    auto upToSecond =
        GYRCrvEvalCommand::EvalPoint | GYRCrvEvalCommand::EvalFirstDeriv | GYRCrvEvalCommand::EvalSecondDeriv;
    pspline->Eval(GYRCrvParam(t), upToSecond, &p, &d1, &d2);
    spline->Eval(GYRCrvParam(t), upToSecond, &q, &e1, &e2);
    EXPECT_NEAR(p.DistanceTo(q), 0, 1e-13);
    EXPECT_NEAR(Distance(d1, e1.GetX(), e1.GetY(), e1.GetZ()), 0, 1e-12);
    EXPECT_NEAR(Distance(d2, e2.GetX(), e2.GetY(), e2.GetZ()), 0, 1e-11);
    GYRSurParam at;
    // The same parameter evaluated in the surface's own coordinates. Sending the result through
    // the plane must give the 3D point from above, so both forms of Eval describe one curve.
    pspline->Eval(GYRCrvParam(t), GYRCrvEvalCommand::EvalPoint, &at);
    GYRMathPoint onPlane;
    skewed->Eval(at, &onPlane);
    EXPECT_NEAR(onPlane.DistanceTo(p), 0, 1e-13) << "the 3D point is the support's at (u, v)";
  }
  EXPECT_NEAR(Length(pspline), Length(spline), 1e-12 * Length(spline));
  // Control points and weights are read back counting from 1: weight 3 is the third entry, 0.5,
  // exactly as given and not multiplied into anything.
  EXPECT_EQ(pspline->GetControlPoint(2).GetParamV(), 2.0);
  EXPECT_EQ(pspline->GetData().GetWeight(3), 0.5);
}

TEST_F(ModelerBSpline, PEllipseRunsOnItsEllipse) {
  // Major axis (3, 4) (radius 5), ratio 0.4 (radius 2), about (1, -1), on a plane of unit axes.
  GYRPEllipse* arc = factory.CreatePEllipse(plane, GYRSurParam(1, -1), GYRMathVector2D(3, 4), 0.4, -1.0, 2.0);
  for (double t : {-1.0, 0.0, 0.5, 2.0}) {
    SCOPED_TRACE(t);
    GYRSurParam uv;
    GYRMathVector2D d1;
    arc->Eval(GYRCrvParam(t), GYRCrvEvalCommand::EvalPoint | GYRCrvEvalCommand::EvalFirstDeriv, &uv, &d1);
    // Moves the origin to the ellipse's centre (1, -1), then resolves the offset along the unit
    // axes (3, 4) / 5 and (-4, 3) / 5. In these coordinates the ellipse is plain: 5 cos t along
    // and 2 sin t across.
    double du = uv.GetParamU() - 1, dv = uv.GetParamV() + 1;
    double along = (3 * du + 4 * dv) / 5, across = (-4 * du + 3 * dv) / 5;
    EXPECT_NEAR(along * along / 25 + across * across / 4, 1.0, 1e-14);
    EXPECT_NEAR(along, 5 * std::cos(t), 1e-14);
    EXPECT_NEAR(across, 2 * std::sin(t), 1e-14) << "the second axis a quarter turn on";
    // The u coordinate is 1 + 3 cos t - 0.4 * 4 sin t, which gives this derivative. At t = 0 the
    // curve is at (4, 3) and the u derivative is -1.6, so it moves off counterclockwise.
    EXPECT_NEAR(d1.GetX(), -3 * std::sin(t) - 0.4 * 4 * std::cos(t), 1e-14);
  }
  // The same ellipse made directly in space. The lengths may be compared because the plane's axes
  // are of unit length and perpendicular; on a skewed support they would differ.
  GYREllipse* reference = factory.CreateEllipse(GYRMathPoint(1, -1, 0), GYRMathVector(0, 0, 1),
                                                GYRMathVector(3, 4, 0), 5, 2, -1.0, 2.0);
  EXPECT_NEAR(Length(arc), Length(reference), 1e-12 * Length(reference));
  EXPECT_MODELER_ERROR(arc->SetLimits(GYRCrvLimits(0, 7)), GYRModelerErrBadInput, "wider than");
}

TEST_F(ModelerBSpline, NativeFileHoldsWhatRebuildsTheSplines) {
  // Values such as 1/3, 0.1 and 0.2 have no exact binary form and need all their digits. Any
  // rounding on the way to the file and back would show in the exact comparisons below.
  GYRBSplineCurve* circle = RationalCircle(1.0 / 3.0, 0.1, 0.2);
  // Limits narrower than the knots show that the file keeps them separately; rebuilt from the
  // knots alone, the curve would run over [0, 1].
  circle->SetLimits(GYRCrvLimits(0.1, 0.9));
  GYRBSplineCurve* periodic = Spline(
      3, {GYRMathPoint(1, 1, 0), GYRMathPoint(-1, 1, 1), GYRMathPoint(-1, -1, 0), GYRMathPoint(1, -1, 2)},
      {0, 0.3, 1.1, 2, 2.7}, {}, 1);
  GYRSurParam uv[] = {GYRSurParam(0, 0), GYRSurParam(1, 0.5), GYRSurParam(0.25, 1)};
  double weights[] = {1, 0.7, 1}, knots[] = {0, 0, 0, 1, 1, 1};
  GYRPBSplineCurve* pspline = factory.CreatePBSplineCurve(plane, 2, 3, uv, weights, 6, knots, 0);
  GYRPEllipse* pellipse =
      factory.CreatePEllipse(plane, GYRSurParam(0.5, 0.25), GYRMathVector2D(0.1, 0.3), 0.7, -0.5, 3);
  gyrtest::NativeFiles files;
  GYRNRVDReader reader = files.SaveAndLoad("splines", {circle, periodic, pspline, pellipse});
  ASSERT_EQ(reader.Size(), 4);
  EXPECT_EQ(reader[1].typeId, GYRTypeIdBSplineCurve);
  EXPECT_EQ(reader[1].kind, "bspline");
  EXPECT_EQ(reader[3].typeId, GYRTypeIdPBSplineCurve);
  EXPECT_EQ(reader[3].kind, "pbspline");
  EXPECT_EQ(reader[4].typeId, GYRTypeIdPEllipse);
  // The record holds the tag of the support plane, the centre, the major axis, the ratio and the
  // two angles, in that order. The values are compared exactly, without a tolerance.
  EXPECT_EQ(reader[4].values,
            (std::vector<double>{static_cast<double>(plane->GetTag()), 0.5, 0.25, 0.1, 0.3, 0.7, -0.5, 3}));
  // Rebuilt from nothing but their records, the splines evaluate bit for bit as the saved ones.
  for (int i : {1, 2, 3}) {
    SCOPED_TRACE(i);
    const std::vector<double>& v = reader[i].values;
    const bool onSurface = reader[i].kind == "pbspline";
    const int dim = onSurface ? 2 : 3;
    // A record on a surface starts with the support's tag, so its other fields sit one place
    // later. From here come degree, periodic flag, rational flag, point count and knot count, then
    // the points, the knots and the two limits. The circle's record has 5 + 9 * 4 + 12 + 2 = 55
    // values.
    std::size_t at = onSurface ? 1 : 0;
    const int degree = static_cast<int>(v[at]), isPeriodic = static_cast<int>(v[at + 1]);
    const bool rational = v[at + 2] != 0;
    const int count = static_cast<int>(v[at + 3]), knotCount = static_cast<int>(v[at + 4]);
    at += 5;
    std::vector<GYRMathPoint> points;
    std::vector<GYRSurParam> uvs;
    std::vector<double> w;
    // Each control point takes its coordinates and then a weight: four values in space, three on a
    // surface. The weight must be read before the position moves on to the next point.
    for (int k = 0; k < count; ++k, at += dim + 1) {
      if (onSurface)
        uvs.emplace_back(v[at], v[at + 1]);
      else
        points.emplace_back(v[at], v[at + 1], v[at + 2]);
      // A weight is stored for non-rational splines too. Whether the weights are handed to the
      // factory is decided by the rational flag; passing them regardless would not rebuild the
      // same kind of spline.
      w.push_back(v[at + dim]);
    }
    std::vector<double> readKnots(v.begin() + static_cast<std::ptrdiff_t>(at),
                                  v.begin() + static_cast<std::ptrdiff_t>(at + knotCount));
    // After the knots exactly two values, the limits, must remain. A mismatch ends the test here,
    // before the limits are read from those places.
    ASSERT_EQ(v.size(), at + knotCount + 2);
    GYRCurve* saved = i == 1   ? static_cast<GYRCurve*>(circle)
                      : i == 2 ? static_cast<GYRCurve*>(periodic)
                               : pspline;
    GYRCurve* rebuilt =
        onSurface
            ? static_cast<GYRCurve*>(factory.CreatePBSplineCurve(plane, degree, count, uvs.data(),
                                                                 rational ? w.data() : nullptr, knotCount,
                                                                 readKnots.data(), isPeriodic))
            : factory.CreateBSplineCurve(degree, count, points.data(), rational ? w.data() : nullptr,
                                         knotCount, readKnots.data(), isPeriodic);
    // A new spline starts with the full range of its knots, so the saved limits have to be applied
    // after the creation.
    rebuilt->SetLimits(GYRCrvLimits(v[at + knotCount], v[at + knotCount + 1]));
    EXPECT_EQ(rebuilt->GetLowParam(), saved->GetLowParam());
    EXPECT_EQ(rebuilt->GetHighParam(), saved->GetHighParam());
    for (double f : {0.0, 0.3, 0.77, 1.0}) {
      // Samples lie at fractions of the saved curve's current limits, both ends included. Rebuilt
      // and saved curve get the very same t, and the coordinates are compared with EXPECT_EQ:
      // equal input has to give equal bits.
      double t = saved->GetLowParam() + f * (saved->GetHighParam() - saved->GetLowParam());
      GYRMathPoint a = PointAt(saved, t), b = PointAt(rebuilt, t);
      EXPECT_EQ(a.GetX(), b.GetX());
      EXPECT_EQ(a.GetY(), b.GetY());
      EXPECT_EQ(a.GetZ(), b.GetZ());
    }
  }
}

TEST_F(ModelerBSpline, EveryNewCreationAndQueryIsAFaultPoint) {
  std::vector<GYRMathPoint> points = {GYRMathPoint(0, 0, 0), GYRMathPoint(1, 1, 0), GYRMathPoint(2, 0, 0)};
  double knots[] = {0, 0, 0, 1, 1, 1};
  GYRSurParam uv[] = {GYRSurParam(0, 0), GYRSurParam(1, 1), GYRSurParam(2, 0)};
  // The two curves for the query cases are made before any fault is armed, so the injected fault
  // meets the query itself and not the preparation.
  GYRBSplineCurve* spline = factory.CreateBSplineCurve(2, 3, points.data(), nullptr, 6, knots, 0);
  GYRPBSplineCurve* pspline = factory.CreatePBSplineCurve(plane, 2, 3, uv, nullptr, 6, knots, 0);
  // The calls return a pointer so that creations and queries fit one table; for a creation it is
  // the new object. The creates flag marks the calls that also allocate an object and so can fail
  // in a second way.
  struct Case {
    const char* operation;
    std::function<void*()> call;
    bool creates;
  } cases[] = {
      {"GYRGeoFactory::CreateBSplineCurve",
       [&]() -> void* { return factory.CreateBSplineCurve(2, 3, points.data(), nullptr, 6, knots, 0); },
       true},
      {"GYRGeoFactory::CreateBSplineCurveThrough",
       [&]() -> void* { return factory.CreateBSplineCurveThrough(3, points.data(), nullptr, nullptr); },
       true},
      {"GYRGeoFactory::CreatePBSplineCurve",
       [&]() -> void* { return factory.CreatePBSplineCurve(plane, 2, 3, uv, nullptr, 6, knots, 0); }, true},
      {"GYRGeoFactory::CreatePBSplineCurveThrough",
       [&]() -> void* { return factory.CreatePBSplineCurveThrough(plane, 3, uv, nullptr, nullptr); }, true},
      {"GYRGeoFactory::CreatePEllipse",
       [&]() -> void* {
         return factory.CreatePEllipse(plane, GYRSurParam(0, 0), GYRMathVector2D(1, 0), 0.5, 0, 1);
       },
       true},
      {"GYRBSplineCurve::IsClosed", [&]() -> void* { return spline->IsClosed() ? spline : nullptr; }, false},
      {"GYRPBSplineCurve::IsClosed", [&]() -> void* { return pspline->IsClosed() ? pspline : nullptr; },
       false},
  };
  const int planeRefs = plane->GetReferenceValue(GYRReferenceValueUsers);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    const int before = factory.LiveObjectCount();
    // The fault strikes on entry to the operation, and the message must begin with that
    // operation's name. It is spent by the one call, so the allocation fault below can be armed
    // without a reset.
    GYRModelerFaults::FailCallAfter(1);
    EXPECT_MODELER_ERROR(c.call(), GYRModelerErrInjectedFault, std::string(c.operation) + ": injected fault");
    EXPECT_EQ(factory.LiveObjectCount(), before);
    if (!c.creates) continue;
    // A second kind of failure: when the object's own memory is refused, the creation returns null
    // and does not throw. In either case no object may be added, and the support plane must not
    // keep a user that was never made.
    GYRModelerFaults::FailNextAllocation();
    EXPECT_EQ(c.call(), nullptr) << "the class allocation yielded null";
    EXPECT_EQ(factory.LiveObjectCount(), before);
    EXPECT_EQ(plane->GetReferenceValue(GYRReferenceValueUsers), planeRefs);
  }
}

TEST_F(ModelerBSpline, EveryContainerAllocationFailureOfACreationLeavesNothingBehind) {
  std::vector<GYRMathPoint> points = {GYRMathPoint(0, 0, 0), GYRMathPoint(1, 1, 0), GYRMathPoint(2, 0, 0),
                                      GYRMathPoint(3, 1, 0)};
  GYRSurParam uv[] = {GYRSurParam(0, 0), GYRSurParam(1, 1), GYRSurParam(2, 0)};
  // Four knots are one period for three control points. The periodic form is used on purpose,
  // since the open form derived from it brings further container allocations that can fail.
  double knots[] = {0, 1, 2, 3};
  struct Case {
    const char* operation;
    std::function<void()> call;
  } cases[] = {
      {"CreateBSplineCurve", [&] { factory.CreateBSplineCurve(2, 3, points.data(), nullptr, 4, knots, 1); }},
      {"CreateBSplineCurveThrough",
       [&] { factory.CreateBSplineCurveThrough(4, points.data(), nullptr, nullptr); }},
      {"CreatePBSplineCurve", [&] { factory.CreatePBSplineCurve(plane, 2, 3, uv, nullptr, 4, knots, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // A first run without failures measures how many allocations the creation makes. The loop
    // below then follows the code by itself when that number changes.
    GYRModelerFaults::SetCounting(true);
    c.call();
    const long allocations = GYRModelerFaults::AllocationsPassed();
    GYRModelerFaults::Reset();
    EXPECT_GE(allocations, 2) << "the open form's knots and control points";
    // Taken after the measuring run, because that run succeeded and left its curve in the factory,
    // and for the p-spline a user on the plane.
    const int before = factory.LiveObjectCount(),
              planeRefs = plane->GetReferenceValue(GYRReferenceValueUsers);
    // Fails the first allocation, then the second, up to the last, so each stage of a half-built
    // curve is unwound once. Here the failure comes out as std::bad_alloc, unlike the null
    // returned when the object itself cannot be allocated.
    for (long n = 1; n <= allocations; ++n) {
      SCOPED_TRACE(n);
      GYRModelerFaults::FailAllocationAfter(static_cast<int>(n));
      EXPECT_THROW(c.call(), std::bad_alloc);
      // Disarms the fault before the checks and before the next round arms its own, so a count
      // left over from this round cannot strike elsewhere.
      GYRModelerFaults::Reset();
      EXPECT_EQ(factory.LiveObjectCount(), before);
      EXPECT_EQ(plane->GetReferenceValue(GYRReferenceValueUsers), planeRefs);
    }
  }
}

} // namespace
