// XlatorBodyFactory_test.cpp - the XlatorCreateBody overloads and their hook, on the stand-in modeler.
//
// Every body is traced through a real file channel, and the file is read back
// character for character. The fault sweeps drive every modeler call an
// overload makes, and every container allocation of the stand-in: the n-th
// point of the call fails (a modeler error, or std::bad_alloc), for n = 1, 2,
// ... up to the first n the call passes untouched, each time on fresh geometry
// in a fresh factory, so the tags (and thus the hook lines) of a run are those
// of the clean run up to the fault.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "GYRBaseUnknown.h"
#include "GYRBody.h"
#include "GYREdge.h"
#include "GYRGeoFactory.h"
#include "GYRListPtrGYRBody.h"
#include "GYRListPtrGYRCurve.h"
#include "GYRListPtrGYRMathPoint.h"
#include "GYRListPtrGYRPCurve.h"
#include "GYRListPtrGYRSurface.h"
#include "GYRModelerError.h"
#include "GYRModelerFaults.h"
#include "GYRRawCollint.h"
#include "GYRTestSupport.h"
#include "GYRTopData.h"
#include "GYRXlatorBodyFactory.h"
#include "GYRXlatorTestScopes.h"
#include "GYRXlatorTrace.h"
#include "RVDTkCompatCtx.h"

namespace {

using gyrtest::ScopedTraceModes;

constexpr int kInputs = 3; // points, curves, p-curves and surfaces per world

// Fresh inputs in a fresh factory: points, curves joined end to end, p-curves
// joined end to end on a plane, parallel planes, one point geometry and one
// free face.
struct World {
  World() {
    const GYRMathPoint corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < kInputs; ++i) {
      positions.push_back(corners[i]);
      curves.Append(factory.CreateLine(corners[i], corners[i + 1]));
    }
    for (GYRMathPoint& at : positions)
      points.Append(&at);
    support = factory.CreatePlane(GYRMathPoint(0, 0, 0), GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0));
    const GYRSurParam uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < kInputs; ++i)
      pcurves.Append(factory.CreatePLine(support, uv[i], uv[i + 1]));
    for (int i = 0; i < kInputs; ++i)
      surfaces.Append(
          factory.CreatePlane(GYRMathPoint(0, 0, 2.0 + i), GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0)));
    point = factory.CreatePoint(GYRMathPoint(4, 5, 6));
    face = factory.CreateFace(support, nullptr);
  }

  GYRGeoFactory factory; // first member: outlives everything below
  GYRTopData topData;
  std::vector<GYRMathPoint> positions;
  GYRListPtrGYRMathPoint points;
  GYRListPtrGYRCurve curves;
  GYRPlane* support = nullptr;
  GYRListPtrGYRPCurve pcurves;
  GYRListPtrGYRSurface surfaces;
  GYRPoint* point = nullptr;
  GYRFace* face = nullptr;
};

// Class allocations still alive (modeler objects, errors): a released error or
// a removed body brings the figure back.
long LiveAllocations() {
  return GYRBaseUnknown::AllocationsMade() - GYRBaseUnknown::AllocationsReleased();
}

// What fails at the n-th point of a call: a modeler call raising a modeler
// error, or a container allocation of the stand-in throwing std::bad_alloc.
enum class Fault { kModelerError, kAllocation };

const char* FaultName(Fault fault) {
  return fault == Fault::kModelerError ? "modeler error" : "allocation failure";
}

// Points of that kind the call passes with injection off.
long PointsOf(Fault fault, const std::function<void()>& call) {
  GYRModelerFaults::Reset();
  GYRModelerFaults::SetCounting(true);
  call();
  const long passed = fault == Fault::kModelerError ? GYRModelerFaults::FaultPointsPassed()
                                                    : GYRModelerFaults::AllocationsPassed();
  GYRModelerFaults::Reset();
  return passed;
}

long FaultPointsOf(const std::function<void()>& call) {
  return PointsOf(Fault::kModelerError, call);
}

// Runs the call with its n-th point of that kind failing; true when the failure
// reached the caller (it must be the injected one).
bool ReachesCaller(Fault fault, int n, const std::function<void()>& call) {
  GYRModelerFaults::Reset();
  if (fault == Fault::kModelerError)
    GYRModelerFaults::FailCallAfter(n);
  else
    GYRModelerFaults::FailAllocationAfter(n);
  bool reached = false;
  try {
    call();
  } catch (GYRError::ThrowSmartPtr& handle) {
    reached = true;
    EXPECT_EQ(fault, Fault::kModelerError) << handle->GetMessageText();
    EXPECT_EQ(handle->GetId(), static_cast<unsigned int>(GYRModelerErrInjectedFault))
        << handle->GetMessageText();
  } catch (std::bad_alloc&) {
    reached = true;
    EXPECT_EQ(fault, Fault::kAllocation);
  }
  GYRModelerFaults::Reset();
  EXPECT_EQ(RVDTkCompatCtx::Depth(), 0);
  return reached;
}

// Discards a body as a caller does.
void Discard(GYRBody* body) {
  if (body) body->GetContainer(true, 8)->Remove(body, 1);
}

std::string HookLine(const char* prefix, const GYRGeometry* body) {
  std::string line = prefix ? std::string(prefix) + " : " : std::string();
  line += "GYRXlatorBodyFactory_BreakOnBody ";
  if (body) line += body->GetTypeName();
  line += "(T" + std::to_string(body ? body->GetTag() : 0u) + ")\n";
  return line;
}

// The first `count` lines of a text.
std::string FirstLines(const std::string& text, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count; ++i)
    end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

GYREdge* EdgeOf(GYRBody* body, int index) {
  return static_cast<GYREdge*>(body->GetDomain(1)->GetCell(index));
}

