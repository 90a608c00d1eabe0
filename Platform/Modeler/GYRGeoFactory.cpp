// GYRGeoFactory.cpp - identity of modeler objects, the factory's creations, ownership and removal.
#include "GYRGeoFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "GYRModelerBuilder.h"

using gyrmodeler::V3;

// ------------------------------------------------------------------ GYRGeometry

int GYRGeometry::GetReferenceValue(int what) const noexcept {
  // Any other selector gives 0 rather than an error.
  return what == GYRReferenceValueUsers ? static_cast<int>(GetRefCount()) : 0;
}

namespace {

// The type names given with SetTypeName, by object. Never destroyed: objects
// may outlive the process's static objects.
struct GivenTypeNames {
  std::mutex lock;
  std::unordered_map<const GYRGeometry*, std::string> names;
};

GivenTypeNames& TypeNames() {
  // The static pointer is set once, even if several threads arrive first together, and the table
  // it points to is deliberately leaked, so a destructor that runs late in process exit can still
  // lock it.
  static GivenTypeNames* const names = new GivenTypeNames;
  return *names;
}

} // namespace

// Null or an empty string takes the given name away. kUpNamed is set exactly while the table has
// an entry for this object, which lets the destructor skip the lock for unnamed objects; change
// the two together.
void GYRGeometry::SetTypeName(const char* name) {
  GivenTypeNames& given = TypeNames();
  const std::lock_guard<std::mutex> hold(given.lock);
  if (name && *name) {
    given.names[this] = name;
    _up |= kUpNamed;
  } else if (_up & kUpNamed) {
    given.names.erase(this);
    _up &= ~kUpNamed;
  }
}

// The pointer returned on a hit points into the stored string, so it is good only until the object
// is renamed or destroyed. Names added for other objects do not move it.
const char* GYRGeometry::GivenTypeName() const noexcept {
  GivenTypeNames& given = TypeNames();
  const std::lock_guard<std::mutex> hold(given.lock);
  const auto found = given.names.find(this);
  return found != given.names.end() ? found->second.c_str() : KindName();
}

GYRGeoFactory* GYRGeometry::GetFactory() const noexcept {
  const GYRGeometry* object = this;
  // _up packs a pointer and flag bits into one word: the factory's address when kUpFactory is set,
  // otherwise the owner's. The climb ends at the outermost owner, so a cycle of owners would never
  // end here; TakeOver refuses to make one.
  while (!(object->_up & kUpFactory))
    object = reinterpret_cast<const GYRGeometry*>(object->_up & ~kUpFlags);
  return reinterpret_cast<GYRGeoFactory*>(object->_up & ~kUpFlags);
}

void GYRGeometry::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = KindName();
  values.clear();
}

// The table is keyed by address, so an entry left behind could be found by a later object
// allocated at the same place.
GYRGeometry::~GYRGeometry() {
  if (_up & kUpNamed) {
    GivenTypeNames& given = TypeNames();
    const std::lock_guard<std::mutex> hold(given.lock);
    given.names.erase(this);
  }
}

// ------------------------------------------------------------------ checks

namespace {

V3 UnitOrRaise(const char* operation, const char* what, const GYRMathVector& vector) {
  V3 v = gyrmodeler::ToV3(vector);
  double n = gyrmodeler::Norm(v);
  // Written as !(n > 0.0) so that a NaN norm fails too. The last test refuses finite components
  // whose norm overflows.
  if (!gyrmodeler::Finite(v) || !(n > 0.0) || !std::isfinite(n))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the %s is zero or not finite", what);
  return (1.0 / n) * v;
}

// The part of x across the unit normal, made unit.
V3 AcrossOrRaise(const char* operation, V3 normal, const GYRMathVector& x) {
  V3 v = gyrmodeler::ToV3(x);
  // One Gram-Schmidt step, right only for a unit normal. With normal (0, 0, 1) and x (3, 0, 4) the
  // dot product is 4, leaving (3, 0, 0) and, once scaled, (1, 0, 0).
  V3 across = v - gyrmodeler::Dot(v, normal) * normal;
  // This length is compared with that of x itself, so the test measures the angle to the normal
  // and not the scale of x. A zero x fails as well, because 0 > 0 is false.
  double n = gyrmodeler::Norm(across);
  if (!gyrmodeler::Finite(v) || !(n > 1e-12 * gyrmodeler::Norm(v)))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the x axis is zero or parallel to the axis");
  return (1.0 / n) * across;
}

} // namespace

