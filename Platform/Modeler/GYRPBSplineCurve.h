// GYRPBSplineCurve.h - a B-spline p-curve (type 0x3750004): a B-spline of a surface's parameter space.
//
// uv(t) is a B-spline of dimension 2 (GYRBSplineData.h), rational or not, open,
// closed or periodic, with the limits, evaluation and length rules of
// GYRBSplineCurve; its 3D point is the support's point at uv(t) (GYRPCurve.h).
// Made by GYRGeoFactory::CreatePBSplineCurve or CreatePBSplineCurveThrough. On
// a plane it bounds faces (GYRGeoFactory::CreatePlanarFace).
#pragma once
#include <memory>

#include "GYRBSplineData.h"
#include "GYRPCurve.h"

namespace gyrmodeler {
class Spline;
}

class GYRPBSplineCurve : public GYRPCurve {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;

  // The control points (u, v), weights and knots as given to the factory (or fitted).
  const GYRBSplineData& GetData() const noexcept;
  // The control point index (from 1); (0, 0) outside 1..GetData().GetControlPointCount().
  GYRSurParam GetControlPoint(int index) const noexcept;
  // Fault point. As GYRBSplineCurve::IsClosed, in (u, v).
  int IsClosed() const;

private:
  friend class GYRGeoFactory;
  GYRPBSplineCurve(GYRSurface* support, std::unique_ptr<const gyrmodeler::Spline> spline);
  ~GYRPBSplineCurve() override;
  const char* KindName() const noexcept override { return "GYRPBSplineCurve"; }
  void EvalUV(double t, double uv[2], double d1[2], double d2[2], double d3[2]) const noexcept override;
  double MaxRange() const noexcept override;
  void AppendBreaks(double t0, double t1, std::vector<double>& cuts) const override;
  bool AcceptsLimits(double low, double high) const noexcept override;
  void WidenBoxUV(double t0, double t1, double box[4]) const noexcept override;

  std::unique_ptr<const gyrmodeler::Spline> _spline;
};
