// Geometry of the modeler: identity, type tests, evaluation, records, refusals.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GYRGeoFactory.h"
#include "GYRListPtrGYRCurve.h"
#include "ModelerTestSupport.h"

namespace {

// Circle limits and the cylinder's u parameter are angles in radians.
constexpr double kPi = 3.14159265358979323846;

class ModelerGeometry : public gyrtest::ModelerFaultsReset {
protected:
  GYRGeoFactory factory;
  // The vectors have length 2 and their length counts: parameters (u, v) give the point (2u, 2v,
  // 0).
  GYRPlane* Plane() {
    return factory.CreatePlane(GYRMathPoint(0, 0, 0), GYRMathVector(2, 0, 0), GYRMathVector(0, 2, 0));
  }
  // Radius 1 about the z axis, with u the angle from the x axis and v the height, so (kPi / 2, 1)
  // gives (0, 1, 1).
  GYRCylinder* Cylinder() {
    return factory.CreateCylinder(GYRMathPoint(0, 0, 0), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0), 1.0,
                                  0.0, 5.0);
  }
};

// Asks for the point alone. An error from Eval passes through to the caller, which lets tests use
// this inside EXPECT_MODELER_ERROR.
GYRMathPoint PointAt(const GYRCurve* curve, double t) {
  GYRMathPoint p;
  curve->Eval(GYRCrvParam(t), GYRCrvEvalCommand::EvalPoint, &p);
  return p;
}

// The tolerance is absolute. It is needed because sines and cosines of multiples of kPi miss their
// exact values slightly: cos(kPi / 2) is about 6e-17, not 0.
void ExpectPoint(const GYRMathPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.GetX(), x, 1e-14);
  EXPECT_NEAR(p.GetY(), y, 1e-14);
  EXPECT_NEAR(p.GetZ(), z, 1e-14);
}

TEST_F(ModelerGeometry, TypeTestsAnswerTheSpecialIdentifiers) {
  GYRPlane* plane = Plane();
  // Three columns give the expected answer, 1 or 0, to each special identifier. An ellipse answers
  // both conic and ellipse, a circle only conic, and a p-circle none of the three, although it is
  // round.
  struct Case {
    const char* name;
    GYRGeometry* object;
    int conic, ellipse, pline;
  } cases[] = {
      {"line", factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0)), 0, 0, 0},
      {"circle",
       factory.CreateCircle(GYRMathPoint(), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0), 1, 0, kPi), 1, 0,
       0},
      {"ellipse",
       factory.CreateEllipse(GYRMathPoint(), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0), 2, 1, 0, kPi), 1,
       1, 0},
      {"pline", factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(1, 1)), 0, 0, 1},
      {"pcircle", factory.CreatePCircle(plane, GYRSurParam(0.5, 0.5), 0.25, 0, kPi), 0, 0, 0},
      {"plane", plane, 0, 0, 0},
      {"cylinder", Cylinder(), 0, 0, 0},
      {"point", factory.CreatePoint(GYRMathPoint(1, 2, 3)), 0, 0, 0},
      {"body", factory.CreateBody(1, "Unknown", nullptr, 0), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test here, since the next lines would use a null pointer.
    ASSERT_NE(c.object, nullptr);
    EXPECT_EQ(c.object->IsATypeOf(0x3410004u), c.conic);
    EXPECT_EQ(c.object->IsATypeOf(0x3420004u), c.ellipse);
    EXPECT_EQ(c.object->IsATypeOf(0x3740004u), c.pline);
    EXPECT_EQ(c.object->IsATypeOf(GYRTypeIdGeometry), 1);
  }
  // These checks pick rows by position: 2 is the ellipse, 3 the p-line and 4 the p-circle. Adding
  // or moving a row above them means changing the indices.
  EXPECT_EQ(cases[3].object->IsATypeOf(GYRTypeIdPCurve), 1);
  EXPECT_EQ(cases[4].object->IsATypeOf(GYRTypeIdPCurve), 1);
  EXPECT_EQ(cases[3].object->IsATypeOf(GYRTypeIdCurve), 1);
  EXPECT_STREQ(cases[2].object->GetTypeName(), "GYREllipse");
}

