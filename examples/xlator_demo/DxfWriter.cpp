// DxfWriter.cpp - xlator_demo's translated entities written back with dxflib's DL_Dxf and DL_WriterA.
#include "DxfWriter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include "DxfGeometry.h"
#include "GYRGeoFactory.h"

namespace xlator_demo {
namespace {

// dxflib's ASCII writer with every number written as the shortest text that
// reads back as the same double, and no flush after each. A number that is
// not finite (DXF has no text for it) is written as 0 and counted.
class ExactWriter : public DL_WriterA {
public:
  using DL_WriterA::DL_WriterA;
  // Overrides the virtual number writer of the base, so numbers that dxflib's own entity writers
  // send through dxfReal take this path as well as the ones written by hand below.
  void dxfReal(int gc, double value) const override {
    if (!std::isfinite(value)) {
      // The 0 only keeps the text well formed. Finish reads the count, and a single such number
      // makes the whole drawing fail.
      ++_notFinite;
      value = 0;
    }
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // 32 bytes hold it. One byte is held back because to_chars writes no terminator and dxfString
    // reads up to one. 0.1 comes out as "0.1".
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    dxfString(gc, text);
  }
  long NotFinite() const { return _notFinite; }

private:
  // Mutable because dxfReal is const in the base class and still has to count.
  mutable long _notFinite = 0;
};

Vec3 ToVec(const GYRMathPoint& p) {
  return {p.GetX(), p.GetY(), p.GetZ()};
}
Vec3 ToVec(const GYRMathVector& v) {
  return {v.GetX(), v.GetY(), v.GetZ()};
}

Vec3 At(const GYRCurve& curve, double t) {
  GYRMathPoint p(0.0, 0.0, 0.0);
  curve.Eval(GYRCrvParam(t), GYRCrvEvalCommand::EvalPoint, &p);
  return ToVec(p);
}

// The object coordinate system of a normal, by the arbitrary-axis rule.
struct Frame {
  Vec3 x, y, z;
  explicit Frame(Vec3 normal) {
    const DxfTransform t = DxfTransform::FromExtrusion(normal);
    // The axes are the columns of the linear part, the images of the unit vectors. For the normal
    // (0, 0, -1) they are (-1, 0, 0), (0, 1, 0) and (0, 0, -1).
    x = {t.linear[0][0], t.linear[1][0], t.linear[2][0]};
    y = {t.linear[0][1], t.linear[1][1], t.linear[2][1]};
    z = {t.linear[0][2], t.linear[1][2], t.linear[2][2]};
  }
  // The axes are orthonormal, so three dot products undo the transform without inverting a matrix.
  // With the normal (0, 0, -1), the world point (1, 2, 3) becomes (-1, 2, -3). It has no offset,
  // so it serves directions as well as points.
  Vec3 Local(Vec3 p) const { return {Dot(p, x), Dot(p, y), Dot(p, z)}; }
};

double Cross2(Vec3 a, Vec3 b) {
  return a.x * b.y - a.y * b.x;
}

// (u, v) of a plane to (x, y) of an object coordinate system: x = m (u, v) + b.
struct PlaneMap {
  double m[2][2] = {{1, 0}, {0, 1}};
  Vec3 b;
  // Positions take the offset b; directions and radii go through Vector, which leaves it out.
  Vec3 Point(double u, double v) const { return Vector(u, v) + b; }
  Vec3 Vector(double u, double v) const { return {m[0][0] * u + m[0][1] * v, m[1][0] * u + m[1][1] * v, 0}; }
};

// A hatch edge of the conic c + u cos t + v sin t, t from t0 over sweep, run
// forward or backwards: an arc when its radii agree, else an elliptic arc.
// Angles as DXF stores them: clockwise edges from a turn, swapped.
DL_HatchEdgeData ConicEdge(Vec3 c, Vec3 u, Vec3 v, double t0, double sweep, bool forward) {
  // A negative cross product means the plane map mirrors, so t runs clockwise. With u = (1, 0), v
  // = (0, -1) and t from 0 to 90 degrees, this gives v = (0, 1), a range of -90 to 0 and the
  // direction flipped: the same points in the same order, now on a counterclockwise conic.
  if (Cross2(u, v) < 0) { // c + u cos s + (-v) sin s with s = -t: the other way round
    v = -1.0 * v;
    t0 = -(t0 + sweep);
    forward = !forward;
  }
  // After a map that is not a similarity, u and v need not be perpendicular. Turning the parameter
  // by phi, where tan 2phi = 2 u.v / (u.u - v.v), gives the perpendicular half axes of the same
  // ellipse. Substituting t = s + phi shows the curve is unchanged, hence s0 = t0 - phi.
  const double phi = 0.5 * std::atan2(2 * Dot(u, v), Dot(u, u) - Dot(v, v));
  Vec3 major = std::cos(phi) * u + std::sin(phi) * v;
  Vec3 minor = std::cos(phi) * v - std::sin(phi) * u;
  double s0 = t0 - phi;
  // The phi above already makes major the longer axis up to rounding, so this matters for nearly
  // equal radii. It keeps the ratio at 1 or below; the quarter turn taken from s0 pays for the
  // exchange of axes, and the minus sign keeps the pair counterclockwise.
  if (Norm(minor) > Norm(major)) {
    const Vec3 was = major;
    major = minor;
    minor = -1.0 * was;
    s0 -= kPi / 2;
  }
  const double a = Norm(major), b = Norm(minor);
  // A whole turn must be known before the angles are taken: its two ends have the same direction,
  // so their difference would come out near 0 instead of a turn. The small tolerance absorbs
  // rounding in high - low.
  const bool full = sweep >= kTurnRad * (1 - 1e-15);
  // A backwards edge measures its angles clockwise, so each is taken from a turn and the two
  // change places to stay ascending. An arc from 30 to 90 degrees run backwards is stored as 270
  // to 330.
  const auto stored = [forward](double start, double end, auto make) {
    return forward ? make(start, end) : make(kTurnRad - end, kTurnRad - start);
  };
  if (std::fabs(a - b) <= 1e-12 * a) {
    // On a circle the parameter and the angle advance together, so the start is the direction of
    // major plus s0, and the sweep carries over unchanged.
    const double start = std::atan2(major.y, major.x) + s0;
    return stored(start, start + sweep,
                  [&](double s, double e) { return DL_HatchEdgeData(c.x, c.y, a, s, e, forward); });
  }
  const double ratio = b / a;
  // Turns the ellipse's parameter into the angle of the point seen from the centre, measured from
  // the major axis. The two agree at the quarter turns only: with ratio 0.5, the parameter 45
  // degrees is seen at about 26.6.
  const auto angle = [ratio](double s) { return std::atan2(ratio * std::sin(s), std::cos(s)); };
  const double start = angle(s0);
  // atan2 jumps by a turn at the negative axis, so the end can come out below the start. The span
  // is therefore reduced by a turn and added to the start.
  const double end = full ? start + kTurnRad : start + Reduce(angle(s0 + sweep) - start, kTurnRad);
  return stored(start, end, [&](double s, double e) {
    return DL_HatchEdgeData(c.x, c.y, major.x, major.y, ratio, s, e, forward);
  });
}

DL_HatchEdgeData SplineEdge(const GYRPBSplineCurve& spline, const PlaneMap& map, bool forward) {
  const GYRBSplineData& d = spline.GetData();
  const int count = d.GetControlPointCount();
  std::vector<std::vector<double>> points;
  std::vector<double> weights;
  for (int i = 1; i <= count; ++i) {
    // Mapping the control points maps the curve exactly, because the plane map is affine; knots
    // and weights need no change. Control points are numbered from 1, coordinates from 0.
    const Vec3 p = map.Point(d.GetCoordinate(i, 0), d.GetCoordinate(i, 1));
    points.push_back({p.x, p.y});
    if (d.IsRational()) weights.push_back(d.GetWeight(i));
  }
  std::vector<double> knots = d.Knots();
  if (!forward) { // the same curve run from its end: points reversed, knots mirrored
    std::reverse(points.begin(), points.end());
    std::reverse(weights.begin(), weights.end());
    // Mirroring each knot about the middle of the range keeps the list ascending and the range the
    // same: 0 0 1 3 3 is reversed to 3 3 1 0 0 and becomes 0 0 2 3 3.
    const double sum = knots.front() + knots.back();
    std::reverse(knots.begin(), knots.end());
    for (double& k : knots)
      k = sum - k;
  }
  return DL_HatchEdgeData(static_cast<unsigned>(d.GetDegree()), d.IsRational() != 0, d.IsPeriodic() != 0,
                          static_cast<unsigned>(knots.size()), static_cast<unsigned>(count), 0, knots, points,
                          {}, weights, 0, 0, 0, 0);
}

DL_HatchEdgeData Edge(GYRPCurve& pcurve, int orientation, const PlaneMap& map) {
  // A loop may run a piece against its own parameter. A line then swaps its ends, a conic passes
  // the direction on, and a spline is rebuilt reversed.
  const bool forward = orientation > 0;
  const double low = pcurve.GetLowParam(), high = pcurve.GetHighParam();
  if (const auto* line = dynamic_cast<const GYRPLine*>(&pcurve)) {
    const GYRSurParam &a = forward ? line->GetStartUV() : line->GetEndUV(),
                      &b = forward ? line->GetEndUV() : line->GetStartUV();
    const Vec3 p = map.Point(a.GetParamU(), a.GetParamV()), q = map.Point(b.GetParamU(), b.GetParamV());
    return DL_HatchEdgeData(p.x, p.y, q.x, q.y);
  }
  if (const auto* circle = dynamic_cast<const GYRPCircle*>(&pcurve)) {
    const GYRSurParam& c = circle->GetCenterUV();
    const double r = circle->GetRadius();
    // The circle goes in as two perpendicular radius vectors, not as a radius, since the map may
    // stretch it into an ellipse; ConicEdge decides which it has become.
    return ConicEdge(map.Point(c.GetParamU(), c.GetParamV()), map.Vector(r, 0), map.Vector(0, r), low,
                     high - low, forward);
  }
  if (const auto* ellipse = dynamic_cast<const GYRPEllipse*>(&pcurve)) {
    const GYRSurParam& c = ellipse->GetCenterUV();
    const GYRMathVector2D& a = ellipse->GetMajorAxis();
    const double k = ellipse->GetRatio();
    // The minor half axis is the major one turned a quarter counterclockwise and scaled by the
    // ratio: (2, 0) with ratio 0.5 gives (0, 1).
    return ConicEdge(map.Point(c.GetParamU(), c.GetParamV()), map.Vector(a.GetX(), a.GetY()),
                     map.Vector(-k * a.GetY(), k * a.GetX()), low, high - low, forward);
  }
  // The cast to a reference throws std::bad_cast for a p-curve of any kind not handled above.
  return SplineEdge(dynamic_cast<const GYRPBSplineCurve&>(pcurve), map, forward);
}

} // namespace

// Holds one drawing from the first Write to Finish. The writer is made on first need, and the
// first error is kept in _error, which turns later writes into no-ops and is handed out by Finish.
class DxfWriter::Impl {
public:
  // The drawing is kept by reference and its layers are read only when the file is opened, so it
  // must outlive this object and have its tables filled before the first Write.
  Impl(std::string path, const DxfDrawing& drawing)
      : _path(std::move(path)), _part(_path + ".part"), _drawing(drawing) {}
  ~Impl() {
    if (!_finished) {
      // The writer goes first so that its stream is closed before the file is removed; some
      // platforms refuse to remove an open file.
      _writer.reset();
      std::remove(_part.c_str());
    }
  }

