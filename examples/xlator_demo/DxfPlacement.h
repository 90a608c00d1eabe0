// DxfPlacement.h - where each entity lands: object coordinate systems, INSERT, budgets.
//
// DxfTransform maps an entity's own coordinates to the world. DxfPlacement
// expands a model-space entity: an INSERT enters its block (nested, with
// position, scale, rotation, the column/row array and its own extrusion), each
// placed entity is handed on once per placement with the block transform that
// places it; INSERTs themselves are not handed on. Expansion runs on an
// explicit stack. An INSERT of a block that is not defined, or of a block that
// is being expanded (it inserts itself, directly or through others), is
// refused by itself and the rest goes on; nesting deeper than the depth
// budget, or more placements than the placement budget, is the input's error.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "DemoMath.h"
#include "DemoOptions.h"
#include "DxfDrawing.h"

namespace xlator_demo {

// world = origin + linear * local (linear row-major 3x3).
struct DxfTransform {
  double linear[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 origin;

  Vec3 Apply(Vec3 p) const { return ApplyLinear(p) + origin; }
  Vec3 ApplyLinear(Vec3 v) const;
  // outer applied after this.
  DxfTransform Then(const DxfTransform& outer) const;
  // The object coordinate system of a normal, by the DXF arbitrary-axis rule
  // (the identity for +Z and for a zero or non-finite normal).
  static DxfTransform FromExtrusion(Vec3 normal);
};

// Receives what DxfPlacement places or refuses.
class DxfPlacementSink {
public:
  // entity (never an INSERT) placed by the block transform t: identity in model space.
  virtual void Placed(const DxfEntity& entity, const DxfTransform& t) = 0;
  // An INSERT that places nothing, and why.
  virtual void Refused(const DxfEntity& insert, const std::string& reason) = 0;

protected:
  ~DxfPlacementSink() = default;
};

class DxfPlacement {
public:
  DxfPlacement(const DxfDrawing& drawing, const DemoBudgets& budgets, DxfPlacementSink& sink)
      : _drawing(drawing), _budgets(budgets), _sink(sink) {}

  // Places one model-space entity. Raises DxfInputError over a budget.
  void Place(const DxfEntity& entity);

private:
  // An INSERT being expanded: its block, the cell of its array, the next entity.
  struct Frame {
    const DxfInsert* insert;
    const DxfBlock* block;
    DxfTransform parent;  // what places the INSERT itself
    DxfTransform current; // what places the block's entities in this cell
    long cell = 0, cells = 1;
    std::size_t next = 0;
  };
  // The block the INSERT enters (block, found by its name, or null), or null
  // when it places nothing: then it is counted and refused.
  const DxfBlock* Resolve(const DxfEntity& insert, const DxfBlock* block, const std::vector<Frame>& open);
  void Count(const DxfEntity& entity, long weight);
  long Weight(const DxfBlock& block);

  const DxfDrawing& _drawing;
  const DemoBudgets& _budgets;
  DxfPlacementSink& _sink;
  long _placed = 0;
  std::unordered_map<const DxfBlock*, long> _weights; // placements one insertion of a block makes
  std::vector<Frame> _open;                           // the INSERTs being expanded, kept from one to the next
};

} // namespace xlator_demo
