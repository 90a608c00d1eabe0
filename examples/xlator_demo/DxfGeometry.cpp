// DxfGeometry.cpp - modeler curves and points of xlator_demo's placed entities.
#include "DxfGeometry.h"

#include <cfloat>
#include <cmath>

#include "DemoGuard.h"
#include "GYRGeoFactory.h"

namespace xlator_demo {
namespace {

// The least tolerance of a full turn: a few units of the last place.
constexpr double kTurnUlps = 8 * DBL_EPSILON;

GYRMathPoint ToPoint(Vec3 p) {
  return GYRMathPoint(p.x, p.y, p.z);
}
GYRMathVector ToVector(Vec3 v) {
  return GYRMathVector(v.x, v.y, v.z);
}

// c + u cos t + v sin t for t from t0 to t0 + sweep, in local coordinates.
struct Conic {
  Vec3 c, u, v;
  double t0 = 0, sweep = kTurnRad;
};

// The placed conic on its principal axes: a circle arc when both radii agree,
// else an ellipse arc. The modeler refuses a flattened one.
GYRCurve* MakeConic(GYRGeoFactory& factory, const Conic& local, const DxfTransform& t) {
  const Vec3 c = t.Apply(local.c);
  const Vec3 u = t.ApplyLinear(local.u), v = t.ApplyLinear(local.v);
  const double phi = 0.5 * std::atan2(2 * Dot(u, v), Dot(u, u) - Dot(v, v));
  Vec3 major = std::cos(phi) * u + std::sin(phi) * v;
  Vec3 minor = std::cos(phi) * v - std::sin(phi) * u;
  double s0 = local.t0 - phi;
  if (Norm(minor) > Norm(major)) {
    const Vec3 was = major;
    major = minor;
    minor = -1.0 * was;
    s0 -= kPi / 2;
  }
  s0 = Reduce(s0 + kPi, kTurnRad) - kPi;
  const double s1 = s0 + local.sweep;
  const Vec3 normal = Cross(major, minor);
  const double a = Norm(major), b = Norm(minor);
  if (std::fabs(a - b) <= 1e-12 * a)
    return factory.CreateCircle(ToPoint(c), ToVector(normal), ToVector(major), a, s0, s1);
  return factory.CreateEllipse(ToPoint(c), ToVector(normal), ToVector(major), a, b, s0, s1);
}

// The arc of a polyline segment from a to b with a bulge (tan of a quarter of
// its signed included angle), in the polyline's own plane.
Conic BulgeArc(Vec3 a, Vec3 b, double bulge) {
  const double theta = 4 * std::atan(bulge);
  const Vec3 chord = b - a;
  const double half = Norm(chord) / 2;
  const Vec3 left = (1.0 / (2 * half)) * Vec3{-chord.y, chord.x, 0};
  Conic arc;
  arc.c = 0.5 * (a + b) + (half / std::tan(theta / 2)) * left;
  arc.u = a - arc.c;
  arc.v = (theta > 0 ? 1.0 : -1.0) * Cross(Vec3{0, 0, 1}, arc.u);
  arc.sweep = std::fabs(theta);
  return arc;
}

struct Maker {
  GYRGeoFactory& factory;
  const DxfTransform& t;
  DxfModelerGeometry& out;

  template <class Make>
  void AddCurve(Make make) {
    out.curves.push_back(Guarded(
        make, [this](const std::string& text) { out.refusals += " [segment refused: " + text + "]"; }));
  }
  void AddConic(const Conic& conic, const DxfTransform& placement) {
    AddCurve([&] { return MakeConic(factory, conic, placement); });
  }
  // A circle of the radius in the object coordinate system of normal.
  static Conic Round(Vec3 centre, double radius) {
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
    out.translatable = true;
    AddCurve([&] { return factory.CreateLine(ToPoint(t.Apply(line.start)), ToPoint(t.Apply(line.end))); });
  }
  void operator()(const DxfPoint& point) {
    out.translatable = true;
    out.point = Guarded([&] { return factory.CreatePoint(ToPoint(t.Apply(point.position))); },
                        [](const std::string&) {});
  }
  void operator()(const DxfCircle& circle) {
    out.translatable = true;
    AddConic(Round(circle.centre, circle.radius), DxfTransform::FromExtrusion(circle.normal).Then(t));
  }
  void operator()(const DxfArc& arc) {
    out.translatable = true;
    Conic conic = Round(arc.centre, arc.radius);
    const double tolerance = std::max(arc.precisionDeg, kTurnUlps * kTurnDeg);
    conic.t0 = Reduce(arc.startDeg, kTurnDeg) * kRadPerDeg;
    conic.sweep = Sweep(arc.startDeg, arc.endDeg, kTurnDeg, tolerance) * kRadPerDeg;
    AddConic(conic, DxfTransform::FromExtrusion(arc.normal).Then(t));
  }
  void operator()(const DxfEllipse& ellipse) {
    out.translatable = true;
    // Centre and major axis are world coordinates; the minor axis turns from
    // the major one around the normal.
    Conic conic;
    conic.c = ellipse.centre;
    conic.u = ellipse.majorAxis;
    const double n = Norm(ellipse.normal);
    conic.v = (n > 0 ? ellipse.ratio / n : 0.0) * Cross(ellipse.normal, ellipse.majorAxis);
    const double tolerance = std::max(ellipse.precisionRad, kTurnUlps * kTurnRad);
    conic.t0 = Reduce(ellipse.startRad, kTurnRad);
    conic.sweep = Sweep(ellipse.startRad, ellipse.endRad, kTurnRad, tolerance);
    AddConic(conic, t);
  }
  void operator()(const DxfPolyline& polyline) {
    out.translatable = true;
    const bool space = polyline.form == DxfPolylineForm::Space;
    const DxfTransform placement = space ? t : DxfTransform::FromExtrusion(polyline.normal).Then(t);
    const auto at = [&](const DxfVertex& v) { return Vec3{v.x, v.y, space ? v.z : polyline.elevation}; };
    const std::size_t n = polyline.vertices.size();
    const std::size_t segments = polyline.closed ? n : (n ? n - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
      const DxfVertex& va = polyline.vertices[i];
      const Vec3 a = at(va), b = at(polyline.vertices[(i + 1) % n]);
      if (a == b) continue;
      if (va.bulge == 0 || space)
        AddCurve(
            [&] { return factory.CreateLine(ToPoint(placement.Apply(a)), ToPoint(placement.Apply(b))); });
      else
        AddConic(BulgeArc(a, b, va.bulge), placement);
    }
  }
};

} // namespace

DxfModelerGeometry MakeGeometry(GYRGeoFactory& factory, const DxfEntity& entity, const DxfTransform& t) {
  DxfModelerGeometry out;
  std::visit(Maker{factory, t, out}, entity.shape);
  return out;
}

} // namespace xlator_demo
