// Fault injection: each switch, what counts as a fault point, and clean-up under every fault.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GYRCreateTopWire.h"
#include "GYRDynCreateMassProperties1D.h"
#include "GYRGeoFactory.h"
#include "ModelerTestSupport.h"

namespace {

class ModelerFaults : public gyrtest::ModelerFaultsReset {
protected:
  GYRGeoFactory factory;
  GYRLine* Line(double x0, double x1) {
    return factory.CreateLine(GYRMathPoint(x0, 0, 0), GYRMathPoint(x1, 0, 0));
  }

  // A wire made as the body factory makes one: limits queried, operator created, run, result, deleted;
  // a half-made body removed on error.
  void CarefulWire(GYRCurve** curves, int n) {
    std::unique_ptr<GYRCrvLimits[]> limits(new GYRCrvLimits[n]);
    for (int i = 0; i < n; ++i)
      curves[i]->GetLimits(limits[i]);
    std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, n, curves, limits.get(), nullptr));
    GYRBody* body = nullptr;
    try {
      op->Run();
      body = op->GetResult();
      body->GetTag();
    } catch (...) {
      if (body) body->GetContainer(true, 8)->Remove(body, 1);
      throw;
    }
    body->GetContainer(true, 8)->Remove(body, 1);
  }
};

TEST_F(ModelerFaults, NthCallFromNowRaises) {
  GYRModelerFaults::FailCallAfter(3);
  GYRLine* line = Line(0, 1);
  GYRCrvLimits limits;
  line->GetLimits(limits);
  EXPECT_MODELER_ERROR(Line(1, 2), GYRModelerErrInjectedFault, "GYRGeoFactory::CreateLine: injected fault");
  EXPECT_NE(Line(1, 2), nullptr) << "one fault only";
}

TEST_F(ModelerFaults, InfallibleCallsAreNoFaultPoints) {
  GYRLine* line = Line(0, 1);
  GYRBody* body = factory.CreateBody(1, "Unknown", nullptr, 0);
  GYRModelerFaults::SetCounting(true);
  GYRModelerFaults::FailCallAfter(1);
  line->GetTag();
  line->GetTypeName();
  line->IsATypeOf(0x3410004u);
  line->GetReferenceValue(11);
  line->SetTypeName("X");
  factory.LiveObjectCount();
  body->GetContainer(true, 8)->Remove(body, 1);
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 0);
  EXPECT_MODELER_ERROR(Line(1, 2), GYRModelerErrInjectedFault, "CreateLine");
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 1);
}

TEST_F(ModelerFaults, NextOperatorCreationGivesNull) {
  GYRCurve* curves[] = {Line(0, 1)};
  GYRModelerFaults::FailNextOperatorCreation();
  int before = factory.LiveObjectCount();
  EXPECT_EQ(GYRCreateTopWire(&factory, nullptr, 1, curves, nullptr, nullptr), nullptr);
  EXPECT_EQ(factory.LiveObjectCount(), before);
  std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, 1, curves, nullptr, nullptr));
  EXPECT_NE(op, nullptr) << "the switch is used up";
  GYRModelerFaults::FailNextOperatorCreation();
  EXPECT_EQ(GYRDynCreateMassProperties1D(curves[0]), nullptr);
}

TEST_F(ModelerFaults, NextAllocationYieldsNull) {
  int before = factory.LiveObjectCount();
  GYRModelerFaults::FailNextAllocation();
  EXPECT_EQ(Line(0, 1), nullptr);
  EXPECT_EQ(factory.LiveObjectCount(), before);
  GYRCurve* curves[] = {Line(0, 1)};
  std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, 1, curves, nullptr, nullptr));
  before = factory.LiveObjectCount();
  GYRModelerFaults::FailNextAllocation();
  EXPECT_MODELER_ERROR(op->Run(), GYRModelerErrNoMemory, "GYRTopWire::Run: a class allocation yielded null");
  EXPECT_EQ(factory.LiveObjectCount(), before);
  EXPECT_EQ(op->GetResult(), nullptr);
}

TEST_F(ModelerFaults, CountingSeesEveryFaultPointOfAWire) {
  GYRCurve* curves[] = {Line(0, 1), Line(1, 2)};
  GYRModelerFaults::SetCounting(true);
  CarefulWire(curves, 2);
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 5) << "two GetLimits, the creation, Run, GetResult";
  GYRModelerFaults::Reset();
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 0);
}

TEST_F(ModelerFaults, EveryFaultOfAWireLeavesNothingBehind) {
  GYRCurve* curves[] = {Line(0, 1), Line(1, 2), Line(2, 3)};
  int before = factory.LiveObjectCount();
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    GYRModelerFaults::FailCallAfter(n);
    EXPECT_MODELER_ERROR(CarefulWire(curves, 3), GYRModelerErrInjectedFault, "injected fault");
    EXPECT_EQ(factory.LiveObjectCount(), before);
  }
  GYRModelerFaults::FailCallAfter(7);
  CarefulWire(curves, 3);
  GYRModelerFaults::Reset();
  EXPECT_EQ(factory.LiveObjectCount(), before);
}

TEST_F(ModelerFaults, EvaluationsAndQueriesAreFaultPoints) {
  GYRPlane* plane = factory.CreatePlane(GYRMathPoint(), GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0));
  GYRPLine* pline = factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(1, 1));
  GYRMathPoint p;
  GYRSurParam uv;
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
    GYRModelerFaults::FailCallAfter(1);
    EXPECT_MODELER_ERROR(c.call(), GYRModelerErrInjectedFault, std::string(c.operation) + ": injected fault");
  }
}

TEST_F(ModelerFaults, ResetTurnsEverythingOff) {
  GYRModelerFaults::FailCallAfter(1);
  GYRModelerFaults::FailNextOperatorCreation();
  GYRModelerFaults::Reset();
  GYRCurve* curves[] = {Line(0, 1)};
  std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, 1, curves, nullptr, nullptr));
  EXPECT_NE(op, nullptr);
}

} // namespace
