// GYRSurfaces.cpp - surfaces (plane, cylinder) and p-curves (p-line, p-circle, p-ellipse) on them; the
// p-ellipse's creation.
#include <cmath>
#include <limits>

#include "GYRCylinder.h"
#include "GYRModelerBuilder.h"
#include "GYRModelerQuadrature.h"
#include "GYRPCircle.h"
#include "GYRPEllipse.h"
#include "GYRPLine.h"
#include "GYRPlane.h"

using gyrmodeler::V3;

namespace {

void Put(double out[3], V3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// The z component of a 2D cross product, positive when b lies counterclockwise of a: (1, 0) with
// (0, 1) gives 1 and the swapped pair gives -1. The signs of all the swept areas below come from
// this.
double Cross2(double au, double av, double bu, double bv) {
  return au * bv - av * bu;
}

// The box is laid out as uMin, uMax, vMin, vMax and only ever grows, so the caller supplies the
// starting values. fmin and fmax return the other operand when one is NaN, so a NaN coordinate
// leaves its two bounds as they were.
void WidenBox(double box[4], double u, double v) {
  box[0] = std::fmin(box[0], u);
  box[1] = std::fmax(box[1], u);
  box[2] = std::fmin(box[2], v);
  box[3] = std::fmax(box[3], v);
}

// An arc of (u, v): centre + cos t a + sin t b (a circle when a and b are orthogonal and of one length).
struct TrigArc {
  double c[2], a[2], b[2];

  // With t in radians, the derivatives follow from differentiating cos and sin: d2 is centre minus
  // uv, and d3 is the negative of d1. All four outputs are written on each call, so none may be
  // null.
  void Eval(double t, double uv[2], double d1[2], double d2[2], double d3[2]) const {
    double cs = std::cos(t), sn = std::sin(t);
    for (int i = 0; i < 2; ++i) {
      uv[i] = c[i] + cs * a[i] + sn * b[i];
      d1[i] = -sn * a[i] + cs * b[i];
      d2[i] = -cs * a[i] - sn * b[i];
      d3[i] = sn * a[i] - cs * b[i];
    }
  }
  void At(double t, double uv[2]) const {
    double d1[2], d2[2], d3[2];
    Eval(t, uv, d1, d2, d3);
  }
  // (uv - o) x uv' = (c - o) x uv' + a x b, so half its integral has a closed form.
  double SweptArea(double t0, double t1, const double o[2]) const {
    double p0[2], p1[2];
    At(t0, p0);
    At(t1, p1);
    // The first term is the centre's offset from o crossed with the chord, the second the sector
    // about the centre. For a unit circle centred at (1, 0), o at (0, 0) and t from 0 to pi/2, the
    // chord is (-1, 1), so the result is 0.5 * (1 + pi/2), about 1.285: a triangle of 0.5 plus a
    // quarter disc. Swapping t0 and t1 flips the sign.
    return 0.5 * (Cross2(c[0] - o[0], c[1] - o[1], p1[0] - p0[0], p1[1] - p0[1]) +
                  Cross2(a[0], a[1], b[0], b[1]) * (t1 - t0));
  }
  // The ends, and each turning point of u or v inside [t0, t1] (where -sin t a + cos t b has a zero).
  void Widen(double t0, double t1, double box[4]) const {
    double p[2];
    for (double t : {t0, t1}) {
      At(t, p);
      WidenBox(box, p[0], p[1]);
    }
    for (int axis = 0; axis < 2; ++axis) {
      // Setting -sin t a + cos t b to zero gives tan t = b / a, so the turning points of this axis
      // sit at atan2(b, a) and at every multiple of pi from there, minima and maxima alternating.
      double first = std::atan2(b[axis], a[axis]);
      // ceil picks the first turning point not before t0. For u on a circle first is 0; with t0 =
      // pi/2 and t1 = 3 pi/2, k starts at 1, t = pi is taken (the leftmost point), and k = 2 gives
      // 2 pi, past t1. This needs t0 <= t1: for a reversed range the loop ends at once and only
      // the two ends count.
      for (double k = std::ceil((t0 - first) / gyrmodeler::kPi); first + k * gyrmodeler::kPi <= t1;
           k += 1.0) {
        At(first + k * gyrmodeler::kPi, p);
        // Both coordinates go in although only one turns here; the point lies on the arc, so the
        // box stays tight.
        WidenBox(box, p[0], p[1]);
      }
    }
  }
};

// Angle 0 points along +u and pi/2 along +v, the same parameterization as GYRPCircle::EvalUV. The
// two must stay in step, or areas and boxes would describe another arc than the one evaluated.
TrigArc CircleArc(const GYRSurParam& center, double radius) {
  return {{center.GetParamU(), center.GetParamV()}, {radius, 0.0}, {0.0, radius}};
}

// The minor axis is the major one turned a quarter counterclockwise and scaled by ratio. A major
// axis of (3, 4) with ratio 0.5 gives (-2, 1.5), of length 2.5 against 5. With a positive ratio
// the arc therefore runs counterclockwise in (u, v) as t grows.
TrigArc EllipseArc(const GYRSurParam& center, const GYRMathVector2D& major, double ratio) {
  return {{center.GetParamU(), center.GetParamV()},
          {major.GetX(), major.GetY()},
          {-ratio * major.GetY(), ratio * major.GetX()}};
}

} // namespace

// ------------------------------------------------------------------ GYRSurface

int GYRSurface::IsATypeOf(unsigned int typeId) const noexcept {
  // Each kind tests its own id and then asks its base, so a plane also answers to the surface id
  // and to whatever GYRGeometry accepts. A new kind must keep the chain or lose its base types.
  return typeId == GYRTypeIdSurface || GYRGeometry::IsATypeOf(typeId);
}

// The fault point comes first, then the kind's virtual answer. ClosedU is noexcept, so the fault
// point is the only part of this call that can raise; ClosedV is handled likewise.
int GYRSurface::IsClosedU() const {
  GYRModelerFaultPoint("GYRSurface::IsClosedU");
  return ClosedU();
}

int GYRSurface::IsClosedV() const {
  GYRModelerFaultPoint("GYRSurface::IsClosedV");
  return ClosedV();
}

void GYRSurface::GetLimits(GYRSurLimits& limits) const {
  GYRModelerFaultPoint("GYRSurface::GetLimits");
  limits = _limits;
}

void GYRSurface::Eval(const GYRSurParam& param, GYRMathPoint* point, GYRMathVector* du,
                      GYRMathVector* dv) const {
  static const char* const op = "GYRSurface::Eval";
  GYRModelerFaultPoint(op);
  // Only finiteness is required: the limits are not consulted, since a surface also evaluates on
  // its extension. The test comes before any output is written.
  if (!std::isfinite(param.GetParamU()) || !std::isfinite(param.GetParamV()))
    GYR_MODELER_RAISEF(GYRModelerErrOutOfLimits, op, "the parameter (%g, %g) is not finite",
                       param.GetParamU(), param.GetParamV());
  Partials at;
  EvalPartials(param.GetParamU(), param.GetParamV(), at);
  if (point) *point = gyrmodeler::ToPoint(gyrmodeler::FromArray(at.p));
  if (du) *du = gyrmodeler::ToVector(gyrmodeler::FromArray(at.su));
  if (dv) *dv = gyrmodeler::ToVector(gyrmodeler::FromArray(at.sv));
}

// ------------------------------------------------------------------ GYRPlane

GYRPlane::GYRPlane(const GYRMathPoint& origin, const GYRMathVector& u, const GYRMathVector& v,
                   const GYRSurLimits& limits) noexcept
    : GYRSurface(limits), _origin(origin), _u(u), _v(v) {}

int GYRPlane::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdPlane || GYRSurface::IsATypeOf(typeId);
}

