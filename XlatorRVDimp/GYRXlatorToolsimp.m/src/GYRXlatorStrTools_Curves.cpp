#include "GYRXlatorStrTools.h"

#include <optional>

#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRCurve.h"
#include "GYRError.h"
#include "GYRMathPoint.h"
#include "GYRPCurve.h"
#include "GYRSurParam.h"
#include "GYRSurface.h"
#include "GYRXlatorGuard.h"
#include "GYRXlatorLengthGeomTool.h"
#include "GYRXlatorStrToolsInternal.h"

namespace {

// P-curves of this kind show two points on an open support; every other kind shows three.
constexpr unsigned int kTwoPointPCurveType = 0x3740004;
constexpr const char* kPoint2DFmt = "(%.3f,%.3f)";

// The sample parameters of a curve: the start, middle and end of its current limits.
struct Samples {
  explicit Samples(const GYRCurve& curve) {
    curve.GetLimits(limits);
    limits.GetStartParam(start);
    limits.GetEndParam(end);
    middle.SetParam(0.5, start, end);
  }

  GYRCrvLimits limits;
  GYRCrvParam start;
  GYRCrvParam middle;
  GYRCrvParam end;
};

GYRMathPoint Point3D(const GYRCurve& curve, const GYRCrvParam& param) {
  GYRMathPoint point(0.0, 0.0, 0.0);
  curve.Eval(param, GYRCrvEvalCommand::EvalPoint, &point, nullptr, nullptr, nullptr);
  return point;
}

GYRSurParam Point2D(const GYRPCurve& pcurve, const GYRCrvParam& param) {
  GYRSurParam point;
  pcurve.Eval(param, GYRCrvEvalCommand::EvalPoint, &point, nullptr, nullptr, nullptr);
  return point;
}

// The whole curve's length, or 0 when the modeler fails to measure it, so that a
// dump line is written in every case. Only a modeler error raised while measuring
// is absorbed: one raised while the guard is set up, and any other exception,
// reach the caller.
double GuardedLength(GYRCurve* curve) {
  double length = 0.0;
  XlatorRunAbsorbed([&] { length = GYRXlatorLengthGeomTool::GetCurveLength(curve, nullptr); }, [] {});
  return length;
}

// The item number's magnitude; widened so that the most negative int keeps its digits.
long long Magnitude(int item) {
  return item < 0 ? -static_cast<long long>(item) : item;
}

// Start and end in the support's parameter space.
void AppendPoints2D(GYRUnicodeString& line, const GYRPCurve& pcurve, const Samples& samples) {
  AddStrPoint2D(Point2D(pcurve, samples.start), line, nullptr, nullptr, kPoint2DFmt);
  AddStrPoint2D(Point2D(pcurve, samples.end), line, nullptr, nullptr, kPoint2DFmt);
}

// Start, middle in brackets, end, in the point-3D format.
void AppendPoints3D(GYRUnicodeString& line, const GYRCurve& curve, const Samples& samples) {
  AddStrPoint(Point3D(curve, samples.start), line);
  AddStrPoint(Point3D(curve, samples.middle), line, " [", "]");
  AddStrPoint(Point3D(curve, samples.end), line);
}

// A line of sample points of XlatorStrPCurvePoints2D/3D: the item's head, the
// signed item number, the points.
template <typename AppendPoints>
void AppendPointsLine(GYRUnicodeString& target, int item, GYRPCurve* pcurve, const char* prefixText,
                      AppendPoints appendPoints) {
  if (!pcurve) return;
  const Samples samples(*pcurve);
  GYRUnicodeString line;
  XlatorStrPrefBlk(line, prefixText, item);
  AddStr(line, "%d ", item);
  appendPoints(line, *pcurve, samples);
  target.Append(line);
}

// A sample line of XlatorStrPCurveChoice: on a line of its own, under a blank
// head, after the item number's magnitude.
template <typename Sampled, typename AppendPoints>
void AppendChoiceLine(GYRUnicodeString& target, int item, const GYRPCurve& pcurve, const char* prefixText,
                      const Sampled& sampled, AppendPoints appendPoints) {
  target.Append("\n");
  GYRUnicodeString line;
  XlatorStrPref(line, prefixText, ' ', -100000, 1);
  AddStr(line, "%lld ", Magnitude(item));
  appendPoints(line, pcurve, sampled());
  target.Append(line);
}

} // namespace

