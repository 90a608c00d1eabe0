// Curve lengths of the modeler: closed forms, integrated lengths against references, refusals.
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GYRDynCreateMassProperties1D.h"
#include "GYRGeoFactory.h"
#include "ModelerTestSupport.h"

namespace {

using gyrtest::kPi;

// Perimeter of an ellipse by the arithmetic-geometric mean, in long double.
long double EllipsePerimeter(long double a, long double b) {
  // The sum starts with its first term, half of a² - b², so power starts at one half and becomes
  // 1, 2, 4 and so on before each squared difference is added.
  long double x = a, y = b, sum = (a * a - b * b) / 2, power = 0.5L;
  // The mean converges quadratically, so twenty rounds are more than enough for axis ratios down
  // to 0.05; the later rounds add next to nothing.
  for (int i = 0; i < 20; ++i) {
    long double c = (x - y) / 2;
    long double nx = (x + y) / 2;
    // The old x is still needed for the root, so the new mean waits in nx until y has been
    // computed.
    y = std::sqrt(x * y);
    x = nx;
    power *= 2;
    sum += power * c * c;
  }
  // By now x is the common mean. With a = b = 3 each difference is zero, sum stays 0 and the
  // result is 2π / 3 * 9 = 6π, the circle of radius 3.
  return 2 * 3.141592653589793238462643383279502884L / x * (a * a - sum);
}

// Arc length of an ellipse between two angles by composite 10-point Gauss-Legendre, in long double.
long double EllipseArc(long double a, long double b, long double t0, long double t1) {
  // These are the positive nodes on [-1, 1]; the loop over s mirrors them, so five entries give
  // the ten points. The weights in w follow the same order.
  static const long double x[5] = {
      0.1488743389816312108848260011297200L, 0.4333953941292471907992659431657842L,
      0.6794095682990244062343273651148736L, 0.8650633666889845107320966884234930L,
      0.9739065285171717200779640120844521L};
  static const long double w[5] = {
      0.2955242247147528701738929946513383L, 0.2692667193099963550912269215694694L,
      0.2190863625159820439955349342281632L, 0.1494513491505805931457763396576973L,
      0.0666713443086881375935688098933318L};
  const int pieces = 4000;
  long double h = (t1 - t0) / pieces, total = 0;
  for (int i = 0; i < pieces; ++i) {
    // The middle of each piece is computed from its index rather than by adding h again and again,
    // so rounding does not build up over the 4000 pieces.
    long double c = t0 + (i + 0.5L) * h;
    for (int j = 0; j < 5; ++j)
      for (int s = -1; s <= 1; s += 2) {
        long double t = c + s * x[j] * h / 2;
        // The speed of (a cos t, b sin t) is hypot(a sin t, b cos t). The factor h / 2 maps the
        // weights, which add up to 2 over both signs, onto a piece of width h.
        total += w[j] * h / 2 * std::hypot(a * std::sin(t), b * std::cos(t));
      }
  }
  return total;
}

class ModelerLength : public gyrtest::ModelerFaultsReset {
protected:
  // The factory holds the curves and surfaces the tests create, which is why the tests keep plain
  // pointers to them and delete none.
  GYRGeoFactory factory;
  GYRMathPoint o{0, 0, 0};
  GYRMathVector z{0, 0, 1}, x{1, 0, 0};

