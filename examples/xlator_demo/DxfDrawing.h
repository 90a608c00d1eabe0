// DxfDrawing.h - what xlator_demo reads from a DXF file: typed entities and blocks.
//
// ReadDxfDrawing reads a text DXF file with dxflib. The blocks are kept in the
// drawing (looked up by name, case-insensitively); the model-space entities
// are handed to a sink in file order as they are read, a small batch at a time
// (at most 128 entities or about 4,096 of the items they hold, handed on at the
// end of their section at the latest), so that a drawing of any size is
// translated without being held whole. Each entity carries its DXF kind, handle
// and layer, and one struct per kind that the demo translates, with the units
// in its names; every other kind arrives as DxfUnsupported, so that nothing is
// dropped unseen. SPLINE, HATCH, SOLID, TRACE and 3DFACE are read from their
// pairs by the reader itself (dxflib reads a hatch's paths only in part, and
// leaves a hatch edge's type unset before its first edge).
//
// The file's own checks happen in the reading, on the text dxflib would
// otherwise read silently as 0 or cut (DxfText.h: lines, group codes, values)
// and on what the entities declare: a count over its budget, an entity
// holding more items (vertices, knots, points, edges) than the budget, vertices
// out of the order dxflib trusts, a coordinate before the point it belongs
// to, a hatch edge of a type DXF does not define, a POLYLINE without its
// SEQEND, a file that ends before its EOF marker. Each raises DxfInputError
// naming the line.
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "DemoMath.h"
#include "DemoOptions.h"

