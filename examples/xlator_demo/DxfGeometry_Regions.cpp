// DxfGeometry_Regions.cpp - planar faces of xlator_demo's hatches, solids, traces and 3D faces.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "DemoGuard.h"
#include "DxfGeometryParts.h"
#include "GYRGeoFactory.h"
#include "GYRTopData.h"

namespace xlator_demo::geometry {
namespace {

// Points taken on a curved piece of a loop when paths are compared.
constexpr int kCurveSamples = 16;
// Point tests the comparison of a hatch's paths may take per item of the vertices budget.
constexpr long kTestsPerItem = 64;

GYRSurParam ToUV(Vec3 p) {
  return GYRSurParam(p.x, p.y);
}

// The normal of a polygon by Newell's rule (not unit; zero for a polygon without area).
Vec3 Newell(const std::vector<Vec3>& points) {
  Vec3 n;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3 a = points[i], b = points[(i + 1) % points.size()];
    n = n + Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  return n;
}

double Size(const std::vector<Vec3>& points) {
  Vec3 low = points[0], high = points[0];
  for (const Vec3& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return std::max(1.0, Norm(high - low));
}

// A p-curve of a boundary, run forward (1) or backwards (-1), and where it
// starts and ends so run (filled by FindEnds).
struct Piece {
  GYRPCurve* pcurve;
  int orientation;
  Vec3 start, end;
};

// The pieces of one boundary path, their p-curves made on the hatch's plane;
// a p-curve the modeler refuses is kept as null in out.curves.
class PathMaker {
public:
  PathMaker(GYRGeoFactory& factory, GYRPlane* plane, DxfModelerGeometry& out)
      : _factory(factory), _plane(plane), _out(out) {}

  std::vector<Piece> Make(const DxfBoundaryPath& path) {
    _pieces.clear();
    if (path.polyline)
      Polyline(path);
    else
      for (const DxfEdge& edge : path.edges)
        std::visit(*this, edge);
    return _pieces;
  }

  void operator()(const DxfEdgeLine& line) { Line(line.start, line.end); }
  void operator()(const DxfEdgeArc& arc) {
    const double tolerance = std::max(arc.precisionDeg, kTurnUlps * kTurnDeg);
    // A clockwise arc is the counter-clockwise one of the angles taken from a turn, run backwards.
    const double start = arc.ccw ? arc.startDeg : kTurnDeg - arc.endDeg;
    const double end = arc.ccw ? arc.endDeg : kTurnDeg - arc.startDeg;
    const double t0 = Reduce(start, kTurnDeg) * kRadPerDeg;
    const double sweep = Sweep(start, end, kTurnDeg, tolerance) * kRadPerDeg;
    Add([&] { return _factory.CreatePCircle(_plane, ToUV(arc.centre), arc.radius, t0, t0 + sweep); },
        arc.ccw ? 1 : -1);
  }
  void operator()(const DxfEdgeEllipse& ellipse) {
    const double tolerance = std::max(ellipse.precisionDeg, kTurnUlps * kTurnDeg);
    const double start = ellipse.ccw ? ellipse.startDeg : kTurnDeg - ellipse.endDeg;
    const double end = ellipse.ccw ? ellipse.endDeg : kTurnDeg - ellipse.startDeg;
    const double sweepDeg = Sweep(start, end, kTurnDeg, tolerance);
    // The file's angles are angles from the major axis; the p-ellipse runs on its parameter.
    const double ratio = ellipse.ratio;
    const auto parameter = [ratio](double deg) {
      const double a = Reduce(deg, kTurnDeg) * kRadPerDeg;
      return ratio > 0 ? std::atan2(std::sin(a) / ratio, std::cos(a)) : a;
    };
    const double t0 = parameter(start);
    const double sweep = sweepDeg == kTurnDeg ? kTurnRad : Reduce(parameter(start + sweepDeg) - t0, kTurnRad);
    const GYRMathVector2D major(ellipse.majorAxis.x, ellipse.majorAxis.y);
    Add([&] { return _factory.CreatePEllipse(_plane, ToUV(ellipse.centre), major, ratio, t0, t0 + sweep); },
        ellipse.ccw ? 1 : -1);
  }
  void operator()(const DxfSplineData& spline) {
    const SplineInput in = PrepareSpline(spline);
    if (!spline.controlPoints.empty()) {
      std::vector<GYRSurParam> points;
      for (const Vec3& p : spline.controlPoints)
        points.push_back(ToUV(p));
      Add(
          [&] {
            return _factory.CreatePBSplineCurve(
                _plane, spline.degree, static_cast<int>(points.size()), points.data(),
                in.weights.empty() ? nullptr : in.weights.data(), static_cast<int>(spline.knots.size()),
                spline.knots.data(), in.periodic);
          },
          1);
      return;
    }
    std::vector<GYRSurParam> fit;
    for (const Vec3& p : in.fitPoints)
      fit.push_back(ToUV(p));
    const auto tangent = [](const Vec3* v) { return v ? GYRMathVector2D(v->x, v->y) : GYRMathVector2D(); };
    const GYRMathVector2D start = tangent(in.startTangent), end = tangent(in.endTangent);
    Add(
        [&] {
          return _factory.CreatePBSplineCurveThrough(_plane, static_cast<int>(fit.size()), fit.data(),
                                                     in.startTangent ? &start : nullptr,
                                                     in.endTangent ? &end : nullptr);
        },
        1);
  }

private:
  template <class Make>
  void Add(Make make, int orientation) {
    GYRPCurve* pcurve =
        Guarded(make, [this](const std::string& text) { NoteRefusal(_out, "segment", text); });
    _out.curves.push_back(pcurve);
    if (pcurve) _pieces.push_back({pcurve, orientation, {}, {}});
  }
  void Line(Vec3 a, Vec3 b) {
    if (a.x == b.x && a.y == b.y) return;
    Add([&] { return _factory.CreatePLine(_plane, ToUV(a), ToUV(b)); }, 1);
  }
  void Polyline(const DxfBoundaryPath& path) {
    const std::vector<DxfVertex>& vertices = path.vertices;
    const std::size_t n = vertices.size();
    const std::size_t segments = path.closed ? n : (n ? n - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
      const DxfVertex& va = vertices[i];
      const DxfVertex& vb = vertices[(i + 1) % n];
      const Vec3 a{va.x, va.y, 0}, b{vb.x, vb.y, 0};
      if (a == b) continue;
      if (va.bulge == 0) {
        Line(a, b);
        continue;
      }
      // A clockwise bulge runs backwards on the counter-clockwise arc from b to a.
      const Conic arc = BulgeArc(a, b, va.bulge);
      const double at = std::atan2(arc.u.y, arc.u.x);
      const double t0 = va.bulge > 0 ? at : at - arc.sweep;
      const double radius = Norm(arc.u);
      Add([&] { return _factory.CreatePCircle(_plane, ToUV(arc.c), radius, t0, t0 + arc.sweep); },
          va.bulge > 0 ? 1 : -1);
    }
  }

  GYRGeoFactory& _factory;
  GYRPlane* _plane;
  DxfModelerGeometry& _out;
  std::vector<Piece> _pieces;
};

// The point tests that sorting out a hatch's boundary may take (chaining its
// pieces, nesting its loops), within the vertices budget.
class Tests {
public:
  Tests(const DxfEntity& entity, const DemoBudgets& budgets)
      : _entity(entity), _limit(kTestsPerItem * budgets.maxVertices) {}
  void Take(long tests) {
    _tests += tests;
    if (_tests > _limit)
      throw DxfInputError(_entity.kind + " " + _entity.handle + " of line " + std::to_string(_entity.line) +
                          ": sorting out its boundary paths takes more than " + std::to_string(_limit) +
                          " point tests (XLATOR_DEMO_MAX_VERTICES)");
  }

private:
  const DxfEntity& _entity;
  long _limit;
  long _tests = 0;
};

Vec3 At(GYRPCurve* pcurve, double t) {
  GYRSurParam uv;
  pcurve->Eval(GYRCrvParam(t), GYRCrvEvalCommand::EvalPoint, &uv);
  return {uv.GetParamU(), uv.GetParamV(), 0};
}

// Fills the ends of every piece; gives the size loops close within, as the
// modeler takes it: the larger of 1 and the diagonal of the box around them.
double FindEnds(std::vector<std::vector<Piece>>& paths) {
  std::vector<Vec3> ends;
  for (std::vector<Piece>& pieces : paths)
    for (Piece& piece : pieces) {
      const Vec3 low = At(piece.pcurve, piece.pcurve->GetLowParam());
      const Vec3 high = At(piece.pcurve, piece.pcurve->GetHighParam());
      piece.start = piece.orientation > 0 ? low : high;
      piece.end = piece.orientation > 0 ? high : low;
      ends.push_back(low);
      ends.push_back(high);
    }
  return ends.empty() ? 1.0 : Size(ends);
}

// The closed loops of a path's pieces: each piece joins the loop where it
// meets its end (within tolerance), run backwards when its end is what
// meets; the next piece in the file's order is tried first, the others
// when it does not meet; a loop back at its start is closed and the next
// piece starts another. A loop that no piece closes is left open for the
// modeler to refuse.
std::vector<GYRFaceLoop> Chain(const std::vector<Piece>& pieces, double tolerance, Tests& tests) {
  const auto near = [tolerance](Vec3 a, Vec3 b) { return Norm(a - b) <= tolerance; };
  std::vector<bool> used(pieces.size(), false);
  std::vector<GYRFaceLoop> loops;
  for (std::size_t first = 0; first < pieces.size(); ++first) {
    if (used[first]) continue;
    used[first] = true;
    GYRFaceLoop loop;
    loop.Append(pieces[first].pcurve, pieces[first].orientation);
    const Vec3 start = pieces[first].start;
    Vec3 end = pieces[first].end;
    std::size_t from = first + 1;
    while (!near(end, start)) {
      std::size_t found = pieces.size();
      bool forward = true;
      for (std::size_t k = from; k < pieces.size() + from && found == pieces.size(); ++k) {
        const std::size_t i = k % pieces.size();
        if (used[i]) continue;
        tests.Take(1);
        if (near(pieces[i].start, end) || near(pieces[i].end, end)) {
          found = i;
          forward = near(pieces[i].start, end);
        }
      }
      if (found == pieces.size()) break;
      used[found] = true;
      loop.Append(pieces[found].pcurve, forward ? pieces[found].orientation : -pieces[found].orientation);
      end = forward ? pieces[found].end : pieces[found].start;
      from = found + 1;
    }
    loops.push_back(loop);
  }
  return loops;
}

// A loop as a polygon in (u, v), for comparing loops: its points, box, area
// and the point it is tested by (the middle of its first side).
struct Outline {
  std::vector<Vec3> points;
  double box[4] = {0, 0, 0, 0}; // umin, umax, vmin, vmax
  double area = 0;
  Vec3 probe;
};

Outline Sample(const GYRFaceLoop& loop) {
  Outline o;
  for (int k = 1; k <= loop.Size(); ++k) {
    GYRPCurve* pcurve = loop.GetPCurve(k);
    const double low = pcurve->GetLowParam(), high = pcurve->GetHighParam();
    const int n = dynamic_cast<GYRPLine*>(pcurve) ? 1 : kCurveSamples;
    for (int i = 0; i < n; ++i) {
      const double s = static_cast<double>(i) / n;
      const double t = loop.GetOrientation(k) > 0 ? low + s * (high - low) : high - s * (high - low);
      o.points.push_back(At(pcurve, t));
    }
  }
  if (o.points.empty()) return o;
  o.box[0] = o.box[1] = o.points[0].x;
  o.box[2] = o.box[3] = o.points[0].y;
  for (std::size_t i = 0; i < o.points.size(); ++i) {
    const Vec3 a = o.points[i], b = o.points[(i + 1) % o.points.size()];
    o.box[0] = std::min(o.box[0], a.x);
    o.box[1] = std::max(o.box[1], a.x);
    o.box[2] = std::min(o.box[2], a.y);
    o.box[3] = std::max(o.box[3], a.y);
    o.area += 0.5 * (a.x * b.y - b.x * a.y);
  }
  o.area = std::fabs(o.area);
  o.probe = o.points.size() > 1 ? 0.5 * (o.points[0] + o.points[1]) : o.points[0];
  return o;
}

// The even-odd rule on the outline's polygon.
bool Inside(Vec3 p, const Outline& o) {
  if (p.x < o.box[0] || p.x > o.box[1] || p.y < o.box[2] || p.y > o.box[3]) return false;
  bool inside = false;
  for (std::size_t i = 0, j = o.points.size() - 1; i < o.points.size(); j = i++) {
    const Vec3 a = o.points[i], b = o.points[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The innermost path around each path (-1: none) and its depth. Paths are
// taken by decreasing area, so that the first one found around a path, going
// back from the smallest, is its innermost.
void Nest(const std::vector<Outline>& outlines, Tests& tests, std::vector<int>& parent,
          std::vector<int>& depth) {
  const std::size_t n = outlines.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return outlines[a].area > outlines[b].area; });
  parent.assign(n, -1);
  depth.assign(n, 0);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = order[k];
    for (std::size_t m = k; m-- > 0;) {
      const Outline& around = outlines[order[m]];
      tests.Take(1 + static_cast<long>(around.points.size()));
      if (!outlines[j].points.empty() && !around.points.empty() && Inside(outlines[j].probe, around)) {
        parent[j] = static_cast<int>(order[m]);
        depth[j] = depth[order[m]] + 1;
        break;
      }
    }
  }
}

using Region = std::pair<GYRFaceLoop, std::vector<GYRFaceLoop>>; // an outer loop and its inner loops

// The regions the style makes of the nested loops: a loop at an even depth
// (the normal style), or at depth 0 (the others), with the loops just inside
// it as inner loops (those at depth 1 only, with the outer style; none with the ignore style).
std::vector<Region> Regions(const std::vector<GYRFaceLoop>& loops, const std::vector<int>& parent,
                            const std::vector<int>& depth, DxfHatchStyle style) {
  std::vector<std::vector<std::size_t>> inside(loops.size());
  for (std::size_t k = 0; k < loops.size(); ++k)
    if (parent[k] >= 0) inside[static_cast<std::size_t>(parent[k])].push_back(k);
  std::vector<Region> regions;
  for (std::size_t j = 0; j < loops.size(); ++j) {
    if (depth[j] % 2 != 0 || (style != DxfHatchStyle::Normal && depth[j] > 0)) continue;
    std::vector<GYRFaceLoop> inner;
    if (style != DxfHatchStyle::Ignore)
      for (std::size_t k : inside[j])
        inner.push_back(loops[k]);
    regions.push_back({loops[j], std::move(inner)});
  }
  return regions;
}

// A refused face or p-curve refuses its entity: the faces made are removed.
void DropFaces(GYRGeoFactory& factory, DxfModelerGeometry& out) {
  for (GYRFace* made : out.faces)
    factory.Remove(made, 1);
  out.faces.clear();
}

// Makes the faces from the loops (outer loop, inner loops); none when one is refused.
void MakeFaces(GYRGeoFactory& factory, const GYRTopData& topData, GYRPlane* plane,
               const std::vector<Region>& regions, DxfModelerGeometry& out) {
  for (const Region& region : regions) {
    const GYRFaceLoop& outer = region.first;
    const std::vector<GYRFaceLoop>& inner = region.second;
    GYRFace* face = Guarded(
        [&] {
          return factory.CreatePlanarFace(plane, outer, static_cast<int>(inner.size()), inner.data(),
                                          &topData);
        },
        [&](const std::string& text) { NoteRefusal(out, "face", text); });
    if (!face) {
      DropFaces(factory, out);
      return;
    }
    out.faces.push_back(face);
  }
}

GYRPlane* MakePlane(GYRGeoFactory& factory, Vec3 origin, Vec3 u, Vec3 v, DxfModelerGeometry& out) {
  GYRPlane* plane = Guarded([&] { return factory.CreatePlane(ToPoint(origin), ToVector(u), ToVector(v)); },
                            [&](const std::string& text) { NoteRefusal(out, "face", text); });
  if (plane) out.planes.push_back(plane);
  return plane;
}

// True when the corners lie in one plane within the tolerance of the face's size.
bool Planar(const std::vector<Vec3>& corners, double tolerance) {
  const Vec3 n = Newell(corners);
  const double length = Norm(n);
  if (!(length > 0)) return true;
  const Vec3 unit = (1 / length) * n;
  Vec3 centre;
  for (const Vec3& p : corners)
    centre = centre + (1.0 / static_cast<double>(corners.size())) * p;
  double off = 0;
  for (const Vec3& p : corners)
    off = std::max(off, std::fabs(Dot(p - centre, unit)));
  return off <= tolerance * Size(corners);
}

// Any unit vector across u.
Vec3 Across(Vec3 u) {
  const Vec3 axis = std::fabs(u.x) <= std::fabs(u.y) && std::fabs(u.x) <= std::fabs(u.z) ? Vec3{1, 0, 0}
                    : std::fabs(u.y) <= std::fabs(u.z)                                   ? Vec3{0, 1, 0}
                                                                                         : Vec3{0, 0, 1};
  const Vec3 v = Cross(u, axis);
  return (1 / Norm(v)) * v;
}

// The face of a polygon of world corners: a plane through the first one along
// its first side, the sides p-lines. A polygon without area still gets its
// plane and loop, so that the modeler's refusal names what is wrong.
void PolygonFace(GYRGeoFactory& factory, const GYRTopData& topData, const std::vector<Vec3>& corners,
                 DxfModelerGeometry& out) {
  const Vec3 origin = corners[0];
  const Vec3 side = corners.size() > 1 ? corners[1] - origin : Vec3{1, 0, 0};
  const Vec3 u = (1 / Norm(side)) * side;
  const Vec3 n = Newell(corners);
  const Vec3 v = Norm(n) > 0 ? Cross((1 / Norm(n)) * n, u) : Across(u);
  GYRPlane* plane = MakePlane(factory, origin, u, v, out);
  if (!plane) return;
  std::vector<GYRSurParam> uv;
  uv.reserve(corners.size());
  for (const Vec3& p : corners)
    uv.emplace_back(Dot(p - origin, u), Dot(p - origin, v));
  GYRFaceLoop loop;
  bool complete = true;
  for (std::size_t i = 0; i < uv.size() && uv.size() > 1; ++i) {
    GYRPCurve* side = Guarded([&] { return factory.CreatePLine(plane, uv[i], uv[(i + 1) % uv.size()]); },
                              [&](const std::string& text) { NoteRefusal(out, "segment", text); });
    out.curves.push_back(side);
    complete = complete && side;
    if (side) loop.Append(side);
  }
  if (complete)
    MakeFaces(factory, topData, plane, {{loop, {}}}, out);
  else
    DropFaces(factory, out);
}

} // namespace

void MakeHatch(GYRGeoFactory& factory, const GYRTopData& topData, const DemoBudgets& budgets,
               const DxfEntity& entity, const DxfHatch& hatch, const DxfTransform& t,
               DxfModelerGeometry& out) {
  out.form = DxfGeometryForm::Region;
  const DxfTransform placement = DxfTransform::FromExtrusion(hatch.normal).Then(t);
  const Vec3 u = placement.ApplyLinear({1, 0, 0}), v = placement.ApplyLinear({0, 1, 0});
  out.normal = Cross(u, v);
  GYRPlane* plane = MakePlane(factory, placement.Apply({0, 0, hatch.elevation}), u, v, out);
  if (!plane) return;
  PathMaker maker(factory, plane, out);
  std::vector<std::vector<Piece>> paths;
  for (const DxfBoundaryPath& path : hatch.paths)
    paths.push_back(maker.Make(path));
  if (std::find(out.curves.begin(), out.curves.end(), nullptr) != out.curves.end()) return;
  Tests tests(entity, budgets);
  std::vector<GYRFaceLoop> loops;
  std::vector<Outline> outlines;
  const bool sorted = Guarded(
      [&] {
        const double tolerance = topData.GetRelativeTolerance() * FindEnds(paths);
        for (const std::vector<Piece>& pieces : paths)
          for (GYRFaceLoop& loop : Chain(pieces, tolerance, tests))
            loops.push_back(std::move(loop));
        for (const GYRFaceLoop& loop : loops)
          outlines.push_back(Sample(loop));
        return true;
      },
      [&](const std::string& text) { NoteRefusal(out, "face", text); });
  if (!sorted) return;
  if (loops.empty()) {
    // The modeler says why a hatch without a piece has no face.
    MakeFaces(factory, topData, plane, {{GYRFaceLoop(), {}}}, out);
    return;
  }
  std::vector<int> parent, depth;
  Nest(outlines, tests, parent, depth);
  MakeFaces(factory, topData, plane, Regions(loops, parent, depth, hatch.style), out);
}

void MakeFace(GYRGeoFactory& factory, const GYRTopData& topData, const DxfFace& face, const DxfTransform& t,
              DxfModelerGeometry& out) {
  out.form = DxfGeometryForm::Region;
  const bool plane = face.form == DxfFaceForm::Plane;
  const DxfTransform placement = plane ? DxfTransform::FromExtrusion(face.normal).Then(t) : t;
  out.normal = Cross(placement.ApplyLinear({1, 0, 0}), placement.ApplyLinear({0, 1, 0}));
  for (const Vec3& corner : face.corners)
    out.corners.push_back(placement.Apply(corner));
  static const int kOutline[2][4] = {{0, 1, 3, 2}, {0, 1, 2, 3}};
  std::vector<Vec3> outline;
  for (int k : kOutline[plane ? 0 : 1]) {
    const Vec3 p = out.corners[static_cast<std::size_t>(k)];
    if (outline.empty() || !(p == outline.back())) outline.push_back(p);
  }
  if (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
  if (outline.size() == 4 && !Planar(outline, topData.GetRelativeTolerance())) {
    PolygonFace(factory, topData, {outline[0], outline[1], outline[2]}, out);
    if (!out.faces.empty()) PolygonFace(factory, topData, {outline[0], outline[2], outline[3]}, out);
    return;
  }
  PolygonFace(factory, topData, outline, out);
}

} // namespace xlator_demo::geometry