// The map is linear, so the first partials are U and V themselves at any (u, v). The zero second
// partials still have to be stored: Partials has no initializers, and GYRPCurve::EvalAt reads them
// for its second derivative.
void GYRPlane::EvalPartials(double u, double v, Partials& out) const noexcept {
  V3 a = gyrmodeler::ToV3(_u);
  V3 b = gyrmodeler::ToV3(_v);
  Put(out.p, gyrmodeler::ToV3(_origin) + u * a + v * b);
  Put(out.su, a);
  Put(out.sv, b);
  Put(out.suu, V3{0, 0, 0});
  Put(out.suv, V3{0, 0, 0});
  Put(out.svv, V3{0, 0, 0});
}

// Thirteen values in fixed order: origin, U, V, then the four limits. The limits are recorded in
// full because, unlike a cylinder's, they all come from the caller.
void GYRPlane::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "plane";
  const GYRSurLimits& box = GetParamBox();
  values = {_origin.GetX(), _origin.GetY(), _origin.GetZ(), _u.GetX(), _u.GetY(),
            _u.GetZ(),      _v.GetX(),      _v.GetY(),      _v.GetZ(), box.GetUMin(),
            box.GetUMax(),  box.GetVMin(),  box.GetVMax()};
}

// ------------------------------------------------------------------ GYRCylinder

