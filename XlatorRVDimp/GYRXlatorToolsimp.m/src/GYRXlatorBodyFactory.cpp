// GYRXlatorBodyFactory.cpp - the XlatorCreateBody overloads and their hook.
#include "GYRXlatorBodyFactory.h"

#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "GYRBody.h"
#include "GYRCreateTopAssemble.h"
#include "GYRCreateTopSkin.h"
#include "GYRCreateTopWire.h"
#include "GYRCreateVertex.h"
#include "GYRGeoFactory.h"
#include "GYRListPtrGYRBody.h"
#include "GYRListPtrGYRCurve.h"
#include "GYRListPtrGYRMathPoint.h"
#include "GYRListPtrGYRPCurve.h"
#include "GYRListPtrGYRSurface.h"
#include "GYRRVDnull.h"
#include "GYRRawCollint.h"
#include "GYRXlatorGuard.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTrace.h"

namespace {

// The values handed to the modeler; what they mean is the modeler's.
constexpr int kBodyKind = 1;
constexpr const char* kBodyName = "Unknown";
constexpr int kBodyFlags = 0;
constexpr int kFaceDomainDimension = -1;
constexpr int kAddCellMode = 1;
constexpr int kAddDomainMode = 3;
constexpr int kContainerLevel = 8; // the container query that finds the object holding a body
constexpr int kRemovalMode = 1;

// The operators are deleted by their creator; unique_ptr does it on every path.
using WireOp = std::unique_ptr<GYRTopWire>;
using SkinOp = std::unique_ptr<GYRTopSkin>;
using AssembleOp = std::unique_ptr<GYRTopAssemble>;

// Discards a body through the object that holds it, and forgets it.
void RemoveBody(GYRBody*& body) {
  if (!body) return;
  if (GYRContainer* holder = body->GetContainer(true, kContainerLevel)) holder->Remove(body, kRemovalMode);
  body = nullptr;
}

// The intermediate bodies of the surface overload: every one still listed is
// removed when the list goes, whichever way the overload is left. Room for all
// of them is made first, so that listing a body made never fails.
class SkinBodies {
public:
  explicit SkinBodies(int count) : _bodies(count) {}
  ~SkinBodies() {
    for (int i = 1; i <= _bodies.Size(); ++i)
      RemoveBody(_bodies[i]);
  }
  SkinBodies(const SkinBodies&) = delete;
  SkinBodies& operator=(const SkinBodies&) = delete;

  GYRListPtrGYRBody& List() noexcept { return _bodies; }

private:
  GYRListPtrGYRBody _bodies;
};

// The point and the point group made for one vertex are free objects of the
// factory until the group and then the vertex take them. Whatever is still free
// when the vertex is done, or when an error cut it short, is removed, so that
// nothing unreachable stays in the factory. The point goes first: removing the
// group takes along the points it holds.
class VertexGeometry {
public:
  explicit VertexGeometry(GYRGeoFactory* factory) noexcept : _factory(factory) {}
  ~VertexGeometry() {
    _factory->Remove(point, kRemovalMode);
    _factory->Remove(group, kRemovalMode);
  }
  VertexGeometry(const VertexGeometry&) = delete;
  VertexGeometry& operator=(const VertexGeometry&) = delete;

