// GYRPLine.h - a p-line (type 0x3740004): a straight segment of a surface's parameter space.
//
// uv(t) = start + t (end - start) for t in [0, 1]. On a plane it maps to a
// straight segment, on a cylinder to a helix; both lengths are exact. Made by
// GYRGeoFactory::CreatePLine.
#pragma once
#include "GYRPCurve.h"

class GYRPLine : public GYRPCurve {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  const GYRSurParam& GetStartUV() const noexcept { return _start; }
  const GYRSurParam& GetEndUV() const noexcept { return _end; }

private:
  friend class GYRGeoFactory;
  GYRPLine(GYRSurface* support, const GYRSurParam& start, const GYRSurParam& end);
  const char* KindName() const noexcept override { return "GYRPLine"; }
  void EvalUV(double t, double uv[2], double d1[2], double d2[2], double d3[2]) const noexcept override;
  double SweptAreaUV(double t0, double t1, const double origin[2]) const override;
  void WidenBoxUV(double t0, double t1, double box[4]) const noexcept override;
  bool ExactLength(double t0, double t1, double& length) const override;

  GYRSurParam _start;
  GYRSurParam _end;
};