  void Write(const DxfEntity& entity, const DxfModelerGeometry& g) {
    // A failure to open is not reported here. The entity is dropped and Finish returns the reason.
    if (!Open()) return;
    // Colour, line width and line type are all left to the layer, so of the entity's own
    // properties only the layer name goes into the file here.
    const DL_Attributes attributes(entity.layer, 256, -1, "BYLAYER", 1.0);
    switch (g.form) {
    case DxfGeometryForm::Point: {
      const Vec3 p = ToVec(g.point->GetPoint());
      _dxf.writePoint(*_writer, DL_PointData(p.x, p.y, p.z), attributes);
      return;
    }
    case DxfGeometryForm::Wire:
      if (const auto* polyline = std::get_if<DxfPolyline>(&entity.shape))
        WritePolyline(*polyline, g, attributes);
      else
        for (GYRCurve* curve : g.curves)
          WriteCurve(*curve, entity, attributes);
      return;
    case DxfGeometryForm::Region:
      if (const auto* hatch = std::get_if<DxfHatch>(&entity.shape))
        WriteHatch(*hatch, g, attributes);
      else
        WriteFace(entity, g, attributes);
      return;
    case DxfGeometryForm::None:
      return;
    }
  }

  bool Finish(std::string& error) {
    // Opening here too gives a drawing without entities a complete file with head and tables. The
    // calls then follow the order of the sections: end of ENTITIES, OBJECTS, end of file.
    if (Open()) {
      _writer->sectionEnd();
      _dxf.writeObjects(*_writer);
      _dxf.writeObjectsEnd(*_writer);
      _writer->dxfEOF();
      _writer->close();
      // Asked again after close, this tells more than whether the file opened: a stream's failure
      // state stays set, so a failed write or flush also shows here.
      if (_writer->openFailed()) _error = "cannot write " + _part + ": " + std::strerror(errno);
      if (_writer->NotFinite() > 0 && _error.empty())
        _error = std::to_string(_writer->NotFinite()) + " numbers beyond the range of a double in " + _path;
    }
    // The rename comes after the close and only without an error, so a failed run leaves a file
    // already at _path as it was.
    if (_error.empty() && std::rename(_part.c_str(), _path.c_str()) != 0)
      _error = "cannot name " + _path + ": " + std::strerror(errno);
    _writer.reset();
    if (!_error.empty()) {
      std::remove(_part.c_str());
      error = _error;
      return false;
    }
    _finished = true;
    return true;
  }