GYRCylinder::GYRCylinder(const GYRMathPoint& origin, const GYRMathVector& axis, const GYRMathVector& xAxis,
                         const GYRMathVector& yAxis, double radius, double vMin, double vMax) noexcept
    : GYRSurface(GYRSurLimits(0.0, 2.0 * gyrmodeler::kPi, vMin, vMax)), _origin(origin), _axis(axis),
      _xAxis(xAxis), _yAxis(yAxis), _radius(radius) {}

int GYRCylinder::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdCylinder || GYRSurface::IsATypeOf(typeId);
}

// u is an angle in radians and v a multiple of the axis vector. With radius 2, u = pi/2 and v = 3,
// the point is origin + 2 y + 3 axis, su is -2 x and suu is -2 y, pointing back at the axis. Only
// suu is non-zero among the second partials, as sv does not depend on u or v.
void GYRCylinder::EvalPartials(double u, double v, Partials& out) const noexcept {
  V3 x = gyrmodeler::ToV3(_xAxis);
  V3 y = gyrmodeler::ToV3(_yAxis);
  V3 a = gyrmodeler::ToV3(_axis);
  double c = _radius * std::cos(u);
  double s = _radius * std::sin(u);
  Put(out.p, gyrmodeler::ToV3(_origin) + c * x + s * y + v * a);
  Put(out.su, (-s) * x + c * y);
  Put(out.sv, a);
  Put(out.suu, (-c) * x + (-s) * y);
  Put(out.suv, V3{0, 0, 0});
  Put(out.svv, V3{0, 0, 0});
}

// Twelve values. The u limits are left out because the constructor fixes them at 0 to 2 pi, and
// the y axis is left out too; the order is otherwise origin, axis, x axis, radius, v limits.
void GYRCylinder::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "cylinder";
  const GYRSurLimits& box = GetParamBox();
  values = {_origin.GetX(), _origin.GetY(), _origin.GetZ(), _axis.GetX(), _axis.GetY(),  _axis.GetZ(),
            _xAxis.GetX(),  _xAxis.GetY(),  _xAxis.GetZ(),  _radius,      box.GetVMin(), box.GetVMax()};
}

// ------------------------------------------------------------------ GYRPCurve

GYRPCurve::GYRPCurve(GYRSurface* support, double low, double high) : GYRCurve(low, high), _support(support) {}

GYRPCurve::~GYRPCurve() = default;

int GYRPCurve::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdPCurve || GYRCurve::IsATypeOf(typeId);
}

GYRSurface* GYRPCurve::GetSupport() const {
  GYRModelerFaultPoint("GYRPCurve::GetSupport");
  return _support.Get();
}

