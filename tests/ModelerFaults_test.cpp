// Fault injection: each switch, what counts as a fault point, and clean-up under every fault.
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GYRCreateTopWire.h"
#include "GYRDynCreateMassProperties1D.h"
#include "GYRGeoFactory.h"
#include "GYRInternalError.h"
#include "GYRListPtrGYRBody.h"
#include "GYRRawCollint.h"
#include "ModelerTestSupport.h"
#include "RVDTkCompatCtx.h"

namespace {

// Each test gets a fresh fixture, and with it an empty factory, so object counts start anew.
// Objects needed as mere input are made before a switch is armed, because making them would
// otherwise use up the fault.
class ModelerFaults : public gyrtest::ModelerFaultsReset {
protected:
  GYRGeoFactory factory;
  // Every call is itself a fault point, so its place before or after the arming of a switch
  // matters.
  GYRLine* Line(double x0, double x1) {
    return factory.CreateLine(GYRMathPoint(x0, 0, 0), GYRMathPoint(x1, 0, 0));
  }

  // A wire made as the body factory makes one: limits queried, operator created, run, result, deleted;
  // a half-made body removed on error.
  void CarefulWire(GYRCurve** curves, int n) {
    // Held by a smart pointer because GetLimits, the creation, Run and GetResult may each raise
    // before the end of the method.
    std::unique_ptr<GYRCrvLimits[]> limits(new GYRCrvLimits[n]);
    for (int i = 0; i < n; ++i)
      curves[i]->GetLimits(limits[i]);
    std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, n, curves, limits.get(), nullptr));
    // Stays null until GetResult has returned, which tells the handler whether there is a body to
    // remove.
    GYRBody* body = nullptr;
    try {
      op->Run();
      body = op->GetResult();
      body->GetTag();
    } catch (...) {
      // If Run or GetResult raises, body is still null and nothing is removed here. Whatever Run
      // made must then go with the operator, which is deleted as the exception leaves the method.
      if (body) body->GetContainer(true, 8)->Remove(body, 1);
      throw;
    }
    body->GetContainer(true, 8)->Remove(body, 1);
  }
};

TEST_F(ModelerFaults, NthCallFromNowRaises) {
  // The count starts at the arming: Line(0, 1) is call 1, GetLimits is call 2, and Line(1, 2) is
  // call 3, which raises.
  GYRModelerFaults::FailCallAfter(3);
  GYRLine* line = Line(0, 1);
  GYRCrvLimits limits;
  line->GetLimits(limits);
  EXPECT_MODELER_ERROR(Line(1, 2), GYRModelerErrInjectedFault, "GYRGeoFactory::CreateLine: injected fault");
  EXPECT_NE(Line(1, 2), nullptr) << "one fault only";
}

TEST_F(ModelerFaults, InfallibleCallsAreNoFaultPoints) {
  // Both objects are made before counting starts, since each creation would count as a fault
  // point.
  GYRLine* line = Line(0, 1);
  GYRBody* body = factory.CreateBody(1, "Unknown", nullptr, 0);
  GYRModelerFaults::SetCounting(true);
  // Armed for the very next fault point, so if one of the calls below were a fault point it would
  // raise at once and not merely show in the count.
  GYRModelerFaults::FailCallAfter(1);
  line->GetTag();
  line->GetTypeName();
  line->IsATypeOf(0x3410004u);
  line->GetReferenceValue(11);
  line->SetTypeName("X");
  factory.LiveObjectCount();
  // The removal must not be a fault point, because CarefulWire relies on it for cleaning up while
  // a fault is already being handled.
  body->GetContainer(true, 8)->Remove(body, 1);
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 0);
  EXPECT_MODELER_ERROR(Line(1, 2), GYRModelerErrInjectedFault, "CreateLine");
  // The call that raised is counted too.
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 1);
}

