// GYRBSplineCurve.cpp - B-spline curves of space and B-spline p-curves, and the factory's creations of both.
#include "GYRBSplineCurve.h"

#include <cmath>

#include "GYRModelerBuilder.h"
#include "GYRModelerSpline.h"
#include "GYRPBSplineCurve.h"

using gyrmodeler::Spline;

namespace {

// Lays the points out as x, y, z, x, y, z, the order GYRBSplineData::GetCoordinate reads: the y of
// control point 2 is at (2 - 1) * 3 + 1 = 4. A negative count would turn into a huge reserve, so
// callers rule it out first.
std::vector<double> Flat(const GYRMathPoint* points, int count) {
  std::vector<double> xyz;
  xyz.reserve(static_cast<std::size_t>(count) * 3);
  for (int i = 0; i < count; ++i)
    xyz.insert(xyz.end(), {points[i].GetX(), points[i].GetY(), points[i].GetZ()});
  return xyz;
}

// The template functions below pick an overload by their Point type, while the dimension comes as
// a separate argument; the two must agree, 2 with GYRSurParam and 3 with GYRMathPoint.
std::vector<double> Flat(const GYRSurParam* points, int count) {
  std::vector<double> uv;
  uv.reserve(static_cast<std::size_t>(count) * 2);
  for (int i = 0; i < count; ++i)
    uv.insert(uv.end(), {points[i].GetParamU(), points[i].GetParamV()});
  return uv;
}

// The checked spline of what a creation was given; points holds its control points, dimension numbers each.
template <class Point>
std::unique_ptr<const Spline> MakeSpline(const char* operation, int dimension, int degree, int count,
                                         const Point* points, const double* weights, int knotCount,
                                         const double* knots, int periodic) {
  // Comes before the arrays are touched, since the pointer arithmetic and the reserve in Flat both
  // need counts that are not negative.
  if (count < 0 || knotCount < 0)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation,
                       "the counts %d (control points) and %d (knots) are not both at least 0", count,
                       knotCount);
  // A null array with a count of 0 passes here and goes on as empty data to Spline::Make.
  if (!points && count > 0) GYR_MODELER_NULL(operation, "the control point array");
  if (!knots && knotCount > 0) GYR_MODELER_NULL(operation, "the knot array");
  // Empty weights are what marks the data as non-rational. Weights that are given are kept even
  // when all are 1, and IsRational then answers 1.
  std::vector<double> w = weights ? std::vector<double>(weights, weights + count) : std::vector<double>();
  // Knots, points and weights are copied, so the caller's arrays need not outlive the call.
  GYRBSplineData data(dimension, degree, periodic, std::vector<double>(knots, knots + knotCount),
                      Flat(points, count), std::move(w));
  return std::make_unique<const Spline>(Spline::Make(operation, std::move(data)));
}

// The checked cubic through count fit points; tangents dimension numbers each, or null.
template <class Point>
std::unique_ptr<const Spline> FitSpline(const char* operation, int dimension, int count,
                                        const Point* fitPoints, const double* startTangent,
                                        const double* endTangent, GYRBSplineFit spacing) {
  if (!fitPoints && count > 0) GYR_MODELER_NULL(operation, "the fit point array");
  // The clamp is for Flat alone; FitCubic still receives the count as the caller gave it, negative
  // or not.
  std::vector<double> fit = Flat(fitPoints, std::max(count, 0));
  GYRBSplineData data =
      gyrmodeler::FitCubic(operation, dimension, count, fit.data(), startTangent, endTangent, spacing);
  return std::make_unique<const Spline>(Spline::Make(operation, std::move(data)));
}