GYRBody* const kUntouched = reinterpret_cast<GYRBody*>(0x1); // never dereferenced

// One run of a fault sweep: fresh inputs, the caller's body variable, and what
// the factory held when the run began.
struct SweepRun {
  int n = 0;            // the failing point, from 1
  bool clean = false;   // n lies past the last point: nothing failed
  bool reached = false; // the failure reached the caller
  World w;
  GYRBody* body = kUntouched;
  GYRBody* held = nullptr; // a body the caller held before the call
  GYRListPtrGYRBody bodies;
  const int live = w.factory.LiveObjectCount();
  const long allocations = LiveAllocations();

  // The factory holds what it held and no class allocation is left alive.
  void ExpectNothingNew() const {
    EXPECT_EQ(w.factory.LiveObjectCount(), live);
    EXPECT_EQ(LiveAllocations(), allocations);
  }
};

// The steps of a sweep: prepare (may be empty) runs before the fault is armed,
// call is the call under test, check looks at the run afterwards.
struct SweepSteps {
  std::function<void(SweepRun&)> prepare;
  std::function<void(SweepRun&)> call;
  std::function<void(SweepRun&)> check;
};

// Makes each of the call's `points` points of that kind fail in turn, then runs
// it clean: n = 1 .. points + 1, each on a fresh run.
void SweepFaults(Fault fault, long points, const SweepSteps& steps) {
  for (int n = 1; n <= points + 1; ++n) {
    SCOPED_TRACE(std::string(FaultName(fault)) + " at point " + std::to_string(n));
    SweepRun run;
    run.n = n;
    run.clean = n > points;
    if (steps.prepare) steps.prepare(run);
    run.reached = ReachesCaller(fault, n, [&] { steps.call(run); });
    steps.check(run);
  }
}

// Whether the text is made of whole lines at the start of the other.
bool IsFirstLinesOf(const std::string& lines, const std::string& all) {
  return all.compare(0, lines.size(), lines) == 0 && (lines.empty() || lines.back() == '\n');
}

class XlatorBodyFactoryTest : public ::testing::Test {
protected:
  void SetUp() override { GYRModelerFaults::Reset(); }
  void TearDown() override { GYRModelerFaults::Reset(); }

  // What the hook printed since the last look.
  std::string NewLines() {
    const std::string all = gyrtest::ReadFile(_trace.GetRefCUSFullConst().ConvertToChar());
    std::string fresh = all.substr(_seen);
    _seen = all.size();
    return fresh;
  }
  const GYRXlatorTrace* Trace() const { return &_trace; }

  gyrtest::TempDir _dir;
  gyrtest::ScopedEnv _traceDir{"GYRTraceDir", _dir.str().c_str()};
  GYRXlatorTrace _trace{1, GYRXlatorTraceFile, "bodies.txt"};
  ScopedTraceModes _modes; // after the channel: the first channel of the process reads the modes
  std::size_t _seen = 0;
};

// ---------------------------------------------------------------- the hook

