// GYRBSplineCurve.h - a B-spline curve of space (type 0x3430004), rational or not, open, closed or periodic.
//
// C(t) = sum N[i](t) w[i] P[i] / sum N[i](t) w[i], the N[i] the B-spline basis
// functions of its degree over its knots (GYRBSplineData.h gives both knot
// forms). Made by GYRGeoFactory::CreateBSplineCurve from control points,
// weights and knots, or by CreateBSplineCurveThrough from fit points. Its
// limits are the knots' range at first; they may be trimmed within it (a
// periodic curve takes any range up to one period, and evaluates modulo the
// period). Eval gives the point and up to the third derivative. Its length is
// integrated (GYRDynCreateMassProperties1D.h) with the knots as piece limits,
// to 1e-12 relative. The record data and the control data are inspection,
// never failing; IsClosed is a fault point.
#pragma once
#include <memory>

#include "GYRBSplineData.h"
#include "GYRCurve.h"

namespace gyrmodeler {
class Spline;
}

class GYRBSplineCurve : public GYRCurve {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;

  // The control points, weights and knots as given to the factory (or fitted).
  const GYRBSplineData& GetData() const noexcept;
  // The control point index (from 1); the origin outside 1..GetData().GetControlPointCount().
  GYRMathPoint GetControlPoint(int index) const noexcept;
  // Fault point. 1 when the curve ends where it starts within its limits, to 1e-12 of the size of its control
  // points (a periodic curve over a full period always does), else 0.
  int IsClosed() const;

private:
  friend class GYRGeoFactory;
  explicit GYRBSplineCurve(std::unique_ptr<const gyrmodeler::Spline> spline);
  ~GYRBSplineCurve() override;
  const char* KindName() const noexcept override { return "GYRBSplineCurve"; }
  void EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
              GYRMathVector* d3) const override;
  double MaxRange() const noexcept override;
  void AppendBreaks(double t0, double t1, std::vector<double>& cuts) const override;
  bool AcceptsLimits(double low, double high) const noexcept override;

  std::unique_ptr<const gyrmodeler::Spline> _spline;
};