namespace xlator_demo {

// What is wrong with an input, and where.
class DxfInputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// World coordinates.
struct DxfLine {
  Vec3 start, end;
};
struct DxfPoint {
  Vec3 position;
};
// The centre in the object coordinate system of the normal (its z the elevation).
struct DxfCircle {
  Vec3 centre;
  double radius = 0;
  Vec3 normal{0, 0, 1};
};
// As a circle; the sweep runs counter-clockwise from startDeg to endDeg, modulo
// a full turn; ends that agree within precisionDeg (half a unit of the last
// digit the file wrote of each) make a full circle.
struct DxfArc {
  Vec3 centre;
  double radius = 0, startDeg = 0, endDeg = 0, precisionDeg = 0;
  Vec3 normal{0, 0, 1};
};
// Centre and major axis (relative to the centre) in world coordinates; the
// minor axis is ratio times as long, normal x major. Parameters as for an arc.
struct DxfEllipse {
  Vec3 centre, majorAxis;
  double ratio = 1, startRad = 0, endRad = kTurnRad, precisionRad = 0;
  Vec3 normal{0, 0, 1};
};

struct DxfVertex {
  double x = 0, y = 0, z = 0;
  double bulge = 0; // tan(included angle / 4) of the segment to the next vertex
};
enum class DxfPolylineForm {
  Light, // LWPOLYLINE: OCS vertices at the elevation (group 38)
  Plane, // 2D POLYLINE: OCS vertices at the elevation (the header's z)
  Space, // 3D POLYLINE: world vertices, no bulges
};
// Spline-fit and curve-fit frame vertices are not in vertices: the curve is the fit.
struct DxfPolyline {
  DxfPolylineForm form = DxfPolylineForm::Light;
  std::vector<DxfVertex> vertices;
  bool closed = false;
  double elevation = 0;
  Vec3 normal{0, 0, 1};
};
// The insertion point in the object coordinate system of the normal.
struct DxfInsert {
  std::string block;
  Vec3 position;
  Vec3 scale{1, 1, 1};
  double rotationDeg = 0;
  long columns = 1, rows = 1;
  double columnSpacing = 0, rowSpacing = 0;
  Vec3 normal{0, 0, 1};
};

// The defining data of a spline: control points (with weights, knots and the
// degree), or fit points only (the curve then interpolates them, with the
// tangents when given). Points of a SPLINE are world coordinates, those of a
// hatch edge (x, y) in the hatch's plane.
struct DxfSplineData {
  int degree = 3;
  bool periodic = false; // group 70 bit 2 of a SPLINE, group 74 of a hatch edge
  bool closed = false;   // group 70 bit 1 of a SPLINE
  std::vector<double> knots;
  std::vector<Vec3> controlPoints;
  std::vector<double> weights; // in the order of the control points, as many as the file gives
  std::vector<Vec3> fitPoints;
  Vec3 startTangent, endTangent; // zero: none given
};
struct DxfSpline : DxfSplineData {
  int flags = 0;  // group 70 as the file gives it
  long items = 0; // knots and points, for the placement budget
};

// Edges of a hatch's boundary path, in the object coordinate system of the
// hatch at its elevation (x and y).
struct DxfEdgeLine {
  Vec3 start, end;
};
// A counter-clockwise edge (ccw) runs from startDeg to endDeg as an ARC does.
// A clockwise one is stored as DXF stores it: the counter-clockwise arc from
// 360 - endDeg to 360 - startDeg, run backwards.
struct DxfEdgeArc {
  Vec3 centre;
  double radius = 0, startDeg = 0, endDeg = 0, precisionDeg = 0;
  bool ccw = true;
};
// The major axis relative to the centre; the angles are angles from the major
// axis (not the ellipse's parameters), clockwise ones stored as for an arc.
struct DxfEdgeEllipse {
  Vec3 centre, majorAxis;
  double ratio = 1, startDeg = 0, endDeg = 0, precisionDeg = 0;
  bool ccw = true;
};
using DxfEdge = std::variant<DxfEdgeLine, DxfEdgeArc, DxfEdgeEllipse, DxfSplineData>;

// A polyline path (group 92 bit 2): its vertices with bulges; else an edge path.
struct DxfBoundaryPath {
  bool polyline = false;
  bool closed = true; // of a polyline path (group 73): its last vertex joins its first
  std::vector<DxfVertex> vertices;
  std::vector<DxfEdge> edges;
};
// Which paths bound the region (group 75): all of them, islands in islands
// filled again (Normal); the outermost ones and their islands (Outer); the
// outermost ones alone (Ignore).
enum class DxfHatchStyle { Normal, Outer, Ignore };
// The region of a HATCH, solid or patterned (the pattern's lines are not read).
struct DxfHatch {
  std::string pattern;
  bool solid = false;
  DxfHatchStyle style = DxfHatchStyle::Normal;
  double elevation = 0; // the z of the elevation point (group 30)
  Vec3 normal{0, 0, 1};
  std::vector<DxfBoundaryPath> paths;
  long items = 0; // vertices and edges, for the placement budget
};

enum class DxfFaceForm {
  Plane, // SOLID, TRACE: corners in the object coordinate system of the normal; the outline runs 1, 2, 4, 3
  Space, // 3DFACE: world corners; the outline runs 1, 2, 3, 4
};
// The corners as the file numbers them; a fourth one the file leaves out is the third.
struct DxfFace {
  DxfFaceForm form = DxfFaceForm::Plane;
  Vec3 corners[4];
  Vec3 normal{0, 0, 1};
};

// A kind the demo does not translate (texts, dimensions, images, meshes, ...).
struct DxfUnsupported {};

using DxfShape = std::variant<DxfUnsupported, DxfLine, DxfPoint, DxfCircle, DxfArc, DxfEllipse, DxfPolyline,
                              DxfSpline, DxfHatch, DxfFace, DxfInsert>;

struct DxfEntity {
  std::string kind;   // the DXF entity name as in the file
  std::string handle; // hexadecimal, as in the file; may be empty
  std::string layer;
  long line = 0; // where the entity starts in the file
  DxfShape shape;
};

struct DxfBlock {
  std::string name; // as the file spells it
  Vec3 base;
  std::vector<DxfEntity> entities;
};

struct DxfDrawing {
  std::map<std::string, DxfBlock> blocks; // by the name in upper case
  std::vector<std::string> layers;        // the layer table, in the file's order
  std::vector<std::string> notes;         // what the reader set aside, for the trace

  // The block of that name in any case, or null.
  const DxfBlock* FindBlock(const std::string& name) const;
};

// Receives the model-space entities in file order, a batch at a time as they are read.
class DxfEntitySink {
public:
  virtual void Entity(const DxfEntity& entity) = 0;

protected:
  ~DxfEntitySink() = default;
};

// Reads path into drawing, handing the model space to sink. Raises
// DxfInputError for a file that cannot be opened, is not a regular file, or is
// not a text DXF drawing within the budgets; the entities read before it are
// handed on first. Errors of the sink pass through: one raised for an entity
// read before the input's error is the one that reaches the caller.
void ReadDxfDrawing(const std::string& path, const DemoBudgets& budgets, DxfDrawing& drawing,
                    DxfEntitySink& sink);

} // namespace xlator_demo