  const std::string& Path() const { return _path; }

private:
  // Opens the file and writes its head with the layer table; false when it cannot be opened.
  bool Open() {
    if (_writer) return true;
    // A failed open is not tried again for each entity, and its first reason is kept.
    if (!_error.empty()) return false;
    _writer = std::make_unique<ExactWriter>(_part.c_str(), DL_Codes::AC1015);
    if (_writer->openFailed()) {
      _error = "cannot open " + _part + ": " + std::strerror(errno);
      _writer.reset();
      return false;
    }
    DL_WriterA& w = *_writer;
    _dxf.writeHeader(w);
    w.sectionEnd();
    w.sectionTables();
    _dxf.writeVPort(w);
    w.tableLinetypes(3);
    for (const char* name : {"BYBLOCK", "BYLAYER", "CONTINUOUS"})
      _dxf.writeLinetype(w, DL_LinetypeData(name, name, 0, 0, 0.0));
    w.tableEnd();
    std::vector<std::string> layers = {"0"};
    // Layer 0 is put in first and marked as seen, so it appears once whether or not the drawing
    // names it. Layers WALL, 0, an empty name and WALL again give 0 and WALL. The list is built
    // before the table because the table's head states the count.
    std::set<std::string> seen = {"0"};
    for (const std::string& layer : _drawing.layers)
      if (!layer.empty() && seen.insert(layer).second) layers.push_back(layer);
    w.tableLayers(static_cast<int>(layers.size()));
    for (const std::string& layer : layers)
      _dxf.writeLayer(w, DL_LayerData(layer, 0), DL_Attributes("", 7, -1, "CONTINUOUS", 1.0));
    w.tableEnd();
    w.tableStyle(1);
    _dxf.writeStyle(w, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    w.tableEnd();
    _dxf.writeView(w);
    _dxf.writeUcs(w);
    w.tableAppid(1);
    _dxf.writeAppid(w, "ACAD");
    w.tableEnd();
    _dxf.writeDimStyle(w, 2.5, 1.25, 0.625, 0.625, 2.5);
    _dxf.writeBlockRecord(w);
    w.tableEnd();
    w.sectionEnd();
    w.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
      _dxf.writeBlock(w, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
      _dxf.writeEndBlock(w, name);
    }
    w.sectionEnd();
    // The ENTITIES section is left open on purpose: Write adds to it and Finish ends it.
    w.sectionEntities();
    return true;
  }

  void Extrusion(Vec3 normal) {
    // These codes belong to whichever entity was begun last, so the call must come before the next
    // entity starts.
    _writer->dxfReal(210, normal.x);
    _writer->dxfReal(220, normal.y);
    _writer->dxfReal(230, normal.z);
  }

  // One curve as the entity's own kind where it can hold it.
  void WriteCurve(const GYRCurve& curve, const DxfEntity& entity, const DL_Attributes& attributes) {
    DL_WriterA& w = *_writer;
    const double low = curve.GetLowParam(), high = curve.GetHighParam();
    if (dynamic_cast<const GYRLine*>(&curve)) {
      const Vec3 a = At(curve, low), b = At(curve, high);
      _dxf.writeLine(w, DL_LineData(a.x, a.y, a.z, b.x, b.y, b.z), attributes);
      return;
    }
    if (const auto* spline = dynamic_cast<const GYRBSplineCurve*>(&curve)) {
      WriteSpline(*spline, entity, attributes);
      return;
    }
    // Lines and splines have returned by now; a curve that is not a conic either makes this cast
    // throw std::bad_cast.
    const auto& conic = dynamic_cast<const GYRConic&>(curve);
    const Vec3 c = ToVec(conic.GetCenter()), n = ToVec(conic.GetNormal());
    const auto* circle = dynamic_cast<const GYRCircle*>(&curve);
    // A circle that came as an ELLIPSE skips this branch and is written below as an ellipse with
    // ratio 1, which keeps its kind.
    if (circle && entity.kind != "ELLIPSE") {
      const Frame frame(n);
      // The centre is subtracted before Local, so start is a direction from the centre and its
      // angle can be read off directly.
      const Vec3 centre = frame.Local(c), start = frame.Local(At(curve, low) - c);
      if (entity.kind == "CIRCLE") {
        _dxf.writeCircle(w, DL_CircleData(centre.x, centre.y, centre.z, circle->GetRadius()), attributes);
      } else {
        // ARC wants degrees, counterclockwise about the normal. The end is start plus sweep and is
        // not brought back into one turn: from 170 over 40 degrees gives 210.
        const double from = std::atan2(start.y, start.x) / kRadPerDeg;
        _dxf.writeArc(w,
                      DL_ArcData(centre.x, centre.y, centre.z, circle->GetRadius(), from,
                                 from + (high - low) / kRadPerDeg),
                      attributes);
      }
      Extrusion(n);
      return;
    }
    const auto* ellipse = dynamic_cast<const GYREllipse*>(&curve);
    const double a = ellipse ? ellipse->GetMajorRadius() : circle->GetRadius();
    const double ratio = ellipse ? ellipse->GetMinorRadius() / a : 1.0;
    // ELLIPSE takes its centre and major axis in world coordinates, the axis relative to the
    // centre, so no Frame is used. Its limits are the curve's own parameters in radians.
    const Vec3 major = a * ToVec(conic.GetXAxis());
    _dxf.writeEllipse(w, DL_EllipseData(c.x, c.y, c.z, major.x, major.y, major.z, ratio, low, high),
                      attributes);
    Extrusion(n);
  }

  void WriteSpline(const GYRBSplineCurve& spline, const DxfEntity& entity, const DL_Attributes& attributes) {
    const GYRBSplineData& d = spline.GetData();
    // Null when the entity is not a spline, and the file's flags then count as 0. File flags 11
    // (closed, periodic, planar) on data that is rational but not periodic give 9 from the mask
    // plus 4, so 13.
    const auto* own = std::get_if<DxfSpline>(&entity.shape);
    // Closed and planar as the file said; rational and periodic as the data is.
    const int flags =
        ((own ? own->flags : 0) & (1 | 8)) | (d.IsRational() ? 4 : 0) | (d.IsPeriodic() ? 2 : 0);
    const int count = d.GetControlPointCount();
    _dxf.writeSpline(*_writer, DL_SplineData(d.GetDegree(), d.GetKnotCount(), count, 0, flags), attributes);
    for (double knot : d.Knots())
      _dxf.writeKnot(*_writer, DL_KnotData(knot));
    for (int i = 1; i <= count; ++i) {
      _dxf.writeControlPoint(*_writer, DL_ControlPointData(d.GetCoordinate(i, 0), d.GetCoordinate(i, 1),
                                                           d.GetCoordinate(i, 2), d.GetWeight(i)));
      // The weight follows its own point and is left out for a spline that is not rational, in
      // step with flag 4.
      if (d.IsRational()) _writer->dxfReal(41, d.GetWeight(i));
    }
  }

  // A polyline of lines and circle arcs in the plane of its placed normal, as
  // it came (LWPOLYLINE, 2D or 3D POLYLINE); else segment by segment.
  void WritePolyline(const DxfPolyline& polyline, const DxfModelerGeometry& g,
                     const DL_Attributes& attributes) {
    const bool space = polyline.form == DxfPolylineForm::Space;
    const bool plain = std::all_of(g.curves.begin(), g.curves.end(), [](const GYRCurve* c) {
      return dynamic_cast<const GYRLine*>(c) || dynamic_cast<const GYRCircle*>(c);
    });
    if (!plain) {
      // WriteCurve gets a default entity in place of the polyline, so the curve's own type decides
      // what is written; the attributes passed along keep the polyline's layer.
      DxfEntity segment;
      for (GYRCurve* curve : g.curves)
        WriteCurve(*curve, segment, attributes);
      return;
    }
    const Frame frame(space ? Vec3{0, 0, 1} : g.normal);
    std::vector<DL_VertexData> vertices;
    for (const GYRCurve* curve : g.curves) {
      const double low = curve->GetLowParam(), high = curve->GetHighParam();
      const Vec3 start = space ? At(*curve, low) : frame.Local(At(*curve, low));
      // A bulge is the tangent of a quarter of the sweep: 0 for a line, 1 for a half circle, about
      // 0.414 for a quarter. It is negative when the arc's normal points against the frame's,
      // which means clockwise.
      double bulge = 0;
      if (const auto* arc = dynamic_cast<const GYRConic*>(curve))
        bulge = std::tan((high - low) / 4) * (Dot(ToVec(arc->GetNormal()), frame.z) > 0 ? 1 : -1);
      vertices.emplace_back(start.x, start.y, start.z, bulge);
    }
    // Each curve gave only its start, so an open polyline still needs the end of the last one:
    // three segments make four vertices open and three closed. There must be at least one curve;
    // the translator writes only entities that got a body, and makes none without curves.
    if (!polyline.closed) {
      const GYRCurve* last = g.curves.back();
      const Vec3 end = At(*last, last->GetHighParam());
      const Vec3 local = space ? end : frame.Local(end);
      vertices.emplace_back(local.x, local.y, local.z, 0.0);
    }
    // All vertices of a flat polyline share one height in its frame, so the first one's z stands
    // for all. A polyline in space keeps each z.
    const double elevation = vertices.front().z;
    const int flags = (polyline.closed ? 1 : 0) | (space ? 8 : 0);
    DL_WriterA& w = *_writer;
    if (polyline.form == DxfPolylineForm::Light) {
      _dxf.writePolyline(w, DL_PolylineData(static_cast<int>(vertices.size()), 0, 0, flags), attributes);
      // Elevation and normal belong to the polyline's head, so they go between writePolyline and
      // the first vertex.
      w.dxfReal(38, elevation);
      Extrusion(frame.z);
      for (const DL_VertexData& v : vertices)
        _dxf.writeVertex(w, DL_VertexData(v.x, v.y, elevation, v.bulge));
      return;
    }
    // Written by hand because dxflib's writePolyline makes an LWPOLYLINE for this file version.
    // Code 66 announces the vertices and SEQEND must close them.
    w.entity("POLYLINE");
    w.dxfString(100, "AcDbEntity");
    w.entityAttributes(attributes);
    w.dxfString(100, space ? "AcDb3dPolyline" : "AcDb2dPolyline");
    w.dxfInt(66, 1);
    w.coord(10, 0.0, 0.0, space ? 0.0 : elevation);
    w.dxfInt(70, flags);
    if (!space) Extrusion(frame.z);
    for (const DL_VertexData& v : vertices) {
      w.entity("VERTEX");
      w.dxfString(100, "AcDbEntity");
      w.dxfString(8, attributes.getLayer());
      w.dxfString(100, "AcDbVertex");
      w.dxfString(100, space ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
      w.coord(10, v.x, v.y, space ? v.z : elevation);
      if (v.bulge != 0) w.dxfReal(42, v.bulge);
      w.dxfInt(70, space ? 32 : 0);
    }
    w.entity("SEQEND");
    w.dxfString(100, "AcDbEntity");
    w.dxfString(8, attributes.getLayer());
  }

  // The loops of the hatch's faces as edge paths in the object coordinate
  // system of its placed normal, at the elevation of its plane.
  void WriteHatch(const DxfHatch& hatch, const DxfModelerGeometry& g, const DL_Attributes& attributes) {
    // The first face's plane sets the map for all the loops, so the faces must share that plane
    // and its axes.
    const GYRPlane& plane = *g.planes.front();
    const Frame frame(g.normal);
    const Vec3 origin = ToVec(plane.GetOrigin()), u = ToVec(plane.GetU()), v = ToVec(plane.GetV());
    PlaneMap map;
    // Each entry is a plane axis measured along a frame axis, so a plane with the frame's own axes
    // gives the identity. Opposite orientation gives a negative determinant, which ConicEdge
    // corrects for.
    map.m[0][0] = Dot(frame.x, u);
    map.m[0][1] = Dot(frame.x, v);
    map.m[1][0] = Dot(frame.y, u);
    map.m[1][1] = Dot(frame.y, v);
    map.b = {Dot(frame.x, origin), Dot(frame.y, origin), 0};
    // Counted ahead because code 91 stands before the loops; it must match the number of loops
    // written below.
    int loops = 0;
    for (const GYRFace* face : g.faces)
      loops += face->GetLoopCount();
    DL_WriterA& w = *_writer;
    w.entity("HATCH");
    w.entityAttributes(attributes);
    w.dxfString(100, "AcDbEntity");
    w.dxfString(100, "AcDbHatch");
    w.coord(10, 0.0, 0.0, Dot(frame.z, origin));
    Extrusion(frame.z);
    w.dxfString(2, hatch.solid ? "SOLID" : hatch.pattern);
    w.dxfInt(70, hatch.solid ? 1 : 0);
    w.dxfInt(71, 0);
    w.dxfInt(91, loops);
    for (const GYRFace* face : g.faces)
      for (int l = 1; l <= face->GetLoopCount(); ++l) {
        const GYRFaceLoop& loop = *face->GetLoop(l);
        // The loop's head states its edge count, so exactly that many edges must follow before
        // writeHatchLoop2 ends it.
        _dxf.writeHatchLoop1(w, DL_HatchLoopData(loop.Size()));
        for (int k = 1; k <= loop.Size(); ++k)
          _dxf.writeHatchEdge(w, Edge(*loop.GetPCurve(k), loop.GetOrientation(k), map));
        _dxf.writeHatchLoop2(w, DL_HatchLoopData(loop.Size()));
      }
    _dxf.writeHatch2(w, DL_HatchData(loops, hatch.solid, 1.0, 0.0, hatch.pattern), attributes);
  }

  // SOLID and TRACE in the object coordinate system of their placed normal, 3DFACE in world coordinates.
  void WriteFace(const DxfEntity& entity, const DxfModelerGeometry& g, const DL_Attributes& attributes) {
    // std::get throws std::bad_variant_access if a region that is not a hatch holds anything but a
    // face.
    const bool plane = std::get<DxfFace>(entity.shape).form == DxfFaceForm::Plane;
    const Frame frame(g.normal);
    Vec3 c[4];
    for (int i = 0; i < 4; ++i)
      c[i] = plane ? frame.Local(g.corners[static_cast<std::size_t>(i)])
                   : g.corners[static_cast<std::size_t>(i)];
    const DL_TraceData data(c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z, c[2].x, c[2].y, c[2].z, c[3].x,
                            c[3].y, c[3].z);
    if (!plane) {
      _dxf.write3dFace(*_writer, data, attributes);
      return;
    }
    if (entity.kind == "TRACE")
      _dxf.writeTrace(*_writer, data, attributes);
    else
      _dxf.writeSolid(*_writer, data, attributes);
    Extrusion(frame.z);
  }

  // The order matters: _part is built from _path, and members are initialised in the order they
  // are declared.
  std::string _path, _part;
  const DxfDrawing& _drawing;
  DL_Dxf _dxf;
  std::unique_ptr<ExactWriter> _writer;
  std::string _error;
  bool _finished = false;
};

DxfWriter::DxfWriter(std::string path, const DxfDrawing& drawing)
    : _impl(std::make_unique<Impl>(std::move(path), drawing)) {}

// Defined here, where Impl is complete, because the unique_ptr needs the whole type to delete it.
DxfWriter::~DxfWriter() = default;

void DxfWriter::Write(const DxfEntity& entity, const DxfModelerGeometry& geometry) {
  _impl->Write(entity, geometry);
}

bool DxfWriter::Finish(std::string& error) {
  return _impl->Finish(error);
}

const std::string& DxfWriter::Path() const {
  return _impl->Path();
}

std::string DxfWriterPath(const std::string& directory, const std::string& name) {
  // The slash is added in any case: "out" and "plan" give out/xlator_demo_plan.dxf.
  return directory + "/xlator_demo_" + name + ".dxf";
}

} // namespace xlator_demo
