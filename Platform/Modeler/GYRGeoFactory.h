// GYRGeoFactory.h - the factory of a model: makes geometry and bodies, tags them, removes them.
//
// Every object is made through a factory, which gives it a tag unique in that
// factory and holds one reference to it until Remove takes it out (or the
// factory is destroyed). Each Create... call is a fault point
// (GYRModelerFaults.h), gives null when the class allocation yields null, and
// raises GYRModelerErrNullArgument / GYRModelerErrBadInput for unusable input
// (null support, zero radius or length, parallel axes, non-finite numbers).
// A refused creation makes nothing: the live-object count and the references
// held on its inputs stay as they were.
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
#include <cstddef>
#include <vector>

#include "GYRBSplineCurve.h"
#include "GYRBSplineFit.h"
#include "GYRBody.h"
#include "GYRCircle.h"
#include "GYRContainer.h"
#include "GYRContainerAllocator.h"
#include "GYRCylinder.h"
#include "GYREdge.h"
#include "GYREllipse.h"
#include "GYRFace.h"
#include "GYRFaceLoop.h"
#include "GYRLine.h"
#include "GYRMathVector2D.h"
#include "GYRPBSplineCurve.h"
#include "GYRPCircle.h"
#include "GYRPEllipse.h"
#include "GYRPLine.h"
#include "GYRPlane.h"
#include "GYRPoint.h"
#include "GYRPointGroup.h"

