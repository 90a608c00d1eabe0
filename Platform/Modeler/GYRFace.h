// GYRFace.h - a face: a 2-dimensional cell on a surface within a parameter box.
//
// Made by the skin operator inside its body, or free by
// GYRGeoFactory::CreateFace (to be added to a domain). The face uses its
// surface (holds a reference, never removes it).
#pragma once
#include "GYRCell.h"
#include "GYRSurLimits.h"
#include "GYRSurface.h"

class GYRFace : public GYRCell {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  int GetDimension() const noexcept override { return 2; }

  GYRSurface* GetSurface() const noexcept { return _surface.Get(); }
  const GYRSurLimits& GetSurfaceLimits() const noexcept { return _limits; }

private:
  friend class GYRGeoFactory;
  friend class GYRModelerBuilder;
  GYRFace(GYRSurface* surface, const GYRSurLimits& limits);
  ~GYRFace() override;
  const char* KindName() const noexcept override { return "GYRFace"; }

  GYRGeometryRef<GYRSurface> _surface;
  GYRSurLimits _limits;
};
