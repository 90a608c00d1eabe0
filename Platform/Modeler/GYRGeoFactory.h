// GYRGeoFactory.h - the factory of a model: makes geometry and bodies, tags them, removes them.
//
// Every object is made through a factory, which gives it a tag unique in that
// factory and holds one reference to it until Remove takes it out (or the
// factory is destroyed). Each Create... call is a fault point
// (GYRModelerFaults.h), gives null when the class allocation yields null, and
// raises GYRModelerErrNullArgument / GYRModelerErrBadInput for unusable input
// (null support, zero radius or length, parallel axes, non-finite numbers).
//
//   GYRGeoFactory factory;
//   GYRLine* line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
//   ...
//   factory.Remove(line, 1);
//
// Tests name objects with GYRGeometry::SetTypeName and choose the next tag with
// SetNextTag. LiveObjectCount counts the objects the factory holds, parts of
// bodies included, so a test sees that a half-made body was really removed.
// A factory is used by one thread at a time; operators and objects must not
// outlive it.
#pragma once
#include <unordered_map>
#include <unordered_set>

#include "GYRBody.h"
#include "GYRCircle.h"
#include "GYRContainer.h"
#include "GYRCylinder.h"
#include "GYREdge.h"
#include "GYREllipse.h"
#include "GYRFace.h"
#include "GYRLine.h"
#include "GYRPCircle.h"
#include "GYRPLine.h"
#include "GYRPlane.h"
#include "GYRPoint.h"
#include "GYRPointGroup.h"

class GYRGeoFactory : public GYRContainer {
public:
  GYRGeoFactory() = default;
  // Releases every object still held.
  ~GYRGeoFactory() override;
  GYRGeoFactory(const GYRGeoFactory&) = delete;
  GYRGeoFactory& operator=(const GYRGeoFactory&) = delete;

  // A new empty body. kind, name and flags are kept (name: GYRBody::GetName);
  // data is accepted for callers' sake.
  GYRBody* CreateBody(int kind, const char* name, void* data, int flags);
  GYRPoint* CreatePoint(const GYRMathPoint& point);
  GYRPointGroup* CreatePointGroup();

  // Line from start (t = 0) to end (t = 1); start and end must differ.
  GYRLine* CreateLine(const GYRMathPoint& start, const GYRMathPoint& end);
  // Circle arc of the given radius around center in the plane of normal; the
  // angles (radians) count from xAxis (made orthogonal to normal) towards
  // normal x xAxis; startAngle < endAngle <= startAngle + 2 pi.
  GYRCircle* CreateCircle(const GYRMathPoint& center, const GYRMathVector& normal, const GYRMathVector& xAxis,
                          double radius, double startAngle, double endAngle);
  // Ellipse arc, majorRadius along xAxis, minorRadius across; angles as for a circle.
  GYREllipse* CreateEllipse(const GYRMathPoint& center, const GYRMathVector& normal,
                            const GYRMathVector& xAxis, double majorRadius, double minorRadius,
                            double startAngle, double endAngle);
  // Plane origin + u U + v V over the given box (default [0, 1] x [0, 1]).
  GYRPlane* CreatePlane(const GYRMathPoint& origin, const GYRMathVector& u, const GYRMathVector& v,
                        const GYRSurLimits& limits = GYRSurLimits());
  // Cylinder around the axis through origin, u from xAxis (made orthogonal to the axis), v in [vMin, vMax].
  GYRCylinder* CreateCylinder(const GYRMathPoint& origin, const GYRMathVector& axis,
                              const GYRMathVector& xAxis, double radius, double vMin, double vMax);
  // P-line on support from start (t = 0) to end (t = 1); the two must differ.
  GYRPLine* CreatePLine(GYRSurface* support, const GYRSurParam& start, const GYRSurParam& end);
  // P-circle on support around center in (u, v); angles as for a circle.
  GYRPCircle* CreatePCircle(GYRSurface* support, const GYRSurParam& center, double radius, double startAngle,
                            double endAngle);
  // A free face on surface within limits (null: the surface's limits), for a domain's AddCell.
  GYRFace* CreateFace(GYRSurface* surface, const GYRSurLimits* limits);

  // See GYRContainer::Remove: the object, what it owns, recursively.
  void Remove(GYRGeometry* object, int mode) override;

  // Objects held (made and not removed), parts of bodies included.
  int LiveObjectCount() const noexcept { return static_cast<int>(_live.size()); }
  // Nonzero when the factory holds the object (compared by address, never dereferenced).
  int Holds(const GYRGeometry* object) const noexcept;
  // The object with that tag, or null.
  GYRGeometry* FindObject(unsigned int tag) const noexcept;
  // The next object made gets this tag (0 counts as 1), or the first free one
  // after it; later objects count on from there.
  void SetNextTag(unsigned int tag) noexcept;

private:
  friend class GYRModelerBuilder;
  friend class GYRBody;
  friend class GYRDomain;
  friend class GYRVertex;
  friend class GYRPointGroup;

  // Takes a new object (null passes through): tag, the factory's reference, owner.
  template <class T>
  T* Adopt(T* object, GYRGeometry* owner);
  void Register(GYRGeometry* object, GYRGeometry* owner);
  // Hands a free object to newOwner (no-op when newOwner already owns it); raises when it cannot.
  void TakeOver(const char* operation, GYRGeometry* object, GYRGeometry* newOwner);
  // Gives an object owned by owner back to the factory as a free object.
  void Free(GYRGeometry* object, GYRGeometry* owner) noexcept;
  void RemoveTree(GYRGeometry* object) noexcept;
  unsigned int NextTag();

  GYRHashMap<const GYRGeometry*, GYRGeometry*> _live;
  GYRHashMap<unsigned int, GYRGeometry*> _byTag;
  unsigned int _nextTag = 1;
};

template <class T>
T* GYRGeoFactory::Adopt(T* object, GYRGeometry* owner) {
  if (object) Register(object, owner);
  return object;
}
