// GYRTopOperators.cpp - the builder and the operators: vertex, wire, skin, assemble.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "GYRCreateTopAssemble.h"
#include "GYRCreateTopSkin.h"
#include "GYRCreateTopWire.h"
#include "GYRCreateVertex.h"
#include "GYRModelerBuilder.h"
#include "GYRTopData.h"

using gyrmodeler::V3;

// ------------------------------------------------------------------ GYRModelerBuilder

namespace {

// A class allocation may yield null, and the new-expression then constructs nothing. Passing the
// adopted pointer through here turns that null into GYRModelerErrNoMemory, so the New helpers
// below return a usable object or raise, and their callers need no null checks.
template <class T>
T* Made(const char* operation, T* object) {
  if (!object) GYR_MODELER_RAISEF(GYRModelerErrNoMemory, operation, "a class allocation yielded null");
  return object;
}

} // namespace

// Adopted without an owner, so the body is a free object of the factory. Whoever calls this must
// remove the body when a later step raises, as Run and GYRCreateVertex do.
GYRBody* GYRModelerBuilder::NewBody(const char* operation, GYRGeoFactory* factory, const char* name) {
  return Made(operation, factory->Adopt(new GYRBody(1, name, 0), nullptr));
}

// The body owns the domain from here on, but its domain list does not show it until AddDomain is
// called.
GYRDomain* GYRModelerBuilder::NewDomain(const char* operation, GYRBody* body, int dimension) {
  return Made(operation, body->GetFactory()->Adopt(new GYRDomain(body, dimension), body));
}

GYRPoint* GYRModelerBuilder::NewPoint(const char* operation, GYRGeometry* owner, const GYRMathPoint& point) {
  return Made(operation, owner->GetFactory()->Adopt(new GYRPoint(point), owner));
}

GYRPointGroup* GYRModelerBuilder::NewGroup(const char* operation, GYRGeometry* owner) {
  return Made(operation, owner->GetFactory()->Adopt(new GYRPointGroup(), owner));
}

// The geometry is referred to as it is, neither copied nor taken over. With null the vertex stays
// without geometry, which NewVertexAt and Copier use to get an owner first and its geometry
// afterwards.
GYRVertex* GYRModelerBuilder::NewVertexUsing(const char* operation, GYRBody* body, GYRGeometry* geometry) {
  GYRVertex* vertex = Made(operation, body->GetFactory()->Adopt(new GYRVertex(), body));
  if (geometry) SetVertexGeometry(vertex, geometry, false);
  return vertex;
}

// The vertex has to exist before its point, since the point is adopted with the vertex as its
// owner.
GYRVertex* GYRModelerBuilder::NewVertexAt(const char* operation, GYRBody* body, const GYRMathPoint& point) {
  GYRVertex* vertex = NewVertexUsing(operation, body, nullptr);
  SetVertexGeometry(vertex, NewPoint(operation, vertex, point), true);
  return vertex;
}

GYREdge* GYRModelerBuilder::NewEdge(const char* operation, GYRBody* body, GYRCurve* curve,
                                    const GYRCrvLimits& limits, int orientation, GYRVertex* start,
                                    GYRVertex* end) {
  return Made(operation,
              body->GetFactory()->Adopt(new GYREdge(curve, limits, orientation, start, end), body));
}

GYRFace* GYRModelerBuilder::NewFace(const char* operation, GYRBody* body, GYRSurface* surface,
                                    const GYRSurLimits& limits) {
  return Made(operation, body->GetFactory()->Adopt(new GYRFace(surface, limits), body));
}

// The surface is shared with the given face; limits, loops and area are passed on, so the new face
// has the same shape under another body.
GYRFace* GYRModelerBuilder::NewFaceLike(const char* operation, GYRBody* body, const GYRFace* face) {
  return Made(operation,
              body->GetFactory()->Adopt(
                  new GYRFace(face->GetSurface(), face->_limits, face->_loops, face->_area), body));
}

// Makes no checks: GYRDomain::AddCell does them before it comes here, and the operators pass fresh
// cells of the right dimension. The list is extended first, so a failing push_back leaves the cell
// without a domain. A domain made with dimension -1 takes that of its first cell: after a vertex
// it is 0.
void GYRModelerBuilder::AddCell(GYRDomain* domain, GYRCell* cell) {
  domain->_cells.push_back(cell);
  cell->_domain = domain;
  if (domain->_dimension < 0) domain->_dimension = cell->GetDimension();
}

