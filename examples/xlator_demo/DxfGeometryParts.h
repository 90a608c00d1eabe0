// DxfGeometryParts.h - what the two sources of DxfGeometry share; no other file includes it.
//
// DxfGeometry.cpp makes curves and points and visits the kinds;
// DxfGeometry_Regions.cpp makes the planar faces of hatches, solids, traces
// and 3D faces. Both use the conic of a bulge, the factory's inputs of a
// spline and the way a refusal is noted.
#pragma once
#include <cfloat>
#include <string>
#include <vector>

#include "DemoMath.h"
#include "DxfGeometry.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"

namespace xlator_demo::geometry {

// The least tolerance of a full turn: a few units of the last place.
constexpr double kTurnUlps = 8 * DBL_EPSILON;

inline GYRMathPoint ToPoint(Vec3 p) {
  return GYRMathPoint(p.x, p.y, p.z);
}
inline GYRMathVector ToVector(Vec3 v) {
  return GYRMathVector(v.x, v.y, v.z);
}
inline bool IsZero(Vec3 v) {
  return v.x == 0 && v.y == 0 && v.z == 0;
}

// c + u cos t + v sin t for t from t0 to t0 + sweep, in local coordinates.
struct Conic {
  Vec3 c, u, v;
  double t0 = 0, sweep = kTurnRad;
};

// The arc of a polyline segment from a to b with a bulge (tan of a quarter of
// its signed included angle), in the polyline's own plane (z = 0 is its normal's side).
Conic BulgeArc(Vec3 a, Vec3 b, double bulge);

// A spline as the factory's calls take it: as many weights as control points
// (those the file leaves out are 1, those beyond are dropped; none for a spline
// without weights), the periodic form only for a periodic spline with one knot
// more than control points, the fit points without repeats (closed by the
// first one when the spline is closed), the tangents that are given.
struct SplineInput {
  std::vector<double> weights;
  int periodic = 0;
  std::vector<Vec3> fitPoints;
  const Vec3* startTangent = nullptr;
  const Vec3* endTangent = nullptr;
};
SplineInput PrepareSpline(const DxfSplineData& spline);

// Appends " [<what> refused: <text>]" to the refusals.
inline void NoteRefusal(DxfModelerGeometry& out, const char* what, const std::string& text) {
  out.refusals += std::string(" [") + what + " refused: " + text + "]";
}

// The faces of a hatch (entity names it in an error over the budget) and of a
// SOLID, TRACE or 3DFACE; out.faces stays empty when the modeler refuses a
// face or a p-curve.
void MakeHatch(GYRGeoFactory& factory, const GYRTopData& topData, const DemoBudgets& budgets,
               const DxfEntity& entity, const DxfHatch& hatch, const DxfTransform& t,
               DxfModelerGeometry& out);
void MakeFace(GYRGeoFactory& factory, const GYRTopData& topData, const DxfFace& face, const DxfTransform& t,
              DxfModelerGeometry& out);

} // namespace xlator_demo::geometry
