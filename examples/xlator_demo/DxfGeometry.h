// DxfGeometry.h - from a placed DXF entity to modeler geometry, one function per kind.
//
// MakeGeometry visits the entity's shape (std::visit: a kind without its case
// does not compile) and makes its curves, its point or its region in the
// factory, under the modeler's error guard: a curve the modeler refuses is kept
// as null and its reason noted, so that the caller can refuse the entity and
// keep the rest. Circles, arcs, bulges and ellipses are conics c + u cos t +
// v sin t placed by the whole transform, so that any placement (a non-uniform
// or mirroring scale of a block included) maps them exactly; so are splines,
// whose control points the placement maps (a spline given by fit points is
// interpolated where the file puts it, then placed). Angles and parameters are
// taken modulo a full turn; ends equal within the file's precision make a full
// turn. A polyline segment, or a hatch's line edge, of length zero (a repeated
// vertex) is left out.
//
// Regions are planar faces bounded by loops of p-curves. A HATCH's plane is
// its object coordinate system at its elevation, placed: its boundary paths
// keep the file's (x, y) as the p-curves' (u, v). The pieces of each path are
// chained into closed loops (a path may hold several, its edges in any order
// and direction). Which loops bound the region follows the hatch's style; a
// loop inside n others is at depth n (taken at a point of its first side):
// with the normal style a loop at an even depth is an outer loop and the loops
// directly inside it its inner loops (islands), with the outer style only
// depths 0 and 1 count, with the ignore style only depth 0. Chaining and
// nesting cost at most 64 point tests per item of the budget
// XLATOR_DEMO_MAX_VERTICES; more is the input's error (DxfInputError).
// A SOLID or TRACE is the quadrilateral of its corners 1, 2, 4, 3, a 3DFACE of
// 1, 2, 3, 4; repeated corners are left out (a triangle), and a 3DFACE whose
// corners are not in one plane within the tolerance is two triangles, 1 2 3
// and 1 3 4. A loop that the modeler finds open within the tolerance refuses
// its entity.
#pragma once
#include <string>
#include <vector>

#include "DemoOptions.h"
#include "DxfDrawing.h"
#include "DxfPlacement.h"

class GYRCurve;
class GYRFace;
class GYRGeoFactory;
class GYRPlane;
class GYRPoint;
class GYRTopData;

namespace xlator_demo {

enum class DxfGeometryForm {
  None,   // a kind the demo does not translate
  Wire,   // curves
  Point,  // a point
  Region, // planar faces
};

struct DxfModelerGeometry {
  DxfGeometryForm form = DxfGeometryForm::None;
  // A wire's curves in order; a region's p-curves, path by path; null where the modeler refused one.
  std::vector<GYRCurve*> curves;
  GYRPoint* point = nullptr;     // a POINT's, null when refused
  std::vector<GYRPlane*> planes; // a region's supports
  std::vector<GYRFace*> faces;   // a region's faces; empty when one of them was refused
  Vec3 normal{0, 0, 1};          // polylines, hatches, SOLID, TRACE: the placed normal of their plane
  std::vector<Vec3> corners;     // SOLID, TRACE, 3DFACE: the four corners placed, in the file's order
  std::string refusals;          // " [segment refused: <modeler's text>]", " [face refused: ...]"

  // As made by default, with the room its lists have grown kept.
  void Reset();
};

// The geometry of entity placed by the block transform t, made in factory,
// into out (reset first, so that one object serves entity after entity);
// loops close within the relative tolerance of topData.
void MakeGeometry(GYRGeoFactory& factory, const GYRTopData& topData, const DemoBudgets& budgets,
                  const DxfEntity& entity, const DxfTransform& t, DxfModelerGeometry& out);

} // namespace xlator_demo