// degree periodic rational count knotcount, each control point's coordinates and weight, the knots.
void AppendRecord(const GYRBSplineData& data, std::vector<double>& values) {
  // Appends rather than assigns, because the p-curve's record already holds its support's tag in
  // front. A non-rational cubic of space with 4 control points and 8 knots adds 5 + 4 * 4 + 8 = 29
  // numbers.
  values.insert(values.end(),
                {static_cast<double>(data.GetDegree()), static_cast<double>(data.IsPeriodic()),
                 static_cast<double>(data.IsRational()), static_cast<double>(data.GetControlPointCount()),
                 static_cast<double>(data.GetKnotCount())});
  for (int i = 1; i <= data.GetControlPointCount(); ++i) {
    for (int c = 0; c < data.GetDimension(); ++c)
      values.push_back(data.GetCoordinate(i, c));
    // Written for a non-rational spline too, as 1, so a control point takes dimension + 1 numbers
    // in either case and the rational flag alone tells the two apart.
    values.push_back(data.GetWeight(i));
  }
  values.insert(values.end(), data.Knots().begin(), data.Knots().end());
}

// Whether the spline ends where it starts over [low, high], to 1e-12 of the size of its control points.
int EndsMeet(const Spline& spline, double low, double high) {
  const int dim = spline.Data().GetDimension();
  // One low and high pair per axis, started inside out so that the first value met replaces both.
  // A p-curve uses the first two pairs.
  double box[6] = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
  spline.WidenBox(box);
  // Eval fills a table of four rows, the point and three derivatives; order 0 asks for the point,
  // so row 0 is the one read below.
  double a[4][3], b[4][3], size[3] = {0.0, 0.0, 0.0}, gap[3] = {0.0, 0.0, 0.0};
  spline.Eval(low, 0, a);
  spline.Eval(high, 0, b);
  for (int c = 0; c < dim; ++c) {
    const double* range = box + static_cast<std::ptrdiff_t>(c) * 2;
    size[c] = range[1] - range[0];
    gap[c] = b[0][c] - a[0][c];
  }
  // The tolerance scales with the diagonal of the box: control points spanning 3 by 4 by 0 give a
  // size of 5 and allow a gap of 5e-12. The comparison includes equality so that a spline shrunk
  // to one point, with size and gap both 0, counts as closed.
  return gyrmodeler::NormOf(gap, dim) <= 1e-12 * gyrmodeler::NormOf(size, dim) ? 1 : 0;
}

// A periodic spline takes limits anywhere along the parameter line; how long the range may be is a
// separate matter, answered by MaxRange. Whether low lies below high is not looked at here.
bool TakesLimits(const Spline& spline, double low, double high) {
  if (spline.Periodic()) return true;
  // Measured against the full knot range, not the curve's present limits, so a trimmed curve can
  // be widened again up to its knots.
  double slack = gyrmodeler::ParameterSlack(spline.Low(), spline.High());
  return low >= spline.Low() - slack && high <= spline.High() + slack;
}

// The tangent's coordinates in out, or null without a tangent.
const double* Numbers(const GYRMathVector* tangent, double out[3]) {
  // With no tangent, out stays unset, and the null result tells the fit not to read it. Otherwise
  // the result points into out, which must live as long as the result is used.
  if (!tangent) return nullptr;
  out[0] = tangent->GetX();
  out[1] = tangent->GetY();
  out[2] = tangent->GetZ();
  return out;
}

const double* Numbers(const GYRMathVector2D* tangent, double out[2]) {
  if (!tangent) return nullptr;
  out[0] = tangent->GetX();
  out[1] = tangent->GetY();
  return out;
}

// Skipping null here lets EvalAt pass rows that Eval was not asked to compute.
void Store(GYRMathVector* out, const double v[3]) {
  if (out) out->SetCoord(v[0], v[1], v[2]);
}

} // namespace

// ------------------------------------------------------------------ GYRBSplineCurve

GYRBSplineCurve::GYRBSplineCurve(std::unique_ptr<const Spline> spline)
    : GYRCurve(spline->Low(), spline->High()), _spline(std::move(spline)) {}

// Defined here because the header just declares Spline, and the unique_ptr needs the complete type
// to delete it.
GYRBSplineCurve::~GYRBSplineCurve() = default;

int GYRBSplineCurve::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdBSplineCurve || GYRCurve::IsATypeOf(typeId);
}

