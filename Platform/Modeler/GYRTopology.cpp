// GYRTopology.cpp - points, point groups, cells (vertex, edge, face), domains and bodies.
#include <algorithm>

#include "GYRModelerBuilder.h"

namespace {

// The body a topology object belongs to: itself, or the first body up its owner chain.
const GYRBody* BodyOf(const GYRGeometry* object) {
  for (const GYRGeometry* at = object; at; at = at->GetOwner())
    if (const auto* body = dynamic_cast<const GYRBody*>(at)) return body;
  return nullptr;
}

// Guards the methods that change topology. Removal is tested first, by the missing factory. An
// object with no body above it, such as a free point group, counts as open.
void OpenOrRaise(const char* operation, const GYRGeometry* object) {
  if (!object->GetFactory())
    GYR_MODELER_RAISEF(GYRModelerErrState, operation, "%s(T%u) was removed from its factory",
                       object->GetTypeName(), object->GetTag());
  const GYRBody* body = BodyOf(object);
  if (body && body->IsCompleted())
    GYR_MODELER_RAISEF(GYRModelerErrState, operation, "the body (T%u) is finished", body->GetTag());
}

} // namespace

// ------------------------------------------------------------------ points

int GYRPoint::IsATypeOf(unsigned int typeId) const noexcept {
  // An object answers to its own id and, through the base call, to those of its bases: a vertex is
  // also a cell and a geometry.
  return typeId == GYRTypeIdPoint || GYRGeometry::IsATypeOf(typeId);
}

void GYRPoint::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "point";
  values = {_point.GetX(), _point.GetY(), _point.GetZ()};
}

int GYRPointGroup::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdPointGroup || GYRGeometry::IsATypeOf(typeId);
}

GYRPointGroup::~GYRPointGroup() = default;

void GYRPointGroup::AddPoint(GYRPoint* point) {
  static const char* const op = "GYRPointGroup::AddPoint";
  GYRModelerFaultPoint(op);
  if (!point) GYR_MODELER_NULL(op, "the point");
  OpenOrRaise(op, this);
  // A point the group already holds is skipped quietly. The search comes before TakeOver, which is
  // meant for points the group does not own yet.
  for (const auto& held : _points)
    if (held.Get() == point) return;
  // Room is made before the ownership changes. If memory runs out here nothing has happened yet,
  // and the emplace_back below needs no reallocation after the point was taken over.
  _points.reserve(_points.size() + 1);
  GetFactory()->TakeOver(op, point, this);
  _points.emplace_back(point);
}

GYRPoint* GYRPointGroup::GetPoint(int index) const noexcept {
  // Indices run from 1 to the count; 0 and anything beyond the end give null.
  if (index < 1 || index > GetPointCount()) return nullptr;
  return _points[static_cast<std::size_t>(index - 1)].Get();
}

void GYRPointGroup::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "pointgroup";
  // The point count leads, followed by three coordinates per point: two points make 7 values.
  values = {static_cast<double>(_points.size())};
  for (const auto& held : _points) {
    const GYRMathPoint& p = held->GetPoint();
    values.insert(values.end(), {p.GetX(), p.GetY(), p.GetZ()});
  }
}

// ------------------------------------------------------------------ cells

int GYRCell::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdCell || GYRGeometry::IsATypeOf(typeId);
}

int GYRVertex::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdVertex || GYRCell::IsATypeOf(typeId);
}

GYRVertex::~GYRVertex() = default;

void GYRVertex::SetGeometry(GYRGeometry* geometry) {
  static const char* const op = "GYRVertex::SetGeometry";
  GYRModelerFaultPoint(op);
  if (!geometry) GYR_MODELER_NULL(op, "the geometry");
  if (!geometry->IsATypeOf(GYRTypeIdPoint) && !geometry->IsATypeOf(GYRTypeIdPointGroup))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "%s(T%u) is neither a point nor a point group",
                       geometry->GetTypeName(), geometry->GetTag());
  OpenOrRaise(op, this);
  GYRGeometry* old = _geometry.Get();
  // Setting the present geometry again changes nothing, and must not reach Free below, which would
  // release the geometry being kept.
  if (old == geometry) return;
  // The new geometry is taken over before the old one is let go, so if this raises the vertex
  // still has its old geometry.
  GetFactory()->TakeOver(op, geometry, this);
  if (old) GetFactory()->Free(old, this);
  _geometry.Reset(geometry);
}

