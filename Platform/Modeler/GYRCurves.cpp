// GYRCurves.cpp - curves: limits, checked evaluation, lines, conics, circles, ellipses.
#include <cmath>
#include <limits>

#include "GYRCircle.h"
#include "GYREllipse.h"
#include "GYRLine.h"
#include "GYRModelerBuilder.h"
#include "GYRModelerQuadrature.h"

using gyrmodeler::V3;

namespace {

// A null out means the caller did not want that derivative. The EvalAt code can therefore call
// this for all three without testing each pointer itself.
void Store(GYRMathVector* out, V3 v) {
  if (out) out->SetCoord(v.x, v.y, v.z);
}

} // namespace

// ------------------------------------------------------------------ GYRCurve

int GYRCurve::IsATypeOf(unsigned int typeId) const noexcept {
  // Each kind tests its own id and then asks its base class, so a circle also answers to the conic
  // and curve ids, and finally to whatever GYRGeometry accepts. An override that skipped its base
  // would break this chain.
  return typeId == GYRTypeIdCurve || GYRGeometry::IsATypeOf(typeId);
}

void GYRCurve::GetLimits(GYRCrvLimits& limits) const {
  GYRModelerFaultPoint("GYRCurve::GetLimits");
  limits.SetLimits(GYRCrvParam(_low), GYRCrvParam(_high));
}

void GYRCurve::SetLimits(const GYRCrvLimits& limits) {
  static const char* const op = "GYRCurve::SetLimits";
  GYRModelerFaultPoint(op);
  // An unset record holds 0 and 0, which the next test would report as an empty range; testing the
  // flag first gives the real reason.
  if (!limits.IsSet()) GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the limits are not set");
  double low = limits.GetLow().GetParam();
  double high = limits.GetHigh().GetParam();
  bool finite = std::isfinite(low) && std::isfinite(high);
  // Infinite ends pass only for a kind whose Extends is true. Equal ends such as [2, 2] are
  // refused for every kind.
  if (std::isnan(low) || std::isnan(high) || !(low < high) || (!finite && !Extends()))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the limits [%g, %g] are empty or not finite", low, high);
  // The slack lets a full turn such as [1, 1 + 2 pi] through when its width rounds to slightly
  // more than 2 pi. Where MaxRange is infinite this never refuses, even for an infinite range,
  // since infinity is not greater than infinity.
  if (high - low > MaxRange() + gyrmodeler::ParameterSlack(low, high))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the limits [%g, %g] are wider than %s takes (%g)", low,
                       high, GetTypeName(), MaxRange());
  if (!AcceptsLimits(low, high))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the limits [%g, %g] lie outside those %s takes", low, high,
                       GetTypeName());
  // The members change only after every check has passed, so a refused call leaves the curve with
  // its former limits.
  _low = low;
  _high = high;
}

void GYRCurve::CheckParam(const char* operation, double t) const {
  // This has to come before the Extends return, because even a line cannot be evaluated at
  // infinity. It also catches NaN, which would slip through the range test below, where both
  // comparisons would be false.
  if (!std::isfinite(t))
    GYR_MODELER_RAISEF(GYRModelerErrOutOfLimits, operation, "the parameter %g is not finite", t);
  if (Extends()) return;
  double slack = gyrmodeler::ParameterSlack(_low, _high);
  // A parameter within the slack is accepted but not clamped: EvalAt receives it as given,
  // slightly beyond the end.
  if (t < _low - slack || t > _high + slack)
    GYR_MODELER_RAISEF(GYRModelerErrOutOfLimits, operation,
                       "the parameter %.17g is outside the limits [%.17g, %.17g]", t, _low, _high);
}

void GYRCurve::Eval(const GYRCrvParam& param, GYRCrvEvalCommand command, GYRMathPoint* point,
                    GYRMathVector* d1, GYRMathVector* d2, GYRMathVector* d3) const {
  static const char* const op = "GYRCurve::Eval";
  GYRModelerFaultPoint(op);
  bool wantPoint = command.Has(GYRCrvEvalCommand::EvalPoint);
  bool want1 = command.Has(GYRCrvEvalCommand::EvalFirstDeriv);
  bool want2 = command.Has(GYRCrvEvalCommand::EvalSecondDeriv);
  bool want3 = command.Has(GYRCrvEvalCommand::EvalThirdDeriv);
  // All requested outputs are checked before anything is computed, so a call refused for a missing
  // one has written none of the others.
  if (wantPoint && !point) GYR_MODELER_NULL(op, "the point asked for");
  if (want1 && !d1) GYR_MODELER_NULL(op, "the first derivative asked for");
  if (want2 && !d2) GYR_MODELER_NULL(op, "the second derivative asked for");
  if (want3 && !d3) GYR_MODELER_NULL(op, "the third derivative asked for");
  CheckParam(op, param.GetParam());
  // Outputs the command does not ask for are passed as null even if the caller supplied them,
  // which is what leaves them untouched. Only the global value of param counts; its local value
  // and index are ignored.
  EvalAt(param.GetParam(), wantPoint ? point : nullptr, want1 ? d1 : nullptr, want2 ? d2 : nullptr,
         want3 ? d3 : nullptr);
}

