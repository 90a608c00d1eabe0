// GYREllipse.h - an ellipse arc (type 0x3420004, also a conic 0x3410004):
// centre + a cos t x + b sin t y.
//
// Made by GYRGeoFactory::CreateEllipse (a: major radius along the x axis, b:
// minor radius). Its length comes from Carlson's elliptic integrals (to rounding), a short arc's
// by integration to 1e-12 relative.
#pragma once
#include "GYRConic.h"

class GYREllipse : public GYRConic {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  double GetMajorRadius() const noexcept { return _a; }
  double GetMinorRadius() const noexcept { return _b; }

private:
  friend class GYRGeoFactory;
  GYREllipse(const GYRMathPoint& center, const GYRMathVector& normal, const GYRMathVector& xAxis, double a,
             double b, double low, double high) noexcept;
  const char* KindName() const noexcept override { return "GYREllipse"; }
  void EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
              GYRMathVector* d3) const override;
  bool ExactLength(double t0, double t1, double& length) const override;
  double Speed(double t) const override;

  double _a;
  double _b;
};
