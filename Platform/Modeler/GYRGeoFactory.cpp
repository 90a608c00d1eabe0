// GYRGeoFactory.cpp - identity of modeler objects, the factory's creations, ownership and removal.
#include "GYRGeoFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "GYRModelerBuilder.h"

using gyrmodeler::V3;

// ------------------------------------------------------------------ GYRGeometry

int GYRGeometry::GetReferenceValue(int what) const noexcept {
  return what == GYRReferenceValueUsers ? static_cast<int>(GetRefCount()) : 0;
}

void GYRGeometry::SetTypeName(const char* name) {
  if (name && *name)
    _typeName = std::make_unique<std::string>(name);
  else
    _typeName.reset();
}

void GYRGeometry::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = KindName();
  values.clear();
}

GYRGeometry::~GYRGeometry() = default;

// ------------------------------------------------------------------ checks

namespace {

V3 UnitOrRaise(const char* operation, const char* what, const GYRMathVector& vector) {
  V3 v = gyrmodeler::ToV3(vector);
  double n = gyrmodeler::Norm(v);
  if (!gyrmodeler::Finite(v) || !(n > 0.0) || !std::isfinite(n))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the %s is zero or not finite", what);
  return (1.0 / n) * v;
}

// The part of x across the unit normal, made unit.
V3 AcrossOrRaise(const char* operation, V3 normal, const GYRMathVector& x) {
  V3 v = gyrmodeler::ToV3(x);
  V3 across = v - gyrmodeler::Dot(v, normal) * normal;
  double n = gyrmodeler::Norm(across);
  if (!gyrmodeler::Finite(v) || !(n > 1e-12 * gyrmodeler::Norm(v)))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the x axis is zero or parallel to the axis");
  return (1.0 / n) * across;
}

} // namespace

// The checks that the creations in other sources share (GYRModelerBuilder.h).
namespace gyrmodeler {

void PositiveOrRaise(const char* operation, const char* what, double value) {
  if (!(value > 0.0) || !std::isfinite(value))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the %s %g is not positive and finite", what, value);
}

void PointOrRaise(const char* operation, const char* what, const GYRMathPoint& point) {
  if (!gyrmodeler::Finite(gyrmodeler::ToV3(point)))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the %s is not finite", what);
}

void AnglesOrRaise(const char* operation, double start, double end) {
  if (!std::isfinite(start) || !std::isfinite(end) || !(start < end) ||
      end - start > 2.0 * gyrmodeler::kPi + 1e-12)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation,
                       "the angles [%g, %g] are not an increasing range within one turn", start, end);
}

} // namespace gyrmodeler

using gyrmodeler::AnglesOrRaise;
using gyrmodeler::PointOrRaise;
using gyrmodeler::PositiveOrRaise;

namespace {

void BoxOrRaise(const char* operation, const GYRSurLimits& box) {
  bool finite = std::isfinite(box.GetUMin()) && std::isfinite(box.GetUMax()) &&
                std::isfinite(box.GetVMin()) && std::isfinite(box.GetVMax());
  if (!finite || !(box.GetUMin() < box.GetUMax()) || !(box.GetVMin() < box.GetVMax()))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the box [%g, %g] x [%g, %g] is empty or not finite",
                       box.GetUMin(), box.GetUMax(), box.GetVMin(), box.GetVMax());
}

} // namespace

// ------------------------------------------------------------------ creations

GYRBody* GYRGeoFactory::CreateBody(int kind, const char* name, void*, int flags) {
  GYRModelerFaultPoint("GYRGeoFactory::CreateBody");
  return Adopt(new GYRBody(kind, name, flags), nullptr);
}

GYRPoint* GYRGeoFactory::CreatePoint(const GYRMathPoint& point) {
  static const char* const op = "GYRGeoFactory::CreatePoint";
  GYRModelerFaultPoint(op);
  PointOrRaise(op, "point", point);
  return Adopt(new GYRPoint(point), nullptr);
}

GYRPointGroup* GYRGeoFactory::CreatePointGroup() {
  GYRModelerFaultPoint("GYRGeoFactory::CreatePointGroup");
  return Adopt(new GYRPointGroup(), nullptr);
}

GYRLine* GYRGeoFactory::CreateLine(const GYRMathPoint& start, const GYRMathPoint& end) {
  static const char* const op = "GYRGeoFactory::CreateLine";
  GYRModelerFaultPoint(op);
  PointOrRaise(op, "start", start);
  PointOrRaise(op, "end", end);
  V3 direction = gyrmodeler::ToV3(end) - gyrmodeler::ToV3(start);
  const double length = gyrmodeler::Norm(direction);
  if (!(length > 0.0)) GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "start and end are the same point");
  // Finite ends can still lie farther apart than a double holds: such a line
  // would evaluate to infinities and NaNs.
  if (!std::isfinite(length))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "start and end are too far apart");
  return Adopt(new GYRLine(start, gyrmodeler::ToVector(direction)), nullptr);
}

