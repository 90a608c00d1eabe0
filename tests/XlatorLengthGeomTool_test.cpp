// GYRXlatorLengthGeomTool: lengths whole and between limits, the modeler's
// infinite for a curve it cannot measure, and a modeler error raised again
// with the tool's own source location after the mass properties are gone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "GYRGeoFactory.h"
#include "GYRInternalError.h"
#include "GYRMathInfinite.h"
#include "GYRModelerError.h"
#include "GYRModelerFaults.h"
#include "GYRXlatorLengthGeomTool.h"
#include "RVDTkCompatCtx.h"

namespace {

const char* const kToolSource = "XlatorRVDimp/GYRXlatorToolsimp.m/src/GYRXlatorLengthGeomTool";

// GYRMathInfinite set to another value for one scope.
class ScopedMathInfinite {
public:
  explicit ScopedMathInfinite(double value) : _old(GYRMathInfinite) { GYRMathInfinite = value; }
  ~ScopedMathInfinite() { GYRMathInfinite = _old; }
  ScopedMathInfinite(const ScopedMathInfinite&) = delete;
  ScopedMathInfinite& operator=(const ScopedMathInfinite&) = delete;

private:
  double _old;
};

class LengthGeomToolTest : public ::testing::Test {
protected:
  void SetUp() override {
    _line = _factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
    GYRPlane* plane =
        _factory.CreatePlane(GYRMathPoint(0, 0, 0), GYRMathVector(2, 0, 0), GYRMathVector(0, 2, 0));
    _pline = _factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(1, 1));
  }
  void TearDown() override { GYRModelerFaults::Reset(); }

  GYRGeoFactory _factory;
  GYRLine* _line = nullptr;
  GYRPLine* _pline = nullptr;
};

TEST_F(LengthGeomToolTest, WholeCurve) {
  EXPECT_EQ(GYRXlatorLengthGeomTool::GetCurveLength(_line, nullptr), 12.5);
  EXPECT_DOUBLE_EQ(GYRXlatorLengthGeomTool::GetCurveLength(_pline, nullptr), 2 * std::sqrt(2.0));
}

// The whole curve is the curve within its current limits.
TEST_F(LengthGeomToolTest, WholeTrimmedCurve) {
  _line->SetLimits(GYRCrvLimits(0.5, 1.0));
  EXPECT_DOUBLE_EQ(GYRXlatorLengthGeomTool::GetCurveLength(_line, nullptr), 6.25);
}

TEST_F(LengthGeomToolTest, BetweenLimits) {
  struct Case {
    GYRCrvLimits limits;
    double expected;
  };
  const Case cases[] = {
      {GYRCrvLimits(0.0, 1.0), 12.5},
      {GYRCrvLimits(0.2, 0.6), 5.0},
      {GYRCrvLimits(-1.0, 2.0), 37.5}, // a line is measured on its extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_DOUBLE_EQ(GYRXlatorLengthGeomTool::GetCurveLength(_line, &c.limits), c.expected);
  }
}

TEST_F(LengthGeomToolTest, PCurveBetweenLimits) {
  const GYRCrvLimits half(0.0, 0.5);
  EXPECT_DOUBLE_EQ(GYRXlatorLengthGeomTool::GetCurveLength(_pline, &half), std::sqrt(2.0));
}

// A line with an infinite limit has no mass properties: no error, the modeler's infinite.
TEST_F(LengthGeomToolTest, UnmeasurableCurveGivesMathInfinite) {
  _line->SetLimits(GYRCrvLimits(0.0, std::numeric_limits<double>::infinity()));
  EXPECT_EQ(GYRXlatorLengthGeomTool::GetCurveLength(_line, nullptr), GYRMathInfinite);
}

TEST_F(LengthGeomToolTest, NoMassPropertiesGivesMathInfiniteReadAtTheCall) {
  ScopedMathInfinite infinite(4.5e20);
  const GYRCrvLimits limits(0.0, 0.5);
  GYRModelerFaults::FailNextOperatorCreation();
  EXPECT_EQ(GYRXlatorLengthGeomTool::GetCurveLength(_line, nullptr), 4.5e20);
  GYRModelerFaults::FailNextOperatorCreation();
  EXPECT_EQ(GYRXlatorLengthGeomTool::GetCurveLength(_line, &limits), 4.5e20);
}