double GYRCurve::MaxRange() const noexcept {
  return std::numeric_limits<double>::infinity();
}

// False means the kind has no closed form and its length must be integrated from Speed; length is
// left unwritten.
bool GYRCurve::ExactLength(double, double, double&) const {
  return false;
}

void GYRCurve::AppendBreaks(double t0, double t1, std::vector<double>& cuts) const {
  gyrmodeler::AppendPanelCuts(t0, t1, PanelWidth(), cuts);
}

bool GYRCurve::AcceptsLimits(double, double) const noexcept {
  return true;
}

// Works for any kind through its first derivative. It calls EvalAt directly, so neither the limits
// check nor the fault point of Eval applies.
double GYRCurve::Speed(double t) const {
  GYRMathVector d1;
  EvalAt(t, nullptr, &d1, nullptr, nullptr);
  return d1.Norm();
}

// ------------------------------------------------------------------ GYRLine

GYRLine::GYRLine(const GYRMathPoint& origin, const GYRMathVector& direction) noexcept
    : GYRCurve(0.0, 1.0), _origin(origin), _direction(direction), _speed(direction.Norm()) {}

int GYRLine::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdLine || GYRCurve::IsATypeOf(typeId);
}

void GYRLine::EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
                     GYRMathVector* d3) const {
  V3 d = gyrmodeler::ToV3(_direction);
  // The direction is not normalised, so t counts multiples of it rather than distance: with
  // direction (3, 4, 0), t = 2 lies at origin + (6, 8, 0).
  if (point) *point = gyrmodeler::ToPoint(gyrmodeler::ToV3(_origin) + t * d);
  Store(d1, d);
  Store(d2, V3{0, 0, 0});
  Store(d3, V3{0, 0, 0});
}

double GYRLine::MaxRange() const noexcept {
  return std::numeric_limits<double>::infinity();
}

bool GYRLine::ExactLength(double t0, double t1, double& length) const {
  // _speed is the norm of the direction, taken once in the constructor. For direction (3, 4, 0) it
  // is 5, so the length from 0 to 2 is 10.
  length = _speed * (t1 - t0);
  return true;
}

void GYRLine::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "line";
  // The file format identifies these numbers by position alone, so their order must match the
  // "line" record.
  values = {_origin.GetX(),    _origin.GetY(),    _origin.GetZ(), _direction.GetX(),
            _direction.GetY(), _direction.GetZ(), GetLowParam(),  GetHighParam()};
}

// ------------------------------------------------------------------ GYRConic

GYRConic::GYRConic(const GYRMathPoint& center, const GYRMathVector& normal, const GYRMathVector& xAxis,
                   double low, double high) noexcept
    : GYRCurve(low, high), _center(center), _normal(normal), _xAxis(xAxis) {}

namespace {

// A conic's y axis, the same as the factory's creations would have computed.
V3 YAxisOf(const GYRMathVector& normal, const GYRMathVector& xAxis) noexcept {
  // The order of the operands sets the sense of rotation: normal (0, 0, 1) and x axis (1, 0, 0)
  // give (0, 1, 0), and swapping them would run the arc backwards. The result is not normalised,
  // so it is unit only because the inputs are unit and orthogonal.
  return gyrmodeler::Cross(gyrmodeler::ToV3(normal), gyrmodeler::ToV3(xAxis));
}

} // namespace

GYRMathVector GYRConic::GetYAxis() const noexcept {
  return gyrmodeler::ToVector(YAxisOf(_normal, _xAxis));
}

int GYRConic::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdConic || GYRCurve::IsATypeOf(typeId);
}

double GYRConic::MaxRange() const noexcept {
  return 2.0 * gyrmodeler::kPi;
}

// Quarter turns, because an ellipse's speed rises or falls steadily between multiples of pi/2. A
// full turn from 0 is cut at pi/2, pi and 3 pi/2.
double GYRConic::PanelWidth() const noexcept {
  return 0.5 * gyrmodeler::kPi;
}

