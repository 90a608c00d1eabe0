// GYRCircle.h - a circle arc (a conic, type 0x3410004): centre + r (cos t x + sin t y).
//
// Made by GYRGeoFactory::CreateCircle; its length is r times the angle.
#pragma once
#include "GYRConic.h"

class GYRCircle : public GYRConic {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  double GetRadius() const noexcept { return _radius; }

private:
  friend class GYRGeoFactory;
  GYRCircle(const GYRMathPoint& center, const GYRMathVector& normal, const GYRMathVector& xAxis,
            double radius, double low, double high) noexcept;
  const char* KindName() const noexcept override { return "GYRCircle"; }
  void EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
              GYRMathVector* d3) const override;
  bool ExactLength(double t0, double t1, double& length) const override;

  double _radius;
};
