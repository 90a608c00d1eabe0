// GYRPCurve.h - p-curves: curves of a surface's parameter space, mapped to 3D through it.
//
// A p-curve gives a (u, v) on its support surface for each parameter; its 3D
// point is the support's point there. The 2D Eval fills a GYRSurParam and 2D
// derivatives; the 3D Eval (inherited) maps through the support, up to the
// second derivative (a third derivative is refused with GYRModelerErrBadInput).
// A p-curve refuses parameters outside its limits. GetSupport and both Eval
// forms are fault points. Kinds: GYRPLine (type 0x3740004), GYRPCircle,
// GYRPEllipse and GYRPBSplineCurve; p-curves on a plane bound its planar faces
// (GYRGeoFactory::CreatePlanarFace).
#pragma once
#include "GYRCurve.h"
#include "GYRMathVector2D.h"
#include "GYRSurParam.h"
#include "GYRSurface.h"

class GYRPCurve : public GYRCurve {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;

  using GYRCurve::Eval;
  // Fills the outputs the command asks for in the support's parameter space;
  // each of them must be non-null.
  void Eval(const GYRCrvParam& param, GYRCrvEvalCommand command, GYRSurParam* uv,
            GYRMathVector2D* d1 = nullptr, GYRMathVector2D* d2 = nullptr,
            GYRMathVector2D* d3 = nullptr) const;
  // The support surface (the p-curve holds a reference to it).
  GYRSurface* GetSupport() const;

protected:
  GYRPCurve(GYRSurface* support, double low, double high);
  ~GYRPCurve() override;
  // (u, v) at t and its derivatives, all outputs filled.
  virtual void EvalUV(double t, double uv[2], double d1[2], double d2[2], double d3[2]) const noexcept = 0;
  void EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
              GYRMathVector* d3) const override;
  double Speed(double t) const override;
  GYRSurface* Support() const noexcept { return _support.Get(); }
  // Half the integral of (uv - origin) x uv' over [t0, t1]: the p-curve's share of the signed area in (u, v)
  // of a loop it runs in. Closed forms for p-lines and arcs; integrated otherwise (to 1e-12 of the
  // integral of its absolute value, the spline's knots as piece limits).
  virtual double SweptAreaUV(double t0, double t1, const double origin[2]) const;
  // Widens box (umin, umax, vmin, vmax) to hold uv over [t0, t1].
  virtual void WidenBoxUV(double t0, double t1, double box[4]) const noexcept = 0;

private:
  friend class GYRModelerBuilder;
  GYRGeometryRef<GYRSurface> _support;
};