TEST_F(XlatorBodyFactoryTest, HookWorkedLines) {
  GYRGeoFactory factory;
  factory.SetNextTag(12);
  GYRBody* body = factory.CreateBody(1, "Unknown", nullptr, 0);
  body->SetTypeName("TestBody");
  struct Case {
    GYRBody* body;
    const char* prefix;
    int tag;
    const char* line;
  } cases[] = {
      {body, "Step2", 12, "Step2 : GYRXlatorBodyFactory_BreakOnBody TestBody(T12)\n"},
      {body, nullptr, 12, "GYRXlatorBodyFactory_BreakOnBody TestBody(T12)\n"},
      {nullptr, nullptr, 0, "GYRXlatorBodyFactory_BreakOnBody (T0)\n"},
      {nullptr, "Step2", 0, "Step2 : GYRXlatorBodyFactory_BreakOnBody (T0)\n"},
      {body, "100%s %d", 12, "100%s %d : GYRXlatorBodyFactory_BreakOnBody TestBody(T12)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(GYRXlatorBodyFactory_BreakOnBody(c.body, Trace(), c.prefix), c.tag);
    EXPECT_EQ(NewLines(), c.line);
  }
}

TEST_F(XlatorBodyFactoryTest, HookFollowsTraceModes) {
  GYRGeoFactory factory;
  factory.SetNextTag(12);
  GYRBody* body = factory.CreateBody(1, "Unknown", nullptr, 0);
  GYRXlatorTraceModeNOREFset(0);
  EXPECT_EQ(GYRXlatorBodyFactory_BreakOnBody(body, Trace(), "S"), 12);
  EXPECT_EQ(NewLines(), "S : GYRXlatorBodyFactory_BreakOnBody GYRBody(T12)(#1)\n");
  GYRXlatorTraceModeNOREFset(1);
  GYRXlatorTraceModeNOTAGset(1);
  EXPECT_EQ(GYRXlatorBodyFactory_BreakOnBody(body, Trace(), "S"), 12);
  EXPECT_EQ(NewLines(), "S : GYRXlatorBodyFactory_BreakOnBody GYRBody\n");
}

TEST_F(XlatorBodyFactoryTest, HookWithoutTracePrintsNothing) {
  GYRGeoFactory factory;
  factory.SetNextTag(40);
  GYRBody* body = factory.CreateBody(1, "Unknown", nullptr, 0);
  EXPECT_EQ(GYRXlatorBodyFactory_BreakOnBody(body, nullptr, "S"), 40);
  EXPECT_EQ(GYRXlatorBodyFactory_BreakOnBody(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(NewLines(), "");
}

// ---------------------------------------------------------------- face

TEST_F(XlatorBodyFactoryTest, FaceGoesIntoOneDomainOfANewBody) {
  World w;
  GYRBody* body = kUntouched;
  XlatorCreateBody(&w.factory, w.face, body, Trace(), "F");
  ASSERT_NE(body, nullptr);
  EXPECT_STREQ(body->GetName(), "Unknown");
  EXPECT_EQ(NewLines(), HookLine("F", body));
  ASSERT_NE(w.face->GetDomain(), nullptr);
  EXPECT_EQ(w.face->GetDomain()->GetBody(), body);
  // Nothing else is called on the body: the domain is not added, the body not finished.
  EXPECT_EQ(body->GetDomainCount(), 0);
  EXPECT_EQ(body->IsCompleted(), 0);
}

TEST_F(XlatorBodyFactoryTest, FaceWithNullFactoryTracesANullBody) {
  World w;
  GYRBody* body = kUntouched;
  const int live = w.factory.LiveObjectCount();
  XlatorCreateBody(nullptr, w.face, body, Trace(), nullptr);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(NewLines(), "GYRXlatorBodyFactory_BreakOnBody (T0)\n");
  EXPECT_EQ(w.factory.LiveObjectCount(), live);
}

// Not guarded: every fault reaches the caller; from the second call on, the
// body already made is the caller's (traced before the face is added).
TEST_F(XlatorBodyFactoryTest, FaceEveryFaultReachesTheCaller) {
  World clean;
  GYRBody* made = nullptr;
  const long points =
      FaultPointsOf([&] { XlatorCreateBody(&clean.factory, clean.face, made, nullptr, nullptr); });
  ASSERT_EQ(points, 3); // body, domain, add-cell
  RecordProperty("FaultPoints", static_cast<int>(points));
  SweepFaults(Fault::kModelerError, points,
              {nullptr, [&](SweepRun& r) { XlatorCreateBody(&r.w.factory, r.w.face, r.body, Trace(), "F"); },
               [&](SweepRun& r) {
                 EXPECT_EQ(r.reached, !r.clean);
                 if (r.n == 1) {
                   EXPECT_EQ(r.body, nullptr);
                   EXPECT_EQ(NewLines(), "");
                   EXPECT_EQ(r.w.factory.LiveObjectCount(), r.live);
                   return;
                 }
                 ASSERT_NE(r.body, nullptr);
                 EXPECT_EQ(NewLines(), HookLine("F", r.body));
                 EXPECT_EQ(r.w.face->GetDomain() != nullptr, r.clean);
                 if (!r.clean) {
                   Discard(r.body);
                   EXPECT_EQ(r.w.factory.LiveObjectCount(), r.live);
                 }
               }});
}

// ---------------------------------------------------------------- points

TEST_F(XlatorBodyFactoryTest, PointsBecomeOneVertexPerDomain) {
  World w;
  GYRBody* body = kUntouched;
  XlatorCreateBody(&w.factory, w.points, body, Trace(), "P");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(NewLines(), HookLine("P", body));
  EXPECT_EQ(body->IsCompleted(), 1);
  ASSERT_EQ(body->GetDomainCount(), kInputs);
  for (int i = 1; i <= kInputs; ++i) {
    SCOPED_TRACE(i);
    GYRDomain* domain = body->GetDomain(i);
    ASSERT_EQ(domain->GetCellCount(), 1);
    auto* vertex = static_cast<GYRVertex*>(domain->GetCell(1));
    ASSERT_TRUE(vertex->IsATypeOf(GYRTypeIdVertex));
    ASSERT_NE(vertex->GetGeometry(), nullptr);
    EXPECT_TRUE(vertex->GetGeometry()->IsATypeOf(GYRTypeIdPointGroup));
    GYRMathPoint at;
    ASSERT_TRUE(vertex->GetPosition(at));
    EXPECT_EQ(at.GetX(), w.positions[static_cast<std::size_t>(i - 1)].GetX());
    EXPECT_EQ(at.GetY(), w.positions[static_cast<std::size_t>(i - 1)].GetY());
  }
  const int live = w.factory.LiveObjectCount();
  Discard(body);
  EXPECT_EQ(w.factory.LiveObjectCount(), live - (1 + 4 * kInputs)); // body; domain, vertex, group, point each
}

TEST_F(XlatorBodyFactoryTest, PointsEmptyListGivesAFinishedEmptyBody) {
  GYRGeoFactory factory;
  GYRListPtrGYRMathPoint none;
  GYRBody* body = kUntouched;
  XlatorCreateBody(&factory, none, body, Trace(), nullptr);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->IsCompleted(), 1);
  EXPECT_EQ(body->GetDomainCount(), 0);
  EXPECT_EQ(NewLines(), HookLine(nullptr, body));
}

TEST_F(XlatorBodyFactoryTest, PointsWithNullFactoryTracesANullBody) {
  World w;
  GYRBody* body = kUntouched;
  XlatorCreateBody(nullptr, w.points, body, Trace(), nullptr);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(NewLines(), "GYRXlatorBodyFactory_BreakOnBody (T0)\n");
}

TEST_F(XlatorBodyFactoryTest, PointsNullEntryIsSkipped) {
  World w;
  GYRListPtrGYRMathPoint points;
  points.Append(&w.positions[0]);
  points.Append(nullptr);
  points.Append(&w.positions[2]);
  GYRBody* body = nullptr;
  XlatorCreateBody(&w.factory, points, body, Trace(), nullptr);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetDomainCount(), 2);
  EXPECT_EQ(NewLines(), HookLine(nullptr, body));
}

// Every call is guarded: body null, the hook still names the null body, and
// nothing made on the way stays in the factory (the point and point group of
// the vertex under way included).
TEST_F(XlatorBodyFactoryTest, PointsEveryFaultIsAbsorbed) {
  World clean;
  GYRBody* made = nullptr;
  const long points =
      FaultPointsOf([&] { XlatorCreateBody(&clean.factory, clean.points, made, nullptr, nullptr); });
  ASSERT_EQ(points, 2 + 8 * kInputs); // body; 8 calls per point; finish
  RecordProperty("FaultPoints", static_cast<int>(points));
  SweepFaults(Fault::kModelerError, points,
              {nullptr,
               [&](SweepRun& r) { XlatorCreateBody(&r.w.factory, r.w.points, r.body, Trace(), "P"); },
               [&](SweepRun& r) {
                 EXPECT_FALSE(r.reached);
                 if (r.clean) {
                   ASSERT_NE(r.body, nullptr);
                   EXPECT_EQ(NewLines(), HookLine("P", r.body));
                   return;
                 }
                 EXPECT_EQ(r.body, nullptr);
                 EXPECT_EQ(NewLines(), "P : GYRXlatorBodyFactory_BreakOnBody (T0)\n");
                 r.ExpectNothingNew();
               }});
}

// ---------------------------------------------------------------- wires

// The three overloads that make one wire body.
struct WireCase {
  const char* name;
  std::function<void(World&, GYRBody*&, const GYRXlatorTrace*)> call;
};

const GYRRawCollint& AllOnes() {
  static const GYRRawCollint ones = [] {
    GYRRawCollint values;
    for (int i = 0; i < kInputs; ++i)
      values.Append(1);
    return values;
  }();
  return ones;
}

const WireCase kWireCases[] = {
    {"curves",
     [](World& w, GYRBody*& body, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&w.factory, &w.topData, w.curves, body, trace, "W");
     }},
    {"oriented curves",
     [](World& w, GYRBody*& body, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&w.factory, &w.topData, w.curves, AllOnes(), body, trace, "W");
     }},
    {"p-curves, one body",
     [](World& w, GYRBody*& body, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&w.factory, &w.topData, w.pcurves, body, trace, "W");
     }},
};