void GYRModelerBuilder::AddDomain(GYRBody* body, GYRDomain* domain) {
  body->_domains.push_back(domain);
}

void GYRModelerBuilder::SetVertexGeometry(GYRVertex* vertex, GYRGeometry* geometry, bool) {
  // Ownership, when wanted, was given when the geometry was made under the vertex.
  vertex->_geometry.Reset(geometry);
}

GYRMathPoint GYRModelerBuilder::PointAt(const GYRCurve* curve, double t) {
  GYRMathPoint point;
  curve->EvalAt(t, &point, nullptr, nullptr, nullptr);
  return point;
}

// EvalUV fills the derivatives as well; they go to locals and are dropped.
void GYRModelerBuilder::UVAt(const GYRPCurve* pcurve, double t, double uv[2]) {
  double d1[2], d2[2], d3[2];
  pcurve->EvalUV(t, uv, d1, d2, d3);
}

// Raises unless low < high, both finite, and the range fits the curve. Limits that pass are not
// clamped, so callers keep the values they gave. On a curve over [0, 1], [0.2, 0.8] passes, while
// [0.8, 0.2] and [0.5, 0.5] raise as empty.
void GYRModelerBuilder::CheckCurveLimits(const char* operation, const GYRCurve* curve, double low,
                                         double high) {
  bool finite = std::isfinite(low) && std::isfinite(high);
  if (!finite || !(low < high))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation,
                       "the limits [%g, %g] of %s(T%u) are empty or not finite", low, high,
                       curve->GetTypeName(), curve->GetTag());
  // A curve that extends can be evaluated beyond its own range, so any finite, non-empty limits
  // will do.
  if (curve->Extends()) return;
  // Limits computed elsewhere may miss the curve's ends by rounding; the slack lets such values
  // through.
  double slack = gyrmodeler::ParameterSlack(curve->_low, curve->_high);
  if (low < curve->_low - slack || high > curve->_high + slack)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation,
                       "the limits [%g, %g] lie outside those of %s(T%u) [%g, %g]", low, high,
                       curve->GetTypeName(), curve->GetTag(), curve->_low, curve->_high);
}

// ------------------------------------------------------------------ GYRTopOperator

GYRTopOperator::GYRTopOperator(GYRGeoFactory* factory, GYRTopData* topData) noexcept
    : _factory(factory), _topData(topData) {}

// After a failed Run the body pointer is null, so nothing is removed twice. A fetched body belongs
// to the caller and stays.
GYRTopOperator::~GYRTopOperator() {
  if (_body && !_fetched) _factory->Remove(_body, 1);
}

double GYRTopOperator::Tolerance() const noexcept {
  // The default is read from a fresh GYRTopData, which keeps its value in one place.
  return _topData ? _topData->GetRelativeTolerance() : GYRTopData().GetRelativeTolerance();
}

void GYRTopOperator::Run() {
  static const char* const op = "GYRTopOperator::Run";
  GYRModelerFaultPoint(op);
  if (_ran) GYR_MODELER_RAISEF(GYRModelerErrState, op, "the operator ran before");
  // Set before Build, so a run that failed cannot be repeated either: the second call raises
  // GYRModelerErrState.
  _ran = true;
  try {
    Build();
  } catch (...) {
    // Build stores the body as soon as it is made, so a half-built one is found here and removed
    // with what was adopted under it. Clearing the pointer then makes GetResult give null and
    // leaves the destructor nothing to do.
    if (_body) _factory->Remove(_body, 1);
    _body = nullptr;
    throw;
  }
}

GYRBody* GYRTopOperator::GetResult() {
  GYRModelerFaultPoint("GYRTopOperator::GetResult");
  // A call that yields null does not count as fetching, so a body built by a later Run is still
  // removed if nobody asks for it. Repeated calls give the same body.
  if (_body) _fetched = true;
  return _body;
}

namespace {

void FactoryOrRaise(const char* operation, GYRGeoFactory* factory) {
  if (!factory) GYR_MODELER_NULL(operation, "the factory");
}

// The object must not be null, because its type name and tag go into the message; callers test for
// null first. The check keeps a body from referring to geometry of another factory.
void HeldOrRaise(const char* operation, GYRGeoFactory* factory, const GYRGeometry* object) {
  if (!factory->Holds(object))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%s(T%u) is not an object of this factory",
                       object->GetTypeName(), object->GetTag());
}

} // namespace

