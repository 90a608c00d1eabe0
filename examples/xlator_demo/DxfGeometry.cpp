// DxfGeometry.cpp - modeler curves and points of xlator_demo's placed entities.
#include "DxfGeometry.h"

#include <cmath>

#include "DemoGuard.h"
#include "DxfGeometryParts.h"
#include "GYRGeoFactory.h"

namespace xlator_demo {
namespace geometry {
namespace {

// Makes modeler curves or a point from one placed DXF entity, and passes hatches and faces on to
// MakeHatch and MakeFace. MakeGeometry resets the output, then a Maker visits the entity's shape
// and writes what it makes into that output. Circles, arcs, ellipses and bulged segments become a
// Conic in local coordinates, which MakeConic places; splines go through PrepareSpline and
// MakeSpline. The factory calls made here run under Guarded, so a refusal leaves a null and not an
// abandoned entity.
bool IsIdentity(const DxfTransform& t) {
  const DxfTransform identity;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (t.linear[i][j] != identity.linear[i][j]) return false;
  return IsZero(t.origin);
}

// The placed conic on its principal axes: a circle arc when both radii agree,
// else an ellipse arc. The modeler refuses a flattened one.
GYRCurve* MakeConic(GYRGeoFactory& factory, const Conic& local, const DxfTransform& t) {
  const Vec3 c = t.Apply(local.c);
  const Vec3 u = t.ApplyLinear(local.u), v = t.ApplyLinear(local.v);
  // Placed u and v need not be perpendicular; this is the parameter where the curve is farthest
  // from c. For u = (1, 0, 0), v = (1, 1, 0) it is atan2(2, -1) / 2 = 1.017, giving perpendicular
  // axes of lengths 1.618 and 0.618.
  const double phi = 0.5 * std::atan2(2 * Dot(u, v), Dot(u, u) - Dot(v, v));
  Vec3 major = std::cos(phi) * u + std::sin(phi) * v;
  Vec3 minor = std::cos(phi) * v - std::sin(phi) * u;
  // The same curve is major cos s + minor sin s with s = t - phi, so the start shifts and the
  // sweep stays.
  double s0 = local.t0 - phi;
  // The angle already picks the longer axis, so this swap only catches rounding when both are
  // nearly equal. Negating the old major axis and turning back a quarter keeps the points and the
  // normal as they were.
  if (Norm(minor) > Norm(major)) {
    const Vec3 was = major;
    major = minor;
    minor = -1.0 * was;
    s0 -= kPi / 2;
  }
  s0 = Reduce(s0 + kPi, kTurnRad) - kPi;
  // The end is not reduced on its own: an arc across the wrap would end before its start, and a
  // full turn would shrink to nothing.
  const double s1 = s0 + local.sweep;
  // Taken from the placed axes, the normal flips under a mirroring placement, so the curve still
  // runs from start to end.
  const Vec3 normal = Cross(major, minor);
  const double a = Norm(major), b = Norm(minor);
  // Relative to the radius, so the choice does not depend on the drawing's scale: at a = 1000 the
  // radii may differ by 1e-9.
  if (std::fabs(a - b) <= 1e-12 * a)
    return factory.CreateCircle(ToPoint(c), ToVector(normal), ToVector(major), a, s0, s1);
  return factory.CreateEllipse(ToPoint(c), ToVector(normal), ToVector(major), a, b, s0, s1);
}

std::vector<GYRMathPoint> Placed(const std::vector<Vec3>& points, const DxfTransform& t) {
  std::vector<GYRMathPoint> placed;
  placed.reserve(points.size());
  for (const Vec3& p : points)
    placed.push_back(ToPoint(t.Apply(p)));
  return placed;
}

// A geometry the factory made for a moment: removed on every path out.
struct Transient {
  GYRGeoFactory& factory;
  GYRGeometry* object;
  ~Transient() {
    if (object) factory.Remove(object, 1);
  }
};

// The spline of the control points, placed; or the cubic through the fit
// points, made where the file puts them and placed by its control points, so
// that a block's scale maps the very curve the file interpolates.
GYRCurve* MakeSpline(GYRGeoFactory& factory, const DxfSpline& spline, const DxfTransform& t) {
  const SplineInput in = PrepareSpline(spline);
  if (!spline.controlPoints.empty()) {
    const std::vector<GYRMathPoint> points = Placed(spline.controlPoints, t);
    return factory.CreateBSplineCurve(spline.degree, static_cast<int>(points.size()), points.data(),
                                      in.weights.empty() ? nullptr : in.weights.data(),
                                      static_cast<int>(spline.knots.size()), spline.knots.data(),
                                      in.periodic);
  }
  const std::vector<GYRMathPoint> fit = Placed(in.fitPoints, DxfTransform());
  const GYRMathVector start = ToVector(in.startTangent ? *in.startTangent : Vec3());
  const GYRMathVector end = ToVector(in.endTangent ? *in.endTangent : Vec3());
  GYRBSplineCurve* local =
      factory.CreateBSplineCurveThrough(static_cast<int>(fit.size()), fit.data(),
                                        in.startTangent ? &start : nullptr, in.endTangent ? &end : nullptr);
  // Must come before the Transient below, which would remove the curve being returned.
  if (!local || IsIdentity(t)) return local;
  const Transient made{factory, local};
  const GYRBSplineData& data = local->GetData();
  std::vector<Vec3> controls(static_cast<std::size_t>(data.GetControlPointCount()));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // The modeler counts control points from 1.
    const int index = static_cast<int>(i) + 1;
    controls[i] = {data.GetCoordinate(index, 0), data.GetCoordinate(index, 1), data.GetCoordinate(index, 2)};
  }
  const std::vector<GYRMathPoint> points = Placed(controls, t);
  // An affine placement moves only the control points; degree, knots and periodicity carry over.
  // data belongs to the local curve, which is removed only after this call has read it.
  return factory.CreateBSplineCurve(data.GetDegree(), static_cast<int>(points.size()), points.data(), nullptr,
                                    data.GetKnotCount(), data.Knots().data(), data.IsPeriodic());
}

struct Maker {
  GYRGeoFactory& factory;
  const GYRTopData& topData;
  const DemoBudgets& budgets;
  const DxfEntity& entity;
  const DxfTransform& t;
  DxfModelerGeometry& out;

