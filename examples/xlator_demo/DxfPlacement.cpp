// DxfPlacement.cpp - block expansion of xlator_demo on an explicit stack, within its budgets.
#include "DxfPlacement.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace xlator_demo {
namespace {

// Counts saturate here, far beyond any budget.
constexpr long kCountCap = 1L << 60;

long SatAdd(long a, long b) {
  return std::min(kCountCap, a + b);
}
long SatMul(long a, long b) {
  if (a <= 0 || b <= 0) return 0;
  return a > kCountCap / b ? kCountCap : a * b;
}

// The unit vector of v, scaled first so that no component overflows; false
// for a zero vector.
bool Unit(Vec3 v, Vec3& unit) {
  const double m = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  if (!(m > 0) || !std::isfinite(m)) return false;
  v = (1 / m) * v;
  unit = (1 / Norm(v)) * v;
  return true;
}

// A polyline counts one per vertex, a spline or a hatch one per item it
// holds: their pieces are what the budget bounds.
long EntityWeight(const DxfEntity& entity) {
  if (const auto* polyline = std::get_if<DxfPolyline>(&entity.shape))
    return std::max<long>(1, static_cast<long>(polyline->vertices.size()));
  if (const auto* spline = std::get_if<DxfSpline>(&entity.shape)) return std::max(1L, spline->items);
  if (const auto* hatch = std::get_if<DxfHatch>(&entity.shape)) return std::max(1L, hatch->items);
  return 1;
}

long Cells(const DxfInsert& insert) {
  return SatMul(insert.columns, insert.rows);
}

std::string Named(const DxfEntity& insert) {
  return "INSERT " + insert.handle + " of line " + std::to_string(insert.line);
}

// The placement of one cell of an INSERT's array in the INSERT's object
// coordinate system: the block's base point to the insertion point, scaled
// and rotated; the array runs along the rotated axes, unscaled.
DxfTransform InsertTransform(const DxfInsert& insert, const DxfBlock& block, long column, long row) {
  const double a = Reduce(insert.rotationDeg, kTurnDeg) * kRadPerDeg;
  const double c = std::cos(a), s = std::sin(a);
  const Vec3 k = insert.scale;
  DxfTransform t;
  t.linear[0][0] = c * k.x;
  t.linear[0][1] = -s * k.y;
  t.linear[1][0] = s * k.x;
  t.linear[1][1] = c * k.y;
  t.linear[2][2] = k.z;
  const double ox = static_cast<double>(column) * insert.columnSpacing;
  const double oy = static_cast<double>(row) * insert.rowSpacing;
  t.origin = insert.position + Vec3{c * ox - s * oy, s * ox + c * oy, 0} - t.ApplyLinear(block.base);
  return t.Then(DxfTransform::FromExtrusion(insert.normal));
}

} // namespace

Vec3 DxfTransform::ApplyLinear(Vec3 v) const {
  return {linear[0][0] * v.x + linear[0][1] * v.y + linear[0][2] * v.z,
          linear[1][0] * v.x + linear[1][1] * v.y + linear[1][2] * v.z,
          linear[2][0] * v.x + linear[2][1] * v.y + linear[2][2] * v.z};
}

DxfTransform DxfTransform::Then(const DxfTransform& outer) const {
  DxfTransform t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      t.linear[i][j] = outer.linear[i][0] * linear[0][j] + outer.linear[i][1] * linear[1][j] +
                       outer.linear[i][2] * linear[2][j];
  t.origin = outer.Apply(origin);
  return t;
}

DxfTransform DxfTransform::FromExtrusion(Vec3 normal) {
  DxfTransform t;
  Vec3 n;
  if (!Unit(normal, n) || (n.x == 0 && n.y == 0 && n.z > 0)) return t;
  // Ax = Wy x N when N is near the world Z axis, else Wz x N; Ay = N x Ax.
  const double near = 1.0 / 64;
  Vec3 ax = std::fabs(n.x) < near && std::fabs(n.y) < near ? Vec3{n.z, 0, -n.x} : Vec3{-n.y, n.x, 0};
  ax = (1 / Norm(ax)) * ax;
  const Vec3 ay = Cross(n, ax);
  const Vec3 columns[3] = {ax, ay, n};
  for (int j = 0; j < 3; ++j) {
    t.linear[0][j] = columns[j].x;
    t.linear[1][j] = columns[j].y;
    t.linear[2][j] = columns[j].z;
  }
  return t;
}