// ------------------------------------------------------------------ GYRCreateVertex

GYRBody* GYRCreateVertex(GYRGeoFactory* factory, GYRTopData*, GYRPoint* point) {
  static const char* const op = "GYRCreateVertex";
  GYRModelerFaultPoint(op);
  FactoryOrRaise(op, factory);
  if (!point) GYR_MODELER_NULL(op, "the point");
  HeldOrRaise(op, factory, point);
  // Made outside the try block: if this raises there is no body to remove.
  GYRBody* body = GYRModelerBuilder::NewBody(op, factory, "Vertex");
  try {
    GYRDomain* domain = GYRModelerBuilder::NewDomain(op, body, 0);
    // The caller's point itself becomes the geometry, so vertex bodies made from the same point
    // share it.
    GYRModelerBuilder::AddCell(domain, GYRModelerBuilder::NewVertexUsing(op, body, point));
    GYRModelerBuilder::AddDomain(body, domain);
    GYRModelerBuilder::Complete(body);
  } catch (...) {
    factory->Remove(body, 1);
    throw;
  }
  return body;
}

// ------------------------------------------------------------------ GYRTopWire

struct GYRTopWire::Piece {
  GYRGeometryRef<GYRCurve> curve;
  // Kept in the curve's own direction, low < high, even for a reversed piece; the orientation
  // alone says which end comes first.
  GYRCrvLimits limits;
  int orientation;
};

GYRTopWire::GYRTopWire(GYRGeoFactory* factory, GYRTopData* topData, GYRVector<Piece> pieces)
    : GYRTopOperator(factory, topData), _pieces(std::move(pieces)) {}

// Defined here because the vector's destructor needs the complete Piece, which this source
// defines.
GYRTopWire::~GYRTopWire() = default;

GYRTopWire* GYRCreateTopWire(GYRGeoFactory* factory, GYRTopData* topData, int count, GYRCurve** curves,
                             GYRCrvLimits* limits, short* orientations) {
  static const char* const op = "GYRCreateTopWire";
  GYRModelerFaultPoint(op);
  FactoryOrRaise(op, factory);
  // Tested before the cast to std::size_t below, which would turn a negative count into a huge
  // size.
  if (count < 1) GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the curve count %d is below 1", count);
  if (!curves) GYR_MODELER_NULL(op, "the curve array");
  GYRVector<GYRTopWire::Piece> pieces(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    GYRCurve* curve = curves[i];
    if (!curve) GYR_MODELER_RAISEF(GYRModelerErrNullArgument, op, "the curve %d is null", i + 1);
    HeldOrRaise(op, factory, curve);
    // Without an orientation array the curves run forward.
    int orientation = orientations ? orientations[i] : 1;
    if (orientation != 1 && orientation != -1)
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the orientation %d of the curve %d is neither 1 nor -1",
                         orientation, i + 1);
    double low = curve->GetLowParam();
    double high = curve->GetHighParam();
    // An entry that is not set, like a missing array, means the curve's whole range. That range
    // goes through the same check, so a curve with an infinite range needs explicit limits.
    if (limits && limits[i].IsSet()) {
      low = limits[i].GetLow().GetParam();
      high = limits[i].GetHigh().GetParam();
    }
    GYRModelerBuilder::CheckCurveLimits(op, curve, low, high);
    pieces[static_cast<std::size_t>(i)].curve.Reset(curve);
    pieces[static_cast<std::size_t>(i)].limits = GYRCrvLimits(low, high);
    pieces[static_cast<std::size_t>(i)].orientation = orientation;
  }
  // Asked after the arguments were checked, so bad input raises in either case. Callers have to be
  // ready for a null operator.
  if (GYRModelerFaults::OperatorCreationFails()) return nullptr;
  return new GYRTopWire(factory, topData, std::move(pieces));
}

