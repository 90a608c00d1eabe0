// Curve and p-curve dumps: identity, length and sample points of a curve or a p-curve.
#include "GYRXlatorStrTools.h"

#include <iterator>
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
#include "GYRXlatorStrToolsFrame.h"
#include "GYRXlatorStrToolsInternal.h"

namespace {

// P-curves of this kind show two points on an open support; every other kind shows three.
constexpr unsigned int kTwoPointPCurveType = 0x3740004;
constexpr char kPoint2DFmt[] = "(%.3f,%.3f)";

// Entries of the choice array of XlatorStrPCurveChoice: the lines they ask for.
enum ChoiceEntry : int { kNameLine = 0, kLine3D = 1, kLine2D = 2, kLength = 3 };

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

// Appends sample points of a p-curve to a line.
using AppendPoints = void (*)(GYRUnicodeString& line, const GYRPCurve& pcurve, const Samples& samples);

// Start and end in the support's parameter space.
void AppendPoints2D(GYRUnicodeString& line, const GYRPCurve& pcurve, const Samples& samples) {
  AddStrPoint2D(Point2D(pcurve, samples.start), line, nullptr, nullptr, kPoint2DFmt);
  AddStrPoint2D(Point2D(pcurve, samples.end), line, nullptr, nullptr, kPoint2DFmt);
}

// Start, middle in brackets, end, in the point-3D format.
void AppendPoints3D(GYRUnicodeString& line, const GYRPCurve& pcurve, const Samples& samples) {
  AddStrPoint(Point3D(pcurve, samples.start), line);
  AddStrPoint(Point3D(pcurve, samples.middle), line, " [", "]");
  AddStrPoint(Point3D(pcurve, samples.end), line);
}

// A sample line of XlatorStrPCurveChoice: on a line of its own, under a blank
// head, after the item number's magnitude.
template <typename Sampled>
void AppendChoiceLine(GYRUnicodeString& out, int item, const GYRPCurve& pcurve, const char* prefixText,
                      const Sampled& sampled, AppendPoints appendPoints) {
  XlatorAppendLiteral(out, "\n");
  GYRUnicodeString line;
  XlatorStrPref(line, prefixText, ' ', kXlatorBlankHeadItem, 1);
  AddStr(line, "%lld ", Magnitude(item));
  appendPoints(line, pcurve, sampled());
  out.Append(line);
}

// The body of XlatorDumpDataCurve.
void DumpDataCurve(GYRUnicodeString& out, GYRCurve* curve) {
  const Samples samples(*curve);
  const GYRMathPoint start = Point3D(*curve, samples.start);
  const GYRMathPoint end = Point3D(*curve, samples.end);
  const GYRMathPoint middle = Point3D(*curve, samples.middle);
  const double length = GuardedLength(curve);
  // Every modeler answer is in hand: the text goes straight into the target.
  AddStr(out, "L : %f", length);
  AddStrPoint(start, out, " : S");
  AddStrPoint(middle, out, " : M");
  AddStrPoint(end, out, " : E");
}

// The body of XlatorStrPCurveChoice.
void ChoiceLines(GYRUnicodeString& out, int* choice, int count, int item, GYRPCurve* pcurve,
                 const GYRUnicodeString& name, const char* prefixText) {
  const auto counts = [choice, count](ChoiceEntry entry) {
    return choice && count > entry && choice[entry] != 0;
  };
  // The limits are read once, when a line first needs them, so that a failing
  // query leaves the lines written before it in the target.
  std::optional<Samples> samples;
  const auto sampled = [&samples, pcurve]() -> const Samples& {
    if (!samples) samples.emplace(*pcurve);
    return *samples;
  };
  if (!pcurve || counts(kNameLine)) {
    GYRUnicodeString line;
    XlatorStrPrefBlk(line, prefixText, item);
    line.Append(name);
    if (pcurve && counts(kLength))
      AddStr(line, " : [%.8f]", GYRXlatorLengthGeomTool::GetCurveLength(pcurve, &sampled().limits));
    out.Append(line);
  }
  if (pcurve && counts(kLine3D)) AppendChoiceLine(out, item, *pcurve, prefixText, sampled, AppendPoints3D);
  if (pcurve && counts(kLine2D)) AppendChoiceLine(out, item, *pcurve, prefixText, sampled, AppendPoints2D);
}

// The body of XlatorStrPCurvePoints2D/3D: the item's head, the signed item
// number, the points; the line goes in whole or not at all.
void PointsLine(GYRUnicodeString& out, int item, GYRPCurve* pcurve, const char* prefixText,
                AppendPoints appendPoints) {
  const Samples samples(*pcurve);
  GYRUnicodeString line;
  XlatorStrPrefBlk(line, prefixText, item);
  AddStr(line, "%d ", item);
  appendPoints(line, *pcurve, samples);
  out.Append(line);
}

// The body of XlatorStrPCurve3Points2D; the line goes in whole or not at all.
void ThreePoints2D(GYRUnicodeString& out, GYRPCurve* pcurve, const char* separator,
                   const char* secondSeparator, unsigned char withCount, const char* pointFormat) {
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
  out.Append(line);
}

} // namespace

void XlatorDumpCurve(GYRCurve* curve, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  if (!curve) return;
  XlatorFramed(
      target, XlatorAffix::kPlain, prefix, suffix,
      [](GYRUnicodeString& out, GYRCurve* dumped) {
        AddStrTypTag(dumped, out);
        XlatorDumpDataCurve(dumped, out, " ", nullptr);
      },
      curve);
}

void XlatorDumpDataCurve(GYRCurve* curve, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  if (!curve) return;
  XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, DumpDataCurve, curve);
}

void XlatorStrPCurve(GYRUnicodeString& target, int item, GYRPCurve* pcurve, const GYRUnicodeString& name,
                     const char* prefixText, const char* suffix) {
  // The name, 3D and 2D lines; without a kLength entry, no length.
  int everyLine[] = {1, 1, 1};
  XlatorStrPCurveChoice(everyLine, static_cast<int>(std::size(everyLine)), target, item, pcurve, name,
                        prefixText, suffix);
}

void XlatorStrPCurveChoice(int* choice, int count, GYRUnicodeString& target, int item, GYRPCurve* pcurve,
                           const GYRUnicodeString& name, const char* prefixText, const char* suffix) {
  XlatorFramed(target, XlatorAffix::kPlain, nullptr, suffix, ChoiceLines, choice, count, item, pcurve, name,
               prefixText);
}

void XlatorStrPCurvePoints2D(GYRUnicodeString& target, int item, GYRPCurve* pcurve, const char* prefixText) {
  if (!pcurve) return;
  XlatorFramed(target, XlatorAffix::kPlain, nullptr, nullptr, PointsLine, item, pcurve, prefixText,
               AppendPoints{AppendPoints2D});
}

void XlatorStrPCurvePoints3D(GYRUnicodeString& target, int item, GYRPCurve* pcurve, const char* prefixText) {
  if (!pcurve) return;
  XlatorFramed(target, XlatorAffix::kPlain, nullptr, nullptr, PointsLine, item, pcurve, prefixText,
               AppendPoints{AppendPoints3D});
}

void XlatorStrPCurve3Points2D(GYRUnicodeString& target, GYRPCurve* pcurve, const char* separator,
                              const char* secondSeparator, unsigned char withCount, const char* pointFormat) {
  if (!pcurve) return;
  XlatorFramed(target, XlatorAffix::kPlain, nullptr, nullptr, ThreePoints2D, pcurve, separator,
               secondSeparator, withCount, pointFormat);
}