TEST_F(ModelerGeometry, TestCurveHasTheChosenNameTagAndReferenceValue) {
  // Has to come before the creation, because the tag is given when the object is made.
  factory.SetNextTag(57);
  GYRLine* line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
  // Changes only the name reported; the type tests further down still answer as for a line.
  line->SetTypeName("TestCurve");
  line->AddRef();
  EXPECT_STREQ(line->GetTypeName(), "TestCurve");
  EXPECT_EQ(line->GetTag(), 57u);
  // Key 11 gives the reference count: one held by the factory and one from AddRef. Key 0 gives 0.
  EXPECT_EQ(line->GetReferenceValue(11), 2);
  EXPECT_EQ(line->GetReferenceValue(0), 0);
  EXPECT_EQ(line->IsATypeOf(0x3410004u), 0);
  ExpectPoint(PointAt(line, 0.5), 6.25, 0, 0);
  line->Release();
  EXPECT_EQ(line->GetReferenceValue(11), 1);
  // A null name brings back the name of the object's own type.
  line->SetTypeName(nullptr);
  EXPECT_STREQ(line->GetTypeName(), "GYRLine");
}

TEST_F(ModelerGeometry, TagsAreUniqueAndSkipTakenOnes) {
  GYRPoint* a = factory.CreatePoint(GYRMathPoint());
  GYRPoint* b = factory.CreatePoint(GYRMathPoint());
  EXPECT_NE(a->GetTag(), 0u);
  EXPECT_NE(a->GetTag(), b->GetTag());
  // Asks for a tag that is already in use. The factory must move on to a free one, past both a and
  // b, instead of giving two objects the same tag.
  factory.SetNextTag(a->GetTag());
  GYRPoint* c = factory.CreatePoint(GYRMathPoint());
  EXPECT_NE(c->GetTag(), a->GetTag());
  EXPECT_NE(c->GetTag(), b->GetTag());
  EXPECT_EQ(factory.FindObject(c->GetTag()), c);
  GYRGeoFactory other;
  EXPECT_EQ(other.CreatePoint(GYRMathPoint())->GetTag(), a->GetTag()) << "tags are per factory";
}

TEST_F(ModelerGeometry, ParametersMidwayFollowSetParam) {
  GYRLine* line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
  GYRCrvLimits limits;
  line->GetLimits(limits);
  GYRCrvParam start, end, middle;
  limits.GetStartParam(start);
  limits.GetEndParam(end);
  middle.SetParam(0.5, start, end);
  GYRMathPoint p;
  line->Eval(middle, GYRCrvEvalCommand::EvalPoint, &p);
  ExpectPoint(p, 6.25, 0, 0);
  EXPECT_EQ(middle.GetIndex(), 1);
  EXPECT_DOUBLE_EQ(middle.GetLocalParam(), 0.5);
}

TEST_F(ModelerGeometry, CrvParamAcrossArcsTakesTheFirstIndex) {
  // The arguments are the parameter, the local parameter and the arc index, so a and b lie on arc
  // 2 and c on arc 3.
  GYRCrvParam a(1.0, 0.25, 2), b(3.0, 0.75, 2), c(5.0, 0.5, 3), r;
  // Within one arc both values are interpolated: (1 + 3) / 2 = 2 and (0.25 + 0.75) / 2 = 0.5.
  r.SetParam(0.5, a, b);
  EXPECT_DOUBLE_EQ(r.GetParam(), 2.0);
  EXPECT_DOUBLE_EQ(r.GetLocalParam(), 0.5);
  EXPECT_EQ(r.GetIndex(), 2);
  // Local parameters of different arcs cannot be blended. The local value becomes the global one,
  // (1 + 5) / 2 = 3, and not (0.25 + 0.5) / 2 = 0.375.
  r.SetParam(0.5, a, c);
  EXPECT_DOUBLE_EQ(r.GetParam(), 3.0);
  EXPECT_DOUBLE_EQ(r.GetLocalParam(), 3.0);
  EXPECT_EQ(r.GetIndex(), 2);
}

