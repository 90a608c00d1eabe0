// DxfGeometry.h - from a placed DXF entity to modeler geometry, one function per kind.
//
// MakeGeometry visits the entity's shape (std::visit: a kind without its case
// does not compile) and makes its curves or its point in the factory, under the
// modeler's error guard: a curve the modeler refuses is kept as null and its
// reason noted, so that the caller can refuse the entity and keep the rest.
// Circles, arcs, bulges and ellipses are conics c + u cos t + v sin t placed by
// the whole transform, so that any placement (a non-uniform or mirroring scale
// of a block included) maps them exactly. Angles and parameters are taken
// modulo a full turn; ends equal within the file's precision make a full turn.
// A polyline segment of length zero (a repeated vertex) is left out of the wire.
#pragma once
#include <string>
#include <vector>

#include "DxfDrawing.h"
#include "DxfPlacement.h"

class GYRCurve;
class GYRGeoFactory;
class GYRPoint;

namespace xlator_demo {

struct DxfModelerGeometry {
  bool translatable = false;     // false: a kind the demo does not translate
  std::vector<GYRCurve*> curves; // in order; null where the modeler refused one
  GYRPoint* point = nullptr;     // a POINT's, null when refused
  std::string refusals;          // " [segment refused: <modeler's text>]" for each
};

// The geometry of entity placed by the block transform t, made in factory.
DxfModelerGeometry MakeGeometry(GYRGeoFactory& factory, const DxfEntity& entity, const DxfTransform& t);

} // namespace xlator_demo