GYRCircle* GYRGeoFactory::CreateCircle(const GYRMathPoint& center, const GYRMathVector& normal,
                                       const GYRMathVector& xAxis, double radius, double startAngle,
                                       double endAngle) {
  static const char* const op = "GYRGeoFactory::CreateCircle";
  GYRModelerFaultPoint(op);
  PointOrRaise(op, "center", center);
  V3 n = UnitOrRaise(op, "normal", normal);
  V3 x = AcrossOrRaise(op, n, xAxis);
  PositiveOrRaise(op, "radius", radius);
  AnglesOrRaise(op, startAngle, endAngle);
  return Adopt(new GYRCircle(center, gyrmodeler::ToVector(n), gyrmodeler::ToVector(x),
                             gyrmodeler::ToVector(gyrmodeler::Cross(n, x)), radius, startAngle, endAngle),
               nullptr);
}

GYREllipse* GYRGeoFactory::CreateEllipse(const GYRMathPoint& center, const GYRMathVector& normal,
                                         const GYRMathVector& xAxis, double majorRadius, double minorRadius,
                                         double startAngle, double endAngle) {
  static const char* const op = "GYRGeoFactory::CreateEllipse";
  GYRModelerFaultPoint(op);
  PointOrRaise(op, "center", center);
  V3 n = UnitOrRaise(op, "normal", normal);
  V3 x = AcrossOrRaise(op, n, xAxis);
  PositiveOrRaise(op, "major radius", majorRadius);
  PositiveOrRaise(op, "minor radius", minorRadius);
  AnglesOrRaise(op, startAngle, endAngle);
  return Adopt(new GYREllipse(center, gyrmodeler::ToVector(n), gyrmodeler::ToVector(x),
                              gyrmodeler::ToVector(gyrmodeler::Cross(n, x)), majorRadius, minorRadius,
                              startAngle, endAngle),
               nullptr);
}

GYRPlane* GYRGeoFactory::CreatePlane(const GYRMathPoint& origin, const GYRMathVector& u,
                                     const GYRMathVector& v, const GYRSurLimits& limits) {
  static const char* const op = "GYRGeoFactory::CreatePlane";
  GYRModelerFaultPoint(op);
  PointOrRaise(op, "origin", origin);
  V3 a = gyrmodeler::ToV3(u);
  V3 b = gyrmodeler::ToV3(v);
  double area = gyrmodeler::Norm(gyrmodeler::Cross(a, b));
  if (!gyrmodeler::Finite(a) || !gyrmodeler::Finite(b) ||
      !(area > 1e-12 * gyrmodeler::Norm(a) * gyrmodeler::Norm(b)))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the u and v vectors are zero, parallel or not finite");
  BoxOrRaise(op, limits);
  return Adopt(new GYRPlane(origin, u, v, limits), nullptr);
}

GYRCylinder* GYRGeoFactory::CreateCylinder(const GYRMathPoint& origin, const GYRMathVector& axis,
                                           const GYRMathVector& xAxis, double radius, double vMin,
                                           double vMax) {
  static const char* const op = "GYRGeoFactory::CreateCylinder";
  GYRModelerFaultPoint(op);
  PointOrRaise(op, "origin", origin);
  V3 a = UnitOrRaise(op, "axis", axis);
  V3 x = AcrossOrRaise(op, a, xAxis);
  PositiveOrRaise(op, "radius", radius);
  BoxOrRaise(op, GYRSurLimits(0.0, 2.0 * gyrmodeler::kPi, vMin, vMax));
  return Adopt(new GYRCylinder(origin, gyrmodeler::ToVector(a), gyrmodeler::ToVector(x),
                               gyrmodeler::ToVector(gyrmodeler::Cross(a, x)), radius, vMin, vMax),
               nullptr);
}

namespace gyrmodeler {

void SupportOrRaise(const char* operation, const GYRGeoFactory* factory, GYRSurface* support) {
  if (!support) GYR_MODELER_NULL(operation, "the support surface");
  if (!factory->Holds(support))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the support surface is not in this factory");
}

void UVOrRaise(const char* operation, const char* what, const GYRSurParam& uv) {
  if (!std::isfinite(uv.GetParamU()) || !std::isfinite(uv.GetParamV()))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the %s is not finite", what);
}

} // namespace gyrmodeler