TEST_F(ModelerGeometry, RecordsKeepWhatWasSet) {
  GYRCrvLimits unset;
  EXPECT_EQ(unset.IsSet(), 0);
  GYRCrvLimits limits(0.0, 10.0);
  GYRCrvParam low, high;
  limits.GetLow(low);
  limits.GetHigh(high);
  EXPECT_EQ(limits.IsSet(), 1);
  EXPECT_DOUBLE_EQ(low.GetParam(), 0.0);
  EXPECT_DOUBLE_EQ(high.GetParam(), 10.0);
  GYRSurParam uv(1.5, 3.125);
  // The order is local u, index u, local v, index v. The global parameters given to the
  // constructor stay as they are.
  uv.SetLocal(0.5, 1, 0.125, 3);
  EXPECT_DOUBLE_EQ(uv.GetParamU(), 1.5);
  EXPECT_DOUBLE_EQ(uv.GetParamV(), 3.125);
  EXPECT_DOUBLE_EQ(uv.GetLocalU(), 0.5);
  EXPECT_DOUBLE_EQ(uv.GetLocalV(), 0.125);
  EXPECT_EQ(uv.GetIndexU(), 1);
  EXPECT_EQ(uv.GetIndexV(), 3);
}

TEST_F(ModelerGeometry, CircleEvaluatesPointAndDerivatives) {
  // The axis has length 2 but gives only a direction: the radius stays 2, not 4. This differs from
  // a plane, whose vectors also set the scale.
  GYRCircle* circle = factory.CreateCircle(GYRMathPoint(1, 1, 0), GYRMathVector(0, 0, 1),
                                           GYRMathVector(2, 0, 0), 2.0, 0, kPi);
  GYRMathPoint p;
  GYRMathVector d1, d2, d3;
  // At a quarter turn the point is (1, 1 + 2, 0). Each derivative turns the radius vector (0, 2,
  // 0) by another 90 degrees: (-2, 0, 0), then (0, -2, 0), then (2, 0, 0).
  circle->Eval(GYRCrvParam(kPi / 2), GYRCrvEvalCommand::EvalAll, &p, &d1, &d2, &d3);
  ExpectPoint(p, 1, 3, 0);
  ExpectPoint(GYRMathPoint(d1.GetX(), d1.GetY(), d1.GetZ()), -2, 0, 0);
  ExpectPoint(GYRMathPoint(d2.GetX(), d2.GetY(), d2.GetZ()), 0, -2, 0);
  ExpectPoint(GYRMathPoint(d3.GetX(), d3.GetY(), d3.GetZ()), 2, 0, 0);
}

TEST_F(ModelerGeometry, EvaluationFillsOnlyWhatTheCommandAsks) {
  GYRLine* line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 2, 3));
  // Values that the line cannot produce at this parameter, so an unwanted write would show.
  GYRMathPoint p(9, 9, 9);
  GYRMathVector d1(7, 7, 7);
  line->Eval(GYRCrvParam(1.0), GYRCrvEvalCommand::EvalFirstDeriv, &p, &d1);
  ExpectPoint(p, 9, 9, 9);
  EXPECT_DOUBLE_EQ(d1.GetZ(), 3.0);
  EXPECT_MODELER_ERROR(line->Eval(GYRCrvParam(1.0), GYRCrvEvalCommand::EvalPoint, nullptr),
                       GYRModelerErrNullArgument, "GYRCurve::Eval: the point asked for is null");
  // The second derivative is asked for but no pointer is passed for it, which is refused just like
  // a null point.
  EXPECT_MODELER_ERROR(line->Eval(GYRCrvParam(1.0), GYRCrvEvalCommand::EvalSecondDeriv, &p, &d1),
                       GYRModelerErrNullArgument, "second derivative");
}