TEST_F(XlatorBodyFactoryTest, WireOfTheCurvesInOrder) {
  for (const WireCase& c : kWireCases) {
    SCOPED_TRACE(c.name);
    World w;
    GYRBody* body = kUntouched;
    c.call(w, body, Trace());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(NewLines(), HookLine("W", body));
    ASSERT_EQ(body->GetDomainCount(), 1);
    ASSERT_EQ(body->GetDomain(1)->GetCellCount(), kInputs);
    const bool pcurves = std::string(c.name).find("p-curves") == 0;
    for (int i = 1; i <= kInputs; ++i) {
      SCOPED_TRACE(i);
      GYREdge* edge = EdgeOf(body, i);
      GYRCurve* curve = pcurves ? w.pcurves[i] : w.curves[i];
      EXPECT_EQ(edge->GetCurve(), curve);
      EXPECT_EQ(edge->GetOrientation(), 1);
      GYRCrvLimits own;
      curve->GetLimits(own);
      EXPECT_EQ(edge->GetCurveLimits().GetLow().GetParam(), own.GetLow().GetParam());
      EXPECT_EQ(edge->GetCurveLimits().GetHigh().GetParam(), own.GetHigh().GetParam());
    }
  }
}

TEST_F(XlatorBodyFactoryTest, CurvesAndAllOnesMakeTheSameCalls) {
  std::string lines[2];
  long points[2];
  for (int form = 0; form < 2; ++form) {
    World w;
    GYRBody* body = nullptr;
    points[form] = FaultPointsOf([&] { kWireCases[form].call(w, body, Trace()); });
    lines[form] = NewLines();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(lines[form], HookLine("W", body));
  }
  EXPECT_EQ(points[0], points[1]);
  EXPECT_EQ(lines[0], lines[1]); // same tags: the same objects were made in the same order
}

TEST_F(XlatorBodyFactoryTest, WireEmptyListReturnsAtOnce) {
  GYRGeoFactory factory;
  GYRListPtrGYRCurve curves;
  GYRListPtrGYRPCurve pcurves;
  GYRRawCollint orientations;
  const std::function<void(GYRBody*&)> calls[] = {
      [&](GYRBody*& body) { XlatorCreateBody(&factory, nullptr, curves, body, Trace(), "W"); },
      [&](GYRBody*& body) { XlatorCreateBody(&factory, nullptr, curves, orientations, body, Trace(), "W"); },
      [&](GYRBody*& body) { XlatorCreateBody(&factory, nullptr, pcurves, body, Trace(), "W"); },
  };
  for (const auto& call : calls) {
    GYRBody* body = kUntouched;
    EXPECT_EQ(FaultPointsOf([&] { call(body); }), 0);
    EXPECT_EQ(body, nullptr);
  }
  EXPECT_EQ(NewLines(), "");
  EXPECT_EQ(factory.LiveObjectCount(), 0);
}

TEST_F(XlatorBodyFactoryTest, WireOrientationsAreNarrowedTo16Bits) {
  // The second line runs backwards: the wire only joins when it is reversed.
  GYRGeoFactory factory;
  GYRListPtrGYRCurve curves;
  curves.Append(factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0)));
  curves.Append(factory.CreateLine(GYRMathPoint(2, 0, 0), GYRMathPoint(1, 0, 0)));
  struct Case {
    int second;
    int edgeOrientation; // 0: no body
  } cases[] = {{-1, -1}, {0xFFFF, -1}, {0x10001, 0}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    GYRRawCollint orientations;
    orientations.Append(0x10001); // 1 once narrowed
    orientations.Append(c.second);
    GYRBody* body = kUntouched;
    XlatorCreateBody(&factory, nullptr, curves, orientations, body, Trace(), nullptr);
    if (c.edgeOrientation == 0) {
      EXPECT_EQ(body, nullptr); // the modeler refused the disconnected wire
      EXPECT_EQ(NewLines(), "");
      continue;
    }
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(NewLines(), HookLine(nullptr, body));
    EXPECT_EQ(EdgeOf(body, 1)->GetOrientation(), 1);
    EXPECT_EQ(EdgeOf(body, 2)->GetOrientation(), c.edgeOrientation);
    Discard(body);
  }
  EXPECT_EQ(factory.LiveObjectCount(), 2);
}