// The command decides what is written: an output not asked for is left alone even when its pointer
// is given, and may be null.
void GYRPCurve::Eval(const GYRCrvParam& param, GYRCrvEvalCommand command, GYRSurParam* uv,
                     GYRMathVector2D* d1, GYRMathVector2D* d2, GYRMathVector2D* d3) const {
  static const char* const op = "GYRPCurve::Eval";
  GYRModelerFaultPoint(op);
  bool wantPoint = command.Has(GYRCrvEvalCommand::EvalPoint);
  bool want1 = command.Has(GYRCrvEvalCommand::EvalFirstDeriv);
  bool want2 = command.Has(GYRCrvEvalCommand::EvalSecondDeriv);
  bool want3 = command.Has(GYRCrvEvalCommand::EvalThirdDeriv);
  // All the null tests and the parameter check come before the evaluation, so a refused call has
  // written none of the outputs.
  if (wantPoint && !uv) GYR_MODELER_NULL(op, "the surface parameter asked for");
  if (want1 && !d1) GYR_MODELER_NULL(op, "the first derivative asked for");
  if (want2 && !d2) GYR_MODELER_NULL(op, "the second derivative asked for");
  if (want3 && !d3) GYR_MODELER_NULL(op, "the third derivative asked for");
  CheckParam(op, param.GetParam());
  double at[2], e1[2], e2[2], e3[2];
  // EvalUV fills every array whatever was asked for, hence the four local buffers.
  EvalUV(param.GetParam(), at, e1, e2, e3);
  if (wantPoint) uv->SetParam(at[0], at[1]);
  if (want1) d1->SetCoord(e1[0], e1[1]);
  if (want2) d2->SetCoord(e2[0], e2[1]);
  if (want3) d3->SetCoord(e3[0], e3[1]);
}

// Lifts the curve from (u, v) to space by the chain rule, combining EvalUV with the partials of
// the support at that point.
void GYRPCurve::EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
                       GYRMathVector* d3) const {
  // A third derivative would need third-order surface partials, and Partials stops at the second
  // order. Merely passing a non-null d3 raises, before point, d1 or d2 is written.
  if (d3)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, "GYRPCurve::Eval", "a p-curve gives no third derivative in 3D");
  double at[2], e1[2], e2[2], e3[2];
  EvalUV(t, at, e1, e2, e3);
  GYRSurface::Partials s;
  _support->EvalPartials(at[0], at[1], s);
  V3 su = gyrmodeler::FromArray(s.su);
  V3 sv = gyrmodeler::FromArray(s.sv);
  if (point) *point = gyrmodeler::ToPoint(gyrmodeler::FromArray(s.p));
  if (d1) *d1 = gyrmodeler::ToVector(e1[0] * su + e1[1] * sv);
  if (d2) {
    // The terms are u'^2 Suu + 2 u'v' Suv + v'^2 Svv + u'' Su + v'' Sv. For a p-line with du = 1
    // and dv = 0 on a cylinder of radius 2, u'' and v'' vanish and the result is Suu, of length 2:
    // a straight line in (u, v) still bends in space.
    V3 second = (e1[0] * e1[0]) * gyrmodeler::FromArray(s.suu) +
                (2.0 * e1[0] * e1[1]) * gyrmodeler::FromArray(s.suv) +
                (e1[1] * e1[1]) * gyrmodeler::FromArray(s.svv) + e2[0] * su + e2[1] * sv;
    *d2 = gyrmodeler::ToVector(second);
  }
}

// The length of the same first derivative that EvalAt computes, in space and not in (u, v);
// integrated over t it gives arc length.
double GYRPCurve::Speed(double t) const {
  double at[2], e1[2], e2[2], e3[2];
  EvalUV(t, at, e1, e2, e3);
  GYRSurface::Partials s;
  _support->EvalPartials(at[0], at[1], s);
  return gyrmodeler::Norm(e1[0] * gyrmodeler::FromArray(s.su) + e1[1] * gyrmodeler::FromArray(s.sv));
}

// Integrates half of (uv - origin) x uv' numerically, the signed area swept by the ray from origin
// to the curve. The line, circle and ellipse kinds replace it with closed forms.
double GYRPCurve::SweptAreaUV(double t0, double t1, const double origin[2]) const {
  std::vector<double> cuts{t0};
  // The curve's own breaks go between the two ends, so the integration is split there and cuts
  // runs from t0 to t1.
  AppendBreaks(t0, t1, cuts);
  cuts.push_back(t1);
  auto swept = [this, origin](double t) {
    double uv[2], d1[2], d2[2], d3[2];
    EvalUV(t, uv, d1, d2, d3);
    return 0.5 * Cross2(uv[0] - origin[0], uv[1] - origin[1], d1[0], d1[1]);
  };
  int evaluations = 0;
  return gyrmodeler::Integrate(swept, cuts, evaluations);
}

// ------------------------------------------------------------------ GYRPLine

