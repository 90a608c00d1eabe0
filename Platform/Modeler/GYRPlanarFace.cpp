// GYRPlanarFace.cpp - faces bounded by loops of p-curves on a plane: checks, areas, boxes; face areas.
#include <cmath>
#include <vector>

#include "GYRModelerBuilder.h"
#include "GYRModelerQuadrature.h"
#include "GYRTopData.h"

using gyrmodeler::V3;

// ------------------------------------------------------------------ GYRFace

GYRFace::GYRFace(GYRSurface* surface, const GYRSurLimits& limits, const GYRVector<GYRFaceLoop>& loops,
                 double area)
    : _surface(surface), _limits(limits), _loops(loops), _area(area) {
  // Flattens the p-curves of all loops into _pcurves, in loop order and then piece order. Counting
  // first lets one reserve cover them all; a p-curve used by two pieces is entered twice.
  std::size_t pieces = 0;
  for (const GYRFaceLoop& loop : _loops)
    pieces += static_cast<std::size_t>(loop.Size());
  _pcurves.reserve(pieces);
  for (const GYRFaceLoop& loop : _loops)
    for (int i = 1; i <= loop.Size(); ++i)
      _pcurves.emplace_back(loop.GetPCurve(i));
}

// Loops count from 1. CreatePlanarFace puts the outer loop first, so 1 is the outer loop and the
// holes start at 2. The pointer leads into _loops, so it must not outlive the face.
const GYRFaceLoop* GYRFace::GetLoop(int index) const noexcept {
  if (index < 1 || index > GetLoopCount()) return nullptr;
  return &_loops[static_cast<std::size_t>(index - 1)];
}

// A face without loops is bounded by its limits alone, and its area is integrated anew on each
// call. With loops, the value worked out by CreatePlanarFace is returned.
double GYRFace::GetArea() const {
  GYRModelerFaultPoint("GYRFace::GetArea");
  return _loops.empty() ? BoxArea() : _area;
}

// Integrates the length of su x sv over the limits: for each u, strip integrates along v, and the
// outer integral adds up the strips. Where su and sv are perpendicular unit vectors the element is
// 1, so limits of 0..2 by 0..3 give 6.
double GYRFace::BoxArea() const {
  const GYRSurface* surface = _surface.Get();
  auto element = [surface](double u, double v) {
    GYRSurface::Partials at;
    surface->EvalPartials(u, v, at);
    return gyrmodeler::Norm(gyrmodeler::Cross(gyrmodeler::FromArray(at.su), gyrmodeler::FromArray(at.sv)));
  };
  const std::vector<double> vCuts{_limits.GetVMin(), _limits.GetVMax()};
  // One counter serves the outer integral and every strip inside it, so it must be declared
  // outside the lambda.
  int evaluations = 0;
  auto strip = [&](double u) {
    return gyrmodeler::Integrate([&](double v) { return element(u, v); }, vCuts, evaluations);
  };
  return gyrmodeler::Integrate(strip, std::vector<double>{_limits.GetUMin(), _limits.GetUMax()}, evaluations);
}

// ------------------------------------------------------------------ GYRGeoFactory::CreatePlanarFace

namespace {

const char* const kCreate = "GYRGeoFactory::CreatePlanarFace";

// A loop checked piece by piece: every limits record set, every p-curve of this factory and on the plane.
GYRFaceLoop CheckedLoop(const GYRGeoFactory* factory, const GYRPlane* plane, const GYRFaceLoop& given,
                        int number) {
  // The number is the one shown in messages: 1 for the outer loop, i + 2 for inner[i].
  if (given.Size() == 0) GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate, "the loop %d is empty", number);
  GYRFaceLoop loop;
  for (int i = 1; i <= given.Size(); ++i) {
    GYRPCurve* pcurve = given.GetPCurve(i);
    if (!pcurve)
      GYR_MODELER_RAISEF(GYRModelerErrNullArgument, kCreate, "the p-curve %d of the loop %d is null", i,
                         number);
    if (!factory->Holds(pcurve))
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate,
                         "%s(T%u) of the loop %d is not an object of this factory", pcurve->GetTypeName(),
                         pcurve->GetTag(), number);
    if (GYRModelerBuilder::SupportOf(pcurve) != plane)
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate, "%s(T%u) of the loop %d is not on the plane (T%u)",
                         pcurve->GetTypeName(), pcurve->GetTag(), number, plane->GetTag());
    int orientation = given.GetOrientation(i);
    if (orientation != 1 && orientation != -1)
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate,
                         "the orientation %d of the p-curve %d of the loop %d is neither 1 nor -1",
                         orientation, i, number);
    // A piece without limits takes the whole range of its p-curve. The copy built here therefore
    // has limits on every piece, and the functions below read them without asking IsSet. The
    // caller's loop stays unchanged.
    GYRCrvLimits limits = given.GetLimits(i);
    double low = limits.IsSet() ? limits.GetLow().GetParam() : pcurve->GetLowParam();
    double high = limits.IsSet() ? limits.GetHigh().GetParam() : pcurve->GetHighParam();
    GYRModelerBuilder::CheckCurveLimits(kCreate, pcurve, low, high);
    loop.Append(pcurve, orientation, GYRCrvLimits(low, high));
  }
  return loop;
}

