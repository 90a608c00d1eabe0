// DxfDrawing.h - what xlator_demo reads from a DXF file, before translation.
//
// ReadDxfDrawing parses a file with dxflib into the entities of the model space
// and of each block, in file order, each with its DXF kind ("LINE", "SPLINE", ...),
// handle and layer, and the geometry of the kinds the demo translates. Every
// entity the file holds is recorded, also those dxflib has no callback for, so
// that nothing is dropped unseen. ForEachPlaced expands the model space: blocks
// are entered through INSERT (nested, with position, scale, rotation and the
// column/row array), each entity is visited once per placement with the
// transform that places it; INSERTs themselves are not visited.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace xlator_demo {

struct DxfVertex {
  double x = 0, y = 0, z = 0;
  double bulge = 0; // tan(included angle / 4) of the segment to the next vertex
};

enum class DxfGeometry { None, Line, Arc, Circle, Polyline, Ellipse, Point, Insert };

struct DxfEntity {
  std::string kind;   // the DXF entity name as in the file
  std::string handle; // hexadecimal, as in the file; may be empty
  std::string layer;
  DxfGeometry geometry = DxfGeometry::None;
  // Line: p[0], p[1]. Arc/Circle: p[0] centre, radius, angles in degrees.
  // Ellipse: p[0] centre, p[1] major-axis end relative to the centre, ratio,
  // angles = parameters in radians. Point: p[0]. Insert: p[0] insertion point.
  double p[2][3] = {{0, 0, 0}, {0, 0, 0}};
  double radius = 0, ratio = 1, angle1 = 0, angle2 = 0;
  std::vector<DxfVertex> vertices; // Polyline
  bool closed = false;             // Polyline
  int flags = 0;                   // Polyline: the DXF flags (8 3D, 16 mesh, 64 polyface)
  // The extrusion direction: arcs, circles and 2D polylines lie in the plane
  // of this normal, their coordinates given in its object coordinate system.
  double extrusion[3] = {0, 0, 1};
  // Insert
  std::string block;
  double scale[3] = {1, 1, 1};
  double rotation = 0; // degrees
  int columns = 1, rows = 1;
  double columnSpacing = 0, rowSpacing = 0;
};

struct DxfBlock {
  std::string name;
  double base[3] = {0, 0, 0};
  std::vector<DxfEntity> entities;
};

struct DxfDrawing {
  std::vector<DxfEntity> modelSpace;
  std::map<std::string, DxfBlock> blocks;
};

// Reads path into drawing; false with a message when the file cannot be read.
bool ReadDxfDrawing(const std::string& path, DxfDrawing& drawing, std::string& error);

// A placement: world = origin + linear * local (linear row-major 3x3).
struct DxfTransform {
  double linear[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double origin[3] = {0, 0, 0};

  void Apply(const double in[3], double out[3]) const;
  void ApplyLinear(const double in[3], double out[3]) const;
  DxfTransform Then(const DxfTransform& outer) const; // outer applied after this
  // The object coordinate system of a normal, by the DXF arbitrary-axis rule.
  static DxfTransform FromExtrusion(const double normal[3]);
  double Determinant2D() const { return linear[0][0] * linear[1][1] - linear[0][1] * linear[1][0]; }
};

// Visits every model-space entity, blocks expanded. Returns false with a message
// for an INSERT of an unknown block or a block that inserts itself (directly or
// through others); the entities visited before that stay visited.
bool ForEachPlaced(const DxfDrawing& drawing,
                   const std::function<void(const DxfEntity&, const DxfTransform&)>& visit,
                   std::string& error);

} // namespace xlator_demo