namespace {

// The start and end points of a wire's pieces: on the stack for the few pieces of most wires.
class PieceEnds {
public:
  // One array holds the starts followed by the ends. Up to 8 pieces fit in the local array; 9
  // pieces need 18 points on the heap, with the ends from index 9. The pointers may refer to the
  // object's own array, so it must not be copied or moved.
  explicit PieceEnds(std::size_t n) {
    if (n > kLocal) {
      _heap.resize(2 * n);
      _starts = _heap.data();
    }
    _ends = _starts + n;
  }
  GYRMathPoint* starts() noexcept { return _starts; }
  GYRMathPoint* ends() noexcept { return _ends; }

private:
  static constexpr std::size_t kLocal = 8;
  GYRMathPoint _local[2 * kLocal];
  std::vector<GYRMathPoint> _heap;
  GYRMathPoint* _starts = _local;
  GYRMathPoint* _ends = nullptr;
};

} // namespace

// Evaluates the ends and checks the gaps before it makes the body, so curves that do not meet
// raise while the factory is still untouched. Then it chains the edges through shared vertices.
void GYRTopWire::Build() {
  static const char* const op = "GYRTopWire::Run";
  std::size_t n = _pieces.size();
  PieceEnds room(n);
  GYRMathPoint* const starts = room.starts();
  GYRMathPoint* const ends = room.ends();
  // The box starts inside out, so the first point sets both corners.
  V3 lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (std::size_t i = 0; i < n; ++i) {
    const Piece& piece = _pieces[i];
    double low = piece.limits.GetLow().GetParam();
    double high = piece.limits.GetHigh().GetParam();
    // A reversed piece starts at its high limit: with limits [0, 2] and orientation -1 it starts
    // at 2 and ends at 0.
    starts[i] = GYRModelerBuilder::PointAt(piece.curve.Get(), piece.orientation > 0 ? low : high);
    ends[i] = GYRModelerBuilder::PointAt(piece.curve.Get(), piece.orientation > 0 ? high : low);
    // The middle too: the ends of a closed curve alone span nothing.
    const GYRMathPoint middle = GYRModelerBuilder::PointAt(piece.curve.Get(), 0.5 * low + 0.5 * high);
    for (const GYRMathPoint& p : {starts[i], ends[i], middle}) {
      lo = {std::fmin(lo.x, p.GetX()), std::fmin(lo.y, p.GetY()), std::fmin(lo.z, p.GetZ())};
      hi = {std::fmax(hi.x, p.GetX()), std::fmax(hi.y, p.GetY()), std::fmax(hi.z, p.GetZ())};
    }
  }
  // Gaps and the wire's size are both taken on quarter coordinates, where no
  // difference overflows; their ratio, which decides, is the same at every scale.
  const double tolerance = Tolerance() * gyrmodeler::Norm(0.25 * hi - 0.25 * lo);
  // Both points are scaled before the subtraction, like the box corners above. With a diagonal of
  // 100 and the default 1e-6 the tolerance is 2.5e-5 in quarters, so ends up to 1e-4 apart meet.
  auto quarterGap = [](const GYRMathPoint& a, const GYRMathPoint& b) {
    return gyrmodeler::Norm(0.25 * gyrmodeler::ToV3(a) - 0.25 * gyrmodeler::ToV3(b));
  };
  // Curves are joined in the order given; none is moved or turned round to make a fit.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    double gap = quarterGap(ends[i], starts[i + 1]);
    // Written as a negation so that a gap that is not a number raises too. The message multiplies
    // by 4 to show real lengths.
    if (!(gap <= tolerance))
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, op,
                         "the curves %zu and %zu do not meet (gap %g, tolerance %g)", i + 1, i + 2, 4.0 * gap,
                         4.0 * tolerance);
  }
  // An open wire is no error. A single full circle compares its own end with its own start and
  // counts as closed.
  bool closed = quarterGap(ends[n - 1], starts[0]) <= tolerance;

  // Stored in the member at once, so that Run can remove it if a later step raises.
  _body = GYRModelerBuilder::NewBody(op, _factory, "Wire");
  GYRDomain* domain = GYRModelerBuilder::NewDomain(op, _body, 1);
  GYRVertex* const first = GYRModelerBuilder::NewVertexAt(op, _body, starts[0]);
  GYRVertex* start = first;
  for (std::size_t i = 0; i < n; ++i) {
    bool last = i + 1 == n;
    // Closing reuses the first vertex, so three curves give three vertices when closed and four
    // when open. At a joint the end of the earlier curve sets the position; the next curve's
    // start, equal within the tolerance, is dropped.
    GYRVertex* end = last && closed ? first : GYRModelerBuilder::NewVertexAt(op, _body, ends[i]);
    const Piece& piece = _pieces[i];
    GYREdge* edge =
        GYRModelerBuilder::NewEdge(op, _body, piece.curve.Get(), piece.limits, piece.orientation, start, end);
    // The edges alone become cells of the domain. The vertices belong to the body and are reached
    // through the edges, so GetCellCount(0) of a wire is 0.
    GYRModelerBuilder::AddCell(domain, edge);
    start = end;
  }
  GYRModelerBuilder::AddDomain(_body, domain);
  GYRModelerBuilder::Complete(_body);
}