void GYRConic::EvalConic(double a, double b, double t, GYRMathPoint* point, GYRMathVector* d1,
                         GYRMathVector* d2, GYRMathVector* d3) const {
  V3 x = gyrmodeler::ToV3(_xAxis);
  V3 y = YAxisOf(_normal, _xAxis);
  double c = std::cos(t);
  double s = std::sin(t);
  if (point) *point = gyrmodeler::ToPoint(gyrmodeler::ToV3(_center) + (a * c) * x + (b * s) * y);
  // Each line differentiates the one before with respect to t. With a = 2, b = 1 and t = 0, the
  // point is center + 2x and the derivatives are y, -2x and -y.
  Store(d1, (-a * s) * x + (b * c) * y);
  Store(d2, (-a * c) * x + (-b * s) * y);
  Store(d3, (a * s) * x + (-b * c) * y);
}

// ------------------------------------------------------------------ GYRCircle

GYRCircle::GYRCircle(const GYRMathPoint& center, const GYRMathVector& normal, const GYRMathVector& xAxis,
                     double radius, double low, double high) noexcept
    : GYRConic(center, normal, xAxis, low, high), _radius(radius) {}

int GYRCircle::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdCircle || GYRConic::IsATypeOf(typeId);
}

void GYRCircle::EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
                       GYRMathVector* d3) const {
  EvalConic(_radius, _radius, t, point, d1, d2, d3);
}

bool GYRCircle::ExactLength(double t0, double t1, double& length) const {
  length = _radius * (t1 - t0);
  return true;
}

void GYRCircle::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "circle";
  const GYRMathPoint& c = GetCenter();
  const GYRMathVector& n = GetNormal();
  const GYRMathVector& x = GetXAxis();
  // The y axis is not recorded, since it follows from the normal and the x axis.
  values = {c.GetX(), c.GetY(), c.GetZ(), n.GetX(), n.GetY(),      n.GetZ(),
            x.GetX(), x.GetY(), x.GetZ(), _radius,  GetLowParam(), GetHighParam()};
}

// ------------------------------------------------------------------ GYREllipse

GYREllipse::GYREllipse(const GYRMathPoint& center, const GYRMathVector& normal, const GYRMathVector& xAxis,
                       double a, double b, double low, double high) noexcept
    : GYRConic(center, normal, xAxis, low, high), _a(a), _b(b) {}

int GYREllipse::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdEllipse || GYRConic::IsATypeOf(typeId);
}

void GYREllipse::EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
                        GYRMathVector* d3) const {
  EvalConic(_a, _b, t, point, d1, d2, d3);
}

