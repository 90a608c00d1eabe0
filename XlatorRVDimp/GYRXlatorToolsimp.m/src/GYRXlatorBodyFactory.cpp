// GYRXlatorBodyFactory.cpp - the XlatorCreateBody overloads and their hook.
#include "GYRXlatorBodyFactory.h"

#include <memory>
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
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTrace.h"
#include "RVDTkCompatCtx.h"

namespace {

// The operators are deleted by their creator; unique_ptr does it on every path.
using WireOp = std::unique_ptr<GYRTopWire>;
using SkinOp = std::unique_ptr<GYRTopSkin>;
using AssembleOp = std::unique_ptr<GYRTopAssemble>;

// Discards a body through the object that holds it, and forgets it.
void RemoveBody(GYRBody*& body) {
  if (!body) return;
  if (GYRContainer* holder = body->GetContainer(true, 8)) holder->Remove(body, 1);
  body = nullptr;
}

// The catch side of a guarded region: takes the error, runs the region's own
// clean-up and absorbs the error; an error raised by the clean-up is passed on
// instead, after the first one is released.
template <class CleanUp>
void AbsorbError(const GYRError::ThrowSmartPtr& handle, CleanUp cleanUp) {
  GYRError* error = GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle);
  try {
    cleanUp();
  } catch (GYRError::ThrowSmartPtr& cleanUpHandle) {
    Flush(error);
    RVDTkCompatCtx::Rethrow(cleanUpHandle);
  }
  Flush(error);
}

// The point and the point group made for one vertex are free objects of the
// factory until the group and then the vertex take them. Whatever is still free
// when the vertex is done, or when an error cut it short, is removed, so that
// nothing unreachable stays in the factory. The point goes first: removing the
// group takes along the points it holds.
class VertexGeometry {
public:
  explicit VertexGeometry(GYRGeoFactory* factory) noexcept : _factory(factory) {}
  ~VertexGeometry() {
    _factory->Remove(point, 1);
    _factory->Remove(group, 1);
  }
  VertexGeometry(const VertexGeometry&) = delete;
  VertexGeometry& operator=(const VertexGeometry&) = delete;

  GYRPoint* point = nullptr;      // free until the group holds it
  GYRPointGroup* group = nullptr; // free until the vertex holds it

private:
  GYRGeoFactory* _factory;
};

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
  if (domain) domain->AddCell(vertex, 1);
  body->AddDomain(domain, 3);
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
  if (factory) body = factory->CreateBody(1, "Unknown", nullptr, 0);
  GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
  if (!body) return;
  if (GYRDomain* domain = body->CreateDomain(-1)) domain->AddCell(face, 1);
}

