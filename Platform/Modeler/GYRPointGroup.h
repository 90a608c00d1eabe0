// GYRPointGroup.h - a group of point geometries, usable as one vertex's geometry.
//
// Made empty by GYRGeoFactory::CreatePointGroup. AddPoint hands a free point
// to the group: the group owns it from then on and removing the group (or what
// owns it) removes the point.
#pragma once
#include <vector>

#include "GYRContainerAllocator.h"
#include "GYRGeometry.h"
#include "GYRPoint.h"

class GYRPointGroup : public GYRGeometry {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;

  // Fault point. Raises GYRModelerErrNullArgument for null, GYRModelerErrBadInput
  // for a point of another factory or one owned by another object; adding a
  // point the group already holds does nothing.
  void AddPoint(GYRPoint* point);
  int GetPointCount() const noexcept { return static_cast<int>(_points.size()); }
  // From 1; null outside 1..GetPointCount().
  GYRPoint* GetPoint(int index) const noexcept;

private:
  friend class GYRGeoFactory;
  friend class GYRModelerBuilder;
  GYRPointGroup() = default;
  ~GYRPointGroup() override;
  const char* KindName() const noexcept override { return "GYRPointGroup"; }
  GYRGeometry** OwnedRing() noexcept override { return &_lastOwned; }

  GYRGeometry* _lastOwned = nullptr;
  GYRVector<GYRGeometryRef<GYRPoint>> _points;
};
