// DxfDrawing.cpp - reading a text DXF file with dxflib, checked, into typed entities.
#include "DxfDrawing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "DxfText.h"

namespace xlator_demo {
namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

Vec3 Normal(const DL_Extrusion* extrusion) {
  if (!extrusion) return {0, 0, 1};
  const double* d = extrusion->getDirection();
  return {d[0], d[1], d[2]};
}

// One pair at a time for dxflib's reading: dxflib's handlers take the pair
// from what its own readDxfGroups read, so each checked pair is handed to it
// as the two lines it came from.
class PairBuffer : public std::streambuf {
public:
  // dxflib only reads what it is given.
  void Set(std::string_view text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

// ------------------------------------------------------------------ the entities

// The kinds whose pairs the reader looks at itself; from Spline on, it reads
// them alone (dxflib is not given their pairs).
enum class RecordKind { Other, Vertex, Arc, Ellipse, LwPolyline, Leader, Spline, Hatch, Solid, Face };

RecordKind KindOf(std::string_view name) {
  struct Named {
    std::string_view name;
    RecordKind kind;
  };
  static constexpr Named kKinds[] = {{"VERTEX", RecordKind::Vertex},   {"ARC", RecordKind::Arc},
                                     {"ELLIPSE", RecordKind::Ellipse}, {"LWPOLYLINE", RecordKind::LwPolyline},
                                     {"SPLINE", RecordKind::Spline},   {"LEADER", RecordKind::Leader},
                                     {"HATCH", RecordKind::Hatch},     {"SOLID", RecordKind::Solid},
                                     {"TRACE", RecordKind::Solid},     {"3DFACE", RecordKind::Face}};
  // Most names differ in length: the bytes are compared only when it agrees.
  for (const Named& k : kKinds)
    if (name.size() == k.name.size() && name == k.name) return k.kind;
  return RecordKind::Other;
}

bool ReadAlone(RecordKind kind) {
  return kind >= RecordKind::Spline;
}

// The sections whose content the reader looks at; every other one is Other.
enum class Section { Other, Tables, Blocks, Entities };

Section SectionNamed(std::string_view name) {
  if (name == "ENTITIES") return Section::Entities;
  if (name == "BLOCKS") return Section::Blocks;
  if (name == "TABLES") return Section::Tables;
  return Section::Other;
}

// Where the pairs of a HATCH are: before its paths, in them, after them
// (style, pattern, seed points).
enum class HatchPart { Head, Paths, Tail };

// The raw facts of the entity being read that dxflib does not hand on.
struct EntityRecord {
  DxfEntity entity;
  RecordKind kind = RecordKind::Other;
  bool paperSpace = false;
  int vertexFlags = 0;        // VERTEX: group 70
  long declaredVertices = -1; // LWPOLYLINE: group 90, -1 before it
  long vertexGroups = 0;      // LWPOLYLINE: groups 10 read
  double precision = 0;       // ARC, ELLIPSE: of the sweep, from the precision of its two ends
  long items = 0;             // SPLINE, HATCH: knots, points, vertices, paths and edges read
  HatchPart hatchPart = HatchPart::Head;
  bool fourthCorner = false; // SOLID, TRACE, 3DFACE: a group 13, 23 or 33 came
};

void SetAxis(Vec3& point, int axis, double value) {
  (axis == 0 ? point.x : axis == 1 ? point.y : point.z) = value;
}

// The group codes of a hatch that follow its boundary paths.
bool AfterPaths(int code) {
  return code == 75 || code == 76 || code == 52 || code == 41 || code == 77 || code == 78 || code == 47 ||
         code == 98 || (code >= 450 && code <= 470) || code >= 1000;
}

// The counts a hatch declares: paths, edges or vertices, knots, control
// points, fit points or source objects, seed points, pattern lines and dashes.
bool HatchCount(int code) {
  return code == 91 || code == 93 || (code >= 95 && code <= 98) || code == 78 || code == 79;
}

// Hands every pair to dxflib's own processing, after checking what dxflib
// would read silently wrong, and turns dxflib's typed callbacks into entities.
// dxflib reports an entity when the group 0 of the next one arrives, so the
// record being read is moved aside (finishing) while that pair is processed.
class Reader : public DL_CreationAdapter {
public:
  Reader(const DemoBudgets& budgets, DxfDrawing& drawing, DxfEntitySink& sink)
      : _budgets(budgets), _drawing(drawing), _sink(sink) {
    // dxflib sets up its reading state in in(); an empty stream gives no pair.
    std::istringstream empty;
    _dxf.in(empty, this);
    // It learns the version of the dxflib that wrote a file from a comment, and
    // reads that version unset when none came: its own version is given first.
    _pairText = "999\ndxflib " DL_VERSION "\n";
    Feed();
    _pairText = {};
  }

  void Pair(const DxfPair& pair) {
    const int code = pair.code;
    const long line = pair.line;
    const std::string_view value = pair.value; // checked by DxfPairs
    _pairText = pair.text;
    if (!_started) {
      if (code == 999) return;
      if (code != 0 || value != "SECTION")
        throw DxfInputError(At(line) + "not a DXF drawing: it does not begin with a SECTION");
      _started = true;
    }
    if (code == 0) {
      Start(line, value);
      return;
    }
    const bool sectionName = _sectionName;
    Take(line, code, value);
    if (_pending && ReadAlone(_pending->kind)) return;
    // dxflib is given only what it reads for the demo: the entities, the
    // blocks and the layers (the other tables, the header, the classes and the
    // objects are checked above and go no further), section names and comments.
    if (_fed || sectionName || code == 999) Feed();
  }

  bool Done() const { return _done; }

  // Hands the model-space entities read and not yet handed on to the sink, in
  // file order; the batch is empty afterwards, also when the sink raises.
  void HandOn();

  [[noreturn]] void Ended(long line) const {
    std::string where;
    if (_pending)
      where = " (inside " + _pending->entity.kind + " of line " + std::to_string(_pending->entity.line) + ")";
    throw DxfInputError(At(line) + "the file ends before its EOF marker" + where);
  }

  // dxflib's callbacks, each for the record being finished.
  void addLine(const DL_LineData& d) override { Set(DxfLine{{d.x1, d.y1, d.z1}, {d.x2, d.y2, d.z2}}); }
  void addPoint(const DL_PointData& d) override { Set(DxfPoint{{d.x, d.y, d.z}}); }
  void addCircle(const DL_CircleData& d) override {
    Set(DxfCircle{{d.cx, d.cy, d.cz}, d.radius, Normal(getExtrusion())});
  }
  void addArc(const DL_ArcData& d) override {
    if (!_finishing) return;
    Set(DxfArc{{d.cx, d.cy, d.cz}, d.radius, d.angle1, d.angle2, Precision(), Normal(getExtrusion())});
  }
  void addEllipse(const DL_EllipseData& d) override {
    if (!_finishing) return;
    Set(DxfEllipse{{d.cx, d.cy, d.cz},
                   {d.mx, d.my, d.mz},
                   d.ratio,
                   d.angle1,
                   d.angle2,
                   Precision(),
                   Normal(getExtrusion())});
  }
  void addInsert(const DL_InsertData& d) override {
    Set(DxfInsert{d.name,
                  {d.ipx, d.ipy, d.ipz},
                  {d.sx, d.sy, d.sz},
                  d.angle,
                  std::max(1, d.cols),
                  std::max(1, d.rows),
                  d.colSp,
                  d.rowSp,
                  Normal(getExtrusion())});
  }
  void addPolyline(const DL_PolylineData& d) override;
  void addVertex(const DL_VertexData& d) override;
  void addBlock(const DL_BlockData& d) override;
  void addLayer(const DL_LayerData& d) override {
    if (_section == Section::Tables) _drawing.layers.push_back(d.name);
  }

private:
  double Precision() const { return _finishing->precision; }

  template <class Shape>
  void Set(Shape shape) {
    if (_finishing) _finishing->entity.shape = std::move(shape);
  }

  void Feed() {
    _pairBuffer.Set(_pairText);
    _pairStream.clear();
    _dxf.readDxfGroups(_pairStream, this);
  }
  void Start(long line, std::string_view name);
  void Begin(long line, std::string_view name);
  void Take(long line, int code, std::string_view value);
  void RecordCount(long line, int code, std::string_view value);
  void Declared(long line, std::string_view value) const;
  void Item(long line, const char* what);
  void Coordinate(std::vector<Vec3>& points, int axis, std::string_view value, long line, const char* what);
  [[noreturn]] void Before(long line, int code, const char* what) const;
  std::string What() const;
  void TakeSpline(long line, int code, std::string_view value);
  void TakeHatch(long line, int code, std::string_view value);
  void TakePath(DxfBoundaryPath& path, long line, int code, std::string_view value);
  void TakeEdge(DxfBoundaryPath& path, long line, int code, std::string_view value);
  struct EdgeFields;
  void TakeFace(int code, std::string_view value);
  void Emit(EntityRecord& record);
  void Batch(DxfEntity&& entity);

  const DemoBudgets& _budgets;
  DxfDrawing& _drawing;
  DxfEntitySink& _sink;
  DL_Dxf _dxf;
  std::string_view _pairText; // the pair being handed to dxflib
  PairBuffer _pairBuffer;
  std::istream _pairStream{&_pairBuffer};
  bool _started = false, _done = false;
  bool _fed = false; // the record being read goes to dxflib
  Section _section = Section::Other;
  bool _sectionName = false;  // the next group 2 names the section
  DxfBlock* _block = nullptr; // the block whose entities are being read
  std::optional<EntityRecord> _pending, _finishing;
  std::optional<EntityRecord> _polyline; // an old-style POLYLINE until its SEQEND
  long _polylineVertices = 0;
  // The model-space entities read and not yet handed on. They are handed on a
  // batch at a time, so that reading and translating each run long enough for
  // their code to stay in the processor's caches; a batch is bounded in
  // entities and in the items they hold, and handed on at the end of its
  // section, before anything else of the drawing (a block) is read.
  std::vector<DxfEntity> _batch;
  long _batchItems = 0;
};

constexpr std::size_t kBatchEntities = 128;
constexpr long kBatchItems = 4096;

// What an entity holds, for the bound of a batch.
long ItemsOf(const DxfEntity& entity) {
  if (const auto* polyline = std::get_if<DxfPolyline>(&entity.shape))
    return 1 + static_cast<long>(polyline->vertices.size());
  if (const auto* spline = std::get_if<DxfSpline>(&entity.shape)) return 1 + spline->items;
  if (const auto* hatch = std::get_if<DxfHatch>(&entity.shape)) return 1 + hatch->items;
  return 1;
}

void Reader::Batch(DxfEntity&& entity) {
  _batchItems += ItemsOf(entity);
  _batch.push_back(std::move(entity));
  if (_batch.size() >= kBatchEntities || _batchItems >= kBatchItems) HandOn();
}

void Reader::HandOn() {
  struct Emptied {
    Reader& reader;
    ~Emptied() {
      reader._batch.clear();
      reader._batchItems = 0;
    }
  } emptied{*this};
  for (const DxfEntity& entity : _batch)
    _sink.Entity(entity);
}

// name lies in the reader's buffer: it is read before the next pair is.
void Reader::Start(long line, std::string_view name) {
  _finishing = std::move(_pending);
  _pending.reset();
  Feed();
  // A POLYLINE header has moved on to _polyline; its vertices went into it.
  if (_finishing && (_finishing->kind != RecordKind::Vertex || !_polyline)) Emit(*_finishing);
  _finishing.reset();
  Begin(line, name);
}

void Reader::Begin(long line, std::string_view name) {
  _fed = _section == Section::Entities || _section == Section::Blocks ||
         (_section == Section::Tables && name == "LAYER");
  if (_polyline && name != "VERTEX") {
    if (name != "SEQEND")
      throw DxfInputError(At(line) + "POLYLINE of line " + std::to_string(_polyline->entity.line) +
                          " ends without its SEQEND");
    Emit(*_polyline);
    _polyline.reset();
    return;
  }
  if (name == "EOF") {
    HandOn();
    _done = true;
    return;
  }
  if (name == "SECTION" || name == "ENDSEC") {
    HandOn();
    _section = Section::Other;
    _sectionName = name == "SECTION";
    _block = nullptr;
    return;
  }
  if (_section != Section::Entities && _section != Section::Blocks) return;
  if (name == "BLOCK" || name == "ENDBLK") {
    _block = nullptr; // addBlock names the block when its header is complete
    return;
  }
  if (name == "SEQEND") return; // the end of an INSERT's attributes
  if (_polyline && ++_polylineVertices > _budgets.maxVertices)
    throw DxfInputError(At(line) + "POLYLINE of line " + std::to_string(_polyline->entity.line) +
                        " has more than " + std::to_string(_budgets.maxVertices) +
                        " vertices (XLATOR_DEMO_MAX_VERTICES)");
  _pending.emplace();
  _pending->entity.kind = name;
  _pending->entity.line = line;
  const RecordKind kind = KindOf(name);
  _pending->kind = kind;
  DxfShape& shape = _pending->entity.shape;
  if (kind == RecordKind::Spline) shape = DxfSpline();
  if (kind == RecordKind::Hatch) shape = DxfHatch();
  if (kind == RecordKind::Solid || kind == RecordKind::Face)
    shape = DxfFace{kind == RecordKind::Face ? DxfFaceForm::Space : DxfFaceForm::Plane, {}, {0, 0, 1}};
}

void Reader::Take(long line, int code, std::string_view value) {
  if (_sectionName && code == 2) {
    _section = SectionNamed(value);
    _sectionName = false;
    return;
  }
  if (!_pending) return;
  EntityRecord& r = *_pending;
  switch (code) {
  case 5:
    r.entity.handle = value;
    return;
  case 8:
    r.entity.layer = value;
    return;
  case 67:
    r.paperSpace = IntegerOf(value) == 1;
    return;
  default:
    break;
  }
  const RecordKind kind = r.kind;
  switch (kind) {
  case RecordKind::Spline:
    RecordCount(line, code, value);
    TakeSpline(line, code, value);
    return;
  case RecordKind::Hatch:
    TakeHatch(line, code, value);
    return;
  case RecordKind::Solid:
  case RecordKind::Face:
    TakeFace(code, value);
    return;
  default:
    break;
  }
  if (kind == RecordKind::Vertex && code == 70) r.vertexFlags = IntegerOf(value);
  if ((kind == RecordKind::Arc && (code == 50 || code == 51)) ||
      (kind == RecordKind::Ellipse && (code == 41 || code == 42)))
    r.precision += HalfUnit(value);
  if (kind == RecordKind::LwPolyline || kind == RecordKind::Spline || kind == RecordKind::Leader)
    RecordCount(line, code, value);
}

// The counts that make dxflib allocate, and the order of an LWPOLYLINE's
// vertex groups, which dxflib trusts: a vertex before the count, or more
// vertices than counted, would be written where no vertex is.
void Reader::RecordCount(long line, int code, std::string_view value) {
  EntityRecord& r = *_pending;
  const RecordKind kind = r.kind;
  const bool lw = kind == RecordKind::LwPolyline;
  const bool count = (lw && code == 90) || (kind == RecordKind::Spline && code >= 72 && code <= 74) ||
                     (kind == RecordKind::Leader && code == 76);
  const auto what = [&r] { return r.entity.kind + " of line " + std::to_string(r.entity.line); };
  if (count) {
    Declared(line, value);
    if (!lw) return;
    const long declared = IntegerOf(value);
    if (r.declaredVertices >= 0) throw DxfInputError(At(line) + what() + " declares its vertex count twice");
    r.declaredVertices = std::max(0L, declared);
    return;
  }
  if (!lw || (code != 10 && code != 20 && code != 30 && code != 42)) return;
  if (code == 10 && r.declaredVertices < 0)
    throw DxfInputError(At(line) + what() + " has a vertex before its vertex count (group 90)");
  if (code == 10 && ++r.vertexGroups > r.declaredVertices)
    throw DxfInputError(At(line) + what() + " has more vertices than its count (group 90) declares");
  if (code != 10 && r.vertexGroups == 0)
    throw DxfInputError(At(line) + "group code " + std::to_string(code) + " before the first vertex of " +
                        what());
}

// A count the entity declares, checked against the budget before anything of it is read.
void Reader::Declared(long line, std::string_view value) const {
  const long declared = IntegerOf(value);
  if (declared > _budgets.maxVertices)
    throw DxfInputError(At(line) + What() + " declares " + std::to_string(declared) + " items, more than " +
                        std::to_string(_budgets.maxVertices) + " (XLATOR_DEMO_MAX_VERTICES)");
}

// One more item of the entity (a knot, a point, a vertex, a path, an edge), within the budget.
void Reader::Item(long line, const char* what) {
  if (++_pending->items > _budgets.maxVertices)
    throw DxfInputError(At(line) + What() + " holds more than " + std::to_string(_budgets.maxVertices) +
                        " items (XLATOR_DEMO_MAX_VERTICES) at its " + what);
}

// A coordinate of the points of a list: the x (group 10, 11, ...) starts a point.
void Reader::Coordinate(std::vector<Vec3>& points, int axis, std::string_view value, long line,
                        const char* what) {
  if (axis == 0) {
    Item(line, what);
    points.emplace_back();
  } else if (points.empty()) {
    Before(line, 10 * (axis + 1), what);
  }
  SetAxis(points.back(), axis, RealOf(value));
}

void Reader::Before(long line, int code, const char* what) const {
  throw DxfInputError(At(line) + "group code " + std::to_string(code) + " before the first " + what + " of " +
                      What());
}

std::string Reader::What() const {
  return _pending->entity.kind + " of line " + std::to_string(_pending->entity.line);
}

void Reader::TakeSpline(long line, int code, std::string_view value) {
  DxfSpline& s = std::get<DxfSpline>(_pending->entity.shape);
  switch (code) {
  case 70:
    s.flags = static_cast<int>(IntegerOf(value));
    s.closed = (s.flags & 1) != 0;
    s.periodic = (s.flags & 2) != 0;
    return;
  case 71:
    s.degree = static_cast<int>(IntegerOf(value));
    return;
  case 40:
    Item(line, "knot");
    s.knots.push_back(RealOf(value));
    return;
  case 41:
    Item(line, "weight");
    s.weights.push_back(RealOf(value));
    return;
  default:
    break;
  }
  const int axis = code / 10 - 1;
  if (code < 10 || code > 33 || code % 10 > 3) return;
  switch (code % 10) {
  case 0:
    Coordinate(s.controlPoints, axis, value, line, "control point");
    return;
  case 1:
    Coordinate(s.fitPoints, axis, value, line, "fit point");
    return;
  case 2:
    SetAxis(s.startTangent, axis, RealOf(value));
    return;
  default:
    SetAxis(s.endTangent, axis, RealOf(value));
    return;
  }
}

// A hatch's pairs: its head (elevation, normal, pattern, fill), its paths,
// its tail (style; pattern lines and seed points are not read).
void Reader::TakeHatch(long line, int code, std::string_view value) {
  EntityRecord& r = *_pending;
  DxfHatch& h = std::get<DxfHatch>(r.entity.shape);
  if (HatchCount(code)) Declared(line, value);
  if (r.hatchPart == HatchPart::Head) {
    switch (code) {
    case 2:
      h.pattern = value;
      return;
    case 30:
      h.elevation = RealOf(value);
      return;
    case 70:
      h.solid = IntegerOf(value) == 1;
      return;
    case 210:
    case 220:
    case 230:
      SetAxis(h.normal, code / 10 - 21, RealOf(value));
      return;
    case 91:
      r.hatchPart = HatchPart::Paths;
      return;
    case 92:
      r.hatchPart = HatchPart::Paths;
      break;
    default:
      return;
    }
  }
  if (r.hatchPart == HatchPart::Paths && AfterPaths(code)) r.hatchPart = HatchPart::Tail;
  if (r.hatchPart == HatchPart::Tail) {
    if (code != 75) return;
    const long style = IntegerOf(value);
    h.style = style == 1 ? DxfHatchStyle::Outer : style == 2 ? DxfHatchStyle::Ignore : DxfHatchStyle::Normal;
    return;
  }
  if (code == 92) {
    Item(line, "boundary path");
    h.paths.emplace_back().polyline = (IntegerOf(value) & 2) != 0;
    return;
  }
  if (h.paths.empty()) return;
  DxfBoundaryPath& path = h.paths.back();
  if (path.polyline)
    TakePath(path, line, code, value);
  else
    TakeEdge(path, line, code, value);
}

// A polyline path: closed flag, vertices and their bulges (its bulge flag and
// source objects are not needed).
void Reader::TakePath(DxfBoundaryPath& path, long line, int code, std::string_view value) {
  switch (code) {
  case 73:
    path.closed = IntegerOf(value) != 0;
    return;
  case 10:
    Item(line, "vertex");
    path.vertices.emplace_back().x = RealOf(value);
    return;
  case 20:
  case 42:
    if (path.vertices.empty()) Before(line, code, "vertex");
    (code == 20 ? path.vertices.back().y : path.vertices.back().bulge) = RealOf(value);
    return;
  default:
    return;
  }
}

// The value of a group put where it belongs in the edge being read.
struct Reader::EdgeFields {
  Reader& reader;
  long line;
  int code;
  std::string_view value;
  double Real() const { return RealOf(value); }
  int Axis() const { return code / 10 - 1; }

  void operator()(DxfEdgeLine& l) const {
    if (code <= 21 && code % 10 <= 1) SetAxis(code % 10 == 0 ? l.start : l.end, Axis(), Real());
  }
  // Arcs and elliptic arcs: the angles, their precision, the direction.
  template <class Arc>
  void Angles(Arc& a) const {
    if (code == 50 || code == 51) {
      (code == 50 ? a.startDeg : a.endDeg) = Real();
      a.precisionDeg += HalfUnit(value);
    }
    if (code == 73) a.ccw = IntegerOf(value) != 0;
  }
  void operator()(DxfEdgeArc& a) const {
    if (code == 10 || code == 20) SetAxis(a.centre, Axis(), Real());
    if (code == 40) a.radius = Real();
    Angles(a);
  }
  void operator()(DxfEdgeEllipse& e) const {
    if (code == 10 || code == 20) SetAxis(e.centre, Axis(), Real());
    if (code == 11 || code == 21) SetAxis(e.majorAxis, Axis(), Real());
    if (code == 40) e.ratio = Real();
    Angles(e);
  }
  void operator()(DxfSplineData& s) const {
    switch (code) {
    case 94:
      s.degree = static_cast<int>(IntegerOf(value));
      return;
    case 74:
      s.periodic = IntegerOf(value) != 0;
      return;
    case 40:
      reader.Item(line, "knot");
      s.knots.push_back(Real());
      return;
    case 42:
      reader.Item(line, "weight");
      s.weights.push_back(Real());
      return;
    case 10:
    case 20:
      reader.Coordinate(s.controlPoints, Axis(), value, line, "control point");
      return;
    case 11:
    case 21:
      reader.Coordinate(s.fitPoints, Axis(), value, line, "fit point");
      return;
    case 12:
    case 22:
      SetAxis(s.startTangent, Axis(), Real());
      return;
    case 13:
    case 23:
      SetAxis(s.endTangent, Axis(), Real());
      return;
    default:
      return; // 73 (rational): the weights given say it
    }
  }
};

// An edge path: each group 72 starts an edge of its type; the groups after it fill that edge.
void Reader::TakeEdge(DxfBoundaryPath& path, long line, int code, std::string_view value) {
  if (code == 72) {
    const long type = IntegerOf(value);
    if (type < 1 || type > 4)
      throw DxfInputError(At(line) + "edge type " + std::to_string(type) + " of " + What() +
                          " is not one DXF defines (1 to 4)");
    Item(line, "edge");
    static const DxfEdge kinds[] = {DxfEdgeLine(), DxfEdgeArc(), DxfEdgeEllipse(), DxfSplineData()};
    path.edges.push_back(kinds[type - 1]);
    return;
  }
  static const int kEdgeCodes[] = {10, 20, 11, 21, 12, 22, 13, 23, 40, 42, 50, 51, 73, 74, 94};
  if (std::find(std::begin(kEdgeCodes), std::end(kEdgeCodes), code) == std::end(kEdgeCodes)) return;
  if (path.edges.empty()) Before(line, code, "edge");
  std::visit(EdgeFields{*this, line, code, value}, path.edges.back());
}

void Reader::TakeFace(int code, std::string_view value) {
  EntityRecord& r = *_pending;
  DxfFace& f = std::get<DxfFace>(r.entity.shape);
  if (code >= 210 && code <= 230 && code % 10 == 0) {
    SetAxis(f.normal, code / 10 - 21, RealOf(value));
    return;
  }
  if (code < 10 || code > 33 || code % 10 > 3) return;
  if (code % 10 == 3) r.fourthCorner = true;
  SetAxis(f.corners[code % 10], code / 10 - 1, RealOf(value));
}

void Reader::addPolyline(const DL_PolylineData& d) {
  if (!_finishing) return;
  EntityRecord& r = *_finishing;
  DxfPolyline polyline;
  polyline.closed = (d.flags & 1) != 0;
  polyline.elevation = getExtrusion() ? getExtrusion()->getElevation() : 0;
  polyline.normal = Normal(getExtrusion());
  if (r.kind == RecordKind::LwPolyline) {
    // Its vertices follow, as many as its groups 10 (at most its count, within the budget).
    polyline.vertices.reserve(static_cast<std::size_t>(r.vertexGroups));
    r.entity.shape = std::move(polyline);
    return;
  }
  if (r.entity.kind != "POLYLINE") return;
  // Polygon meshes (16) and polyface meshes (64) are surfaces: their vertices
  // are read and the entity is skipped.
  polyline.form = (d.flags & 8) ? DxfPolylineForm::Space : DxfPolylineForm::Plane;
  if ((d.flags & (16 | 64)) == 0) r.entity.shape = std::move(polyline);
  _polyline = std::move(_finishing);
  _finishing.reset();
  _polylineVertices = 0;
}

void Reader::addVertex(const DL_VertexData& d) {
  if (!_finishing) return;
  const DxfVertex vertex{d.x, d.y, d.z, d.bulge};
  if (auto* own = std::get_if<DxfPolyline>(&_finishing->entity.shape)) {
    // dxflib keeps the vertices of an earlier LWPOLYLINE: only those this one wrote count.
    if (static_cast<long>(own->vertices.size()) < _finishing->vertexGroups) own->vertices.push_back(vertex);
    return;
  }
  // A spline frame control vertex (16) is not on the curve.
  if (_finishing->kind != RecordKind::Vertex || !_polyline || (_finishing->vertexFlags & 16)) return;
  if (auto* polyline = std::get_if<DxfPolyline>(&_polyline->entity.shape))
    polyline->vertices.push_back(vertex);
}

void Reader::addBlock(const DL_BlockData& d) {
  if (_section != Section::Blocks) return;
  auto [found, added] = _drawing.blocks.try_emplace(Upper(d.name));
  if (!added) {
    _drawing.notes.push_back("block \"" + d.name + "\" is defined again; its first definition is used");
    return;
  }
  found->second.name = d.name;
  found->second.base = {d.bpx, d.bpy, d.bpz};
  _block = &found->second;
}

void Reader::Emit(EntityRecord& record) {
  DxfShape& shape = record.entity.shape;
  if (auto* face = std::get_if<DxfFace>(&shape); face && !record.fourthCorner)
    face->corners[3] = face->corners[2];
  if (auto* spline = std::get_if<DxfSpline>(&shape)) spline->items = record.items;
  if (auto* hatch = std::get_if<DxfHatch>(&shape)) hatch->items = record.items;
  if (_section == Section::Blocks) {
    if (_block) _block->entities.push_back(std::move(record.entity));
    return;
  }
  if (_section == Section::Entities && !record.paperSpace) Batch(std::move(record.entity));
}

} // namespace

const DxfBlock* DxfDrawing::FindBlock(const std::string& name) const {
  auto found = blocks.find(Upper(name));
  return found == blocks.end() ? nullptr : &found->second;
}

void ReadDxfDrawing(const std::string& path, const DemoBudgets& budgets, DxfDrawing& drawing,
                    DxfEntitySink& sink) {
  DxfPairs pairs(path);
  Reader reader(budgets, drawing, sink);
  DxfPair pair;
  try {
    while (!reader.Done()) {
      if (!pairs.Next(pair)) reader.Ended(pairs.Line());
      reader.Pair(pair);
    }
  } catch (...) {
    // What was read before the error is handed on first: an error the sink
    // raises for it lies earlier in the file, and passes on instead.
    reader.HandOn();
    throw;
  }
  reader.HandOn();
}

} // namespace xlator_demo