// However many curves a wire has, each becomes its edge in order, within its
// own limits, with its orientation: every other line of the chain is made from
// its end and reversed.
TEST_F(XlatorBodyFactoryTest, LongWireKeepsEveryCurveInOrder) {
  for (const int n : {16, 17, 40}) {
    SCOPED_TRACE(n);
    GYRGeoFactory factory;
    GYRListPtrGYRCurve curves;
    GYRRawCollint orientations;
    for (int i = 0; i < n; ++i) {
      const GYRMathPoint from(i, 0.5 * (i % 3), 0), to(i + 1, 0.5 * ((i + 1) % 3), 0);
      const bool reversed = i % 2 == 1;
      curves.Append(reversed ? factory.CreateLine(to, from) : factory.CreateLine(from, to));
      orientations.Append(reversed ? -1 : 1);
    }
    GYRBody* body = kUntouched;
    XlatorCreateBody(&factory, nullptr, curves, orientations, body, Trace(), "W");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(NewLines(), HookLine("W", body));
    ASSERT_EQ(body->GetDomain(1)->GetCellCount(), n);
    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE(i);
      GYREdge* edge = EdgeOf(body, i);
      EXPECT_EQ(edge->GetCurve(), curves[i]);
      EXPECT_EQ(edge->GetOrientation(), orientations[i]);
      GYRCrvLimits own;
      curves[i]->GetLimits(own);
      EXPECT_EQ(edge->GetCurveLimits().GetLow().GetParam(), own.GetLow().GetParam());
      EXPECT_EQ(edge->GetCurveLimits().GetHigh().GetParam(), own.GetHigh().GetParam());
    }
    Discard(body);
    EXPECT_EQ(factory.LiveObjectCount(), n);
  }
}

// A null curve goes to the modeler as a null entry (its orientation unread),
// which refuses it; the error is absorbed like any other.
TEST_F(XlatorBodyFactoryTest, WireNullCurveIsRefusedByTheModeler) {
  World w;
  GYRListPtrGYRCurve curves;
  curves.Append(w.curves[1]);
  curves.Append(nullptr);
  GYRRawCollint orientations;
  orientations.Append(1); // none for the null curve: it is not read
  const int live = w.factory.LiveObjectCount();
  const long allocations = LiveAllocations();
  GYRBody* body = kUntouched;
  XlatorCreateBody(&w.factory, &w.topData, curves, orientations, body, Trace(), "W");
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(NewLines(), "");
  EXPECT_EQ(w.factory.LiveObjectCount(), live);
  EXPECT_EQ(LiveAllocations(), allocations);
}

// The orientations are read outside the guarded region: a missing one reaches the caller.
TEST_F(XlatorBodyFactoryTest, WireMissingOrientationReachesTheCaller) {
  World w;
  GYRRawCollint orientations;
  orientations.Append(1);
  GYRBody* body = kUntouched;
  EXPECT_THROW(XlatorCreateBody(&w.factory, &w.topData, w.curves, orientations, body, Trace(), "W"),
               GYRInternalError::ThrowSmartPtr);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(NewLines(), "");
}

TEST_F(XlatorBodyFactoryTest, WireWithNullFactoryIsAbsorbed) {
  World w;
  GYRBody* body = kUntouched;
  XlatorCreateBody(nullptr, &w.topData, w.curves, body, Trace(), "W");
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(NewLines(), "");
}

TEST_F(XlatorBodyFactoryTest, WireNullOperatorIsAbsorbed) {
  for (const WireCase& c : kWireCases) {
    SCOPED_TRACE(c.name);
    World w;
    const int live = w.factory.LiveObjectCount();
    GYRBody* body = kUntouched;
    GYRModelerFaults::FailNextOperatorCreation();
    c.call(w, body, Trace());
    GYRModelerFaults::Reset();
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(NewLines(), "");
    EXPECT_EQ(w.factory.LiveObjectCount(), live);
  }
}

// The limits queries come before the guarded region and reach the caller; the
// operator's creation, run and result are guarded. Either way body is null,
// no hook line is printed and the factory holds what it held.
TEST_F(XlatorBodyFactoryTest, WireEveryFault) {
  for (const WireCase& c : kWireCases) {
    SCOPED_TRACE(c.name);
    World clean;
    GYRBody* made = nullptr;
    const long points = FaultPointsOf([&] { c.call(clean, made, nullptr); });
    ASSERT_EQ(points, kInputs + 3); // limits per curve; creation, run, result
    RecordProperty(std::string("FaultPoints ") + c.name, static_cast<int>(points));
    SweepFaults(Fault::kModelerError, points,
                {nullptr, [&](SweepRun& r) { c.call(r.w, r.body, Trace()); },
                 [&](SweepRun& r) {
                   EXPECT_EQ(r.reached, r.n <= kInputs);
                   if (r.clean) {
                     ASSERT_NE(r.body, nullptr);
                     EXPECT_EQ(NewLines(), HookLine("W", r.body));
                     return;
                   }
                   EXPECT_EQ(r.body, nullptr);
                   EXPECT_EQ(NewLines(), "");
                   r.ExpectNothingNew();
                 }});
  }
}

// ---------------------------------------------------------------- p-curves, one body each

