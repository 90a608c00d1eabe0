// GYRPlane.h - a plane: origin + u * U + v * V, open in both directions.
//
// U and V are any two non-parallel vectors (not necessarily unit or
// orthogonal), so a p-line on a plane maps to a straight segment whose length
// is exact. Made by GYRGeoFactory::CreatePlane.
#pragma once
#include "GYRSurface.h"

class GYRPlane : public GYRSurface {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  void EvalPartials(double u, double v, Partials& out) const noexcept override;

  const GYRMathPoint& GetOrigin() const noexcept { return _origin; }
  const GYRMathVector& GetU() const noexcept { return _u; }
  const GYRMathVector& GetV() const noexcept { return _v; }

private:
  friend class GYRGeoFactory;
  GYRPlane(const GYRMathPoint& origin, const GYRMathVector& u, const GYRMathVector& v,
           const GYRSurLimits& limits) noexcept;
  const char* KindName() const noexcept override { return "GYRPlane"; }

  GYRMathPoint _origin;
  GYRMathVector _u;
  GYRMathVector _v;
};
