// GYRPoint.h - point geometry: a modeler object at a GYRMathPoint.
//
// Made by GYRGeoFactory::CreatePoint; used as the geometry of a vertex, alone
// or in a GYRPointGroup.
#pragma once
#include "GYRGeometry.h"
#include "GYRMathPoint.h"

class GYRPoint : public GYRGeometry {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  const GYRMathPoint& GetPoint() const noexcept { return _point; }

private:
  friend class GYRGeoFactory;
  friend class GYRModelerBuilder;
  explicit GYRPoint(const GYRMathPoint& point) noexcept : _point(point) {}
  const char* KindName() const noexcept override { return "GYRPoint"; }

  GYRMathPoint _point;
};
