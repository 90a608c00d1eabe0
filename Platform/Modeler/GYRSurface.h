// GYRSurface.h - surfaces: S(u, v) over a parameter box, closed or not in each direction.
//
// A surface evaluates at any (u, v), its extension included; its limits are the
// box a face takes when none is given. IsClosedU / IsClosedV answer 1 when the
// surface closes on itself in that direction (a cylinder in u). IsClosedU,
// IsClosedV, GetLimits and Eval are fault points (GYRModelerFaults.h).
#pragma once
#include "GYRGeometry.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"
#include "GYRSurLimits.h"
#include "GYRSurParam.h"

class GYRSurface : public GYRGeometry {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;

  int IsClosedU() const;
  int IsClosedV() const;
  void GetLimits(GYRSurLimits& limits) const;
  // Inspection, never failing: the limits.
  const GYRSurLimits& GetParamBox() const noexcept { return _limits; }
  // The point (when point is non-null) and the first partial derivatives (when non-null).
  void Eval(const GYRSurParam& param, GYRMathPoint* point, GYRMathVector* du = nullptr,
            GYRMathVector* dv = nullptr) const;

  // Position and partial derivatives up to the second order.
  struct Partials {
    double p[3], su[3], sv[3], suu[3], suv[3], svv[3];
  };
  // The kind's evaluation, never failing (what p-curves and faces build on).
  virtual void EvalPartials(double u, double v, Partials& out) const noexcept = 0;

protected:
  explicit GYRSurface(const GYRSurLimits& limits) noexcept : _limits(limits) {}
  virtual int ClosedU() const noexcept { return 0; }
  virtual int ClosedV() const noexcept { return 0; }

private:
  GYRSurLimits _limits;
};