// ------------------------------------------------------------------ GYRTopSkin

GYRTopSkin::GYRTopSkin(GYRGeoFactory* factory, GYRTopData* topData, GYRSurface* surface,
                       const GYRSurLimits& limits)
    : GYRTopOperator(factory, topData), _surface(surface), _limits(limits) {}

GYRTopSkin::~GYRTopSkin() = default;

GYRTopSkin* GYRCreateTopSkin(GYRGeoFactory* factory, GYRTopData* topData, GYRSurface* surface,
                             const GYRSurLimits* limits) {
  static const char* const op = "GYRCreateTopSkin";
  GYRModelerFaultPoint(op);
  FactoryOrRaise(op, factory);
  if (!surface) GYR_MODELER_NULL(op, "the surface");
  HeldOrRaise(op, factory, surface);
  // Null limits mean the surface's own box. It is checked like a given one, so a surface with an
  // infinite box needs explicit limits.
  GYRSurLimits box = limits ? *limits : surface->GetParamBox();
  bool finite = std::isfinite(box.GetUMin()) && std::isfinite(box.GetUMax()) &&
                std::isfinite(box.GetVMin()) && std::isfinite(box.GetVMax());
  if (!finite || !(box.GetUMin() < box.GetUMax()) || !(box.GetVMin() < box.GetVMax()))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the box [%g, %g] x [%g, %g] is empty or not finite",
                       box.GetUMin(), box.GetUMax(), box.GetVMin(), box.GetVMax());
  if (GYRModelerFaults::OperatorCreationFails()) return nullptr;
  return new GYRTopSkin(factory, topData, surface, box);
}

// The face gets no loops: its parameter box alone bounds it, and no edges or vertices are made.
void GYRTopSkin::Build() {
  static const char* const op = "GYRTopSkin::Run";
  _body = GYRModelerBuilder::NewBody(op, _factory, "Skin");
  GYRDomain* domain = GYRModelerBuilder::NewDomain(op, _body, 2);
  GYRModelerBuilder::AddCell(domain, GYRModelerBuilder::NewFace(op, _body, _surface.Get(), _limits));
  GYRModelerBuilder::AddDomain(_body, domain);
  GYRModelerBuilder::Complete(_body);
}

// ------------------------------------------------------------------ GYRTopAssemble

GYRTopAssemble::GYRTopAssemble(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRBody& bodies)
    : GYRTopOperator(factory, topData) {
  // The operator keeps its own list, so the caller may change or drop his before Run.
  // GYRListPtrGYRBody counts from 1.
  _bodies.reserve(static_cast<std::size_t>(bodies.Size()));
  for (int i = 1; i <= bodies.Size(); ++i)
    _bodies.emplace_back(bodies[i]);
}

GYRTopAssemble::~GYRTopAssemble() = default;

GYRTopAssemble* GYRCreateTopAssemble(GYRGeoFactory* factory, GYRTopData* topData, GYRListPtrGYRBody* bodies) {
  static const char* const op = "GYRCreateTopAssemble";
  GYRModelerFaultPoint(op);
  FactoryOrRaise(op, factory);
  if (!bodies) GYR_MODELER_NULL(op, "the body list");
  if (bodies->Size() == 0)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the body list is empty: an assemble of nothing");
  for (int i = 1; i <= bodies->Size(); ++i) {
    GYRBody* body = (*bodies)[i];
    if (!body) GYR_MODELER_RAISEF(GYRModelerErrNullArgument, op, "the body %d is null", i);
    HeldOrRaise(op, factory, body);
    // A finished body refuses new cells and domains, so what is checked here is still what Run
    // copies. A body listed twice is accepted and copied twice.
    if (!body->IsCompleted())
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, op, "the body %d (T%u) is not finished", i, body->GetTag());
  }
  if (GYRModelerFaults::OperatorCreationFails()) return nullptr;
  return new GYRTopAssemble(factory, topData, *bodies);
}