TEST_F(XlatorBodyFactoryTest, PCurvesAppendOneBodyEach) {
  World w;
  GYRBody* held = w.factory.CreateBody(1, "held", nullptr, 0);
  GYRListPtrGYRBody bodies;
  bodies.Append(held);
  bodies.Append(nullptr);
  XlatorCreateBody(&w.factory, &w.topData, w.pcurves, bodies, Trace(), "E");
  ASSERT_EQ(bodies.Size(), 2 + kInputs);
  EXPECT_EQ(bodies[1], held);
  EXPECT_EQ(bodies[2], nullptr);
  std::string expected;
  for (int i = 1; i <= kInputs; ++i) {
    SCOPED_TRACE(i);
    GYRBody* body = bodies[2 + i];
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->GetDomain(1)->GetCellCount(), 1);
    EXPECT_EQ(EdgeOf(body, 1)->GetCurve(), w.pcurves[i]);
    expected += HookLine("E", body);
  }
  EXPECT_EQ(NewLines(), expected);
}

TEST_F(XlatorBodyFactoryTest, PCurvesEmptyListAppendsNothing) {
  GYRGeoFactory factory;
  GYRListPtrGYRPCurve none;
  GYRListPtrGYRBody bodies;
  bodies.Append(nullptr);
  XlatorCreateBody(&factory, nullptr, none, bodies, Trace(), "E");
  EXPECT_EQ(bodies.Size(), 1);
  EXPECT_EQ(NewLines(), "");
}

// A null operator is no error: that p-curve adds nothing, the others go on.
TEST_F(XlatorBodyFactoryTest, PCurvesNullOperatorAddsNothing) {
  World w;
  GYRListPtrGYRBody bodies;
  GYRModelerFaults::FailNextOperatorCreation();
  XlatorCreateBody(&w.factory, &w.topData, w.pcurves, bodies, Trace(), "E");
  GYRModelerFaults::Reset();
  ASSERT_EQ(bodies.Size(), kInputs - 1);
  EXPECT_EQ(EdgeOf(bodies[1], 1)->GetCurve(), w.pcurves[2]);
  EXPECT_EQ(NewLines(), HookLine("E", bodies[1]) + HookLine("E", bodies[2]));
}

TEST_F(XlatorBodyFactoryTest, PCurvesNullEntryAddsNothing) {
  World w;
  GYRListPtrGYRPCurve pcurves;
  pcurves.Append(nullptr);
  pcurves.Append(w.pcurves[1]);
  GYRListPtrGYRBody bodies;
  const int live = w.factory.LiveObjectCount();
  XlatorCreateBody(&w.factory, &w.topData, pcurves, bodies, Trace(), nullptr);
  ASSERT_EQ(bodies.Size(), 1);
  EXPECT_EQ(NewLines(), HookLine(nullptr, bodies[1]));
  Discard(bodies[1]);
  EXPECT_EQ(w.factory.LiveObjectCount(), live);
}

// Each p-curve has its own guarded region (limits, creation, run, result): a
// fault costs only that p-curve's body.
TEST_F(XlatorBodyFactoryTest, PCurvesEveryFaultCostsOneBody) {
  constexpr int perCurve = 4;
  World clean;
  GYRListPtrGYRBody made;
  const long points = FaultPointsOf(
      [&] { XlatorCreateBody(&clean.factory, &clean.topData, clean.pcurves, made, nullptr, nullptr); });
  ASSERT_EQ(points, perCurve * kInputs);
  RecordProperty("FaultPoints", static_cast<int>(points));
  SweepFaults(Fault::kModelerError, points,
              {[](SweepRun& r) {
                 r.held = r.w.factory.CreateBody(1, "held", nullptr, 0);
                 r.bodies.Append(r.held);
               },
               [&](SweepRun& r) {
                 XlatorCreateBody(&r.w.factory, &r.w.topData, r.w.pcurves, r.bodies, Trace(), "E");
               },
               [&](SweepRun& r) {
                 EXPECT_FALSE(r.reached);
                 const int lost = r.clean ? 0 : (r.n - 1) / perCurve + 1; // the p-curve whose call failed
                 ASSERT_EQ(r.bodies.Size(), 1 + kInputs - (lost ? 1 : 0));
                 EXPECT_EQ(r.bodies[1], r.held);
                 std::string expected;
                 for (int i = 2, curve = 1; i <= r.bodies.Size(); ++i, ++curve) {
                   if (curve == lost) ++curve;
                   EXPECT_EQ(EdgeOf(r.bodies[i], 1)->GetCurve(), r.w.pcurves[curve]);
                   expected += HookLine("E", r.bodies[i]);
                 }
                 EXPECT_EQ(NewLines(), expected);
                 for (int i = 1; i <= r.bodies.Size(); ++i)
                   Discard(r.bodies[i]);
                 r.ExpectNothingNew();
               }});
}

// ---------------------------------------------------------------- surfaces

TEST_F(XlatorBodyFactoryTest, SurfacesJoinedAndSkinsRemoved) {
  World w;
  const int live = w.factory.LiveObjectCount();
  GYRBody* body = kUntouched;
  XlatorCreateBody(&w.factory, &w.topData, w.surfaces, body, Trace(), "S");
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->GetDomainCount(), kInputs);
  for (int i = 1; i <= kInputs; ++i) {
    auto* face = static_cast<GYRFace*>(body->GetDomain(i)->GetCell(1));
    EXPECT_EQ(face->GetSurface(), w.surfaces[i]);
  }
  // n + 1 lines: the skins, then the joined body; the skins are gone.
  const std::string lines = NewLines();
  const std::string skins = FirstLines(lines, kInputs);
  EXPECT_EQ(lines, skins + HookLine("S", body));
  std::size_t at = 0;
  for (int i = 0; i < kInputs; ++i) {
    const std::size_t tag = skins.find("(T", at) + 2;
    EXPECT_EQ(skins.compare(at, tag - at, "S : GYRXlatorBodyFactory_BreakOnBody GYRBody(T"), 0);
    EXPECT_EQ(w.factory.FindObject(static_cast<unsigned int>(std::stoul(skins.substr(tag)))), nullptr);
    at = skins.find('\n', at) + 1;
  }
  Discard(body);
  EXPECT_EQ(w.factory.LiveObjectCount(), live);
}