  template <class Make>
  void AddCurve(Make make) {
    out.curves.push_back(
        Guarded(make, [this](const std::string& text) { NoteRefusal(out, "segment", text); }));
  }
  void AddConic(const Conic& conic, const DxfTransform& placement) {
    AddCurve([&] { return MakeConic(factory, conic, placement); });
  }
  // A circle of the radius in the object coordinate system of normal.
  static Conic Round(Vec3 centre, double radius) {
    // t0 and sweep keep their defaults, 0 and a full turn, which is all a circle needs; an arc
    // overwrites them.
    Conic conic;
    conic.c = centre;
    conic.u = {radius, 0, 0};
    conic.v = {0, radius, 0};
    return conic;
  }

  // What DxfPlacement expands or the demo does not translate gives nothing.
  void operator()(const DxfUnsupported&) {}
  void operator()(const DxfInsert&) {}

  void operator()(const DxfLine& line) {
    out.form = DxfGeometryForm::Wire;
    AddCurve([&] { return factory.CreateLine(ToPoint(t.Apply(line.start)), ToPoint(t.Apply(line.end))); });
  }
  void operator()(const DxfPoint& point) {
    out.form = DxfGeometryForm::Point;
    // The reason of a refusal is dropped here; a null point is the only sign of it.
    out.point = Guarded([&] { return factory.CreatePoint(ToPoint(t.Apply(point.position))); },
                        [](const std::string&) {});
  }
  void operator()(const DxfCircle& circle) {
    out.form = DxfGeometryForm::Wire;
    // The order matters: the extrusion takes the circle from its own coordinate system to the
    // block's, and only then does t place it.
    AddConic(Round(circle.centre, circle.radius), DxfTransform::FromExtrusion(circle.normal).Then(t));
  }
  void operator()(const DxfArc& arc) {
    out.form = DxfGeometryForm::Wire;
    Conic conic = Round(arc.centre, arc.radius);
    const double tolerance = std::max(arc.precisionDeg, kTurnUlps * kTurnDeg);
    conic.t0 = Reduce(arc.startDeg, kTurnDeg) * kRadPerDeg;
    conic.sweep = Sweep(arc.startDeg, arc.endDeg, kTurnDeg, tolerance) * kRadPerDeg;
    AddConic(conic, DxfTransform::FromExtrusion(arc.normal).Then(t));
  }
  void operator()(const DxfEllipse& ellipse) {
    out.form = DxfGeometryForm::Wire;
    // Centre and major axis are world coordinates; the minor axis turns from
    // the major one around the normal.
    Conic conic;
    conic.c = ellipse.centre;
    conic.u = ellipse.majorAxis;
    const double n = Norm(ellipse.normal);
    // The cross product is as long as normal times major axis, so n is divided out: normal (0, 0,
    // 2), major (4, 0, 0) and ratio 0.5 give 0.25 * (0, 8, 0) = (0, 2, 0). A zero normal gives a
    // flattened conic.
    conic.v = (n > 0 ? ellipse.ratio / n : 0.0) * Cross(ellipse.normal, ellipse.majorAxis);
    const double tolerance = std::max(ellipse.precisionRad, kTurnUlps * kTurnRad);
    conic.t0 = Reduce(ellipse.startRad, kTurnRad);
    conic.sweep = Sweep(ellipse.startRad, ellipse.endRad, kTurnRad, tolerance);
    AddConic(conic, t);
  }
  void operator()(const DxfPolyline& polyline) {
    out.form = DxfGeometryForm::Wire;
    const bool space = polyline.form == DxfPolylineForm::Space;
    const DxfTransform placement = space ? t : DxfTransform::FromExtrusion(polyline.normal).Then(t);
    out.normal = Cross(placement.ApplyLinear({1, 0, 0}), placement.ApplyLinear({0, 1, 0}));
    const auto at = [&](const DxfVertex& v) { return Vec3{v.x, v.y, space ? v.z : polyline.elevation}; };
    const std::size_t n = polyline.vertices.size();
    // Four vertices make four segments when closed, the last back to vertex 0, and three when
    // open. The test of n keeps n - 1 from wrapping round on an empty polyline.
    const std::size_t segments = polyline.closed ? n : (n ? n - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
      const DxfVertex& va = polyline.vertices[i];
      const Vec3 a = at(va), b = at(polyline.vertices[(i + 1) % n]);
      // BulgeArc also relies on this, since it divides by the chord's length.
      if (a == b) continue;
      // A zero bulge has no finite centre, and BulgeArc works only in a plane of constant z, so
      // space polylines get straight segments.
      if (va.bulge == 0 || space)
        AddCurve(
            [&] { return factory.CreateLine(ToPoint(placement.Apply(a)), ToPoint(placement.Apply(b))); });
      else
        AddConic(BulgeArc(a, b, va.bulge), placement);
    }
  }
  void operator()(const DxfSpline& spline) {
    out.form = DxfGeometryForm::Wire;
    AddCurve([&] { return MakeSpline(factory, spline, t); });
  }
  void operator()(const DxfHatch& hatch) { MakeHatch(factory, topData, budgets, entity, hatch, t, out); }
  void operator()(const DxfFace& face) { MakeFace(factory, topData, face, t, out); }
};

} // namespace

// Needs a and b apart and a bulge other than 0. From (0, 0) to (2, 0) with bulge 1, theta is pi
// and the centre (1, 0); u = (-1, 0) and v = (0, -1), so the half circle passes through (1, -1),
// right of the chord.
Conic BulgeArc(Vec3 a, Vec3 b, double bulge) {
  const double theta = 4 * std::atan(bulge);
  const Vec3 chord = b - a;
  const double half = Norm(chord) / 2;
  const Vec3 left = (1.0 / (2 * half)) * Vec3{-chord.y, chord.x, 0};
  Conic arc;
  // The tangent's sign picks the side: beyond a half circle it turns negative for a positive
  // bulge, and the centre crosses the chord.
  arc.c = 0.5 * (a + b) + (half / std::tan(theta / 2)) * left;
  arc.u = a - arc.c;
  // The direction goes into v, so that the sweep stays positive; u points at a, so the arc starts
  // at parameter 0.
  arc.v = (theta > 0 ? 1.0 : -1.0) * Cross(Vec3{0, 0, 1}, arc.u);
  arc.sweep = std::fabs(theta);
  return arc;
}

SplineInput PrepareSpline(const DxfSplineData& spline) {
  SplineInput in;
  const std::size_t count = spline.controlPoints.size();
  if (!spline.weights.empty()) {
    // With 5 control points and 3 weights, 3 are copied and the resize adds two of 1; with 7
    // weights only 5 are copied.
    in.weights.assign(spline.weights.begin(),
                      spline.weights.begin() + std::min(count, spline.weights.size()));
    in.weights.resize(count, 1.0);
  }
  in.periodic = spline.periodic && spline.knots.size() == count + 1 ? 1 : 0;
  // Only neighbouring repeats go; a curve may pass through the same point again later.
  for (const Vec3& p : spline.fitPoints)
    if (in.fitPoints.empty() || !(p == in.fitPoints.back())) in.fitPoints.push_back(p);
  if (spline.closed && in.fitPoints.size() > 1 && !(in.fitPoints.back() == in.fitPoints.front()))
    in.fitPoints.push_back(in.fitPoints.front());
  // Points into the argument, so the spline must outlive the result.
  if (!IsZero(spline.startTangent)) in.startTangent = &spline.startTangent;
  if (!IsZero(spline.endTangent)) in.endTangent = &spline.endTangent;
  return in;
}

} // namespace geometry

// Forgets the pointers only; the objects they name are not removed from the factory.
void DxfModelerGeometry::Reset() {
  form = DxfGeometryForm::None;
  curves.clear();
  point = nullptr;
  planes.clear();
  faces.clear();
  normal = {0, 0, 1};
  corners.clear();
  refusals.clear();
}

void MakeGeometry(GYRGeoFactory& factory, const GYRTopData& topData, const DemoBudgets& budgets,
                  const DxfEntity& entity, const DxfTransform& t, DxfModelerGeometry& out) {
  // Needed because the visitors append to the lists, and because an unsupported kind writes
  // nothing and so must find the form None.
  out.Reset();
  std::visit(geometry::Maker{factory, topData, budgets, entity, t, out}, entity.shape);
}

} // namespace xlator_demo