// When the result is false, out is left as it was. A vertex without geometry fails both casts,
// since a dynamic_cast of null gives null.
bool GYRVertex::GetPosition(GYRMathPoint& out) const noexcept {
  GYRGeometry* geometry = _geometry.Get();
  if (const auto* point = dynamic_cast<const GYRPoint*>(geometry)) {
    out = point->GetPoint();
    return true;
  }
  const auto* group = dynamic_cast<const GYRPointGroup*>(geometry);
  if (!group || group->GetPointCount() == 0) return false;
  out = group->GetPoint(1)->GetPoint();
  return true;
}

void GYRVertex::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "vertex";
  // A vertex without geometry records the tag 0.
  values = {static_cast<double>(_geometry ? _geometry->GetTag() : 0u)};
}

// Checks nothing itself; GYRCreateTopWire checks limits and orientation before its edges are made.
GYREdge::GYREdge(GYRCurve* curve, const GYRCrvLimits& limits, int orientation, GYRVertex* start,
                 GYRVertex* end)
    : _curve(curve), _low(limits.GetLow().GetParam()), _high(limits.GetHigh().GetParam()), _start(start),
      _end(end), _orientation(orientation) {}

GYREdge::~GYREdge() = default;

int GYREdge::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdEdge || GYRCell::IsATypeOf(typeId);
}

void GYREdge::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "edge";
  // The curve is recorded by its tag, not its shape, and the end vertices are left out.
  values = {static_cast<double>(_curve->GetTag()), _low, _high, static_cast<double>(_orientation)};
}

GYRFace::GYRFace(GYRSurface* surface, const GYRSurLimits& limits) : _surface(surface), _limits(limits) {}

GYRFace::~GYRFace() = default;

int GYRFace::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdFace || GYRCell::IsATypeOf(typeId);
}

void GYRFace::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "face";
  values = {static_cast<double>(_surface->GetTag()), _limits.GetUMin(), _limits.GetUMax(), _limits.GetVMin(),
            _limits.GetVMax()};
  // A face without loops ends after five values. Otherwise come the loop count and, per loop, its
  // size and four values per curve: one loop of four curves gives 5 + 1 + 1 + 16 = 23 values.
  if (_loops.empty()) return;
  values.push_back(static_cast<double>(_loops.size()));
  for (const GYRFaceLoop& loop : _loops) {
    values.push_back(loop.Size());
    for (int i = 1; i <= loop.Size(); ++i) {
      GYRCrvLimits limits = loop.GetLimits(i);
      values.insert(values.end(),
                    {static_cast<double>(loop.GetPCurve(i)->GetTag()), limits.GetLow().GetParam(),
                     limits.GetHigh().GetParam(), static_cast<double>(loop.GetOrientation(i))});
    }
  }
}

// ------------------------------------------------------------------ GYRDomain

int GYRDomain::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdDomain || GYRGeometry::IsATypeOf(typeId);
}

GYRDomain::~GYRDomain() {
  // Cells that outlive the domain lose their link to it and can then be added to another. The loop
  // touches the cells, so they must still exist when their domain is destroyed.
  for (auto& cell : _cells)
    if (cell->_domain == this) cell->_domain = nullptr;
}

// Checks first and changes last, so a cell that is refused leaves both the domain and the cell as
// they were. The second argument has no effect.
void GYRDomain::AddCell(GYRCell* cell, int) {
  static const char* const op = "GYRDomain::AddCell";
  GYRModelerFaultPoint(op);
  if (!cell) GYR_MODELER_NULL(op, "the cell");
  OpenOrRaise(op, this);
  // Adding a cell again to its own domain is accepted and does nothing; a cell of another domain
  // raises below.
  if (cell->_domain == this) return;
  if (cell->_domain)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "%s(T%u) already belongs to a domain", cell->GetTypeName(),
                       cell->GetTag());
  // A domain of dimension -1 takes any cell, and the builder then fixes its dimension to that
  // cell's. If the first was a vertex, later cells must have dimension 0.
  if (_dimension >= 0 && cell->GetDimension() != _dimension)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "%s(T%u) has dimension %d, the domain %d",
                       cell->GetTypeName(), cell->GetTag(), cell->GetDimension(), _dimension);
  // Reserved before TakeOver, so that the list cannot fail to grow once the owner has changed.
  _cells.reserve(_cells.size() + 1);
  // A cell the body already owns, such as one from CreateVertex, stays with the body; any other is
  // handed to the domain.
  if (cell->GetOwner() != _body) GetFactory()->TakeOver(op, cell, this);
  GYRModelerBuilder::AddCell(this, cell);
}

GYRCell* GYRDomain::GetCell(int index) const noexcept {
  if (index < 1 || index > GetCellCount()) return nullptr;
  return _cells[static_cast<std::size_t>(index - 1)];
}

