// GYRLine.h - a straight line: origin + t * direction.
//
// Made by GYRGeoFactory::CreateLine(start, end): origin = start, direction =
// end - start, limits [0, 1]. It evaluates on its extension for any t, and its
// limits may be any, infinite ones included (a line with an infinite limit has
// no length: GYRDynCreateMassProperties1D gives null for it).
#pragma once
#include "GYRCurve.h"

class GYRLine : public GYRCurve {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;

  const GYRMathPoint& GetOrigin() const noexcept { return _origin; }
  const GYRMathVector& GetDirection() const noexcept { return _direction; }

private:
  friend class GYRGeoFactory;
  GYRLine(const GYRMathPoint& origin, const GYRMathVector& direction) noexcept;
  const char* KindName() const noexcept override { return "GYRLine"; }
  void EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
              GYRMathVector* d3) const override;
  bool Extends() const noexcept override { return true; }
  double MaxRange() const noexcept override;
  bool ExactLength(double t0, double t1, double& length) const override;

  GYRMathPoint _origin;
  GYRMathVector _direction;
  double _speed; // the direction's norm: a line's length per unit of parameter, asked on every measure
};