TEST_F(ModelerFaults, NextOperatorCreationGivesNull) {
  GYRCurve* curves[] = {Line(0, 1)};
  GYRModelerFaults::FailNextOperatorCreation();
  int before = factory.LiveObjectCount();
  EXPECT_EQ(GYRCreateTopWire(&factory, nullptr, 1, curves, nullptr, nullptr), nullptr);
  // The null result must not leave a half-made object in the factory.
  EXPECT_EQ(factory.LiveObjectCount(), before);
  std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, 1, curves, nullptr, nullptr));
  EXPECT_NE(op, nullptr) << "the switch is used up";
  // The switch is not tied to one kind of operator: the creation of mass properties obeys it as
  // well.
  GYRModelerFaults::FailNextOperatorCreation();
  EXPECT_EQ(GYRDynCreateMassProperties1D(curves[0]), nullptr);
}

// This switch makes the allocation of a modeler object yield null. A creation passes the null on
// to its caller, while Run turns it into an error. Container allocations have a switch of their
// own, which throws std::bad_alloc.
TEST_F(ModelerFaults, NextAllocationYieldsNull) {
  int before = factory.LiveObjectCount();
  GYRModelerFaults::FailNextAllocation();
  EXPECT_EQ(Line(0, 1), nullptr);
  EXPECT_EQ(factory.LiveObjectCount(), before);
  GYRCurve* curves[] = {Line(0, 1)};
  std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, 1, curves, nullptr, nullptr));
  // Counted again because the line in curves was added since. The operator also exists by now, so
  // the failure falls inside Run.
  before = factory.LiveObjectCount();
  GYRModelerFaults::FailNextAllocation();
  EXPECT_MODELER_ERROR(op->Run(), GYRModelerErrNoMemory, "GYRTopWire::Run: a class allocation yielded null");
  EXPECT_EQ(factory.LiveObjectCount(), before);
  EXPECT_EQ(op->GetResult(), nullptr);
}

TEST_F(ModelerFaults, CountingSeesEveryFaultPointOfAWire) {
  GYRCurve* curves[] = {Line(0, 1), Line(1, 2)};
  // Switched on after the two lines are made, so that only the calls of CarefulWire are counted.
  GYRModelerFaults::SetCounting(true);
  CarefulWire(curves, 2);
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 5) << "two GetLimits, the creation, Run, GetResult";
  GYRModelerFaults::Reset();
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 0);
}

// With three curves CarefulWire passes 3 + 1 + 1 + 1 = 6 fault points: n = 1 to 3 fails a
// GetLimits, 4 the creation, 5 Run and 6 GetResult. A change in the number of fallible calls in
// CarefulWire must be followed in both limits used here.
TEST_F(ModelerFaults, EveryFaultOfAWireLeavesNothingBehind) {
  GYRCurve* curves[] = {Line(0, 1), Line(1, 2), Line(2, 3)};
  int before = factory.LiveObjectCount();
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    GYRModelerFaults::FailCallAfter(n);
    EXPECT_MODELER_ERROR(CarefulWire(curves, 3), GYRModelerErrInjectedFault, "injected fault");
    EXPECT_EQ(factory.LiveObjectCount(), before);
  }
  // One more than there are fault points, so this run must finish without an error. That shows the
  // loop above reached the last of them.
  GYRModelerFaults::FailCallAfter(7);
  CarefulWire(curves, 3);
  // The unused seventh fault is still armed here and would hit the next fallible call.
  GYRModelerFaults::Reset();
  EXPECT_EQ(factory.LiveObjectCount(), before);
}