namespace {

// Carlson's symmetric elliptic integrals R_F and R_D, by duplication until the arguments
// agree to 1e-4, then the fifth-order series (truncation far below rounding).
double CarlsonRF(double x, double y, double z) {
  // Arguments must not be negative, and at most one may be zero. Equal arguments return in the
  // first round: (4, 4, 4) has mean 4 and no deviation, giving 1 / sqrt(4) = 0.5.
  for (;;) {
    double mean = (x + y + z) / 3.0;
    double dx = (mean - x) / mean, dy = (mean - y) / mean, dz = (mean - z) / mean;
    if (std::fmax(std::fabs(dx), std::fmax(std::fabs(dy), std::fabs(dz))) < 1e-4) {
      double e2 = dx * dy - dz * dz, e3 = dx * dy * dz;
      return (1.0 + (e2 / 24.0 - 0.1 - 3.0 / 44.0 * e3) * e2 + e3 / 14.0) / std::sqrt(mean);
    }
    double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    double lambda = sx * (sy + sz) + sy * sz;
    // Adding the same lambda to all three and quartering keeps the integral's value while dividing
    // their differences by four: (0, 1, 1) has lambda 1 and becomes (0.25, 0.5, 0.5). The roots
    // are taken beforehand because lambda needs all the old values.
    x = 0.25 * (x + lambda);
    y = 0.25 * (y + lambda);
    z = 0.25 * (z + lambda);
  }
}

double CarlsonRD(double x, double y, double z) {
  double sum = 0.0, factor = 1.0;
  for (;;) {
    // Unlike in CarlsonRF, z has a special role: it weighs three times in the mean, must be
    // positive and cannot be swapped with x or y.
    double mean = (x + y + 3.0 * z) / 5.0;
    double dx = (mean - x) / mean, dy = (mean - y) / mean, dz = (mean - z) / mean;
    if (std::fmax(std::fabs(dx), std::fmax(std::fabs(dy), std::fabs(dz))) < 1e-4) {
      double ea = dx * dy, eb = dz * dz, ec = ea - eb, ed = ea - 6.0 * eb, ee = ed + ec + ec;
      double series = 1.0 + ed * (-3.0 / 14.0 + 0.25 * 9.0 / 22.0 * ed - 1.5 * 3.0 / 26.0 * dz * ee) +
                      dz * (ee / 6.0 + dz * (-9.0 / 22.0 * ec + dz * 3.0 / 26.0 * ea));
      return 3.0 * sum + factor * series / (mean * std::sqrt(mean));
    }
    double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    double lambda = sx * (sy + sz) + sy * sz;
    // Each round splits off a term, which must use z and factor before they are updated. For (0,
    // 1, 1), lambda is 1, so sum gains 1 / (1 * 2) = 0.5 and factor drops to 0.25 for what
    // remains.
    sum += factor / (sz * (z + lambda));
    factor *= 0.25;
    x = 0.25 * (x + lambda);
    y = 0.25 * (y + lambda);
    z = 0.25 * (z + lambda);
  }
}

// Incomplete elliptic integral of the second kind, integral of sqrt(1 - m sin^2) over [0, phi], any phi.
double EllipticE(double phi, double m) {
  // The Carlson form below holds only for angles within [-pi/2, pi/2], so whole multiples of pi
  // are taken off first. For phi = 3.5, turns is 1 and psi about 0.358.
  double turns = std::nearbyint(phi / gyrmodeler::kPi);
  double psi = phi - turns * gyrmodeler::kPi;
  double s = std::sin(psi), c = std::cos(psi);
  double q = 1.0 - m * s * s;
  // The odd powers of s give the part the sign of psi, so negative angles need no separate case.
  double part = s * CarlsonRF(c * c, q, 1.0) - m / 3.0 * s * s * s * CarlsonRD(c * c, q, 1.0);
  if (turns == 0.0) return part;
  double complete = CarlsonRF(0.0, 1.0 - m, 1.0) - m / 3.0 * CarlsonRD(0.0, 1.0 - m, 1.0);
  // The integrand repeats every pi and is symmetric within it, so each multiple of pi adds two
  // quarter-turn integrals. With m = 0 and phi = 3.5 this gives 2 * pi/2 + 0.358, which is 3.5
  // again.
  return 2.0 * turns * complete + part;
}

} // namespace

// Through elliptic integrals: speed^2 = r^2 (1 - m sin^2 phi) with r the larger radius. A short arc,
// whose length would come from the difference of two much larger values, is integrated instead.
bool GYREllipse::ExactLength(double t0, double t1, double& length) const {
  double r = std::fmax(_a, _b);
  // Radii 5 and 3 give m = 1 - 0.6 * 0.6 = 0.64; equal radii give 0, the circle.
  double m = 1.0 - (std::fmin(_a, _b) / r) * (std::fmin(_a, _b) / r);
  // With a the larger radius, phi = pi/2 - t turns the speed into that form; with b, phi = t.
  double phi0 = _a >= _b ? 0.5 * gyrmodeler::kPi - t1 : t0;
  // Since pi/2 - t decreases as t grows, t0 supplies the upper angle here and t1 the lower one.
  // This keeps phi0 <= phi1 and the length positive.
  double phi1 = _a >= _b ? 0.5 * gyrmodeler::kPi - t0 : t1;
  double e0 = EllipticE(phi0, m), e1 = EllipticE(phi1, m);
  double value = r * (e1 - e0);
  // With both radii 1, the arc from 0 to 0.001 is the difference of about 1.5708 and 1.5698; 0.001
  // is below the threshold of about 0.00157, so it is left to integration. Writing the test as a
  // negated comparison also turns a NaN away, and length is not touched on refusal.
  if (!(value > 1e-3 * r * std::fmax(std::fabs(e0), std::fabs(e1)))) return false;
  length = value;
  return true;
}

double GYREllipse::Speed(double t) const {
  // Equals the norm of the first derivative because the axes are unit and orthogonal, but needs
  // neither the y axis nor any vectors. It serves the arcs that ExactLength turns down.
  return std::hypot(_a * std::sin(t), _b * std::cos(t));
}

void GYREllipse::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "ellipse";
  const GYRMathPoint& c = GetCenter();
  const GYRMathVector& n = GetNormal();
  const GYRMathVector& x = GetXAxis();
  // The radius along the x axis comes first even when it is the smaller one; sorting the two would
  // turn the recorded ellipse by a quarter.
  values = {c.GetX(), c.GetY(), c.GetZ(), n.GetX(), n.GetY(),      n.GetZ(),      x.GetX(),
            x.GetY(), x.GetZ(), _a,       _b,       GetLowParam(), GetHighParam()};
}
