// GYRPEllipse.h - a p-ellipse (type 0x3720004): an ellipse arc of a surface's parameter space.
//
// uv(t) = centre + cos t A + sin t B, A the major axis given (its length is the
// first radius) and B = ratio (-A.v, A.u), the axis a quarter turn on
// (counter-clockwise in (u, v)) scaled by the ratio of the radii. t is the
// ellipse's parameter (eccentric angle), not the polar angle of the point,
// within one turn: the arc is given as a drawing's ellipse gives its start and
// end parameters. Not a conic (those are curves of space) and not a p-circle.
// Its 3D length is integrated. Made by GYRGeoFactory::CreatePEllipse.
#pragma once
#include "GYRMathVector2D.h"
#include "GYRPCurve.h"

class GYRPEllipse : public GYRPCurve {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  const GYRSurParam& GetCenterUV() const noexcept { return _center; }
  const GYRMathVector2D& GetMajorAxis() const noexcept { return _major; }
  // The second radius over the first (the length of B over that of A).
  double GetRatio() const noexcept { return _ratio; }

private:
  friend class GYRGeoFactory;
  GYRPEllipse(GYRSurface* support, const GYRSurParam& center, const GYRMathVector2D& majorAxis, double ratio,
              double low, double high);
  const char* KindName() const noexcept override { return "GYRPEllipse"; }
  void EvalUV(double t, double uv[2], double d1[2], double d2[2], double d3[2]) const noexcept override;
  double MaxRange() const noexcept override;
  double PanelWidth() const noexcept override;
  double SweptAreaUV(double t0, double t1, const double origin[2]) const override;
  void WidenBoxUV(double t0, double t1, double box[4]) const noexcept override;

  GYRSurParam _center;
  GYRMathVector2D _major;
  double _ratio;
};