  GYRPoint* point = nullptr;      // free until the group holds it
  GYRPointGroup* group = nullptr; // free until the vertex holds it

private:
  GYRGeoFactory* _factory;
};

GYRBody* CreateEmptyBody(GYRGeoFactory* factory) {
  return factory->CreateBody(kBodyKind, kBodyName, nullptr, kBodyFlags);
}

// One vertex of the body on a point geometry at the position, in a domain of its own.
void AddPointVertex(GYRGeoFactory* factory, GYRBody* body, const GYRMathPoint& at) {
  GYRDomain* domain = body->CreateDomain();
  GYRVertex* vertex = body->CreateVertex();
  VertexGeometry made(factory);
  made.point = factory->CreatePoint(at);
  made.group = factory->CreatePointGroup();
  if (made.group) {
    made.group->AddPoint(made.point);
    made.point = nullptr;
  }
  if (vertex) {
    vertex->SetGeometry(made.group);
    made.group = nullptr;
  }
  if (domain) domain->AddCell(vertex, kAddCellMode);
  body->AddDomain(domain, kAddDomainMode);
}

// One wire body of the p-curve, appended to bodies when there is one. A modeler
// error is absorbed (a body obtained before it is still appended); any other
// exception reaches the caller with the body of this p-curve removed.
void AppendPCurveWire(GYRGeoFactory* factory, GYRTopData* topData, GYRPCurve* pcurve,
                      GYRListPtrGYRBody& bodies, const GYRXlatorTrace* trace, const char* prefix) {
  GYRBody* body = nullptr;
  WireOp op;
  try {
    XlatorRunAbsorbed(
        [&] {
          GYRCrvLimits limits;
          GYRCurve* curve[1] = {pcurve};
          if (curve[0]) curve[0]->GetLimits(limits);
          op.reset(GYRCreateTopWire(factory, topData, 1, curve, &limits, nullptr));
          if (!op) return;
          op->Run();
          body = op->GetResult();
          GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
          op.reset();
        },
        [&] { op.reset(); });
    if (body) bodies.Append(body);
  } catch (...) {
    RemoveBody(body);
    throw;
  }
}

// The arrays the wire operator is handed: within the call's own frame for
// the few curves an entity usually has, on the heap beyond, so that a wire of
// a handful of curves costs no allocation of its own.
constexpr std::size_t kWireOnStack = 16;

// Only the entries in use are made: the room on the stack is raw until then.
template <class T>
class WireArray {
  static_assert(std::is_trivially_destructible_v<T>, "the entries on the stack are never destroyed");

public:
  WireArray(std::size_t n, const T& fill) {
    if (n > kWireOnStack) {
      _heap.assign(n, fill);
      _data = _heap.data();
      return;
    }
    std::uninitialized_fill_n(reinterpret_cast<T*>(_stack), n, fill);
    _data = std::launder(reinterpret_cast<T*>(_stack));
  }
  WireArray(const WireArray&) = delete;
  WireArray& operator=(const WireArray&) = delete;

  T& operator[](std::size_t at) noexcept { return _data[at]; }
  T* Data() noexcept { return _data; }

private:
  alignas(T) unsigned char _stack[sizeof(T[kWireOnStack])];
  std::vector<T> _heap;
  T* _data = nullptr;
};

// The wire body of n curves, curveAt(i) with orientationAt(i) for i = 1..n
// (the orientation read for a curve that is there, before the guard). An
// empty wire returns at once.
template <class CurveAt, class OrientationAt>
void CreateWireBody(GYRGeoFactory* factory, GYRTopData* topData, int n, CurveAt curveAt,
                    OrientationAt orientationAt, GYRBody*& body, const GYRXlatorTrace* trace,
                    const char* prefix) {
  body = nullptr;
  if (n <= 0) return;
  // Declared before the arrays so that, leaving the function by any path, the
  // orientations, limits and curves are freed first and the operator last.
  WireOp op;
  const auto count = static_cast<std::size_t>(n);
  WireArray<GYRCurve*> curveArray(count, nullptr);
  WireArray<GYRCrvLimits> limits(count, GYRCrvLimits());
  WireArray<short> orient(count, 1);
  for (int i = 1; i <= n; ++i) {
    GYRCurve* curve = curveAt(i);
    if (!curve) continue;
    const auto at = static_cast<std::size_t>(i - 1);
    curveArray[at] = curve;
    curve->GetLimits(limits[at]);
    orient[at] = static_cast<short>(orientationAt(i));
  }
  XlatorRunAbsorbed(
      [&] {
        op.reset(GYRCreateTopWire(factory, topData, n, curveArray.Data(), limits.Data(), orient.Data()));
        if (!op) GYRRVDnull();
        op->Run();
        body = op->GetResult();
        GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
      },
      [&] { RemoveBody(body); });
}

} // namespace

