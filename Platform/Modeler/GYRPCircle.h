// GYRPCircle.h - a p-circle: a circle arc of a surface's parameter space (a p-curve, not a p-line).
//
// uv(t) = centre + r (cos t, sin t), t an angle within one turn. Its 3D length
// is integrated. Made by GYRGeoFactory::CreatePCircle.
#pragma once
#include "GYRPCurve.h"

class GYRPCircle : public GYRPCurve {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  const GYRSurParam& GetCenterUV() const noexcept { return _center; }
  double GetRadius() const noexcept { return _radius; }

private:
  friend class GYRGeoFactory;
  GYRPCircle(GYRSurface* support, const GYRSurParam& center, double radius, double low, double high);
  const char* KindName() const noexcept override { return "GYRPCircle"; }
  void EvalUV(double t, double uv[2], double d1[2], double d2[2], double d3[2]) const noexcept override;
  double SweptAreaUV(double t0, double t1, const double origin[2]) const override;
  void WidenBoxUV(double t0, double t1, double box[4]) const noexcept override;
  double MaxRange() const noexcept override;
  double PanelWidth() const noexcept override;

  GYRSurParam _center;
  double _radius;
};
