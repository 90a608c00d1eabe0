// GYRGeometry.h - identity of every modeler object: type name, type test, tag, reference value.
//
// Geometry (points, curves, surfaces), topology (bodies, domains, cells) and
// point groups are all GYRGeometry made by a GYRGeoFactory. Each answers its
// type name, a type test by 32-bit identifier (its own kind's and its bases'),
// a tag unique within its factory, and its reference value. These four calls
// never fail and never count as fault points, so formatters may call them
// unguarded.
//
// Ownership: an object lives in its factory until GYRContainer::Remove takes it
// out. An object may be owned by another (a body owns what it created; a vertex
// owns the point or point group given to SetGeometry; a point group owns its
// points; a domain owns a free cell given to AddCell); removing an owner removes
// what it owns. Objects that only use another (an edge its curve, a face its
// surface, a vertex made by GYRCreateVertex its point) hold a reference to it
// and never remove it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "GYRContainerAllocator.h"
#include "GYRIRVDObject.h"

class GYRGeoFactory;

// The type identifiers. A kind answers its own identifier and those of its bases:
// an ellipse (0x3420004) is also a conic (0x3410004), as is a circle; a p-line
// (0x3740004) is a p-curve and a curve, a p-circle is a p-curve but no p-line.
// B-spline curves and the p-ellipse and B-spline p-curves are no conics.
constexpr unsigned int GYRTypeIdGeometry = 0x3000004u;
constexpr unsigned int GYRTypeIdPoint = 0x3100004u;
constexpr unsigned int GYRTypeIdPointGroup = 0x3110004u;
constexpr unsigned int GYRTypeIdCurve = 0x3400004u;
constexpr unsigned int GYRTypeIdLine = 0x3401004u;
constexpr unsigned int GYRTypeIdConic = 0x3410004u;
constexpr unsigned int GYRTypeIdCircle = 0x3411004u;
constexpr unsigned int GYRTypeIdEllipse = 0x3420004u;
constexpr unsigned int GYRTypeIdBSplineCurve = 0x3430004u;
constexpr unsigned int GYRTypeIdSurface = 0x3500004u;
constexpr unsigned int GYRTypeIdPlane = 0x3501004u;
constexpr unsigned int GYRTypeIdCylinder = 0x3502004u;
constexpr unsigned int GYRTypeIdPCurve = 0x3700004u;
constexpr unsigned int GYRTypeIdPCircle = 0x3710004u;
constexpr unsigned int GYRTypeIdPEllipse = 0x3720004u;
constexpr unsigned int GYRTypeIdPLine = 0x3740004u;
constexpr unsigned int GYRTypeIdPBSplineCurve = 0x3750004u;
constexpr unsigned int GYRTypeIdBody = 0x3800004u;
constexpr unsigned int GYRTypeIdDomain = 0x3810004u;
constexpr unsigned int GYRTypeIdCell = 0x3820004u;
constexpr unsigned int GYRTypeIdVertex = 0x3821004u;
constexpr unsigned int GYRTypeIdEdge = 0x3822004u;
constexpr unsigned int GYRTypeIdFace = 0x3823004u;

// The argument of GetReferenceValue that asks for the number of references.
constexpr int GYRReferenceValueUsers = 11;

class GYRGeometry : public GYRIRVDObject {
public:
  // The kind's name ("GYRLine", "GYRBody", ...) or the one given with SetTypeName.
  const char* GetTypeName() const noexcept { return (_up & kUpNamed) ? GivenTypeName() : KindName(); }
  // Nonzero when the object is of the kind typeId names or of a kind derived from it.
  // Each kind answers its own identifier and asks its base for the others, down to this.
  virtual int IsATypeOf(unsigned int typeId) const noexcept { return typeId == GYRTypeIdGeometry ? 1 : 0; }
  // Unique among the objects of one factory, never 0.
  unsigned int GetTag() const noexcept { return _tag; }
  // With 11 (GYRReferenceValueUsers): the number of references held on the
  // object, that is its factory's (1 while it lives in the factory), one per
  // modeler object that uses or owns it, and one per AddRef of a caller.
  // Any other argument gives 0.
  int GetReferenceValue(int what) const noexcept;

  // Replaces the type name (tests name objects "TestCurve"); null or "" restores the kind's.
  void SetTypeName(const char* name);

  // The factory that made the object (null once the factory is gone, or the
  // object was removed from it): a free object's own, an owned one's owner's.
  GYRGeoFactory* GetFactory() const noexcept;
  // The object that owns this one, null for a free object of the factory.
  GYRGeometry* GetOwner() const noexcept {
    return (_up & kUpFactory) ? nullptr : reinterpret_cast<GYRGeometry*>(_up & ~kUpFlags);
  }

  // What the native debug file records for the object: a kind word and numbers
  // (see GYRCX_NRVD.h for each kind's numbers).
  virtual void GetRecordData(std::string& kind, std::vector<double>& values) const;

protected:
  GYRGeometry() = default;
  ~GYRGeometry() override;
  // The kind's own type name.
  virtual const char* KindName() const noexcept = 0;
  // The kinds that own others (bodies, domains, vertices, point groups) keep
  // the last of what they own here and answer its address; the others null.
  // What Remove takes along (the factory holds their references), in the order
  // they were taken, is a ring through their _nextOwned, held by the last one.
  virtual GYRGeometry** OwnedRing() noexcept { return nullptr; }

private:
  friend class GYRGeoFactory;
  friend class GYRModelerBuilder;
  // _up holds the owner, or for a free object its factory (null once gone)
  // marked with kUpFactory; kUpNamed marks a type name given with SetTypeName,
  // kept aside (most objects never get one). Objects are at least 8-aligned.
  static constexpr std::uintptr_t kUpFactory = 1;
  static constexpr std::uintptr_t kUpNamed = 2;
  static constexpr std::uintptr_t kUpFlags = kUpFactory | kUpNamed;
  void SetFreeIn(GYRGeoFactory* factory) noexcept {
    _up = reinterpret_cast<std::uintptr_t>(factory) | kUpFactory | (_up & kUpNamed);
  }
  void SetOwnedBy(GYRGeometry* owner) noexcept {
    _up = reinterpret_cast<std::uintptr_t>(owner) | (_up & kUpNamed);
  }
  const char* GivenTypeName() const noexcept;
  // The tag first: it shares the reference count's 8 bytes.
  unsigned int _tag = 0;
  std::uintptr_t _up = kUpFactory;
  GYRGeometry* _nextOwned = nullptr; // the next in the owner's ring
};

// A counted reference from one modeler object to another: AddRef when set,
// Release when reset or destroyed.
template <class T>
class GYRGeometryRef {
public:
  GYRGeometryRef() = default;
  explicit GYRGeometryRef(T* object) : _object(object) {
    if (_object) _object->AddRef();
  }
  GYRGeometryRef(const GYRGeometryRef& other) : GYRGeometryRef(other._object) {}
  GYRGeometryRef& operator=(const GYRGeometryRef& other) {
    if (this != &other) Reset(other._object);
    return *this;
  }
  ~GYRGeometryRef() { Reset(nullptr); }

  void Reset(T* object) {
    if (object) object->AddRef();
    T* old = _object;
    _object = object;
    if (old) old->Release();
  }
  T* Get() const noexcept { return _object; }
  T* operator->() const noexcept { return _object; }
  explicit operator bool() const noexcept { return _object != nullptr; }

private:
  T* _object = nullptr;
};