// The checks that the creations in other sources share (GYRModelerBuilder.h).
namespace gyrmodeler {

void PositiveOrRaise(const char* operation, const char* what, double value) {
  // The negated comparison catches NaN, which a plain value <= 0.0 would let through.
  if (!(value > 0.0) || !std::isfinite(value))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the %s %g is not positive and finite", what, value);
}

void PointOrRaise(const char* operation, const char* what, const GYRMathPoint& point) {
  if (!gyrmodeler::Finite(gyrmodeler::ToV3(point)))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the %s is not finite", what);
}

// Start may be negative or beyond a turn; only the span counts. [-1, 1] passes and [1, 1] does
// not. The 1e-12 slack keeps a full turn from being refused when its ends carry rounding.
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

// Both sides need a width above zero, so a box collapsed to a line is refused, as are infinite
// limits.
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
  // The unnamed pointer argument is ignored.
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
  // The full difference is handed on, not a unit vector: from (1, 0, 0) to (4, 0, 0) the line gets
  // direction (3, 0, 0).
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
  // The normal is made unit first because AcrossOrRaise relies on it. The caller's x axis need not
  // be perpendicular: its part along the normal is dropped.
  V3 n = UnitOrRaise(op, "normal", normal);
  V3 x = AcrossOrRaise(op, n, xAxis);
  PositiveOrRaise(op, "radius", radius);
  AnglesOrRaise(op, startAngle, endAngle);
  return Adopt(
      new GYRCircle(center, gyrmodeler::ToVector(n), gyrmodeler::ToVector(x), radius, startAngle, endAngle),
      nullptr);
}

GYREllipse* GYRGeoFactory::CreateEllipse(const GYRMathPoint& center, const GYRMathVector& normal,
                                         const GYRMathVector& xAxis, double majorRadius, double minorRadius,
                                         double startAngle, double endAngle) {
  static const char* const op = "GYRGeoFactory::CreateEllipse";
  GYRModelerFaultPoint(op);
  PointOrRaise(op, "center", center);
  // As for the circle, x is derived from the unit normal. All checks come before the new, so a
  // refused argument leaves no object behind.
  V3 n = UnitOrRaise(op, "normal", normal);
  V3 x = AcrossOrRaise(op, n, xAxis);
  PositiveOrRaise(op, "major radius", majorRadius);
  PositiveOrRaise(op, "minor radius", minorRadius);
  AnglesOrRaise(op, startAngle, endAngle);
  return Adopt(new GYREllipse(center, gyrmodeler::ToVector(n), gyrmodeler::ToVector(x), majorRadius,
                              minorRadius, startAngle, endAngle),
               nullptr);
}

GYRPlane* GYRGeoFactory::CreatePlane(const GYRMathPoint& origin, const GYRMathVector& u,
                                     const GYRMathVector& v, const GYRSurLimits& limits) {
  static const char* const op = "GYRGeoFactory::CreatePlane";
  GYRModelerFaultPoint(op);
  PointOrRaise(op, "origin", origin);
  V3 a = gyrmodeler::ToV3(u);
  V3 b = gyrmodeler::ToV3(v);
  // The cross product's length is |a| |b| sin(angle), so the test below bounds the sine of the
  // angle whatever the lengths: (2, 0, 0) and (0, 3, 0) give 6 against 6e-12. The vectors need be
  // neither unit nor perpendicular, and are passed on as given.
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
  // The u range is fixed at one full turn, so in effect this checks that vMin and vMax are finite
  // and increasing.
  BoxOrRaise(op, GYRSurLimits(0.0, 2.0 * gyrmodeler::kPi, vMin, vMax));
  // The y axis is axis x xAxis, unit because both factors are unit and perpendicular: (0, 0, 1)
  // and (1, 0, 0) give (0, 1, 0).
  return Adopt(new GYRCylinder(origin, gyrmodeler::ToVector(a), gyrmodeler::ToVector(x),
                               gyrmodeler::ToVector(gyrmodeler::Cross(a, x)), radius, vMin, vMax),
               nullptr);
}

namespace gyrmodeler {

void SupportOrRaise(const char* operation, const GYRGeoFactory* factory, GYRSurface* support) {
  // Null is tested first to get its own error, since Holds answers 0 for null as well.
  if (!support) GYR_MODELER_NULL(operation, "the support surface");
  if (!factory->Holds(support))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the support surface is not in this factory");
}

// Only finiteness is checked here; the surface's limits are not consulted.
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
  // The comparison is exact and made in parameters, not in space: on a cylinder (0, 0) and (2 pi,
  // 0) lie at the same point but still make a valid p-line around it.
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
  // Null limits mean the surface's own box. This reads the surface, so it has to follow
  // SupportOrRaise.
  GYRSurLimits box = limits ? *limits : surface->GetParamBox();
  BoxOrRaise(op, box);
  return Adopt(new GYRFace(surface, box), nullptr);
}