GYRPLine::GYRPLine(GYRSurface* support, const GYRSurParam& start, const GYRSurParam& end)
    : GYRPCurve(support, 0.0, 1.0), _start(start), _end(end) {}

int GYRPLine::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdPLine || GYRPCurve::IsATypeOf(typeId);
}

// The parameter runs from 0 at the start to 1 at the end. From (1, 2) to (4, 6), t = 0.5 gives
// (2.5, 4) with a constant first derivative of (3, 4).
void GYRPLine::EvalUV(double t, double uv[2], double d1[2], double d2[2], double d3[2]) const noexcept {
  double du = _end.GetParamU() - _start.GetParamU();
  double dv = _end.GetParamV() - _start.GetParamV();
  uv[0] = _start.GetParamU() + t * du;
  uv[1] = _start.GetParamV() + t * dv;
  d1[0] = du;
  d1[1] = dv;
  d2[0] = d2[1] = d3[0] = d3[1] = 0.0;
}

// The speed is constant on both supports handled here, so length is speed times t1 - t0, negative
// for a reversed range. On any other support it returns false and leaves length unset.
bool GYRPLine::ExactLength(double t0, double t1, double& length) const {
  double du = _end.GetParamU() - _start.GetParamU();
  double dv = _end.GetParamV() - _start.GetParamV();
  if (const auto* plane = dynamic_cast<const GYRPlane*>(Support())) {
    // Taking the norm of the combined vector keeps the result right when U and V are neither unit
    // nor orthogonal.
    length = gyrmodeler::Norm(du * gyrmodeler::ToV3(plane->GetU()) + dv * gyrmodeler::ToV3(plane->GetV())) *
             (t1 - t0);
    return true;
  }
  if (const auto* cylinder = dynamic_cast<const GYRCylinder*>(Support())) {
    // Unrolling the cylinder turns the line into a straight segment: radius 2, du = 1.5 and dv = 4
    // give hypot(3, 4) = 5 for the whole range. This counts dv as a distance, so it relies on a
    // unit axis vector.
    length = std::hypot(cylinder->GetRadius() * du, dv) * (t1 - t0);
    return true;
  }
  return false;
}

// The ray to a straight segment sweeps a triangle, so its two ends are enough: (1, 0) to (0, 1)
// seen from (0, 0) gives 0.5. One scratch array can serve as both d2 and d3 because EvalUV only
// writes them.
double GYRPLine::SweptAreaUV(double t0, double t1, const double origin[2]) const {
  double a[2], b[2], d[2], unused[2];
  EvalUV(t0, a, d, unused, unused);
  EvalUV(t1, b, d, unused, unused);
  return 0.5 * Cross2(a[0] - origin[0], a[1] - origin[1], b[0] - origin[0], b[1] - origin[1]);
}

// Both coordinates are linear in t, so the extremes lie at the ends and no turning points need
// looking for.
void GYRPLine::WidenBoxUV(double t0, double t1, double box[4]) const noexcept {
  double uv[2], unused[2];
  for (double t : {t0, t1}) {
    EvalUV(t, uv, unused, unused, unused);
    WidenBox(box, uv[0], uv[1]);
  }
}

void GYRPLine::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "pline";
  // The support is recorded by its tag, not its data, so the record has meaning only beside that
  // of the surface. The p-circle and p-ellipse records start the same way.
  values = {static_cast<double>(Support()->GetTag()),
            _start.GetParamU(),
            _start.GetParamV(),
            _end.GetParamU(),
            _end.GetParamV(),
            GetLowParam(),
            GetHighParam()};
}

// ------------------------------------------------------------------ GYRPCircle

GYRPCircle::GYRPCircle(GYRSurface* support, const GYRSurParam& center, double radius, double low, double high)
    : GYRPCurve(support, low, high), _center(center), _radius(radius) {}

int GYRPCircle::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdPCircle || GYRPCurve::IsATypeOf(typeId);
}

void GYRPCircle::EvalUV(double t, double uv[2], double d1[2], double d2[2], double d3[2]) const noexcept {
  double c = _radius * std::cos(t);
  double s = _radius * std::sin(t);
  uv[0] = _center.GetParamU() + c;
  uv[1] = _center.GetParamV() + s;
  d1[0] = -s;
  d1[1] = c;
  d2[0] = -c;
  d2[1] = -s;
  d3[0] = s;
  d3[1] = -c;
}