TEST_F(ModelerGeometry, OnlyLinesEvaluateBeyondTheirLimits) {
  GYRLine* line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
  // Twice the length of the line: 2 * 12.5 = 25.
  ExpectPoint(PointAt(line, 2.0), 25, 0, 0);
  GYRCircle* circle =
      factory.CreateCircle(GYRMathPoint(), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0), 1, 0, 1);
  EXPECT_MODELER_ERROR(PointAt(circle, 1.5), GYRModelerErrOutOfLimits, "outside the limits");
  // An overshoot as small as rounding leaves is accepted, while 1.5 above is refused.
  ExpectPoint(PointAt(circle, 1.0 + 1e-14), std::cos(1.0), std::sin(1.0), 0);
  GYRPLine* pline = factory.CreatePLine(Plane(), GYRSurParam(0, 0), GYRSurParam(1, 1));
  // A p-line is straight in parameter space but still keeps to its limits, unlike a line.
  EXPECT_MODELER_ERROR(PointAt(pline, -0.5), GYRModelerErrOutOfLimits, "outside the limits");
  EXPECT_MODELER_ERROR(PointAt(line, NAN), GYRModelerErrOutOfLimits, "not finite");
}

// From (0, 0) to (1, 1) the surface parameters equal t, and the plane doubles them: t = 0.5 gives
// (0.5, 0.5) and the point (1, 1, 0).
TEST_F(ModelerGeometry, PLineOnAPlaneMapsItsSamples) {
  GYRPLine* pcurve = factory.CreatePLine(Plane(), GYRSurParam(0, 0), GYRSurParam(1, 1));
  pcurve->SetTypeName("PC1");
  const double ts[] = {0.0, 0.5, 1.0};
  for (double t : ts) {
    SCOPED_TRACE(t);
    GYRSurParam uv;
    pcurve->Eval(GYRCrvParam(t), GYRCrvEvalCommand::EvalPoint, &uv);
    EXPECT_DOUBLE_EQ(uv.GetParamU(), t);
    EXPECT_DOUBLE_EQ(uv.GetParamV(), t);
    ExpectPoint(PointAt(pcurve, t), 2 * t, 2 * t, 0);
  }
  GYRSurface* support = pcurve->GetSupport();
  EXPECT_EQ(support->IsClosedU(), 0);
  EXPECT_EQ(support->IsClosedV(), 0);
  // Asking for the support has not added a reference of its own, so the caller has none to
  // release.
  EXPECT_EQ(support->GetReferenceValue(11), 2) << "the factory and the p-line";
}

TEST_F(ModelerGeometry, CylinderIsClosedInU) {
  GYRCylinder* cylinder = Cylinder();
  EXPECT_EQ(cylinder->IsClosedU(), 1);
  EXPECT_EQ(cylinder->IsClosedV(), 0);
  GYRPLine* helix = factory.CreatePLine(cylinder, GYRSurParam(0, 0), GYRSurParam(kPi / 2, 1));
  ExpectPoint(PointAt(helix, 1.0), 0, 1, 1);
  GYRMathVector d1, d2;
  // The point may be null because the command does not ask for it. With u = t * kPi / 2, the
  // derivatives at t = 0 are kPi / 2 in y and -(kPi / 2) squared in x.
  helix->Eval(GYRCrvParam(0.0), GYRCrvEvalCommand::EvalFirstDeriv | GYRCrvEvalCommand::EvalSecondDeriv,
              nullptr, &d1, &d2);
  EXPECT_NEAR(d1.GetY(), kPi / 2, 1e-15);
  EXPECT_NEAR(d2.GetX(), -(kPi / 2) * (kPi / 2), 1e-15);
  GYRMathPoint p;
  GYRMathVector d3;
  // Refused although every output is given, so the cause is the curve on a curved support and not
  // a missing pointer.
  EXPECT_MODELER_ERROR(helix->Eval(GYRCrvParam(0.0), GYRCrvEvalCommand::EvalAll, &p, &d1, &d2, &d3),
                       GYRModelerErrBadInput, "no third derivative");
}