// The reference points into the curve's own spline and is valid as long as the curve lives.
const GYRBSplineData& GYRBSplineCurve::GetData() const noexcept {
  return _spline->Data();
}

// Needs no range check of its own: GetCoordinate answers 0 for an index outside, which gives the
// origin.
GYRMathPoint GYRBSplineCurve::GetControlPoint(int index) const noexcept {
  const GYRBSplineData& data = _spline->Data();
  return GYRMathPoint(data.GetCoordinate(index, 0), data.GetCoordinate(index, 1),
                      data.GetCoordinate(index, 2));
}

// Tests the present limits, so a closed curve trimmed to a part of itself generally answers 0.
int GYRBSplineCurve::IsClosed() const {
  GYRModelerFaultPoint("GYRBSplineCurve::IsClosed");
  return EndsMeet(*_spline, GetLowParam(), GetHighParam());
}

void GYRBSplineCurve::EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
                             GYRMathVector* d3) const {
  double out[4][3];
  // The highest derivative wanted sets the order, and the lower ones come with it: a call with d3
  // alone evaluates order 3, one with just a point order 0.
  _spline->Eval(t, d3 ? 3 : d2 ? 2 : d1 ? 1 : 0, out);
  if (point) point->SetCoord(out[0][0], out[0][1], out[0][2]);
  Store(d1, out[1]);
  Store(d2, out[2]);
  Store(d3, out[3]);
}

// The whole knot range whatever the present limits are; for a periodic curve that is one period.
double GYRBSplineCurve::MaxRange() const noexcept {
  return _spline->High() - _spline->Low();
}

// A spline is smooth between knots but its higher derivatives may jump at them, so an integration
// has to be split there.
void GYRBSplineCurve::AppendBreaks(double t0, double t1, std::vector<double>& cuts) const {
  _spline->AppendKnots(t0, t1, cuts);
}

bool GYRBSplineCurve::AcceptsLimits(double low, double high) const noexcept {
  return TakesLimits(*_spline, low, high);
}

void GYRBSplineCurve::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "bspline";
  // Callers may reuse one vector for many objects, as GYRCX_NRVD::SaveObjects does, so the
  // previous record has to go first.
  values.clear();
  AppendRecord(_spline->Data(), values);
  // The limits are stored besides the knots because trimming moves them without changing the
  // spline's data.
  values.insert(values.end(), {GetLowParam(), GetHighParam()});
}

// ------------------------------------------------------------------ GYRPBSplineCurve

GYRPBSplineCurve::GYRPBSplineCurve(GYRSurface* support, std::unique_ptr<const Spline> spline)
    : GYRPCurve(support, spline->Low(), spline->High()), _spline(std::move(spline)) {}

GYRPBSplineCurve::~GYRPBSplineCurve() = default;

int GYRPBSplineCurve::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdPBSplineCurve || GYRPCurve::IsATypeOf(typeId);
}

const GYRBSplineData& GYRPBSplineCurve::GetData() const noexcept {
  return _spline->Data();
}

GYRSurParam GYRPBSplineCurve::GetControlPoint(int index) const noexcept {
  const GYRBSplineData& data = _spline->Data();
  return GYRSurParam(data.GetCoordinate(index, 0), data.GetCoordinate(index, 1));
}

int GYRPBSplineCurve::IsClosed() const {
  GYRModelerFaultPoint("GYRPBSplineCurve::IsClosed");
  return EndsMeet(*_spline, GetLowParam(), GetHighParam());
}

void GYRPBSplineCurve::EvalUV(double t, double uv[2], double d1[2], double d2[2],
                              double d3[2]) const noexcept {
  double out[4][3];
  // Unlike GYRBSplineCurve::EvalAt, the four outputs are all required and written without a null
  // check, so the order is fixed at 3. The third column of out is left unread, the dimension being
  // 2.
  _spline->Eval(t, 3, out);
  for (int c = 0; c < 2; ++c) {
    uv[c] = out[0][c];
    d1[c] = out[1][c];
    d2[c] = out[2][c];
    d3[c] = out[3][c];
  }
}