TEST_F(ModelerFaults, EvaluationsAndQueriesAreFaultPoints) {
  GYRPlane* plane = factory.CreatePlane(GYRMathPoint(), GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0));
  GYRPLine* pline = factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(1, 1));
  GYRMathPoint p;
  GYRSurParam uv;
  // The operation name serves twice, as the trace and as the start of the expected message. The
  // two Eval cases differ only in the type of the output pointer, which picks the overload for a
  // point in space or for surface parameters.
  struct Case {
    const char* operation;
    std::function<void()> call;
  } cases[] = {
      {"GYRCurve::Eval", [&] { pline->Eval(GYRCrvParam(0.5), GYRCrvEvalCommand::EvalPoint, &p); }},
      {"GYRPCurve::Eval", [&] { pline->Eval(GYRCrvParam(0.5), GYRCrvEvalCommand::EvalPoint, &uv); }},
      {"GYRPCurve::GetSupport", [&] { pline->GetSupport(); }},
      {"GYRSurface::IsClosedU", [&] { plane->IsClosedU(); }},
      {"GYRSurface::IsClosedV", [&] { plane->IsClosedV(); }},
      {"GYRDynCreateMassProperties1D", [&] { delete GYRDynCreateMassProperties1D(pline); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Armed anew for each case, since a fault is used up when it raises. Here the creation of mass
    // properties raises, whereas FailNextOperatorCreation makes it return null.
    GYRModelerFaults::FailCallAfter(1);
    EXPECT_MODELER_ERROR(c.call(), GYRModelerErrInjectedFault, std::string(c.operation) + ": injected fault");
  }
}

TEST_F(ModelerFaults, ResetTurnsEverythingOff) {
  GYRModelerFaults::FailCallAfter(1);
  GYRModelerFaults::FailNextOperatorCreation();
  GYRModelerFaults::FailAllocationAfter(1);
  GYRModelerFaults::FailNextGuard();
  GYRModelerFaults::Reset();
  // The first object of this factory passes a fault point and also allocates the object tables, so
  // it would trip either of the two counted switches if one were still armed. The operator and the
  // guard below try the other two.
  GYRCurve* curves[] = {Line(0, 1)};
  std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, 1, curves, nullptr, nullptr));
  EXPECT_NE(op, nullptr);
  EXPECT_NO_THROW(RVDTkCompatCtx guard);
}

// ---------------------------------------------------------------- container allocations

TEST_F(ModelerFaults, NthContainerAllocationFromNowThrows) {
  GYRRawCollint values;
  GYRModelerFaults::FailAllocationAfter(2);
  values.Append(1); // the first growth: room for one
  // Room for one is full after the first append, so this one has to grow the list and meets the
  // second allocation.
  EXPECT_THROW(values.Append(2), std::bad_alloc);
  EXPECT_EQ(values.Size(), 1) << "a failed growth changes nothing";
  values.Append(3);
  EXPECT_EQ(values.Size(), 2) << "one failure only";
  // Indices start at 1. The refused 2 was never stored, so 3 takes the second place.
  EXPECT_EQ(values[2], 3);
}

// Only a real growth allocates: appends into room already made pass no allocation point.
TEST_F(ModelerFaults, CountingSeesEveryContainerAllocation) {
  GYRModelerFaults::SetCounting(true);
  // The room asked for is allocated at once, as allocation 1. Four appends fill it, and the fifth
  // causes allocation 2.
  GYRRawCollint values(4);
  EXPECT_EQ(GYRModelerFaults::AllocationsPassed(), 1);
  for (int i = 0; i < 4; ++i)
    values.Append(i);
  EXPECT_EQ(GYRModelerFaults::AllocationsPassed(), 1);
  values.Append(4);
  EXPECT_EQ(GYRModelerFaults::AllocationsPassed(), 2);
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 0) << "the two counts are apart";
  GYRModelerFaults::Reset();
  EXPECT_EQ(GYRModelerFaults::AllocationsPassed(), 0);
}