// ------------------------------------------------------------------ bookkeeping

namespace {

// The largest std::size_t, which no table index reaches.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
// A tag splits into a slot (low 10 bits), a page (next 10) and a block (the rest). Tag 1050627 = 1
// * 1048576 + 2 * 1024 + 3 is slot 3 of page 2 of block 1.
constexpr unsigned int kPageBits = 10;
constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;

// Objects are allocated mostly in sequence: addresses taken nearly as they
// are put neighbours in neighbouring slots, so that making and finding objects
// in order stays within a few cache lines.
std::size_t AddressHash(const GYRGeometry* object) {
  // Dropping four bits sends 0x1000 and 0x1040 to 0x100 and 0x104, slots 0 and 4 of a 64-slot
  // table.
  return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(object) >> 4);
}

} // namespace

GYRGeoFactory::~GYRGeoFactory() {
  // The tables are moved out first, so that anything run by the releases below finds an empty
  // factory instead of objects on their way out.
  GYRVector<TagBlock> blocks;
  blocks.swap(_byTag);
  GYRVector<unsigned int>().swap(_byAddress);
  _count = 0;
  for (TagBlock& block : blocks)
    for (TagPage& page : block.pages)
      for (GYRGeometry* object : page.slots)
        if (object) {
          // Every object is cut from its factory, owner and ring before the first Release.
          // Releasing in the same pass could destroy an object that a later one still points to.
          object->SetFreeIn(nullptr);
          if (GYRGeometry** ring = object->OwnedRing()) *ring = nullptr;
          object->_nextOwned = nullptr;
        }
  // Drops the factory's one reference to each object. Those still referenced elsewhere live on
  // without a factory.
  for (TagBlock& block : blocks)
    for (TagPage& page : block.pages)
      for (GYRGeometry* object : page.slots)
        if (object) object->Release();
}

// Reads without allocating: a tag whose block or page was never made, or was given back, answers
// null.
GYRGeometry* GYRGeoFactory::AtTag(unsigned int tag) const noexcept {
  const std::size_t b = tag >> (2 * kPageBits);
  if (b >= _byTag.size() || _byTag[b].pages.empty()) return nullptr;
  const TagPage& page = _byTag[b].pages[(tag >> kPageBits) & (kPageSize - 1)];
  return page.slots.empty() ? nullptr : page.slots[tag & (kPageSize - 1)];
}

// Makes the block and page when needed but leaves the live counts to Register. Each resize is done
// on the spare and then swapped in, so a failed allocation leaves the block or page as it was.
GYRGeometry*& GYRGeoFactory::TagSlot(unsigned int tag) {
  const std::size_t b = tag >> (2 * kPageBits);
  if (b >= _byTag.size()) _byTag.resize(b + 1);
  TagBlock& block = _byTag[b];
  if (block.pages.empty()) {
    if (_spareBlock.empty()) _spareBlock.resize(kPageSize);
    block.pages.swap(_spareBlock);
  }
  TagPage& page = block.pages[(tag >> kPageBits) & (kPageSize - 1)];
  if (page.slots.empty()) {
    if (_sparePage.empty()) _sparePage.resize(kPageSize);
    page.slots.swap(_sparePage);
  }
  return page.slots[tag & (kPageSize - 1)];
}

// The tag must be in use, as nothing is checked here. One emptied page and one emptied block are
// kept as spares, so creating and removing a single object in turn does not allocate a page each
// time.
void GYRGeoFactory::FreeTag(unsigned int tag) noexcept {
  TagBlock& block = _byTag[tag >> (2 * kPageBits)];
  TagPage& page = block.pages[(tag >> kPageBits) & (kPageSize - 1)];
  page.slots[tag & (kPageSize - 1)] = nullptr;
  // Every slot of an emptied page is null, every page of an emptied block without slots: ready for reuse.
  if (--page.live == 0) {
    _sparePage.swap(page.slots);
    // After the swap page.slots holds the former spare; it is freed so that the page reads as
    // empty to AtTag and TagSlot.
    GYRVector<GYRGeometry*>().swap(page.slots);
    if (--block.live == 0) {
      _spareBlock.swap(block.pages);
      GYRVector<TagPage>().swap(block.pages);
    }
  }
}

