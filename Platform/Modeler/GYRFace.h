// GYRFace.h - a face: a 2-dimensional cell on a surface within a parameter box, or bounded by loops.
//
// Made by the skin operator inside its body, or free (to be added to a
// domain) by GYRGeoFactory::CreateFace, bounded by its parameter box, or by
// GYRGeoFactory::CreatePlanarFace, bounded on a plane by an outer loop and
// inner loops (holes) of p-curves. The face uses its surface and the p-curves
// of its loops (holds references, never removes them).
#pragma once
#include "GYRCell.h"
#include "GYRContainerAllocator.h"
#include "GYRFaceLoop.h"
#include "GYRPCurve.h"
#include "GYRSurLimits.h"
#include "GYRSurface.h"

class GYRFace : public GYRCell {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  int GetDimension() const noexcept override { return 2; }

  GYRSurface* GetSurface() const noexcept { return _surface.Get(); }
  // The box given, or for a face bounded by loops a box around its outer loop (tight for p-lines and arcs,
  // the control points' box for B-splines).
  const GYRSurLimits& GetSurfaceLimits() const noexcept { return _limits; }
  // The loops of a face made by CreatePlanarFace: the outer loop, then the inner loops in the order given;
  // 0 for a face bounded by its box.
  int GetLoopCount() const noexcept { return static_cast<int>(_loops.size()); }
  // The loop at index (from 1), each piece with the limits the face took it within (the length of the
  // boundary is that of the pieces within them, GYRDynCreateMassProperties1D.h); null outside
  // 1..GetLoopCount().
  const GYRFaceLoop* GetLoop(int index) const noexcept;
  // Fault point. The area of the face on its surface. Bounded by loops: the area
  // the outer loop encloses less those of the inner loops, whatever way each
  // loop runs; exact (to rounding) when the loops are made of p-lines, p-circles
  // and p-ellipses, integrated to 1e-12 relative when B-splines are among them.
  // Bounded by its box: the box's area on the surface, integrated (exact to
  // rounding on planes and cylinders).
  double GetArea() const;

private:
  friend class GYRGeoFactory;
  friend class GYRModelerBuilder;
  GYRFace(GYRSurface* surface, const GYRSurLimits& limits);
  GYRFace(GYRSurface* surface, const GYRSurLimits& limits, const GYRVector<GYRFaceLoop>& loops, double area);
  ~GYRFace() override;
  const char* KindName() const noexcept override { return "GYRFace"; }
  double BoxArea() const;

  GYRGeometryRef<GYRSurface> _surface;
  GYRSurLimits _limits;
  GYRVector<GYRFaceLoop> _loops;
  GYRVector<GYRGeometryRef<GYRPCurve>> _pcurves; // one reference per piece of the loops
  double _area = 0.0;                            // of a face bounded by loops
};