// The objects an operation works on, made afresh for each run.
struct Scene {
  // Runs before a switch is armed, so that neither the counts nor the failures include the set-up.
  Scene() {
    for (int i = 0; i < 3; ++i)
      lines[i] = factory.CreateLine(GYRMathPoint(i, 0, 0), GYRMathPoint(i + 1, 0, 0));
    body = factory.CreateBody(1, "Unknown", nullptr, 0);
    domain = body->CreateDomain();
    vertex = body->CreateVertex();
    other = factory.CreateBody(1, "Other", nullptr, 0);
    held = other->CreateDomain();
    held->AddCell(other->CreateVertex(), 1);
    other->AddDomain(held, 3);
    more = other->CreateDomain();
    free = other->CreateVertex();
    group = factory.CreatePointGroup();
    point = factory.CreatePoint(GYRMathPoint(1, 2, 3));
  }
  // What an operation may change, in one text.
  std::string State() const {
    // One text lets a single comparison cover all the counts, and a mismatch prints them together.
    // In a new scene the cells read 0+1: domain is empty and held has its one vertex.
    return std::to_string(factory.LiveObjectCount()) + " objects, " + std::to_string(body->GetDomainCount()) +
           "+" + std::to_string(other->GetDomainCount()) + " domains, " +
           std::to_string(domain->GetCellCount()) + "+" + std::to_string(held->GetCellCount()) + " cells, " +
           std::to_string(group->GetPointCount()) + " points";
  }

  GYRGeoFactory factory;
  GYRCurve* lines[3] = {};
  GYRBody* body = nullptr;
  GYRDomain* domain = nullptr;
  GYRVertex* vertex = nullptr;
  // A body whose domain holds a cell already, a second domain and a vertex:
  // a second cell or domain is where a body's lists first allocate.
  GYRBody* other = nullptr;
  GYRDomain* held = nullptr;
  GYRDomain* more = nullptr;
  // Belongs to no domain yet, so it can serve as the second cell of held.
  GYRVertex* free = nullptr;
  GYRPointGroup* group = nullptr;
  GYRPoint* point = nullptr;
};

// Each modeler operation fails on each container allocation it makes, and
// leaves nothing behind: the failure is std::bad_alloc, and the factory, the
// body, the domain and the group are as they were.
TEST_F(ModelerFaults, EveryAllocationFailureOfAnOperationLeavesNothingBehind) {
  // A creation allocates only when the factory's tables of objects grow (see
  // the test of their growth below), so its count may be 0; so does a body's
  // first domain or a domain's first cell, which the lists keep in themselves.
  struct Case {
    const char* operation;
    std::function<void(Scene&)> call;
    // False where the count may be 0, so that the test does not demand an allocation there.
    bool allocates = true;
  } cases[] = {
      {"CreateLine", [](Scene& s) { s.factory.CreateLine(GYRMathPoint(5, 0, 0), GYRMathPoint(6, 0, 0)); },
       false},
      {"CreateBody", [](Scene& s) { s.factory.CreateBody(1, "Unknown", nullptr, 0); }, false},
      {"CreateDomain", [](Scene& s) { s.body->CreateDomain(); }, false},
      {"AddCell, the first", [](Scene& s) { s.domain->AddCell(s.vertex, 1); }, false},
      {"AddDomain, the first", [](Scene& s) { s.body->AddDomain(s.domain, 3); }, false},
      {"AddCell, a second", [](Scene& s) { s.held->AddCell(s.free, 1); }},
      {"AddDomain, a second", [](Scene& s) { s.other->AddDomain(s.more, 3); }},
      {"AddPoint", [](Scene& s) { s.group->AddPoint(s.point); }},
      {"a wire, made and removed",
       [](Scene& s) {
         std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&s.factory, nullptr, 3, s.lines, nullptr, nullptr));
         op->Run();
         GYRBody* wire = op->GetResult();
         wire->GetContainer(true, 8)->Remove(wire, 1);
       }},
  };
  // Each operation runs once without failure to count its allocations, then once for each of them
  // with that one failing. A new scene each time repeats the same sequence, so the n-th allocation
  // is the same one in every run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    long allocations = 0;
    {
      Scene scene;
      GYRModelerFaults::SetCounting(true);
      c.call(scene);
      // Read before Reset, which sets the count back to 0.
      allocations = GYRModelerFaults::AllocationsPassed();
      GYRModelerFaults::Reset();
    }
    // Without this check a count of 0 would skip the loop below and the case would pass untested.
    if (c.allocates) {
      EXPECT_GT(allocations, 0);
    }
    for (int n = 1; n <= allocations; ++n) {
      SCOPED_TRACE(n);
      Scene scene;
      const std::string before = scene.State();
      GYRModelerFaults::FailAllocationAfter(n);
      EXPECT_THROW(c.call(scene), std::bad_alloc);
      // Must come before the next scene is built, or a switch left armed could strike in its
      // constructor.
      GYRModelerFaults::Reset();
      EXPECT_EQ(scene.State(), before);
    }
  }
}