TEST_F(ModelerGeometry, SetLimitsAcceptsWhatTheKindTakes) {
  GYRLine* line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0));
  // Only the line takes infinite limits; the same upper limit is refused for the circle below.
  line->SetLimits(GYRCrvLimits(-INFINITY, INFINITY));
  EXPECT_TRUE(std::isinf(line->GetHighParam()));
  GYRCircle* circle =
      factory.CreateCircle(GYRMathPoint(), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0), 1, 0, 1);
  // Each row breaks one rule. The last is 7 radians wide, more than a full turn of about 6.283.
  struct Case {
    const char* name;
    GYRCrvLimits limits;
    const char* text;
  } refused[] = {
      {"unset", GYRCrvLimits(), "not set"},
      {"empty", GYRCrvLimits(1.0, 1.0), "empty"},
      {"infinite", GYRCrvLimits(0.0, INFINITY), "not finite"},
      {"wider than a turn", GYRCrvLimits(0.0, 7.0), "wider"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_MODELER_ERROR(circle->SetLimits(c.limits), GYRModelerErrBadInput, c.text);
  }
  // Exactly one turn wide, the widest range a circle accepts, and the low limit may be negative.
  circle->SetLimits(GYRCrvLimits(-kPi, kPi));
  EXPECT_DOUBLE_EQ(circle->GetLowParam(), -kPi);
}

TEST_F(ModelerGeometry, UnusableInputIsRefused) {
  GYRMathPoint o(0, 0, 0);
  GYRMathVector z(0, 0, 1), x(1, 0, 0);
  // Each row spoils one argument of a creation. For the long line both ends are finite, but their
  // distance of 2e308 exceeds the largest double, about 1.8e308. An axis along the normal leaves
  // no direction in the circle's plane from which to measure angles. The lambdas capture o, z and
  // x by reference, so the table must not outlive this test.
  gyrtest::Refusal cases[] = {
      {"line of one point", [&] { factory.CreateLine(o, o); }, GYRModelerErrBadInput, "same point"},
      {"line longer than a double",
       [&] { factory.CreateLine(GYRMathPoint(-1e308, 0, 0), GYRMathPoint(1e308, 0, 0)); },
       GYRModelerErrBadInput, "too far apart"},
      {"circle radius 0", [&] { factory.CreateCircle(o, z, x, 0.0, 0, 1); }, GYRModelerErrBadInput, "radius"},
      {"circle axis along normal", [&] { factory.CreateCircle(o, z, z, 1.0, 0, 1); }, GYRModelerErrBadInput,
       "parallel"},
      {"circle angles reversed", [&] { factory.CreateCircle(o, z, x, 1.0, 1, 0); }, GYRModelerErrBadInput,
       "angles"},
      {"ellipse minor 0", [&] { factory.CreateEllipse(o, z, x, 1.0, 0.0, 0, 1); }, GYRModelerErrBadInput,
       "minor radius"},
      {"plane flat", [&] { factory.CreatePlane(o, x, x); }, GYRModelerErrBadInput, "parallel"},
      {"p-line without support", [&] { factory.CreatePLine(nullptr, GYRSurParam(), GYRSurParam(1, 1)); },
       GYRModelerErrNullArgument, "GYRGeoFactory::CreatePLine: the support surface is null"},
      {"face without surface", [&] { factory.CreateFace(nullptr, nullptr); }, GYRModelerErrNullArgument,
       "surface is null"},
      {"point not finite", [&] { factory.CreatePoint(GYRMathPoint(NAN, 0, 0)); }, GYRModelerErrBadInput,
       "finite"},
  };
  int before = factory.LiveObjectCount();
  for (const gyrtest::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_MODELER_ERROR(c.create(), c.id, c.text);
  }
  // Checked once after all rows: no refused creation may leave an object in the factory.
  EXPECT_EQ(factory.LiveObjectCount(), before);
}

TEST_F(ModelerGeometry, SupportOfAnotherFactoryIsRefused) {
  GYRGeoFactory other;
  // A valid plane, refused only because another factory holds it.
  GYRPlane* foreign = other.CreatePlane(GYRMathPoint(), GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0));
  EXPECT_MODELER_ERROR(factory.CreatePLine(foreign, GYRSurParam(), GYRSurParam(1, 1)), GYRModelerErrBadInput,
                       "not in this factory");
}

TEST_F(ModelerGeometry, CurveListsCountFromOne) {
  GYRListPtrGYRCurve curves;
  GYRLine* line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0));
  curves.Append(line);
  EXPECT_EQ(curves.Size(), 1);
  EXPECT_EQ(curves[1], line);
  // One past the end raises an error instead of reading beyond the list.
  EXPECT_THROW(curves[2], GYRInternalError::ThrowSmartPtr);
}

} // namespace