double GYRPBSplineCurve::MaxRange() const noexcept {
  return _spline->High() - _spline->Low();
}

void GYRPBSplineCurve::AppendBreaks(double t0, double t1, std::vector<double>& cuts) const {
  _spline->AppendKnots(t0, t1, cuts);
}

bool GYRPBSplineCurve::AcceptsLimits(double low, double high) const noexcept {
  return TakesLimits(*_spline, low, high);
}

// The parameter range is ignored: the box grows by that of the whole spline, which may be larger
// than a trimmed piece needs. Four numbers are enough, as the spline has two axes.
void GYRPBSplineCurve::WidenBoxUV(double, double, double box[4]) const noexcept {
  _spline->WidenBox(box);
}

void GYRPBSplineCurve::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "pbspline";
  // The assignment drops the previous contents and puts the support's tag first, so the degree is
  // the second number here but the first in a curve of space.
  values = {static_cast<double>(Support()->GetTag())};
  AppendRecord(_spline->Data(), values);
  values.insert(values.end(), {GetLowParam(), GetHighParam()});
}

// ------------------------------------------------------------------ creations

GYRBSplineCurve* GYRGeoFactory::CreateBSplineCurve(int degree, int count, const GYRMathPoint* points,
                                                   const double* weights, int knotCount, const double* knots,
                                                   int periodic) {
  static const char* const op = "GYRGeoFactory::CreateBSplineCurve";
  GYRModelerFaultPoint(op);
  // Bad input raises in here, before a curve object exists, so a failed creation leaves none
  // behind.
  auto spline = MakeSpline(op, 3, degree, count, points, weights, knotCount, knots, periodic);
  return Adopt(new GYRBSplineCurve(std::move(spline)), nullptr);
}

GYRBSplineCurve* GYRGeoFactory::CreateBSplineCurveThrough(int count, const GYRMathPoint* fitPoints,
                                                          const GYRMathVector* startTangent,
                                                          const GYRMathVector* endTangent,
                                                          GYRBSplineFit spacing) {
  static const char* const op = "GYRGeoFactory::CreateBSplineCurveThrough";
  GYRModelerFaultPoint(op);
  // These hold the tangents' numbers until FitSpline returns; one whose tangent is null is never
  // read.
  double start[3], end[3];
  auto spline =
      FitSpline(op, 3, count, fitPoints, Numbers(startTangent, start), Numbers(endTangent, end), spacing);
  return Adopt(new GYRBSplineCurve(std::move(spline)), nullptr);
}

GYRPBSplineCurve* GYRGeoFactory::CreatePBSplineCurve(GYRSurface* support, int degree, int count,
                                                     const GYRSurParam* points, const double* weights,
                                                     int knotCount, const double* knots, int periodic) {
  static const char* const op = "GYRGeoFactory::CreatePBSplineCurve";
  GYRModelerFaultPoint(op);
  // Checked before the spline's data, so when both are wrong the support is what gets reported.
  gyrmodeler::SupportOrRaise(op, this, support);
  auto spline = MakeSpline(op, 2, degree, count, points, weights, knotCount, knots, periodic);
  return Adopt(new GYRPBSplineCurve(support, std::move(spline)), nullptr);
}

GYRPBSplineCurve* GYRGeoFactory::CreatePBSplineCurveThrough(GYRSurface* support, int count,
                                                            const GYRSurParam* fitPoints,
                                                            const GYRMathVector2D* startTangent,
                                                            const GYRMathVector2D* endTangent,
                                                            GYRBSplineFit spacing) {
  static const char* const op = "GYRGeoFactory::CreatePBSplineCurveThrough";
  GYRModelerFaultPoint(op);
  gyrmodeler::SupportOrRaise(op, this, support);
  // Two numbers each, to match the GYRMathVector2D overload of Numbers and the dimension 2 passed
  // below.
  double start[2], end[2];
  auto spline =
      FitSpline(op, 2, count, fitPoints, Numbers(startTangent, start), Numbers(endTangent, end), spacing);
  return Adopt(new GYRPBSplineCurve(support, std::move(spline)), nullptr);
}