void XlatorCreateBody(GYRGeoFactory* factory, const GYRListPtrGYRMathPoint& points, GYRBody*& body,
                      const GYRXlatorTrace* trace, const char* prefix) {
  body = nullptr;
  const int n = points.Size();
  if (factory) {
    try {
      RVDTkCompatCtx guard;
      body = factory->CreateBody(1, "Unknown", nullptr, 0);
      if (body) {
        for (int i = 1; i <= n; ++i)
          if (const GYRMathPoint* at = points[i]) AddPointVertex(factory, body, *at);
        body->Completed(true, "", nullptr);
      }
    } catch (GYRError::ThrowSmartPtr& handle) {
      AbsorbError(handle, [&] { RemoveBody(body); });
    }
  }
  GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRCurve& curves,
                      GYRBody*& body, const GYRXlatorTrace* trace, const char* prefix) {
  const int n = curves.Size();
  GYRRawCollint orientations(n);
  for (int i = 1; i <= n; ++i)
    orientations.Append(1);
  XlatorCreateBody(factory, topData, curves, orientations, body, trace, prefix);
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRCurve& curves,
                      const GYRRawCollint& orientations, GYRBody*& body, const GYRXlatorTrace* trace,
                      const char* prefix) {
  body = nullptr;
  const int n = curves.Size();
  if (n == 0) return;
  // Declared before the arrays so that, leaving the function by any path, the
  // orientations, limits and curves are freed first and the operator last.
  WireOp op;
  std::vector<GYRCurve*> curveArray(static_cast<std::size_t>(n), nullptr);
  std::vector<GYRCrvLimits> limits(static_cast<std::size_t>(n));
  std::vector<short> orient(static_cast<std::size_t>(n), 1);
  for (int i = 1; i <= n; ++i) {
    GYRCurve* curve = curves[i];
    if (!curve) continue;
    const auto at = static_cast<std::size_t>(i - 1);
    curveArray[at] = curve;
    curve->GetLimits(limits[at]);
    orient[at] = static_cast<short>(orientations[i]);
  }
  try {
    RVDTkCompatCtx guard;
    op.reset(GYRCreateTopWire(factory, topData, n, curveArray.data(), limits.data(), orient.data()));
    if (!op) GYRRVDnull();
    op->Run();
    body = op->GetResult();
    GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
  } catch (GYRError::ThrowSmartPtr& handle) {
    AbsorbError(handle, [&] { RemoveBody(body); });
  }
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRPCurve& pcurves,
                      GYRBody*& body, const GYRXlatorTrace* trace, const char* prefix) {
  const int n = pcurves.Size();
  GYRListPtrGYRCurve curves(n);
  GYRRawCollint orientations(n);
  for (int i = 1; i <= n; ++i) {
    curves.Append(pcurves[i]);
    orientations.Append(1);
  }
  XlatorCreateBody(factory, topData, curves, orientations, body, trace, prefix);
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRPCurve& pcurves,
                      GYRListPtrGYRBody& bodies, const GYRXlatorTrace* trace, const char* prefix) {
  const int n = pcurves.Size();
  for (int i = 1; i <= n; ++i) {
    GYRBody* body = nullptr;
    WireOp op;
    try {
      RVDTkCompatCtx guard;
      GYRCrvLimits limits;
      GYRCurve* curve[1] = {pcurves[i]};
      if (curve[0]) curve[0]->GetLimits(limits);
      op.reset(GYRCreateTopWire(factory, topData, 1, curve, &limits, nullptr));
      if (op) {
        op->Run();
        body = op->GetResult();
        GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
      }
      op.reset();
    } catch (GYRError::ThrowSmartPtr& handle) {
      AbsorbError(handle, [&] { op.reset(); });
    }
    if (body) bodies.Append(body);
  }
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRSurface& surfaces,
                      GYRBody*& body, const GYRXlatorTrace* trace, const char* prefix) {
  body = nullptr;
  const int n = surfaces.Size();
  if (n == 0) return;
  // Declared so that, leaving the function by any path, the skin operator goes
  // first, then the surface array, the assemble operator and the list of skins.
  GYRListPtrGYRBody skins;
  AssembleOp assembleOp;
  std::vector<GYRSurface*> surfaceArray(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i)
    surfaceArray[static_cast<std::size_t>(i - 1)] = surfaces[i];
  SkinOp skinOp;
  try {
    RVDTkCompatCtx guard;
    for (GYRSurface* surface : surfaceArray) {
      skinOp.reset(GYRCreateTopSkin(factory, topData, surface, nullptr));
      if (!skinOp) GYRRVDnull();
      skinOp->Run();
      GYRBody* skin = skinOp->GetResult();
      if (skin) skins.Append(skin);
      GYRXlatorBodyFactory_BreakOnBody(skin, trace, prefix);
      skinOp.reset();
    }
    assembleOp.reset(GYRCreateTopAssemble(factory, topData, &skins));
    if (!assembleOp) GYRRVDnull();
    assembleOp->Run();
    body = assembleOp->GetResult();
    GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
  } catch (GYRError::ThrowSmartPtr& handle) {
    AbsorbError(handle, [&] { RemoveBody(body); });
  }
  for (int i = 1; i <= skins.Size(); ++i)
    RemoveBody(skins[i]);
}

void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData, GYRPoint* point, GYRBody*& body,
                      const GYRXlatorTrace* trace, const char* prefix) {
  body = nullptr;
  try {
    RVDTkCompatCtx guard;
    body = GYRCreateVertex(factory, topData, point);
  } catch (GYRError::ThrowSmartPtr& handle) {
    AbsorbError(handle, [&] { body = nullptr; });
  }
  GYRXlatorBodyFactory_BreakOnBody(body, trace, prefix);
}