namespace {

// Copies the cells of one source body into the target. Curves and surfaces are shared with the
// source; cells are new, and so is geometry that a vertex owns.
class Copier {
public:
  Copier(const char* operation, GYRBody* target) : _op(operation), _target(target) {}

  GYRCell* Copy(const GYRCell* cell) {
    if (const auto* vertex = dynamic_cast<const GYRVertex*>(cell)) return CopyVertex(vertex);
    // The two ends may be copied in either order. A closed edge, whose ends are one vertex, gets a
    // single copy because the second call finds the first one's entry.
    if (const auto* edge = dynamic_cast<const GYREdge*>(cell))
      return GYRModelerBuilder::NewEdge(_op, _target, edge->GetCurve(), edge->GetCurveLimits(),
                                        edge->GetOrientation(), CopyVertex(edge->GetStartVertex()),
                                        CopyVertex(edge->GetEndVertex()));
    // Whatever is neither vertex nor edge is taken to be a face, so another kind of cell needs a
    // branch of its own above.
    return GYRModelerBuilder::NewFaceLike(_op, _target, dynamic_cast<const GYRFace*>(cell));
  }

private:
  // One copy per source vertex, so shared vertices stay shared.
  GYRVertex* CopyVertex(const GYRVertex* vertex) {
    // An edge may lack an end vertex; its copy then lacks it too.
    if (!vertex) return nullptr;
    auto found = _vertices.find(vertex);
    if (found != _vertices.end()) return found->second;
    GYRGeometry* geometry = vertex->GetGeometry();
    GYRVertex* copy = nullptr;
    // Geometry without an owner is shared, as GYRCreateVertex does. Owned geometry depends on its
    // owner, so the branches below give the copy its own.
    if (!geometry || !geometry->GetOwner()) {
      copy = GYRModelerBuilder::NewVertexUsing(_op, _target, geometry);
    } else if (const auto* point = dynamic_cast<const GYRPoint*>(geometry)) {
      copy = GYRModelerBuilder::NewVertexAt(_op, _target, point->GetPoint());
    } else {
      // GYRVertex::SetGeometry lets in points and point groups, and points were handled above.
      const auto* group = static_cast<const GYRPointGroup*>(geometry);
      // Built from the owner down: the vertex, the group under it, then the points under the
      // group. The group becomes the geometry once it is filled.
      copy = GYRModelerBuilder::NewVertexUsing(_op, _target, nullptr);
      GYRPointGroup* groupCopy = GYRModelerBuilder::NewGroup(_op, copy);
      for (int i = 1; i <= group->GetPointCount(); ++i)
        GYRModelerBuilder::AddPointTo(
            groupCopy, GYRModelerBuilder::NewPoint(_op, groupCopy, group->GetPoint(i)->GetPoint()));
      GYRModelerBuilder::SetVertexGeometry(copy, groupCopy, true);
    }
    _vertices.emplace(vertex, copy);
    return copy;
  }

  const char* _op;
  GYRBody* _target;
  std::unordered_map<const GYRVertex*, GYRVertex*> _vertices;
};

} // namespace

// Copies the domains of the bodies, in list order, into one new body and leaves the sources as
// they are. Nothing is joined, so the tolerance is not used.
void GYRTopAssemble::Build() {
  static const char* const op = "GYRTopAssemble::Run";
  _body = GYRModelerBuilder::NewBody(op, _factory, "Assemble");
  for (const auto& source : _bodies) {
    // A copier for each entry: vertices shared inside a source stay shared, while bodies that
    // touch, or the same body listed twice, get separate vertices.
    Copier copier(op, _body);
    for (int d = 1; d <= source->GetDomainCount(); ++d) {
      const GYRDomain* domain = source->GetDomain(d);
      GYRDomain* copy = GYRModelerBuilder::NewDomain(op, _body, domain->GetDimension());
      for (int c = 1; c <= domain->GetCellCount(); ++c)
        GYRModelerBuilder::AddCell(copy, copier.Copy(domain->GetCell(c)));
      GYRModelerBuilder::AddDomain(_body, copy);
    }
  }
  GYRModelerBuilder::Complete(_body);
}