TEST_F(XlatorBodyFactoryTest, SurfacesEmptyListReturnsAtOnce) {
  GYRGeoFactory factory;
  GYRListPtrGYRSurface none;
  GYRBody* body = kUntouched;
  EXPECT_EQ(FaultPointsOf([&] { XlatorCreateBody(&factory, nullptr, none, body, Trace(), "S"); }), 0);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(NewLines(), "");
}

TEST_F(XlatorBodyFactoryTest, SurfacesNullSkinOperatorIsAbsorbed) {
  World w;
  const int live = w.factory.LiveObjectCount();
  GYRBody* body = kUntouched;
  GYRModelerFaults::FailNextOperatorCreation();
  XlatorCreateBody(&w.factory, &w.topData, w.surfaces, body, Trace(), "S");
  GYRModelerFaults::Reset();
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(NewLines(), "");
  EXPECT_EQ(w.factory.LiveObjectCount(), live);
}

TEST_F(XlatorBodyFactoryTest, SurfacesNullEntryIsAbsorbed) {
  World w;
  GYRListPtrGYRSurface surfaces;
  surfaces.Append(w.surfaces[1]);
  surfaces.Append(nullptr);
  const int live = w.factory.LiveObjectCount();
  GYRBody* body = kUntouched;
  XlatorCreateBody(&w.factory, &w.topData, surfaces, body, Trace(), nullptr);
  EXPECT_EQ(body, nullptr);
  const std::string lines = NewLines();
  EXPECT_EQ(FirstLines(lines, 1), lines); // the first skin's line only
  EXPECT_EQ(lines.rfind("GYRXlatorBodyFactory_BreakOnBody GYRBody(T", 0), 0u);
  EXPECT_EQ(w.factory.LiveObjectCount(), live);
}

// Every call is guarded: body null, the skins made so far traced and removed.
TEST_F(XlatorBodyFactoryTest, SurfacesEveryFaultIsAbsorbed) {
  constexpr int perOperator = 3; // creation, run, result
  World first;
  GYRBody* made = nullptr;
  const long points = FaultPointsOf(
      [&] { XlatorCreateBody(&first.factory, &first.topData, first.surfaces, made, Trace(), "S"); });
  const std::string clean = NewLines();
  ASSERT_EQ(points, perOperator * (kInputs + 1));
  RecordProperty("FaultPoints", static_cast<int>(points));
  SweepFaults(
      Fault::kModelerError, points,
      {nullptr,
       [&](SweepRun& r) { XlatorCreateBody(&r.w.factory, &r.w.topData, r.w.surfaces, r.body, Trace(), "S"); },
       [&](SweepRun& r) {
         EXPECT_FALSE(r.reached);
         if (r.clean) {
           ASSERT_NE(r.body, nullptr);
           EXPECT_EQ(NewLines(), clean);
           return;
         }
         EXPECT_EQ(r.body, nullptr);
         EXPECT_EQ(NewLines(), FirstLines(clean, (r.n - 1) / perOperator));
         r.ExpectNothingNew();
       }});
}

// ---------------------------------------------------------------- point

TEST_F(XlatorBodyFactoryTest, PointBecomesAVertexBody) {
  World w;
  GYRBody* body = kUntouched;
  XlatorCreateBody(&w.factory, &w.topData, w.point, body, Trace(), "V");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetCellCount(0), 1);
  EXPECT_EQ(NewLines(), HookLine("V", body));
}

TEST_F(XlatorBodyFactoryTest, PointFaultsAreAbsorbedAndTraced) {
  World clean;
  GYRBody* made = nullptr;
  const long points = FaultPointsOf(
      [&] { XlatorCreateBody(&clean.factory, &clean.topData, clean.point, made, nullptr, nullptr); });
  ASSERT_EQ(points, 1);
  RecordProperty("FaultPoints", static_cast<int>(points));
  World w;
  const int live = w.factory.LiveObjectCount();
  const long allocations = LiveAllocations();
  GYRBody* body = kUntouched;
  EXPECT_FALSE(ReachesCaller(Fault::kModelerError, 1,
                             [&] { XlatorCreateBody(&w.factory, &w.topData, w.point, body, Trace(), "V"); }));
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(NewLines(), "V : GYRXlatorBodyFactory_BreakOnBody (T0)\n");
  EXPECT_EQ(w.factory.LiveObjectCount(), live);
  EXPECT_EQ(LiveAllocations(), allocations);
  // A null point is refused by the modeler, absorbed the same way.
  XlatorCreateBody(&w.factory, &w.topData, nullptr, body, Trace(), nullptr);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(NewLines(), "GYRXlatorBodyFactory_BreakOnBody (T0)\n");
}

// ---------------------------------------------------------------- every exception

// The eight overloads, each as a translator calls it; the p-curve overload that
// makes one body each appends to the run's list, which holds a body already.
struct OverloadCase {
  const char* name;
  bool guarded;
  bool appends; // gives its bodies in a list, not through a body variable
  std::function<void(SweepRun&, const GYRXlatorTrace*)> call;
};