class GYRTopData;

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
  // P-ellipse on support around center in (u, v): majorAxis gives the first radius and its direction, ratio
  // the second radius over the first (GYRPEllipse.h); angles as for a circle. Both radii positive and finite.
  GYRPEllipse* CreatePEllipse(GYRSurface* support, const GYRSurParam& center,
                              const GYRMathVector2D& majorAxis, double ratio, double startAngle,
                              double endAngle);
  // A free face on surface within limits (null: the surface's limits), for a domain's AddCell.
  GYRFace* CreateFace(GYRSurface* surface, const GYRSurLimits* limits);

  // B-spline curve of degree (1 to GYRBSplineMaxDegree) with count control
  // points and knotCount knots (GYRBSplineData.h: count + degree + 1, or
  // count + 1 when periodic is nonzero); weights null for a non-rational
  // spline, else count positive weights. The arrays are copied. Besides the
  // factory's rules, raises GYRModelerErrNullArgument for a null array with a
  // positive count and GYRModelerErrBadInput for a negative count, too few
  // control points (degree + 1 at least), a knot count that does not fit, knots
  // that are not finite or decrease or leave an empty range, a knot repeated
  // more than degree times inside the range (degree + 1 times at an end), a
  // weight that is not positive and finite, a control point that is not
  // finite, control points all at one place, or knots so close that the
  // derivative overflows.
  GYRBSplineCurve* CreateBSplineCurve(int degree, int count, const GYRMathPoint* points,
                                      const double* weights, int knotCount, const double* knots,
                                      int periodic);
  // The cubic through count fit points (2 at least), as drawings interpolate
  // them: clamped, non-rational, over [0, 1], fit point k reached at u[k]
  // (GYRBSplineFit.h) and inner knots at u[1..n-1], count + 2 control points.
  // A tangent given counts by its direction only, its length taken as the
  // total chord length of the fit points; a missing one is the slope of the
  // parabola through the first (last) three fit points (with two fit points:
  // the chord). When the last fit point is the first one and no tangent is
  // given, both ends take the slope of the parabola through the last-but-one,
  // first and second fit points, so the closed curve turns smoothly where it
  // starts. Raises GYRModelerErrBadInput for fewer than 2 fit points, one that
  // is not finite, two consecutive ones at the same place, a tangent that is
  // zero or not finite, or an unknown spacing.
  GYRBSplineCurve* CreateBSplineCurveThrough(int count, const GYRMathPoint* fitPoints,
                                             const GYRMathVector* startTangent,
                                             const GYRMathVector* endTangent,
                                             GYRBSplineFit spacing = GYRBSplineFitChord);
  // The same two as p-curves of support, the control and fit points in (u, v).
  GYRPBSplineCurve* CreatePBSplineCurve(GYRSurface* support, int degree, int count, const GYRSurParam* points,
                                        const double* weights, int knotCount, const double* knots,
                                        int periodic);
  GYRPBSplineCurve* CreatePBSplineCurveThrough(GYRSurface* support, int count, const GYRSurParam* fitPoints,
                                               const GYRMathVector2D* startTangent,
                                               const GYRMathVector2D* endTangent,
                                               GYRBSplineFit spacing = GYRBSplineFitChord);

  // A free planar face on plane, bounded by the outer loop and innerCount
  // inner loops (holes, islands of a region) taken to lie inside it, for a
  // domain's AddCell. The loops are counted from 1, the outer loop first.
  // Every loop must hold p-curves of this factory on that plane, each within
  // its limits (GYRFaceLoop.h), and be closed: each piece ends where the next
  // starts and the last where the first starts, within the relative tolerance
  // of topData (null: the default of GYRTopData.h) times the size of the face
  // (the larger of 1 and the diagonal of the box around its loops). Raises
  // GYRModelerErrNullArgument for a null plane, a null array of inner loops
  // with a positive count or a null p-curve, GYRModelerErrBadInput for a plane
  // of another factory, a negative count, an empty loop, a p-curve of another
  // factory or on another surface, an orientation other than 1 and -1, limits
  // the p-curve cannot take, a loop that is not closed, one narrower on
  // average than the tolerance (it encloses no area), or inner loops that
  // leave nothing of the outer one. The face holds a reference to each
  // p-curve; GYRFace::GetArea gives its area.
  GYRFace* CreatePlanarFace(GYRPlane* plane, const GYRFaceLoop& outer, int innerCount,
                            const GYRFaceLoop* inner, const GYRTopData* topData = nullptr);

  // See GYRContainer::Remove: the object, what it owns, recursively.
  void Remove(GYRGeometry* object, int mode) override;

  // Objects held (made and not removed), parts of bodies included.
  int LiveObjectCount() const noexcept { return static_cast<int>(_count); }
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
  // Puts a free object last among what owner owns.
  static void Own(GYRGeometry* owner, GYRGeometry* object) noexcept;
  // Gives an object owned by owner back to the factory as a free object.
  void Free(GYRGeometry* object, GYRGeometry* owner) noexcept;
  void RemoveTree(GYRGeometry* object) noexcept;
  unsigned int NextTag();
  // The object of a tag, or null.
  GYRGeometry* AtTag(unsigned int tag) const noexcept;
  // The slot of a tag, its page made when missing (throws std::bad_alloc with nothing changed).
  GYRGeometry*& TagSlot(unsigned int tag);
  // Empties the slot of a live object's tag, releasing its page when it was the page's last.
  void FreeTag(unsigned int tag) noexcept;
  // The address table grown (doubling) before an insertion could fill more than three quarters of it.
  void Reserve(std::size_t count);
  // The slot of the address table holding object, or -1.
  std::size_t FindAddress(const GYRGeometry* object) const noexcept;
  void EraseAddress(std::size_t slot) noexcept;

  // The objects by tag: 4096 blocks of 1024 pages of 1024 slots (tag >> 20,
  // (tag >> 10) & 1023, tag & 1023; null marks a free tag). A page is made
  // when one of its tags is taken and released with its last object, so that
  // the tags of a model, handed out in sequence, cost a pointer each.
  struct TagPage {
    GYRVector<GYRGeometry*> slots; // 1024, or none
    std::size_t live = 0;
  };
  struct TagBlock {
    GYRVector<TagPage> pages; // 1024, or none
    std::size_t live = 0;
  };
  GYRVector<TagBlock> _byTag;
  // The last page and block released, kept empty for the next one made: a
  // model whose objects go as they are made (tags moving on) allocates none.
  GYRVector<GYRGeometry*> _sparePage;
  GYRVector<TagPage> _spareBlock;
  // The objects by address, for Holds (which never reads an object): open
  // addressing with linear probing over their tags (0 marks a free slot), an
  // address's home slot its hash masked.
  GYRVector<unsigned int> _byAddress;
  std::size_t _count = 0;
  unsigned int _nextTag = 1;
};

template <class T>
T* GYRGeoFactory::Adopt(T* object, GYRGeometry* owner) {
  if (object) Register(object, owner);
  return object;
}