// Linear probing over a table of tags, where 0 marks an empty slot. The object is hashed and
// compared by address but never dereferenced. The search ends because Reserve keeps at least a
// quarter of the slots empty.
std::size_t GYRGeoFactory::FindAddress(const GYRGeometry* object) const noexcept {
  if (_byAddress.empty()) return kNoSlot;
  const std::size_t mask = _byAddress.size() - 1;
  for (std::size_t i = AddressHash(object) & mask;; i = (i + 1) & mask) {
    if (!_byAddress[i]) return kNoSlot;
    if (AtTag(_byAddress[i]) == object) return i;
  }
}

namespace {

// Puts the tag of object (absent) into an address table with room.
void InsertAddress(GYRVector<unsigned int>& table, const GYRGeometry* object) {
  // The mask works as a modulus only because table sizes are powers of two. The object's tag must
  // be set before the call, since the tag is what gets stored.
  const std::size_t mask = table.size() - 1;
  std::size_t i = AddressHash(object) & mask;
  while (table[i])
    i = (i + 1) & mask;
  table[i] = object->GetTag();
}

} // namespace

// Empties slot i, shifting back the entries after it that probed past it, so
// that no probe sequence is broken and no tombstone is left.
void GYRGeoFactory::EraseAddress(std::size_t i) noexcept {
  GYRVector<unsigned int>& table = _byAddress;
  const std::size_t mask = table.size() - 1;
  for (std::size_t j = (i + 1) & mask; table[j]; j = (j + 1) & mask) {
    // Homes are recomputed through AtTag, so every tag in the table must still resolve here,
    // including that of the object being erased.
    const std::size_t home = AddressHash(AtTag(table[j])) & mask;
    // table[j] stays when its home lies cyclically in (i, j].
    const bool stays = i < j ? (home > i && home <= j) : (home > i || home <= j);
    // Example with 8 slots and a hole at 2: an entry at 3 with home 2 moves back, making 3 the
    // hole; an entry at 4 with home 4 stays. Across the end, with the hole at 7, an entry at 0
    // with home 7 moves and one with home 0 stays.
    if (stays) continue;
    table[i] = table[j];
    i = j;
  }
  table[i] = 0;
}

unsigned int GYRGeoFactory::NextTag() {
  // Skips 0, which means no tag and also turns up when the counter wraps, and tags in use. With 5
  // and 6 taken and _nextTag at 5, the result is 7 and the next search starts at 8.
  while (_nextTag == 0 || AtTag(_nextTag))
    ++_nextTag;
  return _nextTag++;
}

void GYRGeoFactory::SetNextTag(unsigned int tag) noexcept {
  // A tag already in use may be given: NextTag steps over it.
  _nextTag = tag == 0 ? 1 : tag;
}

void GYRGeoFactory::Reserve(std::size_t count) {
  // At most three quarters full, so that probes stay short.
  if (4 * count <= 3 * _byAddress.size()) return;
  std::size_t size = _byAddress.empty() ? 64 : _byAddress.size();
  // 64 slots take 48 objects; the 49th gives 196 > 192 and doubles the table to 128. Doubling
  // keeps the size a power of two.
  while (4 * count > 3 * size)
    size *= 2;
  // Built aside and swapped in at the end, so a failed allocation leaves the old table whole.
  GYRVector<unsigned int> byAddress(size);
  for (unsigned int tag : _byAddress)
    if (tag) InsertAddress(byAddress, AtTag(tag));
  _byAddress.swap(byAddress);
}

void GYRGeoFactory::Register(GYRGeometry* object, GYRGeometry* owner) {
  try {
    unsigned int tag = NextTag();
    // Room made first, growing geometrically, so that nothing below can throw.
    GYRGeometry*& slot = TagSlot(tag);
    Reserve(_count + 1);
    // Tag and slot are filled before InsertAddress, which reads the tag, and before any lookup
    // that resolves it through AtTag.
    object->_tag = tag;
    slot = object;
    TagPage& page = _byTag[tag >> (2 * kPageBits)].pages[(tag >> kPageBits) & (kPageSize - 1)];
    // A block counts its pages in use, a page its slots in use; FreeTag undoes both in reverse.
    if (page.live++ == 0) ++_byTag[tag >> (2 * kPageBits)].live;
    InsertAddress(_byAddress, object);
    ++_count;
    object->SetFreeIn(this);
    if (owner) Own(owner, object);
  } catch (...) {
    // On failure the new object is given up here, so the caller must not release it again.
    object->Release();
    throw;
  }
}

