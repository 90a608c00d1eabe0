// GYRXlatorLengthGeomTool.cpp - curve lengths through the modeler's mass properties.
#include "GYRXlatorLengthGeomTool.h"

#include <memory>

#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRCurve.h"
#include "GYRDynCreateMassProperties1D.h"
#include "GYRError.h"
#include "GYRMathInfinite.h"
#include "GYRXlatorGuard.h"

namespace {

// The location a re-raised modeler error carries, so that a report points at this tool.
constexpr const char* kSourceFile = "XlatorRVDimp/GYRXlatorToolsimp.m/src/GYRXlatorLengthGeomTool";
constexpr int kSourceLine = 83;

} // namespace

GYRXlatorLengthGeomTool& GYRXlatorLengthGeomTool::operator=(const GYRXlatorLengthGeomTool&) = default;
GYRXlatorLengthGeomTool& GYRXlatorLengthGeomTool::operator=(GYRXlatorLengthGeomTool&&) noexcept = default;

double GYRXlatorLengthGeomTool::GetCurveLength(GYRCurve* curve, const GYRCrvLimits* limits) {
  return GetCurveLengthPrivate(curve, limits);
}

double GYRXlatorLengthGeomTool::GetCurveLengthPrivate(GYRCurve* curve, const GYRCrvLimits* limits) {
  double length = GYRMathInfinite;
  std::unique_ptr<GYRDynMassProperties1D> massProperties;
  GYRError* caught = XlatorRunGuarded(
      [&] {
        massProperties.reset(GYRDynCreateMassProperties1D(curve));
        if (!massProperties) return;
        if (!limits) {
          length = massProperties->GetLength();
          return;
        }
        GYRCrvParam low;
        GYRCrvParam high;
        limits->GetLow(low);
        limits->GetHigh(high);
        length = massProperties->GetLength(low, high);
      },
      [&] { massProperties.reset(); });
  // The mass properties go before the error travels on, whatever the caller does with it.
  massProperties.reset();
  if (caught) caught->Throw(kSourceFile, kSourceLine);
  return length;
}
