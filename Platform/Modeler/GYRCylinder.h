// GYRCylinder.h - a circular cylinder, closed in u:
// origin + r (cos u x + sin u y) + v axis.
//
// u is an angle in radians (limits [0, 2 pi]); v runs along the unit axis.
// IsClosedU answers 1, IsClosedV 0. Made by GYRGeoFactory::CreateCylinder.
#pragma once
#include "GYRSurface.h"

class GYRCylinder : public GYRSurface {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  void EvalPartials(double u, double v, Partials& out) const noexcept override;

  const GYRMathPoint& GetOrigin() const noexcept { return _origin; }
  const GYRMathVector& GetAxis() const noexcept { return _axis; }
  const GYRMathVector& GetXAxis() const noexcept { return _xAxis; }
  double GetRadius() const noexcept { return _radius; }

private:
  friend class GYRGeoFactory;
  GYRCylinder(const GYRMathPoint& origin, const GYRMathVector& axis, const GYRMathVector& xAxis,
              const GYRMathVector& yAxis, double radius, double vMin, double vMax) noexcept;
  const char* KindName() const noexcept override { return "GYRCylinder"; }
  int ClosedU() const noexcept override { return 1; }

  GYRMathPoint _origin;
  GYRMathVector _axis;
  GYRMathVector _xAxis;
  GYRMathVector _yAxis;
  double _radius;
};