int GYRGeoFactory::Holds(const GYRGeometry* object) const noexcept {
  return object && FindAddress(object) != kNoSlot ? 1 : 0;
}

GYRGeometry* GYRGeoFactory::FindObject(unsigned int tag) const noexcept {
  return tag ? AtTag(tag) : nullptr;
}

void GYRGeoFactory::TakeOver(const char* operation, GYRGeometry* object, GYRGeometry* newOwner) {
  if (!Holds(object))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%s(T%u) is not an object of this factory",
                       object->GetTypeName(), object->GetTag());
  GYRGeometry* const owner = object->GetOwner();
  // Taking an object its owner already has does nothing. One held by another owner must be freed
  // first; it is not moved silently.
  if (owner == newOwner) return;
  if (owner)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%s(T%u) already belongs to %s(T%u)",
                       object->GetTypeName(), object->GetTag(), owner->GetTypeName(), owner->GetTag());
  // Walks up from the new owner: if A owns B, putting A under B meets A at the second step and
  // raises. A cycle would make GetFactory loop and RemoveTree recurse without end.
  for (GYRGeometry* above = newOwner; above; above = above->GetOwner())
    if (above == object)
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%s(T%u) cannot hold itself",
                         object->GetTypeName(), object->GetTag());
  Own(newOwner, object);
}

void GYRGeoFactory::Own(GYRGeometry* owner, GYRGeometry* object) noexcept {
  // The ring is singly linked and entered at its last member, whose successor is the first, so
  // appending takes constant time. With A and B held (B last, B to A), adding C makes C to A and B
  // to C, with C last. The owner must be of a kind that has a ring.
  GYRGeometry*& lastOwned = *owner->OwnedRing();
  GYRGeometry* last = lastOwned;
  object->_nextOwned = last ? last->_nextOwned : object;
  if (last) last->_nextOwned = object;
  lastOwned = object;
  object->SetOwnedBy(owner);
}

void GYRGeoFactory::Free(GYRGeometry* object, GYRGeometry* owner) noexcept {
  // A mismatch is ignored, which also guarantees that the walk below meets the object.
  if (!object || !owner || object->GetOwner() != owner) return;
  GYRGeometry*& lastOwned = *owner->OwnedRing();
  // The one before it in the ring: the last one's successor is the first.
  GYRGeometry* before = lastOwned;
  // The time grows with the object's place in the ring: the first is found at once, the last after
  // a full round. An object alone in the ring is its own predecessor.
  while (before->_nextOwned != object)
    before = before->_nextOwned;
  if (before == object)
    lastOwned = nullptr;
  else {
    before->_nextOwned = object->_nextOwned;
    if (lastOwned == object) lastOwned = before;
  }
  object->_nextOwned = nullptr;
  // The object keeps its tag and its place in the tables; it is only without an owner now.
  object->SetFreeIn(this);
}

void GYRGeoFactory::Remove(GYRGeometry* object, int) {
  // Null and objects of another factory are passed over without an error.
  if (!Holds(object)) return;
  // RemoveTree does not touch the ring above the object, so it must be unlinked here or the owner
  // would keep a pointer to a removed object.
  if (GYRGeometry* owner = object->GetOwner()) Free(object, owner);
  RemoveTree(object);
}

void GYRGeoFactory::RemoveTree(GYRGeometry* object) noexcept {
  // In the order they were taken; each child's successor is read before it may be destroyed.
  GYRGeometry** const ring = object->OwnedRing();
  // The ring is detached before the walk, so the owner no longer shows children that are being
  // removed.
  GYRGeometry* const last = ring ? *ring : nullptr;
  if (ring) *ring = nullptr;
  for (GYRGeometry* child = last ? last->_nextOwned : nullptr; child;) {
    // The last child's successor is the first, already removed by then, so the walk stops at last
    // instead of following it.
    GYRGeometry* const next = child == last ? nullptr : child->_nextOwned;
    child->_nextOwned = nullptr;
    RemoveTree(child);
    child = next;
  }
  // This must come before FreeTag: the search and the shifting both resolve tags through AtTag.
  EraseAddress(FindAddress(object));
  FreeTag(object->_tag);
  --_count;
  // The object may outlive this call through other references, so its link upward is cleared.
  // Release comes last because it may destroy the object.
  object->SetFreeIn(nullptr);
  object->Release();
}