struct LoopEnds {
  std::vector<V3> starts, ends; // of each piece in the loop's direction, on the plane
};

// Gives the point in space, so that gaps are measured in model lengths and not in (u, v), where a
// step of 1 is as long as U or V happens to be.
V3 OnPlane(const GYRPlane* plane, const double uv[2]) {
  return gyrmodeler::ToV3(plane->GetOrigin()) + uv[0] * gyrmodeler::ToV3(plane->GetU()) +
         uv[1] * gyrmodeler::ToV3(plane->GetV());
}

LoopEnds EndsOf(const GYRPlane* plane, const GYRFaceLoop& loop) {
  LoopEnds ends;
  for (int i = 1; i <= loop.Size(); ++i) {
    GYRCrvLimits limits = loop.GetLimits(i);
    double first = limits.GetLow().GetParam(), last = limits.GetHigh().GetParam();
    // Limits are stored low to high whatever the orientation. A piece with limits 0 to 1 and
    // orientation -1 starts at uv(1) and ends at uv(0).
    if (loop.GetOrientation(i) < 0) std::swap(first, last);
    double uv[2];
    GYRModelerBuilder::UVAt(loop.GetPCurve(i), first, uv);
    ends.starts.push_back(OnPlane(plane, uv));
    GYRModelerBuilder::UVAt(loop.GetPCurve(i), last, uv);
    ends.ends.push_back(OnPlane(plane, uv));
  }
  return ends;
}

void CheckClosed(const GYRPlane* plane, const GYRFaceLoop& loop, int number, double tolerance) {
  LoopEnds ends = EndsOf(plane, loop);
  const int n = loop.Size();
  for (int i = 0; i < n; ++i) {
    // Wraps round, so the last piece is compared with the first: for three pieces the pairs are
    // 0-1, 1-2 and 2-0. A loop of one piece, such as a full circle, compares its end with its own
    // start.
    int next = (i + 1) % n;
    double gap = gyrmodeler::Norm(ends.starts[static_cast<std::size_t>(next)] -
                                  ends.ends[static_cast<std::size_t>(i)]);
    if (gap <= tolerance) continue;
    if (next == 0)
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate,
                         "the loop %d is not closed: its end lies %g from its start (tolerance %g)", number,
                         gap, tolerance);
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate,
                       "the p-curves %d and %d of the loop %d do not meet (gap %g, tolerance %g)", i + 1,
                       i + 2, number, gap, tolerance);
  }
}

// The box (umin, umax, vmin, vmax) around a loop.
void LoopBox(const GYRFaceLoop& loop, double box[4]) {
  // Starts inside out, so the first piece widened into the box sets all four sides.
  box[0] = box[2] = HUGE_VAL;
  box[1] = box[3] = -HUGE_VAL;
  for (int i = 1; i <= loop.Size(); ++i) {
    GYRCrvLimits limits = loop.GetLimits(i);
    GYRModelerBuilder::WidenBoxUV(loop.GetPCurve(i), limits.GetLow().GetParam(), limits.GetHigh().GetParam(),
                                  box);
  }
}

// The size of a (u, v) box on the plane: the length of its diagonal there.
double SizeOnPlane(const GYRPlane* plane, const double box[4]) {
  return gyrmodeler::Norm((box[1] - box[0]) * gyrmodeler::ToV3(plane->GetU()) +
                          (box[3] - box[2]) * gyrmodeler::ToV3(plane->GetV()));
}