const OverloadCase kOverloads[] = {
    {"face", false, false,
     [](SweepRun& r, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&r.w.factory, r.w.face, r.body, trace, "X");
     }},
    {"points", true, false,
     [](SweepRun& r, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&r.w.factory, r.w.points, r.body, trace, "X");
     }},
    {"curves", true, false,
     [](SweepRun& r, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&r.w.factory, &r.w.topData, r.w.curves, r.body, trace, "X");
     }},
    {"oriented curves", true, false,
     [](SweepRun& r, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&r.w.factory, &r.w.topData, r.w.curves, AllOnes(), r.body, trace, "X");
     }},
    {"p-curves, one body", true, false,
     [](SweepRun& r, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&r.w.factory, &r.w.topData, r.w.pcurves, r.body, trace, "X");
     }},
    {"p-curves, one body each", true, true,
     [](SweepRun& r, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&r.w.factory, &r.w.topData, r.w.pcurves, r.bodies, trace, "X");
     }},
    {"surfaces", true, false,
     [](SweepRun& r, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&r.w.factory, &r.w.topData, r.w.surfaces, r.body, trace, "X");
     }},
    {"point", true, false,
     [](SweepRun& r, const GYRXlatorTrace* trace) {
       XlatorCreateBody(&r.w.factory, &r.w.topData, r.w.point, r.body, trace, "X");
     }},
};

void HoldABody(SweepRun& r) {
  r.held = r.w.factory.CreateBody(1, "held", nullptr, 0);
  r.bodies.Append(r.held);
}

// Gives back to the factory every body the run's caller holds.
void DiscardAll(SweepRun& r) {
  if (r.body != kUntouched) Discard(r.body);
  for (int i = 1; i <= r.bodies.Size(); ++i)
    Discard(r.bodies[i]);
}

// Memory running out anywhere in a call (any container allocation of the
// stand-in) reaches the caller as std::bad_alloc; the caller's body is then
// null, and the factory holds nothing new: no half-made body, skin, fetched
// wire body or operator result. Only the face overload, which is not guarded,
// may leave the caller the body it made, traced. The lines printed are those
// of the clean run up to the failure.
TEST_F(XlatorBodyFactoryTest, EveryAllocationFailureLeavesNothingBehind) {
  AllOnes(); // made before any count: its own allocations are none of a call's
  for (const OverloadCase& c : kOverloads) {
    SCOPED_TRACE(c.name);
    SweepRun first;
    HoldABody(first);
    const long points = PointsOf(Fault::kAllocation, [&] { c.call(first, Trace()); });
    const std::string clean = NewLines();
    // A body of one domain of one cell (a face's, a point's) keeps both in
    // its own lists: no container allocation to fail. Every other one has some.
    const std::string name = c.name;
    if (name == "face" || name == "point") {
      EXPECT_EQ(points, 0);
    } else {
      EXPECT_GT(points, 0);
    }
    RecordProperty(std::string("AllocationPoints ") + c.name, static_cast<int>(points));
    SweepFaults(Fault::kAllocation, points,
                {HoldABody, [&](SweepRun& r) { c.call(r, Trace()); },
                 [&](SweepRun& r) {
                   EXPECT_EQ(r.reached, !r.clean);
                   const std::string lines = NewLines();
                   if (r.clean) {
                     EXPECT_EQ(lines, clean);
                     return;
                   }
                   EXPECT_TRUE(IsFirstLinesOf(lines, clean)) << lines;
                   if (c.appends) {
                     EXPECT_EQ(r.body, kUntouched);
                   } else if (c.guarded) {
                     EXPECT_EQ(r.body, nullptr);
                   }
                   ASSERT_GE(r.bodies.Size(), 1);
                   EXPECT_EQ(r.bodies[1], r.held);
                   DiscardAll(r);
                   r.ExpectNothingNew();
                 }});
  }
}

// Each guard is set up before its region: an error raised while it is set up
// reaches the caller as it is, before anything is made or traced; it is never
// taken for an error of the region (which would be absorbed).
TEST_F(XlatorBodyFactoryTest, GuardSetUpErrorReachesTheCaller) {
  for (const OverloadCase& c : kOverloads) {
    if (!c.guarded) continue;
    SCOPED_TRACE(c.name);
    SweepRun r;
    HoldABody(r);
    GYRModelerFaults::FailNextGuard();
    bool reached = false;
    try {
      c.call(r, Trace());
    } catch (GYRInternalError::ThrowSmartPtr& handle) {
      reached = true;
      EXPECT_STREQ(handle->GetMessageId(), "GuardSetUp");
    }
    GYRModelerFaults::Reset();
    EXPECT_TRUE(reached);
    EXPECT_EQ(RVDTkCompatCtx::Depth(), 0);
    EXPECT_EQ(r.body, c.appends ? kUntouched : nullptr);
    EXPECT_EQ(r.bodies.Size(), 1);
    EXPECT_EQ(NewLines(), "");
    DiscardAll(r);
    r.ExpectNothingNew();
  }
}

// ---------------------------------------------------------------- no trace

TEST_F(XlatorBodyFactoryTest, NullTraceMakesTheBodiesSilently) {
  World w;
  GYRBody* made[6] = {};
  XlatorCreateBody(&w.factory, w.face, made[0], nullptr, "X");
  XlatorCreateBody(&w.factory, w.points, made[1], nullptr, "X");
  XlatorCreateBody(&w.factory, &w.topData, w.curves, made[2], nullptr, "X");
  XlatorCreateBody(&w.factory, &w.topData, w.pcurves, made[3], nullptr, "X");
  XlatorCreateBody(&w.factory, &w.topData, w.surfaces, made[4], nullptr, "X");
  XlatorCreateBody(&w.factory, &w.topData, w.point, made[5], nullptr, "X");
  for (GYRBody* body : made)
    EXPECT_NE(body, nullptr);
  GYRListPtrGYRBody bodies;
  XlatorCreateBody(&w.factory, &w.topData, w.pcurves, bodies, nullptr, "X");
  EXPECT_EQ(bodies.Size(), kInputs);
  EXPECT_EQ(NewLines(), "");
}

} // namespace