void XlatorDumpCurve(GYRCurve* curve, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  if (!curve) return;
  target.Append(prefix);
  AddStrTypTag(curve, target);
  XlatorDumpDataCurve(curve, target, " ", nullptr);
  target.Append(suffix);
}

void XlatorDumpDataCurve(GYRCurve* curve, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  if (!curve) return;
  target.Append(prefix);
  const Samples samples(*curve);
  const GYRMathPoint start = Point3D(*curve, samples.start);
  const GYRMathPoint end = Point3D(*curve, samples.end);
  const GYRMathPoint middle = Point3D(*curve, samples.middle);
  const double length = GuardedLength(curve);
  // Every modeler answer is in hand: the text goes straight into the target.
  AddStr(target, "L : %f", length);
  AddStrPoint(start, target, " : S");
  AddStrPoint(middle, target, " : M");
  AddStrPoint(end, target, " : E");
  target.Append(suffix);
}

void XlatorStrPCurve(GYRUnicodeString& target, int item, GYRPCurve* pcurve, const GYRUnicodeString& name,
                     const char* prefixText, const char* suffix) {
  int choice[] = {1, 1, 1};
  XlatorStrPCurveChoice(choice, 3, target, item, pcurve, name, prefixText, suffix);
}

void XlatorStrPCurveChoice(int* choice, int count, GYRUnicodeString& target, int item, GYRPCurve* pcurve,
                           const GYRUnicodeString& name, const char* prefixText, const char* suffix) {
  const auto counts = [choice, count](int entry) { return choice && count > entry && choice[entry] != 0; };
  // The limits are read once, when a line first needs them, so that a failing
  // query leaves the lines written before it in the target.
  std::optional<Samples> samples;
  const auto sampled = [&samples, pcurve]() -> const Samples& {
    if (!samples) samples.emplace(*pcurve);
    return *samples;
  };
  if (!pcurve || counts(0)) {
    GYRUnicodeString line;
    XlatorStrPrefBlk(line, prefixText, item);
    line.Append(name);
    if (pcurve && counts(3))
      AddStr(line, " : [%.8f]", GYRXlatorLengthGeomTool::GetCurveLength(pcurve, &sampled().limits));
    target.Append(line);
  }
  if (pcurve && counts(1)) AppendChoiceLine(target, item, *pcurve, prefixText, sampled, AppendPoints3D);
  if (pcurve && counts(2)) AppendChoiceLine(target, item, *pcurve, prefixText, sampled, AppendPoints2D);
  target.Append(suffix);
}

void XlatorStrPCurvePoints2D(GYRUnicodeString& target, int item, GYRPCurve* pcurve, const char* prefixText) {
  AppendPointsLine(target, item, pcurve, prefixText, AppendPoints2D);
}

void XlatorStrPCurvePoints3D(GYRUnicodeString& target, int item, GYRPCurve* pcurve, const char* prefixText) {
  AppendPointsLine(target, item, pcurve, prefixText, AppendPoints3D);
}

void XlatorStrPCurve3Points2D(GYRUnicodeString& target, GYRPCurve* pcurve, const char* separator,
                              const char* secondSeparator, unsigned char withCount, const char* pointFormat) {
  if (!pcurve) return;
  // A p-curve without a support counts as lying on an open one.
  const GYRSurface* support = pcurve->GetSupport();
  const bool closedU = support && support->IsClosedU();
  const bool closedV = support && support->IsClosedV();
  const bool threePoints = withCount && (closedU || closedV || !pcurve->IsATypeOf(kTwoPointPCurveType));
  const char* format = pointFormat ? pointFormat : kPoint2DFmt;
  const Samples samples(*pcurve);
  GYRUnicodeString line;
  if (withCount) {
    AddStr(line, "%d", threePoints ? 3 : 2);
    XlatorAppendAsFormat(line, separator);
  }
  AddStrPoint2D(Point2D(*pcurve, samples.start), line, nullptr, nullptr, format);
  if (threePoints)
    AddStrPoint2D(Point2D(*pcurve, samples.middle), line, separator, secondSeparator, format);
  else if (withCount)
    XlatorAppendAsFormat(line, separator);
  AddStrPoint2D(Point2D(*pcurve, samples.end), line, nullptr, nullptr, format);
  target.Append(line);
}