int GYRXlatorBodyFactory_BreakOnBody(GYRBody* body, const GYRXlatorTrace* trace, const char* prefix) {
  const int tag = body ? static_cast<int>(body->GetTag()) : 0;
  if (trace) {
    GYRUnicodeString line;
    if (prefix) AddStr(line, "%s : ", prefix);
    AddStrTypTag(body, line, "GYRXlatorBodyFactory_BreakOnBody ", nullptr);
    line.Append("\n");
    trace->PrintCUS(line);
  }
  return tag;
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRFace*& face, GYRBody*& body, const GYRXlatorTrace* trace,
                      const char* prefix) {
  body = nullptr;
  if (factory) body = CreateEmptyBody(factory);
  GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
  if (!body) return;
  if (GYRDomain* domain = body->CreateDomain(kFaceDomainDimension)) domain->AddCell(face, kAddCellMode);
}

void XlatorCreateBody(GYRGeoFactory* factory, const GYRListPtrGYRMathPoint& points, GYRBody*& body,
                      const GYRXlatorTrace* trace, const char* prefix) {
  body = nullptr;
  const int n = points.Size();
  if (factory)
    XlatorRunAbsorbed(
        [&] {
          body = CreateEmptyBody(factory);
          if (!body) return;
          for (int i = 1; i <= n; ++i)
            if (const GYRMathPoint* at = points[i]) AddPointVertex(factory, body, *at);
          body->Completed(true, "", nullptr);
        },
        [&] { RemoveBody(body); });
  GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRCurve& curves,
                      GYRBody*& body, const GYRXlatorTrace* trace, const char* prefix) {
  CreateWireBody(
      factory, topData, curves.Size(), [&curves](int i) { return curves[i]; }, [](int) { return 1; }, body,
      trace, prefix);
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRCurve& curves,
                      const GYRRawCollint& orientations, GYRBody*& body, const GYRXlatorTrace* trace,
                      const char* prefix) {
  CreateWireBody(
      factory, topData, curves.Size(), [&curves](int i) { return curves[i]; },
      [&orientations](int i) { return orientations[i]; }, body, trace, prefix);
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRPCurve& pcurves,
                      GYRBody*& body, const GYRXlatorTrace* trace, const char* prefix) {
  CreateWireBody(
      factory, topData, pcurves.Size(), [&pcurves](int i) -> GYRCurve* { return pcurves[i]; },
      [](int) { return 1; }, body, trace, prefix);
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRPCurve& pcurves,
                      GYRListPtrGYRBody& bodies, const GYRXlatorTrace* trace, const char* prefix) {
  const int n = pcurves.Size();
  for (int i = 1; i <= n; ++i)
    AppendPCurveWire(factory, topData, pcurves[i], bodies, trace, prefix);
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRSurface& surfaces,
                      GYRBody*& body, const GYRXlatorTrace* trace, const char* prefix) {
  body = nullptr;
  const int n = surfaces.Size();
  if (n == 0) return;
  // Declared so that, leaving the function by any path, the skin bodies are
  // removed first, then the skin operator, the surface array and the assemble
  // operator go.
  AssembleOp assembleOp;
  std::vector<GYRSurface*> surfaceArray(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i)
    surfaceArray[static_cast<std::size_t>(i - 1)] = surfaces[i];
  SkinOp skinOp;
  SkinBodies skins(n);
  XlatorRunAbsorbed(
      [&] {
        for (GYRSurface* surface : surfaceArray) {
          skinOp.reset(GYRCreateTopSkin(factory, topData, surface, nullptr));
          if (!skinOp) GYRRVDnull();
          skinOp->Run();
          GYRBody* skin = skinOp->GetResult();
          if (skin) skins.List().Append(skin);
          GYRXlatorBodyFactory_BreakOnBody(skin, trace, prefix);
          skinOp.reset();
        }
        assembleOp.reset(GYRCreateTopAssemble(factory, topData, &skins.List()));
        if (!assembleOp) GYRRVDnull();
        assembleOp->Run();
        body = assembleOp->GetResult();
        GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
      },
      [&] { RemoveBody(body); });
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, GYRPoint* point, GYRBody*& body,
                      const GYRXlatorTrace* trace, const char* prefix) {
  body = nullptr;
  XlatorRunAbsorbed([&] { body = GYRCreateVertex(factory, topData, point); }, [&] { body = nullptr; });
  GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
}
