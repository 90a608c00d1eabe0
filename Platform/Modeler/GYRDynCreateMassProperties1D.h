// GYRDynCreateMassProperties1D.h - one-dimensional mass properties of a curve: its length.
//
// Lengths are exact (closed form) for lines, circle arcs and p-lines on planes
// and cylinders; ellipse arcs go through Carlson's elliptic integrals (to
// rounding); everything else (p-circles, p-ellipses, B-splines, short ellipse
// arcs) is integrated by adaptive Gauss-Kronrod (10, 21) quadrature to 1e-12
// relative, from pieces that start at every knot of a B-spline (at every
// quarter turn of an arc), at most 200 pieces or 8 per starting piece. The
// object is deleted by the caller. Each thread keeps the memory of a few
// deleted objects for the next ones it makes, so making and deleting one per
// measure takes nothing from the heap once a thread is warm.
#pragma once
#include <cstddef>

#include "GYRCrvParam.h"
#include "GYRCurve.h"

class GYRDynMassProperties1D {
public:
  ~GYRDynMassProperties1D() = default;
  GYRDynMassProperties1D(const GYRDynMassProperties1D&) = delete;
  GYRDynMassProperties1D& operator=(const GYRDynMassProperties1D&) = delete;
  // The thread's kept blocks first, then the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  // Fault point. The length of the curve within its limits.
  double GetLength() const;
  // Fault point. The length between two parameters, whatever their order; a
  // parameter outside the limits of a curve without extension raises
  // GYRModelerErrOutOfLimits.
  double GetLength(const GYRCrvParam& low, const GYRCrvParam& high) const;
  // Curve evaluations made by the last GetLength (0 for a closed form).
  int GetEvaluationCount() const noexcept { return _evaluations; }

private:
  friend GYRDynMassProperties1D* GYRDynCreateMassProperties1D(const GYRCurve*);
  explicit GYRDynMassProperties1D(const GYRCurve* curve) noexcept : _curve(curve) {}
  double Measure(double t0, double t1) const;
  double Integrated(double t0, double t1) const;

  const GYRCurve* _curve;
  mutable int _evaluations = 0;
};

// Fault point, operator creation. The mass properties of the curve, or null
// for a curve it cannot measure (one with an infinite limit) and when
// FailNextOperatorCreation is on. A null curve raises GYRModelerErrNullArgument.
// The curve must outlive the object.
GYRDynMassProperties1D* GYRDynCreateMassProperties1D(const GYRCurve* curve);
