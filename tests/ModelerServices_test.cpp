// Modeler services: the error class, GYRRVDnull, the exit registry, the debug switch, diagnoses, lists.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "GYRListPtrGYRRVDDiagnosis.h"
#include "GYRMathDebug.h"
#include "GYRMathInfinite.h"
#include "GYRRVDnull.h"
#include "GYRTQAMEM_AtExit.h"
#include "GYRTrace.h"
#include "ModelerTestSupport.h"

namespace {

TEST(ModelerServices, ModelerErrorIsAnInternalErrorOfItsOwn) {
  EXPECT_STREQ(GYRModelerError::ClassName(), "GYRModelerError");
  EXPECT_EQ(GYRModelerError::MetaObject()->GetBase(), GYRInternalError::MetaObject());
  // Without this flag the test would pass when nothing is thrown, because the checks inside the
  // handler would never run.
  bool caught = false;
  try {
    GYRRVDnull();
  } catch (GYRError::ThrowSmartPtr& handle) {
    caught = true;
    GYRError* error = handle.Get();
    EXPECT_TRUE(error->IsAKindOf("GYRInternalError"));
    EXPECT_STREQ(error->IsA(), "GYRModelerError");
    EXPECT_EQ(error->GetId(), static_cast<unsigned int>(GYRModelerErrNullResult));
    EXPECT_STREQ(error->GetMessageId(), "NullResult");
    EXPECT_STREQ(error->GetCatalog(), "GYRModeler");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the bracket is left open.
    EXPECT_EQ(error->GetMessageText().rfind(
                  "GYRRVDnull: a modeler call gave null where a result was required (", 0),
              0u)
        << error->GetMessageText();
    GYRError* copy = error->CloneSelf();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->IsA(), "GYRModelerError");
    // The clone carries a reference of its own, which the caller has to release.
    copy->Release();
  }
  EXPECT_TRUE(caught);
  EXPECT_THROW(GYRRVDnull(), GYRInternalError::ThrowSmartPtr);
}

TEST(ModelerServices, RaiseSurvivesAFailedErrorAllocation) {
  // The failure hits the next allocation, which is the error object itself; the raise must still
  // arrive with its id and text.
  GYRBaseUnknown::FailNextAllocation();
  EXPECT_MODELER_ERROR(GYRRVDnull(), GYRModelerErrNullResult, "GYRRVDnull");
}

// Registered functions take no arguments, so they record their calls in this shared vector.
std::vector<int> order;
int First() {
  order.push_back(1);
  return 0;
}
int Second() {
  order.push_back(2);
  return 0;
}
int Third() {
  order.push_back(3);
  // Registers while the registry is already being run, to show that the late entry is taken up in
  // the same run.
  GYRTQAMEM_AtExit(First);
  return 0;
}

TEST(ModelerServices, ExitFunctionsRunLastFirst) {
  // Runs off whatever was registered earlier, so the count of 4 below belongs to this test. The
  // vector is cleared afterwards for the same reason.
  GYRTQAMEM_RunExitFunctions();
  order.clear();
  GYRTQAMEM_AtExit(First);
  GYRTQAMEM_AtExit(nullptr);
  GYRTQAMEM_AtExit(Second);
  GYRTQAMEM_AtExit(Third);
  // The null entry is not counted: three functions were registered here and one more by Third.
  // Third runs first, then the First it has just added, then Second and the original First.
  EXPECT_EQ(GYRTQAMEM_RunExitFunctions(), 4);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 1})) << "one registered while running runs too";
  EXPECT_EQ(GYRTQAMEM_RunExitFunctions(), 0);
}

TEST(ModelerServices, DebugSwitchForTests) {
  GYRMathDebug::SetDebugForTests(true);
  EXPECT_NE(GYRMathDebug::_Once, 0);
  GYRMathDebug* debug = GYRMathDebug::GetDebugOnly();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(GYRMathDebug::_Debug, debug);
  std::unique_ptr<GYRTrace> on(debug->CreateTrace("a", "b", true, "STDERR", 1024));
  ASSERT_NE(on, nullptr);
  EXPECT_NE(on->GetActivity(), 0);
  std::unique_ptr<GYRTrace> off(debug->CreateTrace("a", "b", false, "STDERR", 1024));
  EXPECT_EQ(off->GetActivity(), 0);
  EXPECT_EQ(debug->CreateTrace("a", "b", true, nullptr, 1024), nullptr);
  // The switch is global, so it is turned off again for the tests that follow.
  GYRMathDebug::SetDebugForTests(false);
  EXPECT_EQ(GYRMathDebug::GetDebugOnly(), nullptr);
  EXPECT_EQ(GYRMathDebug::_Debug, nullptr);
}

TEST(ModelerServices, DiagnosesLiveUntilTheirLastRelease) {
  long before = GYRRVDDiagnosis::LiveCount();
  auto* diagnosis = new GYRRVDDiagnosis("bad edge");
  ASSERT_NE(diagnosis, nullptr);
  GYRListPtrGYRRVDDiagnosis list;
  // The list takes no reference of its own: the two releases below, matching the creation and the
  // AddRef, are enough to end the object.
  list.Append(diagnosis);
  diagnosis->AddRef();
  EXPECT_EQ(GYRRVDDiagnosis::LiveCount(), before + 1);
  EXPECT_STREQ(list[1]->GetText(), "bad edge");
  list[1]->Release();
  EXPECT_EQ(GYRRVDDiagnosis::LiveCount(), before + 1);
  diagnosis->Release();
  // The list still holds the pointer, but the object is gone, so list[1] must not be used from
  // here on.
  EXPECT_EQ(GYRRVDDiagnosis::LiveCount(), before);
  GYRBaseUnknown::FailNextAllocation();
  // A failed allocation makes the new expression give null instead of throwing, so callers have to
  // check it.
  EXPECT_EQ(new GYRRVDDiagnosis("lost"), nullptr);
  EXPECT_EQ(GYRRVDDiagnosis::LiveCount(), before);
}

TEST(ModelerServices, InfiniteIsAFiniteLargeValue) {
  EXPECT_EQ(GYRMathInfinite, 1.0e30);
}

} // namespace
