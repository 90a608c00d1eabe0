// GYRConic.h - the conic arcs (type 0x3410004): a centre, a plane and an angle parameter.
//
// A conic arc lies in the plane through its centre spanned by its unit x axis
// and y axis (normal x x axis); its parameter is an angle in radians, limited to
// at most one turn. Kinds: GYRCircle, GYREllipse (which answers 0x3420004 too).
#pragma once
#include "GYRCurve.h"

class GYRConic : public GYRCurve {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;

  const GYRMathPoint& GetCenter() const noexcept { return _center; }
  const GYRMathVector& GetXAxis() const noexcept { return _xAxis; }
  // normal x xAxis, worked out on each call (conics are many, their y axes seldom asked).
  GYRMathVector GetYAxis() const noexcept;
  const GYRMathVector& GetNormal() const noexcept { return _normal; }

protected:
  // Axes already unit and orthogonal.
  GYRConic(const GYRMathPoint& center, const GYRMathVector& normal, const GYRMathVector& xAxis, double low,
           double high) noexcept;
  double MaxRange() const noexcept override;
  double PanelWidth() const noexcept override;
  // center + a cos t x + b sin t y, with its derivatives.
  void EvalConic(double a, double b, double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
                 GYRMathVector* d3) const;

private:
  GYRMathPoint _center;
  GYRMathVector _normal;
  GYRMathVector _xAxis;
};
