// DxfDrawing.cpp - dxflib adapter and block expansion of xlator_demo.
#include "DxfDrawing.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <utility>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

namespace xlator_demo {
namespace {

constexpr double kPi = 3.14159265358979323846;

// dxflib hands an entity's data to its typed callback only when the group code
// 0 of the next entity has been read, after that pair was reported through
// processCodeValuePair. The adapter therefore keeps the entity being read
// (pending) and the one just closed, to which a typed callback belongs; an
// entity that got no callback by the next pair keeps just its kind, handle and
// layer, which the pairs gave.
class Collector : public DL_CreationAdapter {
public:
  explicit Collector(DxfDrawing& drawing) : _drawing(drawing) {}

  void processCodeValuePair(unsigned int code, const std::string& value) override {
    _closed = nullptr;
    if (code == 0) {
      StartObject(value);
      return;
    }
    if (code == 2 && _section.empty() && _expectSectionName) {
      _section = value;
      _expectSectionName = false;
      return;
    }
    if (_pendingBlockHeader && code == 2) _blockName = value;
    if (!_pending) return;
    if (code == 5) _pending->handle = value;
    if (code == 8) _pending->layer = value;
    if (code == 67) _paperSpace = std::atoi(value.c_str()) == 1;
  }

  void addBlock(const DL_BlockData& data) override {
    DxfBlock& block = _drawing.blocks[data.name];
    block.name = data.name;
    block.base[0] = data.bpx;
    block.base[1] = data.bpy;
    block.base[2] = data.bpz;
  }

  void addLine(const DL_LineData& d) override {
    if (DxfEntity* e = Closed(DxfGeometry::Line)) {
      Set(e->p[0], d.x1, d.y1, d.z1);
      Set(e->p[1], d.x2, d.y2, d.z2);
    }
  }
  void addArc(const DL_ArcData& d) override {
    if (DxfEntity* e = Closed(DxfGeometry::Arc)) {
      Set(e->p[0], d.cx, d.cy, d.cz);
      e->radius = d.radius;
      e->angle1 = d.angle1;
      e->angle2 = d.angle2;
    }
  }
  void addCircle(const DL_CircleData& d) override {
    if (DxfEntity* e = Closed(DxfGeometry::Circle)) {
      Set(e->p[0], d.cx, d.cy, d.cz);
      e->radius = d.radius;
    }
  }
  void addEllipse(const DL_EllipseData& d) override {
    if (DxfEntity* e = Closed(DxfGeometry::Ellipse)) {
      Set(e->p[0], d.cx, d.cy, d.cz);
      Set(e->p[1], d.mx, d.my, d.mz);
      e->ratio = d.ratio;
      e->angle1 = d.angle1;
      e->angle2 = d.angle2;
    }
  }
  void addPoint(const DL_PointData& d) override {
    if (DxfEntity* e = Closed(DxfGeometry::Point)) Set(e->p[0], d.x, d.y, d.z);
  }
  void addPolyline(const DL_PolylineData& d) override {
    // An LWPOLYLINE comes whole when it closes; a POLYLINE when its first VERTEX
    // starts, its vertices one by one as each next VERTEX (or SEQEND) starts.
    _polyline = Closed(DxfGeometry::Polyline);
    if (!_polyline) return;
    _polyline->closed = (d.flags & 1) != 0;
    _polyline->flags = d.flags;
  }
  void addVertex(const DL_VertexData& d) override {
    if (!_polyline) return;
    DxfVertex v;
    v.x = d.x;
    v.y = d.y;
    v.z = d.z;
    v.bulge = d.bulge;
    _polyline->vertices.push_back(v);
  }
  void addInsert(const DL_InsertData& d) override {
    if (DxfEntity* e = Closed(DxfGeometry::Insert)) {
      e->block = d.name;
      Set(e->p[0], d.ipx, d.ipy, d.ipz);
      e->scale[0] = d.sx;
      e->scale[1] = d.sy;
      e->scale[2] = d.sz;
      e->rotation = d.angle;
      e->columns = d.cols < 1 ? 1 : d.cols;
      e->rows = d.rows < 1 ? 1 : d.rows;
      e->columnSpacing = d.colSp;
      e->rowSpacing = d.rowSp;
    }
  }

private:
  static void Set(double p[3], double x, double y, double z) {
    p[0] = x;
    p[1] = y;
    p[2] = z;
  }

  DxfEntity* Closed(DxfGeometry geometry) {
    if (!_closed) return nullptr;
    _closed->geometry = geometry;
    if (const DL_Extrusion* e = getExtrusion())
      for (int i = 0; i < 3; ++i)
        _closed->extrusion[i] = e->getDirection()[i];
    return _closed;
  }

  std::vector<DxfEntity>* Container() {
    if (_section == "ENTITIES") return _paperSpace ? nullptr : &_drawing.modelSpace;
    if (_section == "BLOCKS" && !_blockName.empty()) return &_drawing.blocks[_blockName].entities;
    return nullptr;
  }

  void StartObject(const std::string& name) {
    // The entity read so far is complete: keep it where it belongs.
    if (_pending) {
      if (std::vector<DxfEntity>* container = Container()) {
        container->push_back(std::move(*_pending));
        _closed = &container->back();
        _polyline = nullptr; // only the closed entity's own addPolyline may set it again
      }
      _pending.reset();
    }
    _paperSpace = false;
    _pendingBlockHeader = false;

    if (name == "SECTION") {
      _section.clear();
      _expectSectionName = true;
      return;
    }
    if (name == "ENDSEC") {
      _section.clear();
      return;
    }
    if (_section == "BLOCKS") {
      if (name == "BLOCK") {
        _blockName.clear();
        _pendingBlockHeader = true;
        return;
      }
      if (name == "ENDBLK") {
        _blockName.clear();
        return;
      }
    }
    if (_section != "ENTITIES" && _section != "BLOCKS") return;
    // Sub-entities of a POLYLINE or an INSERT's attribute sequence.
    if (name == "VERTEX" && _inPolyline) return;
    if (name == "SEQEND") {
      _inPolyline = false;
      return;
    }
    _inPolyline = name == "POLYLINE";
    _pending.reset(new DxfEntity);
    _pending->kind = name;
  }