double GYRPCircle::MaxRange() const noexcept {
  // One full turn; past it the points repeat.
  return 2.0 * gyrmodeler::kPi;
}

double GYRPCircle::PanelWidth() const noexcept {
  return 0.5 * gyrmodeler::kPi;
}

double GYRPCircle::SweptAreaUV(double t0, double t1, const double origin[2]) const {
  return CircleArc(_center, _radius).SweptArea(t0, t1, origin);
}

// The ends alone would not do: a half circle from 0 to pi has both ends at the centre's v, while
// its top lies a radius above.
void GYRPCircle::WidenBoxUV(double t0, double t1, double box[4]) const noexcept {
  CircleArc(_center, _radius).Widen(t0, t1, box);
}

void GYRPCircle::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "pcircle";
  values = {static_cast<double>(Support()->GetTag()),
            _center.GetParamU(),
            _center.GetParamV(),
            _radius,
            GetLowParam(),
            GetHighParam()};
}

// ------------------------------------------------------------------ GYRPEllipse

GYRPEllipse::GYRPEllipse(GYRSurface* support, const GYRSurParam& center, const GYRMathVector2D& majorAxis,
                         double ratio, double low, double high)
    : GYRPCurve(support, low, high), _center(center), _major(majorAxis), _ratio(ratio) {}

int GYRPEllipse::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdPEllipse || GYRPCurve::IsATypeOf(typeId);
}

// Evaluation, area and box all go through EllipseArc, so they cannot drift apart. t is not the
// polar angle: with major axis (2, 0) and ratio 0.5, t = pi/4 gives an offset of about (1.41,
// 0.71), some 27 degrees from the u axis.
void GYRPEllipse::EvalUV(double t, double uv[2], double d1[2], double d2[2], double d3[2]) const noexcept {
  EllipseArc(_center, _major, _ratio).Eval(t, uv, d1, d2, d3);
}

double GYRPEllipse::MaxRange() const noexcept {
  return 2.0 * gyrmodeler::kPi;
}

double GYRPEllipse::PanelWidth() const noexcept {
  return 0.5 * gyrmodeler::kPi;
}

double GYRPEllipse::SweptAreaUV(double t0, double t1, const double origin[2]) const {
  return EllipseArc(_center, _major, _ratio).SweptArea(t0, t1, origin);
}

void GYRPEllipse::WidenBoxUV(double t0, double t1, double box[4]) const noexcept {
  EllipseArc(_center, _major, _ratio).Widen(t0, t1, box);
}

void GYRPEllipse::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "pellipse";
  values = {static_cast<double>(Support()->GetTag()),
            _center.GetParamU(),
            _center.GetParamV(),
            _major.GetX(),
            _major.GetY(),
            _ratio,
            GetLowParam(),
            GetHighParam()};
}

GYRPEllipse* GYRGeoFactory::CreatePEllipse(GYRSurface* support, const GYRSurParam& center,
                                           const GYRMathVector2D& majorAxis, double ratio, double startAngle,
                                           double endAngle) {
  static const char* const op = "GYRGeoFactory::CreatePEllipse";
  GYRModelerFaultPoint(op);
  gyrmodeler::SupportOrRaise(op, this, support);
  gyrmodeler::UVOrRaise(op, "center", center);
  double major = std::hypot(majorAxis.GetX(), majorAxis.GetY());
  gyrmodeler::PositiveOrRaise(op, "major radius", major);
  gyrmodeler::PositiveOrRaise(op, "ratio", ratio);
  // Two positive factors can still have a product of zero: 1e-200 times 1e-200 underflows. Testing
  // the product catches an ellipse that would collapse to a segment.
  gyrmodeler::PositiveOrRaise(op, "minor radius", ratio * major);
  gyrmodeler::AnglesOrRaise(op, startAngle, endAngle);
  // The object is made only after every check has passed, so a refused argument leaves nothing to
  // release.
  return Adopt(new GYRPEllipse(support, center, majorAxis, ratio, startAngle, endAngle), nullptr);
}