  // Measures the whole curve with a fresh object that is deleted on return. The curve must be
  // measurable: for infinite limits the creation gives null, and the next call would go through
  // that null pointer.
  double Length(const GYRCurve* curve, int* evaluations = nullptr) {
    std::unique_ptr<GYRDynMassProperties1D> mass(GYRDynCreateMassProperties1D(curve));
    double length = mass->GetLength();
    // The count is read after GetLength, so it includes the work done for this length.
    if (evaluations) *evaluations = mass->GetEvaluationCount();
    return length;
  }
};

TEST_F(ModelerLength, ClosedFormsAreExact) {
  // The axes have lengths 3 and 4 instead of 1, so the parameter step (1, 1) ends at (3, 4, 0) and
  // the p-line is 5 long. Treating the parameters as lengths would give the square root of 2.
  GYRPlane* plane = factory.CreatePlane(o, GYRMathVector(3, 0, 0), GYRMathVector(0, 4, 0));
  // The first surface parameter is an angle. On radius 2, a step of 2 radians covers 4 along the
  // circumference; with 3 along the axis the helix is 5 long.
  GYRCylinder* cylinder = factory.CreateCylinder(o, z, x, 2.0, 0.0, 10.0);
  struct Case {
    const char* name;
    const GYRCurve* curve;
    double expected;
  } cases[] = {
      {"line", factory.CreateLine(o, GYRMathPoint(12.5, 0, 0)), 12.5},
      {"line 3-4-5", factory.CreateLine(o, GYRMathPoint(3, 4, 0)), 5.0},
      {"quarter circle of radius 2", factory.CreateCircle(o, z, x, 2.0, 0, kPi / 2), kPi},
      {"full circle", factory.CreateCircle(o, z, x, 1.0, 0, 2 * kPi), 2 * kPi},
      {"p-line on a plane", factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(1, 1)), 5.0},
      {"p-line on a cylinder", factory.CreatePLine(cylinder, GYRSurParam(0, 0), GYRSurParam(2, 3)), 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at -1 keeps a count that was never written from passing as the expected 0.
    int evaluations = -1;
    double length = Length(c.curve, &evaluations);
    // The tolerance is relative: for a length of 5 it is 5e-15, a few units in the last place of a
    // double.
    EXPECT_NEAR(length, c.expected, 1e-15 * c.expected);
    EXPECT_EQ(evaluations, 0) << "a closed form evaluates nothing";
  }
}

// Lengths at every scale: the lines and circle arcs of closed form to 1e-15,
// an ellipse arc measured by quadrature of its speed to 1e-12.
TEST_F(ModelerLength, ExactAtEveryScale) {
  // The step 1/8192 is a power of two, so the double limits of the curve and the long double
  // limits of the reference are the same numbers. The length grows linearly with the axes, so one
  // reference times s serves all scales.
  const double arc = static_cast<double>(EllipseArc(4.0L, 1.0L, 1.0L, 1.0L + 1.0L / 8192));
  // Squaring a coordinate overflows at 1e160 and loses its digits at 1e-160, so a plain root of
  // summed squares fails at the outer scales.
  for (double s : gyrtest::kModelerScales) {
    SCOPED_TRACE(s);
    // The start lies off the origin so that differences matter: from (s, 2s, -s) to (4s, 6s, 11s)
    // is (3s, 4s, 12s), which is 13s long.
    const GYRMathPoint start(s, 2 * s, -s);
    const struct Case {
      const char* name;
      // The curve is made by a call, not stored ready-made, so that an error raised while creating
      // it is caught and reported for its own case.
      std::function<GYRCurve*()> make;
      double expected;
      double relative;
    } cases[] = {
        {"line 3-4-12", [&] { return factory.CreateLine(start, GYRMathPoint(4 * s, 6 * s, 11 * s)); }, 13 * s,
         1e-15},
        {"quarter circle", [&] { return factory.CreateCircle(start, z, x, 2 * s, 0, kPi / 2); }, kPi * s,
         1e-15},
        {"short ellipse arc",
         [&] { return factory.CreateEllipse(start, z, x, 4 * s, s, 1.0, 1.0 + 1.0 / 8192); }, arc * s, 1e-12},
        {"spline fitted on a line",
         [&] {
           // Both steps are (s, 2s, 2s), each 3s long, so the points lie evenly on a straight line
           // and the fitted spline should measure 6s.
           const GYRMathPoint fit[] = {start, GYRMathPoint(2 * s, 4 * s, s),
                                       GYRMathPoint(3 * s, 6 * s, 3 * s)};
           return factory.CreateBSplineCurveThrough(3, fit, nullptr, nullptr);
         },
         6 * s, 1e-12},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      GYRCurve* curve = nullptr;
      const gyrtest::ModelerFailure failure = gyrtest::CatchModelerError([&] { curve = c.make(); });
      if (failure.raised) {
        ADD_FAILURE() << failure.text;
        // The curve is still null here, so measuring is skipped and the remaining cases go on.
        continue;
      }
      EXPECT_NEAR(Length(curve), c.expected, c.relative * c.expected);
    }
  }
}

TEST_F(ModelerLength, EllipseMatchesTheArithmeticGeometricMean) {
  const double ratios[] = {1.0, 0.5, 0.2, 0.05};
  for (double ratio : ratios) {
    SCOPED_TRACE(ratio);
    GYREllipse* ellipse = factory.CreateEllipse(o, z, x, 3.0, 3.0 * ratio, 0, 2 * kPi);
    int evaluations = 0;
    double length = Length(ellipse, &evaluations);
    // The product 3 * ratio may round differently in double and in long double, but that
    // difference is near 1e-16, far below the tolerance of 1e-12.
    double reference = static_cast<double>(EllipsePerimeter(3.0L, 3.0L * ratio));
    EXPECT_NEAR(length, reference, 1e-12 * reference);
    EXPECT_EQ(evaluations, 0) << "elliptic integrals, no quadrature";
  }
}

TEST_F(ModelerLength, ShortEllipseArcIsIntegrated) {
  // The arc is about 4e-4 long. Subtracting two integrals taken from angle zero, each near 2,
  // would cancel more than three digits, which the tolerance of 1e-12 leaves little room for.
  GYREllipse* ellipse = factory.CreateEllipse(o, z, x, 4.0, 0.1, 1.0, 1.0 + 1.0 / 8192);
  int evaluations = 0;
  double length = Length(ellipse, &evaluations);
  double reference = static_cast<double>(EllipseArc(4.0L, 0.1L, 1.0L, 1.0L + 1.0L / 8192));
  EXPECT_NEAR(length, reference, 1e-12 * reference);
  EXPECT_GT(evaluations, 0);
  // The upper bound guards the cost: so short and smooth an arc must not set off deep subdivision.
  EXPECT_LE(evaluations, 100);
}

TEST_F(ModelerLength, EllipseArcMatchesAFineQuadrature) {
  GYREllipse* ellipse = factory.CreateEllipse(o, z, x, 5.0, 1.5, 0.3, 2.9);
  double reference = static_cast<double>(EllipseArc(5.0L, 1.5L, 0.3L, 2.9L));
  EXPECT_NEAR(Length(ellipse), reference, 1e-12 * reference);
  std::unique_ptr<GYRDynMassProperties1D> mass(GYRDynCreateMassProperties1D(ellipse));
  // Both parameters lie inside the arc's limits of 0.3 and 2.9, as a partial length on an ellipse
  // arc needs.
  double between = mass->GetLength(GYRCrvParam(1.0), GYRCrvParam(2.0));
  double part = static_cast<double>(EllipseArc(5.0L, 1.5L, 1.0L, 2.0L));
  EXPECT_NEAR(between, part, 1e-12 * part);
  EXPECT_DOUBLE_EQ(mass->GetLength(GYRCrvParam(2.0), GYRCrvParam(1.0)), between) << "either order";
}

TEST_F(ModelerLength, PCircleOnAStretchedPlaneIsAnEllipse) {
  // The first axis is 3 long, so the unit circle in parameters becomes (3 cos t, sin t), an
  // ellipse with semi-axes 3 and 1. A p-circle may use quadrature, so its count is bounded and not
  // required to be zero.
  GYRPlane* plane = factory.CreatePlane(o, GYRMathVector(3, 0, 0), GYRMathVector(0, 1, 0));
  GYRPCircle* pcircle = factory.CreatePCircle(plane, GYRSurParam(0, 0), 1.0, 0, 2 * kPi);
  double reference = static_cast<double>(EllipsePerimeter(3.0L, 1.0L));
  int evaluations = 0;
  EXPECT_NEAR(Length(pcircle, &evaluations), reference, 1e-12 * reference);
  EXPECT_LE(evaluations, 300) << "a few hundred evaluations";
}

TEST_F(ModelerLength, LengthBetweenParametersOfALine) {
  GYRLine* line = factory.CreateLine(o, GYRMathPoint(10, 0, 0));
  std::unique_ptr<GYRDynMassProperties1D> mass(GYRDynCreateMassProperties1D(line));
  // The line runs from parameter 0 to 1 over 10 units, so half of the range is 5 long.
  EXPECT_DOUBLE_EQ(mass->GetLength(GYRCrvParam(0.25), GYRCrvParam(0.75)), 5.0);
  // Unlike an arc, a line may be measured past its end: the parameters 1 to 2 cover another 10
  // units.
  EXPECT_DOUBLE_EQ(mass->GetLength(GYRCrvParam(1.0), GYRCrvParam(2.0)), 10.0) << "on the extension";
}

TEST_F(ModelerLength, ParametersBeyondAnArcAreRefused) {
  GYRCircle* arc = factory.CreateCircle(o, z, x, 1.0, 0, 1);
  std::unique_ptr<GYRDynMassProperties1D> mass(GYRDynCreateMassProperties1D(arc));
  EXPECT_MODELER_ERROR(mass->GetLength(GYRCrvParam(0.0), GYRCrvParam(2.0)), GYRModelerErrOutOfLimits,
                       "GYRDynMassProperties1D::GetLength: the parameter 2 is outside the limits");
}

TEST_F(ModelerLength, WhatCannotBeMeasuredGivesNoObject) {
  GYRLine* line = factory.CreateLine(o, GYRMathPoint(1, 0, 0));
  line->SetLimits(GYRCrvLimits(0.0, INFINITY));
  // Two kinds of refusal: a curve of infinite length gives null without an error, while a null
  // curve raises. A caller therefore has to check the result as well.
  EXPECT_EQ(GYRDynCreateMassProperties1D(line), nullptr);
  EXPECT_MODELER_ERROR(GYRDynCreateMassProperties1D(nullptr), GYRModelerErrNullArgument,
                       "GYRDynCreateMassProperties1D: the curve is null");
}

// Objects are made and deleted on any thread: a thread keeps the memory of the
// ones it deleted and gives it back when it ends (the sanitizer and memcheck
// presets see any block lost or used twice).
TEST_F(ModelerLength, MassPropertiesCrossThreadsAndOutliveThem) {
  // The arc has length 2 * 1 = 2. It is created here and outlives both threads, which use it or
  // the objects made from it.
  GYRCircle* arc = factory.CreateCircle(o, z, x, 2.0, 0, 1);
  constexpr int kObjects = 20; // more than a thread keeps
  std::vector<std::unique_ptr<GYRDynMassProperties1D>> madeThere(kObjects);
  std::thread maker([&] {
    for (auto& mass : madeThere)
      mass.reset(GYRDynCreateMassProperties1D(arc));
    // These sixty are made and deleted on the same thread, so blocks are reused there while the
    // twenty of madeThere stay alive.
    for (int i = 0; i < 3 * kObjects; ++i)
      std::unique_ptr<GYRDynMassProperties1D>(GYRDynCreateMassProperties1D(arc)).reset();
  });
  // The join must come before the vector is read; it also ends the maker, so the lengths below
  // come from objects whose thread is gone.
  maker.join();
  for (const auto& mass : madeThere)
    EXPECT_EQ(mass->GetLength(), 2.0);
  // A third thread deletes what the maker made, so the memory is released on a thread that did not
  // allocate it.
  std::thread deleter([&] { madeThere.clear(); });
  deleter.join();
  for (int i = 0; i < kObjects; ++i)
    EXPECT_EQ(Length(arc), 2.0);
}

} // namespace
