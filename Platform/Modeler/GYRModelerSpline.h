// GYRModelerSpline.h - the modeler's own B-spline mathematics: checks, the open form, evaluation, fitting.
//
// Not for callers. GYRBSplineCurve and GYRPBSplineCurve each hold a Spline: the
// data as given (GYRBSplineData) and its open form, the same curve written as a
// spline that is not periodic (for a periodic one: its first degree control
// points repeated after the last, its knots continued by the period on both
// sides), weighted, which evaluation works on.
#pragma once
#include <vector>

#include "GYRBSplineData.h"
#include "GYRBSplineFit.h"
#include "GYRContainerAllocator.h"

namespace gyrmodeler {

class Spline {
public:
  // The spline of data, checked: raises GYRModelerErrBadInput in the name of
  // operation for a degree outside 1..GYRBSplineMaxDegree, too few control
  // points, a knot count that does not fit, knots that are not finite or
  // decrease or leave an empty range, a knot repeated so often that the curve
  // would break, weights that are not positive and finite, control points that
  // are not finite (weighted too) or all at one place, or knots so close that
  // the derivative overflows.
  static Spline Make(const char* operation, GYRBSplineData data);

  const GYRBSplineData& Data() const noexcept { return _data; }
  // The range of parameters: the knots' (one period for a periodic spline).
  double Low() const noexcept { return _low; }
  double High() const noexcept { return _high; }
  bool Periodic() const noexcept { return _data.IsPeriodic() != 0; }
  // The derivatives 0 to order (at most 3) at t, each with Dimension() coordinates. A periodic spline
  // takes t modulo its period; another clamps t to its range.
  void Eval(double t, int order, double out[4][3]) const noexcept;
  // Appends the distinct knots strictly between t0 < t1, increasing (a periodic spline's in every period).
  void AppendKnots(double t0, double t1, std::vector<double>& cuts) const;
  // Widens box (min and max of each axis in turn, 2 * Dimension() numbers) to hold the control points, and so
  // the curve.
  void WidenBox(double* box) const noexcept;

private:
  Spline() = default;
  int Degree() const noexcept { return _data.GetDegree(); }
  int Dimension() const noexcept { return _data.GetDimension(); }
  int Span(double t) const noexcept;
  void BuildOpenForm();
  void CheckKnots(const char* operation) const;
  void CheckPoles(const char* operation) const;

  GYRBSplineData _data;
  GYRVector<double> _knots; // the open form's
  GYRVector<double> _poles; // the open form's, Dimension() + 1 numbers each: w x, w y, (w z,) w
  double _low = 0.0;
  double _high = 0.0;
};

// The cubic through count fit points (dimension coordinates each) over [0, 1]
// (see GYRGeoFactory::CreateBSplineCurveThrough). startTangent and endTangent
// (dimension coordinates each) may be null. Raises GYRModelerErrBadInput in the
// name of operation for fewer than 2 fit points, one that is not finite, two
// consecutive ones at the same place, a tangent that is zero or not finite, or
// an unknown spacing.
GYRBSplineData FitCubic(const char* operation, int dimension, int count, const double* fitPoints,
                        const double* startTangent, const double* endTangent, GYRBSplineFit spacing);

} // namespace gyrmodeler
