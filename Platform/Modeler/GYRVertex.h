// GYRVertex.h - a vertex: a 0-dimensional cell whose geometry is a point or a point group.
#pragma once
#include "GYRCell.h"
#include "GYRMathPoint.h"

class GYRVertex : public GYRCell {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  int GetDimension() const noexcept override { return 0; }

  // Fault point. Makes a GYRPoint or GYRPointGroup the vertex's geometry; a free
  // one is handed to the vertex (owned from then on). Raises
  // GYRModelerErrNullArgument for null, GYRModelerErrBadInput for another kind,
  // another factory's object or one owned elsewhere, GYRModelerErrState when the
  // vertex's body is finished. A geometry it replaces goes back to the factory
  // as a free object when the vertex owned it.
  void SetGeometry(GYRGeometry* geometry);
  GYRGeometry* GetGeometry() const noexcept { return _geometry.Get(); }
  // The position: the point, or the group's first point; false without one.
  bool GetPosition(GYRMathPoint& out) const noexcept;

private:
  friend class GYRGeoFactory;
  friend class GYRModelerBuilder;
  friend class GYRBody;
  GYRVertex() = default;
  ~GYRVertex() override;
  const char* KindName() const noexcept override { return "GYRVertex"; }
  GYRGeometry** OwnedRing() noexcept override { return &_lastOwned; }

  GYRGeometry* _lastOwned = nullptr;
  GYRGeometryRef<GYRGeometry> _geometry;
};