using gyrmodeler::SupportOrRaise;
using gyrmodeler::UVOrRaise;

GYRPLine* GYRGeoFactory::CreatePLine(GYRSurface* support, const GYRSurParam& start, const GYRSurParam& end) {
  static const char* const op = "GYRGeoFactory::CreatePLine";
  GYRModelerFaultPoint(op);
  SupportOrRaise(op, this, support);
  UVOrRaise(op, "start", start);
  UVOrRaise(op, "end", end);
  if (start.GetParamU() == end.GetParamU() && start.GetParamV() == end.GetParamV())
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "start and end are the same parameter");
  return Adopt(new GYRPLine(support, start, end), nullptr);
}

GYRPCircle* GYRGeoFactory::CreatePCircle(GYRSurface* support, const GYRSurParam& center, double radius,
                                         double startAngle, double endAngle) {
  static const char* const op = "GYRGeoFactory::CreatePCircle";
  GYRModelerFaultPoint(op);
  SupportOrRaise(op, this, support);
  UVOrRaise(op, "center", center);
  PositiveOrRaise(op, "radius", radius);
  AnglesOrRaise(op, startAngle, endAngle);
  return Adopt(new GYRPCircle(support, center, radius, startAngle, endAngle), nullptr);
}

GYRFace* GYRGeoFactory::CreateFace(GYRSurface* surface, const GYRSurLimits* limits) {
  static const char* const op = "GYRGeoFactory::CreateFace";
  GYRModelerFaultPoint(op);
  SupportOrRaise(op, this, surface);
  GYRSurLimits box = limits ? *limits : surface->GetParamBox();
  BoxOrRaise(op, box);
  return Adopt(new GYRFace(surface, box), nullptr);
}

// ------------------------------------------------------------------ bookkeeping

namespace {

// Linear probing over a power-of-two table of object pointers (null: a free
// slot), keyed by address or by tag: a key's home slot is its hash masked.
// Tags are handed out in sequence and objects are allocated mostly in
// sequence: keys taken nearly as they are put neighbours in neighbouring
// slots, so that making and finding objects in order stays within a few cache
// lines.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

struct ByAddress {
  static const GYRGeometry* Key(const GYRGeometry* object) { return object; }
  static std::size_t Hash(const GYRGeometry* key) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(key) >> 4);
  }
};
// Every object in the table is alive: its tag can be read.
struct ByTag {
  static unsigned int Key(const GYRGeometry* object) { return object->GetTag(); }
  static std::size_t Hash(unsigned int key) { return key; }
};

// The slot holding key, or kNoSlot.
template <class By, class Key>
std::size_t Find(const GYRVector<GYRGeometry*>& table, Key key) {
  if (table.empty()) return kNoSlot;
  const std::size_t mask = table.size() - 1;
  for (std::size_t i = By::Hash(key) & mask;; i = (i + 1) & mask) {
    if (!table[i]) return kNoSlot;
    if (By::Key(table[i]) == key) return i;
  }
}

// Puts object (its key absent) into a table with room.
template <class By>
void Insert(GYRVector<GYRGeometry*>& table, GYRGeometry* object) {
  const std::size_t mask = table.size() - 1;
  std::size_t i = By::Hash(By::Key(object)) & mask;
  while (table[i])
    i = (i + 1) & mask;
  table[i] = object;
}

// Empties slot i, shifting back the entries after it that probed past it, so
// that no probe sequence is broken and no tombstone is left.
template <class By>
void EraseAt(GYRVector<GYRGeometry*>& table, std::size_t i) {
  const std::size_t mask = table.size() - 1;
  for (std::size_t j = (i + 1) & mask; table[j]; j = (j + 1) & mask) {
    const std::size_t home = By::Hash(By::Key(table[j])) & mask;
    // table[j] stays when its home lies cyclically in (i, j].
    const bool stays = i < j ? (home > i && home <= j) : (home > i || home <= j);
    if (stays) continue;
    table[i] = table[j];
    i = j;
  }
  table[i] = nullptr;
}

} // namespace

GYRGeoFactory::~GYRGeoFactory() {
  GYRVector<GYRGeometry*> objects;
  objects.swap(_byAddress);
  _byTag.clear();
  _count = 0;
  objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
  for (GYRGeometry* object : objects) {
    object->_factory = nullptr;
    object->_owner = nullptr;
    object->_lastOwned = nullptr;
    object->_nextOwned = nullptr;
  }
  for (GYRGeometry* object : objects)
    object->Release();
}

