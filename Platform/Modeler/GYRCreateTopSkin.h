// GYRCreateTopSkin.h - the skin operator: a body of one face on a surface.
#pragma once
#include "GYRSurLimits.h"
#include "GYRSurface.h"
#include "GYRTopOperator.h"

class GYRTopSkin : public GYRTopOperator {
public:
  ~GYRTopSkin() override;

private:
  friend GYRTopSkin* GYRCreateTopSkin(GYRGeoFactory*, GYRTopData*, GYRSurface*, const GYRSurLimits*);
  GYRTopSkin(GYRGeoFactory* factory, GYRTopData* topData, GYRSurface* surface, const GYRSurLimits& limits);
  void Build() override;

  GYRGeometryRef<GYRSurface> _surface;
  GYRSurLimits _limits;
};

// Fault point, operator creation. Run makes a finished body with one domain
// (dimension 2) holding one face on the surface within limits (null: the
// surface's own). Raises GYRModelerErrNullArgument for a null factory or
// surface, GYRModelerErrBadInput for a surface of another factory or an empty
// box. Gives null when FailNextOperatorCreation is on.
GYRTopSkin* GYRCreateTopSkin(GYRGeoFactory* factory, GYRTopData* topData, GYRSurface* surface,
                             const GYRSurLimits* limits);