void DxfPlacement::Place(const DxfEntity& entity) {
  const auto* insert = std::get_if<DxfInsert>(&entity.shape);
  if (!insert) {
    Count(entity, EntityWeight(entity));
    _sink.Placed(entity, DxfTransform());
    return;
  }
  std::vector<Frame>& open = _open;
  open.clear();
  const auto enter = [&](const DxfEntity& e, const DxfInsert& in, const DxfBlock* found,
                         const DxfTransform& parent) {
    const DxfBlock* block = Resolve(e, found, open);
    if (!block) return;
    if (static_cast<long>(open.size()) >= _budgets.maxDepth)
      throw DxfInputError(Named(e) + ": blocks nested deeper than " + std::to_string(_budgets.maxDepth) +
                          " (XLATOR_DEMO_MAX_DEPTH)");
    open.push_back({&in, block, parent, InsertTransform(in, *block, 0, 0).Then(parent), 0, Cells(in), 0});
  };
  // The whole expansion is weighed first, so that a drawing far over the
  // budget is refused before anything is made.
  const DxfBlock* block = _drawing.FindBlock(insert->block);
  if (block) {
    const long weight = SatMul(Cells(*insert), Weight(*block));
    if (SatAdd(_placed, weight) > _budgets.maxPlaced)
      throw DxfInputError(Named(entity) + " places more than " + std::to_string(_budgets.maxPlaced) +
                          " entities (XLATOR_DEMO_MAX_PLACED)");
  }
  enter(entity, *insert, block, DxfTransform());
  while (!open.empty()) {
    Frame& f = open.back();
    if (f.next == f.block->entities.size()) {
      if (++f.cell >= f.cells) {
        open.pop_back();
        continue;
      }
      f.next = 0;
      f.current = InsertTransform(*f.insert, *f.block, f.cell % f.insert->columns, f.cell / f.insert->columns)
                      .Then(f.parent);
      continue;
    }
    const DxfEntity& e = f.block->entities[f.next++];
    if (const auto* inner = std::get_if<DxfInsert>(&e.shape)) {
      const DxfTransform parent = f.current; // f does not outlive the push
      enter(e, *inner, _drawing.FindBlock(inner->block), parent);
      continue;
    }
    Count(e, EntityWeight(e));
    _sink.Placed(e, f.current);
  }
}

const DxfBlock* DxfPlacement::Resolve(const DxfEntity& insert, const DxfBlock* block,
                                      const std::vector<Frame>& open) {
  const std::string& name = std::get<DxfInsert>(insert.shape).block;
  std::string reason;
  if (!block)
    reason = "block \"" + name + "\" is not defined";
  else if (std::any_of(open.begin(), open.end(), [block](const Frame& f) { return f.block == block; }))
    reason = "block \"" + block->name + "\" would insert itself";
  if (reason.empty()) return block;
  Count(insert, 1);
  _sink.Refused(insert, reason);
  return nullptr;
}

void DxfPlacement::Count(const DxfEntity& entity, long weight) {
  _placed = SatAdd(_placed, weight);
  if (_placed > _budgets.maxPlaced)
    throw DxfInputError(entity.kind + " " + entity.handle + " of line " + std::to_string(entity.line) +
                        ": more than " + std::to_string(_budgets.maxPlaced) +
                        " entities placed (XLATOR_DEMO_MAX_PLACED)");
}

// What one insertion of a block weighs, blocks inside expanded; a refused
// INSERT weighs 1. Memoised per block, walked on an explicit stack.
long DxfPlacement::Weight(const DxfBlock& root) {
  struct Step {
    const DxfBlock* block;
    long cells; // of the INSERT that entered it
    long sum = 0;
    std::size_t next = 0;
  };
  if (auto known = _weights.find(&root); known != _weights.end()) return known->second;
  std::vector<Step> stack{{&root, 1}};
  std::unordered_set<const DxfBlock*> open{&root};
  long total = 0;
  while (!stack.empty()) {
    Step& s = stack.back();
    if (s.next == s.block->entities.size()) {
      _weights[s.block] = s.sum;
      open.erase(s.block);
      total = SatMul(s.cells, s.sum);
      stack.pop_back();
      if (!stack.empty()) stack.back().sum = SatAdd(stack.back().sum, total);
      continue;
    }
    const DxfEntity& e = s.block->entities[s.next++];
    const auto* insert = std::get_if<DxfInsert>(&e.shape);
    const DxfBlock* child = insert ? _drawing.FindBlock(insert->block) : nullptr;
    if (!child || open.count(child)) {
      s.sum = SatAdd(s.sum, EntityWeight(e));
      continue;
    }
    if (auto known = _weights.find(child); known != _weights.end()) {
      s.sum = SatAdd(s.sum, SatMul(Cells(*insert), known->second));
      continue;
    }
    open.insert(child);
    stack.push_back({child, Cells(*insert)});
  }
  return _weights[&root];
}

} // namespace xlator_demo