unsigned int GYRGeoFactory::NextTag() {
  while (_nextTag == 0 || Find<ByTag>(_byTag, _nextTag) != kNoSlot)
    ++_nextTag;
  return _nextTag++;
}

void GYRGeoFactory::SetNextTag(unsigned int tag) noexcept {
  _nextTag = tag == 0 ? 1 : tag;
}

void GYRGeoFactory::Reserve(std::size_t count) {
  // At most three quarters full, so that probes stay short.
  if (4 * count <= 3 * _byAddress.size()) return;
  std::size_t size = _byAddress.empty() ? 64 : _byAddress.size();
  while (4 * count > 3 * size)
    size *= 2;
  // Both grow before either changes, so that a failing allocation leaves them as they were.
  GYRVector<GYRGeometry*> byAddress(size), byTag(size);
  for (GYRGeometry* object : _byAddress)
    if (object) {
      Insert<ByAddress>(byAddress, object);
      Insert<ByTag>(byTag, object);
    }
  _byAddress.swap(byAddress);
  _byTag.swap(byTag);
}

void GYRGeoFactory::Register(GYRGeometry* object, GYRGeometry* owner) {
  try {
    unsigned int tag = NextTag();
    // Room made first, growing geometrically, so that nothing below can throw.
    Reserve(_count + 1);
    object->_tag = tag;
    Insert<ByAddress>(_byAddress, object);
    Insert<ByTag>(_byTag, object);
    ++_count;
    object->_factory = this;
    if (owner) Own(owner, object);
  } catch (...) {
    object->Release();
    throw;
  }
}

int GYRGeoFactory::Holds(const GYRGeometry* object) const noexcept {
  return object && Find<ByAddress>(_byAddress, object) != kNoSlot ? 1 : 0;
}

GYRGeometry* GYRGeoFactory::FindObject(unsigned int tag) const noexcept {
  const std::size_t slot = tag ? Find<ByTag>(_byTag, tag) : kNoSlot;
  return slot == kNoSlot ? nullptr : _byTag[slot];
}

void GYRGeoFactory::TakeOver(const char* operation, GYRGeometry* object, GYRGeometry* newOwner) {
  if (!Holds(object))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%s(T%u) is not an object of this factory",
                       object->GetTypeName(), object->GetTag());
  if (object->_owner == newOwner) return;
  if (object->_owner)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%s(T%u) already belongs to %s(T%u)",
                       object->GetTypeName(), object->GetTag(), object->_owner->GetTypeName(),
                       object->_owner->GetTag());
  for (GYRGeometry* above = newOwner; above; above = above->_owner)
    if (above == object)
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%s(T%u) cannot hold itself",
                         object->GetTypeName(), object->GetTag());
  Own(newOwner, object);
}

void GYRGeoFactory::Own(GYRGeometry* owner, GYRGeometry* object) noexcept {
  GYRGeometry* last = owner->_lastOwned;
  object->_nextOwned = last ? last->_nextOwned : object;
  if (last) last->_nextOwned = object;
  owner->_lastOwned = object;
  object->_owner = owner;
}

void GYRGeoFactory::Free(GYRGeometry* object, GYRGeometry* owner) noexcept {
  if (!object || object->_owner != owner || !owner) return;
  // The one before it in the ring: the last one's successor is the first.
  GYRGeometry* before = owner->_lastOwned;
  while (before->_nextOwned != object)
    before = before->_nextOwned;
  if (before == object)
    owner->_lastOwned = nullptr;
  else {
    before->_nextOwned = object->_nextOwned;
    if (owner->_lastOwned == object) owner->_lastOwned = before;
  }
  object->_nextOwned = nullptr;
  object->_owner = nullptr;
}

void GYRGeoFactory::Remove(GYRGeometry* object, int) {
  if (!Holds(object)) return;
  if (object->_owner) Free(object, object->_owner);
  RemoveTree(object);
}

void GYRGeoFactory::RemoveTree(GYRGeometry* object) noexcept {
  // In the order they were taken; each child's successor is read before it may be destroyed.
  GYRGeometry* const last = object->_lastOwned;
  object->_lastOwned = nullptr;
  for (GYRGeometry* child = last ? last->_nextOwned : nullptr; child;) {
    GYRGeometry* const next = child == last ? nullptr : child->_nextOwned;
    child->_nextOwned = nullptr;
    child->_owner = nullptr;
    RemoveTree(child);
    child = next;
  }
  EraseAt<ByAddress>(_byAddress, Find<ByAddress>(_byAddress, object));
  EraseAt<ByTag>(_byTag, Find<ByTag>(_byTag, object->_tag));
  --_count;
  object->_factory = nullptr;
  object->Release();
}