// The factory's tables of objects grow as objects are made: a growth that
// fails leaves the creation undone and every object made before it held,
// found by address and by tag.
TEST(ModelerFaultsFactory, AFailingGrowthOfTheObjectTablesLeavesTheFactoryAsItWas) {
  GYRGeoFactory factory;
  // The first object makes the tables; from then on they grow only when full.
  std::vector<GYRGeometry*> made = {factory.CreateLine(GYRMathPoint(0, 5, 0), GYRMathPoint(0, 6, 0))};
  bool failed = false;
  // The bound ends the search if the tables never grow, and the assertion after the loop then
  // reports it.
  for (int i = 0; i < 10000 && !failed; ++i) {
    // A creation that needs no growth passes no allocation and succeeds with the switch armed, so
    // the first failure marks a growth.
    GYRModelerFaults::FailAllocationAfter(1);
    const int before = factory.LiveObjectCount();
    try {
      made.push_back(factory.CreateLine(GYRMathPoint(i, 0, 0), GYRMathPoint(i, 1, 0)));
    } catch (const std::bad_alloc&) {
      failed = true;
      EXPECT_EQ(factory.LiveObjectCount(), before);
    }
    // Needed in every round: an unused switch would stay armed.
    GYRModelerFaults::Reset();
  }
  ASSERT_TRUE(failed) << "the tables never grew";
  ASSERT_GT(made.size(), 1u);
  for (GYRGeometry* object : made) {
    EXPECT_EQ(factory.Holds(object), 1);
    EXPECT_EQ(factory.FindObject(object->GetTag()), object);
  }
  GYRGeometry* after = factory.CreateLine(GYRMathPoint(0, 2, 0), GYRMathPoint(0, 3, 0));
  EXPECT_EQ(factory.Holds(after), 1);
  // If the failure came at i = 7, made holds 1 + 7 = 8 lines and the factory 9 objects with the
  // new one.
  EXPECT_EQ(factory.LiveObjectCount(), static_cast<int>(made.size()) + 1);
  // Removal must also work for each object after the failed growth, leaving just the one made
  // later.
  for (GYRGeometry* object : made)
    factory.Remove(object, 1);
  EXPECT_EQ(factory.LiveObjectCount(), 1);
  EXPECT_EQ(factory.FindObject(after->GetTag()), after);
}

// ---------------------------------------------------------------- guard set-up

TEST_F(ModelerFaults, NextGuardSetUpRaises) {
  GYRModelerFaults::FailNextGuard();
  // Without the flag, a guard that raised nothing would skip the handler and its checks unnoticed.
  bool raised = false;
  try {
    RVDTkCompatCtx guard;
  } catch (GYRInternalError::ThrowSmartPtr& handle) {
    raised = true;
    EXPECT_STREQ(handle->GetMessageId(), "GuardSetUp");
    EXPECT_EQ(handle->GetText(), "RVDTkCompatCtx: the guard could not be set up (injected fault)");
    // C++ runs no destructor for an object whose constructor threw, so the constructor itself has
    // to leave the depth at 0.
    EXPECT_EQ(RVDTkCompatCtx::Depth(), 0) << "a guard that failed is not alive";
  }
  EXPECT_TRUE(raised);
  RVDTkCompatCtx next;
  EXPECT_EQ(RVDTkCompatCtx::Depth(), 1) << "one failure only";
}

} // namespace