// The area a loop encloses in (u, v), whichever way it runs: the shares of its pieces about its first point.
double EnclosedUV(const GYRFaceLoop& loop) {
  // For a closed loop the sum does not depend on the origin, but a point on the loop keeps the
  // terms small when the loop lies far from (0, 0). For the unit square starting at (0, 0), the
  // four sides give 0, 0.5, 0.5 and 0, in all 1.
  double origin[2];
  GYRCrvLimits first = loop.GetLimits(1);
  GYRModelerBuilder::UVAt(loop.GetPCurve(1),
                          loop.GetOrientation(1) > 0 ? first.GetLow().GetParam() : first.GetHigh().GetParam(),
                          origin);
  double area = 0.0;
  for (int i = 1; i <= loop.Size(); ++i) {
    GYRCrvLimits limits = loop.GetLimits(i);
    // Each share is integrated from low to high, so the orientation supplies the sign for a piece
    // run backwards.
    area +=
        loop.GetOrientation(i) * GYRModelerBuilder::SweptAreaUV(loop.GetPCurve(i), limits.GetLow().GetParam(),
                                                                limits.GetHigh().GetParam(), origin);
  }
  // A clockwise loop sums to a negative area; dropping the sign lets outer and inner loops run
  // either way.
  return std::fabs(area);
}

} // namespace

GYRFace* GYRGeoFactory::CreatePlanarFace(GYRPlane* plane, const GYRFaceLoop& outer, int innerCount,
                                         const GYRFaceLoop* inner, const GYRTopData* topData) {
  GYRModelerFaultPoint(kCreate);
  if (!plane) GYR_MODELER_NULL(kCreate, "the plane");
  if (!Holds(plane)) GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate, "the plane is not in this factory");
  if (innerCount < 0)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate, "the count of inner loops %d is negative", innerCount);
  if (innerCount > 0 && !inner) GYR_MODELER_NULL(kCreate, "the array of inner loops");
  GYRVector<GYRFaceLoop> loops;
  // The count is known not to be negative here; otherwise the cast would turn -1 into a huge size.
  loops.reserve(static_cast<std::size_t>(innerCount) + 1);
  loops.push_back(CheckedLoop(this, plane, outer, 1));
  for (int i = 0; i < innerCount; ++i)
    loops.push_back(CheckedLoop(this, plane, inner[i], i + 2));

  // Ends meet within the relative tolerance times the model size, as in a wire (GYRTopData.h).
  std::vector<double> sizes;
  // The box all grows over every loop, while outerBox keeps that of the first loop only. Even
  // entries are minima and odd ones maxima, which the i % 2 below relies on.
  double all[4] = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL}, outerBox[4] = {};
  for (std::size_t k = 0; k < loops.size(); ++k) {
    double box[4];
    LoopBox(loops[k], box);
    if (k == 0) std::copy(box, box + 4, outerBox);
    sizes.push_back(SizeOnPlane(plane, box));
    for (int i = 0; i < 4; ++i)
      all[i] = i % 2 ? std::fmax(all[i], box[i]) : std::fmin(all[i], box[i]);
  }
  const double relative = topData ? topData->GetRelativeTolerance() : GYRTopData().GetRelativeTolerance();
  // Needs the boxes of all loops, so closure is checked in a separate pass. The floor of 1 stops
  // the tolerance shrinking with small models: at a relative 1e-6, a diagonal of 500 gives 5e-4
  // and one of 0.01 still gives 1e-6.
  const double tolerance = relative * std::fmax(1.0, SizeOnPlane(plane, all));
  for (std::size_t k = 0; k < loops.size(); ++k)
    CheckClosed(plane, loops[k], static_cast<int>(k) + 1, tolerance);

  // A loop narrower on average than the tolerance encloses nothing; holes must leave some of the outer loop.
  const double jacobian =
      gyrmodeler::Norm(gyrmodeler::Cross(gyrmodeler::ToV3(plane->GetU()), gyrmodeler::ToV3(plane->GetV())));
  double area = 0.0;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    double enclosed = jacobian * EnclosedUV(loops[k]);
    // Written as a negated test so that a NaN area is refused too. With tolerance 0.001 and a
    // diagonal of 10, the loop must enclose more than 0.01.
    if (!(enclosed > tolerance * sizes[k]))
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate, "the loop %d encloses no area (%g)",
                         static_cast<int>(k) + 1, enclosed);
    // The outer loop counts positive and each hole negative: 100 with holes of 10 and 5 leaves 85,
    // which the face stores as its area.
    area += k == 0 ? enclosed : -enclosed;
  }
  if (!(area > tolerance * sizes[0]))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, kCreate, "the inner loops cover the outer loop (%g left of it)",
                       area);
  // The limits are the box around the outer loop, not the face's boundary.
  GYRSurLimits box(outerBox[0], outerBox[1], outerBox[2], outerBox[3]);
  return Adopt(new GYRFace(plane, box, loops, area), nullptr);
}
