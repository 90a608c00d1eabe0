// GYRDomain.h - a domain of a body: a set of cells of one dimension.
//
// Made by GYRBody::CreateDomain and added to its body with GYRBody::AddDomain.
#pragma once
#include <vector>

#include "GYRCell.h"
#include "GYRContainerAllocator.h"
#include "GYRGeometry.h"
#include "GYRRefList.h"

class GYRBody;

class GYRDomain : public GYRGeometry {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;

  // Fault point. Adds a cell: one made by the domain's body, or a free cell of
  // the factory, which the domain then owns. mode is accepted for callers'
  // sake and changes nothing. Raises GYRModelerErrNullArgument for null,
  // GYRModelerErrBadInput for a cell in another domain, of another body or
  // factory, or of another dimension than the domain's, GYRModelerErrState when
  // the body is finished.
  void AddCell(GYRCell* cell, int mode);

  // The dimension given at creation, or that of the first cell when it was -1 (-1 while empty).
  int GetDimension() const noexcept { return _dimension; }
  int GetCellCount() const noexcept { return static_cast<int>(_cells.size()); }
  // From 1; null outside 1..GetCellCount().
  GYRCell* GetCell(int index) const noexcept;
  // The body that created the domain.
  GYRBody* GetBody() const noexcept { return _body; }

private:
  friend class GYRGeoFactory;
  friend class GYRModelerBuilder;
  friend class GYRBody;
  GYRDomain(GYRBody* body, int dimension) noexcept : _body(body), _dimension(dimension) {}
  ~GYRDomain() override;
  const char* KindName() const noexcept override { return "GYRDomain"; }
  GYRGeometry** OwnedRing() noexcept override { return &_lastOwned; }

  GYRGeometry* _lastOwned = nullptr;
  GYRBody* _body; // not counted: the body owns the domain
  GYRRefList<GYRCell> _cells;
  int _dimension;
};