void GYRDomain::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "domain";
  values = {static_cast<double>(_dimension), static_cast<double>(_cells.size())};
}

// ------------------------------------------------------------------ GYRBody

GYRBody::GYRBody(int kind, const char* name, int flags)
    : _kind(kind), _flags(flags), _name(name ? name : "") {}

GYRBody::~GYRBody() = default;

int GYRBody::IsATypeOf(unsigned int typeId) const noexcept {
  return typeId == GYRTypeIdBody || GYRGeometry::IsATypeOf(typeId);
}

void GYRBody::CheckOpen(const char* operation) const {
  OpenOrRaise(operation, this);
}

GYRDomain* GYRBody::CreateDomain(int dimension) {
  static const char* const op = "GYRBody::CreateDomain";
  GYRModelerFaultPoint(op);
  CheckOpen(op);
  // -1 leaves the dimension open until the first cell sets it.
  if (dimension < -1 || dimension > 2)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the dimension %d is none of -1, 0, 1, 2", dimension);
  // The body owns the domain at once, but counts and checks it only after AddDomain.
  return GetFactory()->Adopt(new GYRDomain(this, dimension), this);
}

GYRVertex* GYRBody::CreateVertex() {
  static const char* const op = "GYRBody::CreateVertex";
  GYRModelerFaultPoint(op);
  CheckOpen(op);
  // The vertex starts without geometry and in no domain; SetGeometry and GYRDomain::AddCell supply
  // them while the body is open.
  return GetFactory()->Adopt(new GYRVertex(), this);
}

void GYRBody::AddDomain(GYRDomain* domain, int) {
  static const char* const op = "GYRBody::AddDomain";
  GYRModelerFaultPoint(op);
  if (!domain) GYR_MODELER_NULL(op, "the domain");
  CheckOpen(op);
  // The maker is fixed when the domain is constructed, so a domain cannot move between bodies.
  if (domain->_body != this)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the domain (T%u) was made by another body",
                       domain->GetTag());
  // Unlike a repeated cell in GYRDomain::AddCell, a repeated domain is an error.
  for (const auto& held : _domains)
    if (held == domain)
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the domain (T%u) was added before", domain->GetTag());
  GYRModelerBuilder::AddDomain(this, domain);
}

// Ends the editing of the body: from then on OpenOrRaise refuses changes to it and to what it
// owns, and a second call raises as well. The check is optional and covers vertices that are cells
// of a domain, not those reached through edges. A body without domains passes.
void GYRBody::Completed(bool check, const char*, void*) {
  static const char* const op = "GYRBody::Completed";
  GYRModelerFaultPoint(op);
  CheckOpen(op);
  if (check) {
    for (const auto& domain : _domains) {
      if (domain->GetCellCount() == 0)
        GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the domain (T%u) holds no cell", domain->GetTag());
      for (const auto& cell : domain->_cells) {
        const auto* vertex = dynamic_cast<const GYRVertex*>(cell);
        if (vertex && !vertex->GetGeometry())
          GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the vertex (T%u) has no geometry", vertex->GetTag());
      }
    }
  }
  // Set last, so a body that fails the check stays open and can be mended and completed again.
  _completed = true;
}

GYRContainer* GYRBody::GetContainer(bool, int) const noexcept {
  // The factory serves as the container, whatever the arguments say.
  return GetFactory();
}

GYRDomain* GYRBody::GetDomain(int index) const noexcept {
  if (index < 1 || index > GetDomainCount()) return nullptr;
  return _domains[static_cast<std::size_t>(index - 1)];
}

// Counts cells listed in the added domains. Vertices that merely end edges are not among them, so
// a wire from GYRCreateTopWire gives 0 for dimension 0.
int GYRBody::GetCellCount(int dimension) const noexcept {
  int count = 0;
  for (const auto& domain : _domains)
    for (const auto& cell : domain->_cells)
      if (cell->GetDimension() == dimension) ++count;
  return count;
}

void GYRBody::GetRecordData(std::string& kind, std::vector<double>& values) const {
  kind = "body";
  // The order is domains, then cells of dimension 0, 1 and 2, then 1 for a finished body or 0 for
  // an open one. A finished body with one vertex gives 1, 1, 0, 0, 1.
  values = {static_cast<double>(_domains.size()), static_cast<double>(GetCellCount(0)),
            static_cast<double>(GetCellCount(1)), static_cast<double>(GetCellCount(2)),
            _completed ? 1.0 : 0.0};
}