// Fault points: the mass properties' creation (1) and their length (2). Either
// error reaches the caller as the same modeler error, relocated to the tool;
// the mass properties made before a length error are deleted (asan checks
// that it happens exactly once).
TEST_F(LengthGeomToolTest, ModelerErrorIsRaisedAgainFromTheTool) {
  const GYRCrvLimits limits(0.0, 0.5);
  const GYRCrvLimits* const limitsCases[] = {nullptr, &limits};
  for (const GYRCrvLimits* withLimits : limitsCases) {
    for (int failingCall = 1; failingCall <= 2; ++failingCall) {
      SCOPED_TRACE(std::to_string(failingCall) + (withLimits ? " with limits" : " whole"));
      GYRModelerFaults::FailCallAfter(failingCall);
      try {
        GYRXlatorLengthGeomTool::GetCurveLength(_line, withLimits);
        ADD_FAILURE() << "no error";
      } catch (GYRModelerError::ThrowSmartPtr& handle) {
        EXPECT_EQ(handle->GetId(), static_cast<unsigned int>(GYRModelerErrInjectedFault));
        EXPECT_STREQ(handle->GetSourceFile(), kToolSource);
        EXPECT_EQ(handle->GetSourceLine(), 83);
      }
      GYRModelerFaults::Reset();
      EXPECT_EQ(RVDTkCompatCtx::Depth(), 0);
    }
  }
}

// A refusal of the modeler itself (not an injected fault) travels the same way.
TEST_F(LengthGeomToolTest, NullCurveRefusalIsRaisedAgainFromTheTool) {
  try {
    GYRXlatorLengthGeomTool::GetCurveLength(nullptr, nullptr);
    ADD_FAILURE() << "no error";
  } catch (GYRError::ThrowSmartPtr& handle) {
    EXPECT_EQ(handle->GetId(), static_cast<unsigned int>(GYRModelerErrNullArgument));
    EXPECT_STREQ(handle->GetSourceFile(), kToolSource);
    EXPECT_EQ(handle->GetSourceLine(), 83);
  }
}

// A p-curve outside its limits is refused by the length, after the mass properties were made.
TEST_F(LengthGeomToolTest, OutOfLimitsRefusalIsRaisedAgainFromTheTool) {
  const GYRCrvLimits beyond(0.0, 2.0);
  try {
    GYRXlatorLengthGeomTool::GetCurveLength(_pline, &beyond);
    ADD_FAILURE() << "no error";
  } catch (GYRError::ThrowSmartPtr& handle) {
    EXPECT_EQ(handle->GetId(), static_cast<unsigned int>(GYRModelerErrOutOfLimits));
    EXPECT_EQ(handle->GetSourceLine(), 83);
  }
}

// An error raised while the tool's guard is set up is not the modeler's: it
// reaches the caller as it is, not relocated to the tool, and nothing was asked
// of the modeler.
TEST_F(LengthGeomToolTest, GuardSetUpErrorPassesOnUnchanged) {
  GYRModelerFaults::FailNextGuard();
  GYRModelerFaults::SetCounting(true);
  try {
    GYRXlatorLengthGeomTool::GetCurveLength(_line, nullptr);
    ADD_FAILURE() << "no error";
  } catch (GYRInternalError::ThrowSmartPtr& handle) {
    EXPECT_STREQ(handle->GetMessageId(), "GuardSetUp");
    EXPECT_STRNE(handle->GetSourceFile(), kToolSource);
  }
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 0);
  EXPECT_EQ(RVDTkCompatCtx::Depth(), 0);
}

TEST_F(LengthGeomToolTest, FaultsPassedPerCall) {
  GYRModelerFaults::SetCounting(true);
  GYRXlatorLengthGeomTool::GetCurveLength(_line, nullptr);
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 2);
}

TEST(LengthGeomToolAssignment, ReturnsTheObject) {
  GYRXlatorLengthGeomTool a;
  GYRXlatorLengthGeomTool b;
  EXPECT_EQ(&(a = b), &a);
  EXPECT_EQ(&(a = std::move(b)), &a);
}

} // namespace
