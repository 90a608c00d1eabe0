// GYRCell.h - the cells of a body's topology: vertices (0), edges (1), faces (2).
//
// Cells are grouped in domains (GYRDomain::AddCell). A cell belongs to at most one domain.
#pragma once
#include "GYRGeometry.h"

class GYRDomain;

class GYRCell : public GYRGeometry {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  // 0 for a vertex, 1 for an edge, 2 for a face.
  virtual int GetDimension() const noexcept = 0;
  // The domain that holds the cell, or null.
  GYRDomain* GetDomain() const noexcept { return _domain; }

protected:
  GYRCell() = default;

private:
  friend class GYRDomain;
  friend class GYRModelerBuilder;
  GYRDomain* _domain = nullptr; // not counted: the domain holds the cell, not the other way round
};
