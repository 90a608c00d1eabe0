// GYRXlatorLengthGeomTool.h - curve lengths measured by the modeler's mass properties.
//
// GYRXlatorLengthGeomTool measures a curve (a p-curve is accepted as a curve),
// whole or between the low and high parameters of curve limits, with the
// modeler's one-dimensional mass properties. It keeps no state; call the static
// GetCurveLength. A modeler error raised while measuring reaches the caller
// again, now carrying this tool's source location; callers that want a number in
// every case guard the call themselves.
#pragma once
#include "GYRXlatorToolsimp.h"

class GYRCurve;
class GYRCrvLimits;

class ExportedByGYRXlatorToolsimp GYRXlatorLengthGeomTool {
public:
  GYRXlatorLengthGeomTool() = default;
  GYRXlatorLengthGeomTool(const GYRXlatorLengthGeomTool&) = default;
  // The assignments are exported with the class; there is nothing to copy.
  GYRXlatorLengthGeomTool& operator=(const GYRXlatorLengthGeomTool&);
  GYRXlatorLengthGeomTool& operator=(GYRXlatorLengthGeomTool&&) noexcept;

  // The curve's length, between limits' GetLow and GetHigh parameters (low first),
  // or of the whole curve when limits is null. Both arguments are borrowed; the
  // curve is handed to the modeler unchecked. GYRMathInfinite (read at the call)
  // when the modeler gives no mass properties for the curve. A modeler error is
  // raised again with this tool's source file and line, after the mass properties
  // are deleted.
  static double GetCurveLength(GYRCurve* curve, const GYRCrvLimits* limits);

private:
  static double GetCurveLengthPrivate(GYRCurve* curve, const GYRCrvLimits* limits);
};