  DxfDrawing& _drawing;
  std::string _section;
  bool _expectSectionName = false;
  std::string _blockName;
  bool _pendingBlockHeader = false;
  bool _paperSpace = false;
  bool _inPolyline = false;
  std::unique_ptr<DxfEntity> _pending;
  DxfEntity* _closed = nullptr;
  DxfEntity* _polyline = nullptr;
};

DxfTransform InsertTransform(const DxfEntity& insert, const DxfBlock& block, int column, int row) {
  const double a = insert.rotation * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  DxfTransform t;
  const double sx = insert.scale[0], sy = insert.scale[1], sz = insert.scale[2];
  t.linear[0][0] = c * sx;
  t.linear[0][1] = -s * sy;
  t.linear[1][0] = s * sx;
  t.linear[1][1] = c * sy;
  t.linear[2][2] = sz;
  // The array offsets run along the rotated block axes, unscaled.
  const double ox = column * insert.columnSpacing, oy = row * insert.rowSpacing;
  double base[3];
  t.ApplyLinear(block.base, base);
  t.origin[0] = insert.p[0][0] + c * ox - s * oy - base[0];
  t.origin[1] = insert.p[0][1] + s * ox + c * oy - base[1];
  t.origin[2] = insert.p[0][2] - base[2];
  return t;
}

struct Expander {
  const DxfDrawing& drawing;
  const std::function<void(const DxfEntity&, const DxfTransform&)>& visit;
  std::string& error;
  std::set<std::string> open;

  bool Run(const std::vector<DxfEntity>& entities, const DxfTransform& placement) {
    for (const DxfEntity& e : entities) {
      if (e.geometry != DxfGeometry::Insert) {
        visit(e, placement);
        continue;
      }
      auto found = drawing.blocks.find(e.block);
      if (found == drawing.blocks.end()) {
        error = "INSERT " + e.handle + " names the unknown block \"" + e.block + "\"";
        return false;
      }
      if (!open.insert(e.block).second) {
        error = "block \"" + e.block + "\" inserts itself";
        return false;
      }
      for (int row = 0; row < e.rows; ++row)
        for (int column = 0; column < e.columns; ++column)
          if (!Run(found->second.entities, InsertTransform(e, found->second, column, row).Then(placement)))
            return false;
      open.erase(e.block);
    }
    return true;
  }
};

} // namespace

void DxfTransform::ApplyLinear(const double in[3], double out[3]) const {
  double r[3];
  for (int i = 0; i < 3; ++i)
    r[i] = linear[i][0] * in[0] + linear[i][1] * in[1] + linear[i][2] * in[2];
  for (int i = 0; i < 3; ++i)
    out[i] = r[i];
}

void DxfTransform::Apply(const double in[3], double out[3]) const {
  ApplyLinear(in, out);
  for (int i = 0; i < 3; ++i)
    out[i] += origin[i];
}

DxfTransform DxfTransform::FromExtrusion(const double normal[3]) {
  DxfTransform t;
  double n[3] = {normal[0], normal[1], normal[2]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0) || (n[0] == 0 && n[1] == 0 && n[2] > 0)) return t;
  for (double& c : n)
    c /= length;
  // Ax = Wy x N when N is near the world Z axis, else Wz x N; Ay = N x Ax.
  double ax[3];
  if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64) {
    ax[0] = n[2], ax[1] = 0, ax[2] = -n[0];
  } else {
    ax[0] = -n[1], ax[1] = n[0], ax[2] = 0;
  }
  const double al = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
  for (double& c : ax)
    c /= al;
  const double ay[3] = {n[1] * ax[2] - n[2] * ax[1], n[2] * ax[0] - n[0] * ax[2],
                        n[0] * ax[1] - n[1] * ax[0]};
  for (int i = 0; i < 3; ++i) {
    t.linear[i][0] = ax[i];
    t.linear[i][1] = ay[i];
    t.linear[i][2] = n[i];
  }
  return t;
}

DxfTransform DxfTransform::Then(const DxfTransform& outer) const {
  DxfTransform t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      t.linear[i][j] = outer.linear[i][0] * linear[0][j] + outer.linear[i][1] * linear[1][j] +
                       outer.linear[i][2] * linear[2][j];
  outer.Apply(origin, t.origin);
  return t;
}

bool ReadDxfDrawing(const std::string& path, DxfDrawing& drawing, std::string& error) {
  {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
      error = "cannot open \"" + path + "\"";
      return false;
    }
  }
  Collector collector(drawing);
  DL_Dxf dxf;
  if (!dxf.in(path, &collector)) {
    error = "cannot read \"" + path + "\" as a DXF drawing";
    return false;
  }
  // Close the entity still pending at the end of the file.
  collector.processCodeValuePair(0, "EOF");
  return true;
}

bool ForEachPlaced(const DxfDrawing& drawing,
                   const std::function<void(const DxfEntity&, const DxfTransform&)>& visit,
                   std::string& error) {
  Expander expander{drawing, visit, error, {}};
  return expander.Run(drawing.modelSpace, DxfTransform());
}

} // namespace xlator_demo
