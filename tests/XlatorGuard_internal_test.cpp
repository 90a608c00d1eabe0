// The guard protocol of every guarded region (internal): what runs, what is
// taken, what passes on, in which order, and that every error is released.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "GYRBaseUnknown.h"
#include "GYRInputError.h"
#include "GYRInternalError.h"
#include "GYRModelerFaults.h"
#include "GYRXlatorGuard.h"
#include "RVDTkCompatCtx.h"

namespace {

[[noreturn]] void RaiseInternal(unsigned int id) {
  (new GYRInternalError(id, "Region", "XlatorTests"))->Throw(__FILE__, __LINE__);
}

[[noreturn]] void RaiseInput(unsigned int id) {
  (new GYRInputError(id, "CleanUp", "XlatorTests"))->Throw(__FILE__, __LINE__);
}

// Every test leaves as many class allocations (errors) alive as it found, and no guard.
class XlatorGuard : public ::testing::Test {
protected:
  void SetUp() override {
    GYRModelerFaults::Reset();
    _alive = Alive();
  }
  void TearDown() override {
    GYRModelerFaults::Reset();
    EXPECT_EQ(Alive(), _alive) << "an error was not released";
    EXPECT_EQ(RVDTkCompatCtx::Depth(), 0);
  }
  static long Alive() { return GYRBaseUnknown::AllocationsMade() - GYRBaseUnknown::AllocationsReleased(); }

  // What ran, in order, with the guard depth at that moment.
  std::vector<std::string> steps;
  auto Step(const char* name) {
    return [this, name] {
      steps.push_back(std::string(name) + " at depth " + std::to_string(RVDTkCompatCtx::Depth()));
    };
  }

private:
  long _alive = 0;
};

TEST_F(XlatorGuard, RegionThatEndsGivesNoErrorAndNoCleanUp) {
  EXPECT_EQ(XlatorRunGuarded(Step("region"), Step("clean-up")), nullptr);
  EXPECT_TRUE(XlatorRunAbsorbed(Step("region"), Step("clean-up")));
  EXPECT_EQ(steps, (std::vector<std::string>{"region at depth 1", "region at depth 1"}));
}

// The error is taken (one reference for the caller) after the guard has ended
// and the clean-up has run.
TEST_F(XlatorGuard, ModelerErrorIsTakenAfterTheCleanUp) {
  GYRError* error = XlatorRunGuarded(
      [&] {
        Step("region")();
        RaiseInternal(7);
      },
      Step("clean-up"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), 7u);
  EXPECT_EQ(error->GetRefCount(), 1u) << "the handle is gone; the caller holds the one reference";
  Flush(error);
  EXPECT_EQ(steps, (std::vector<std::string>{"region at depth 1", "clean-up at depth 0"}));
}

TEST_F(XlatorGuard, AbsorbedErrorIsReleased) {
  EXPECT_FALSE(XlatorRunAbsorbed([] { RaiseInternal(7); }, Step("clean-up")));
  EXPECT_EQ(steps, (std::vector<std::string>{"clean-up at depth 0"}));
}

// An error raised by the clean-up is passed on instead, in its own class,
// after the first one was released (TearDown sees both released).
TEST_F(XlatorGuard, CleanUpErrorIsPassedOnInstead) {
  bool caught = false;
  try {
    XlatorRunAbsorbed([] { RaiseInternal(7); }, [] { RaiseInput(8); });
  } catch (GYRInputError::ThrowSmartPtr& handle) {
    caught = handle->GetId() == 8u;
  }
  EXPECT_TRUE(caught);
}

TEST_F(XlatorGuard, CleanUpExceptionIsPassedOnInstead) {
  EXPECT_THROW(XlatorRunAbsorbed([] { RaiseInternal(7); }, [] { throw std::bad_alloc(); }), std::bad_alloc);
}

// Any other exception runs the same clean-up and passes on as it was thrown.
TEST_F(XlatorGuard, OtherExceptionsRunTheCleanUpAndPassOnUnchanged) {
  EXPECT_THROW(XlatorRunAbsorbed([] { throw std::bad_alloc(); }, Step("clean-up")), std::bad_alloc);
  try {
    XlatorRunGuarded([] { throw std::runtime_error("from the region"); }, Step("clean-up"));
    ADD_FAILURE() << "nothing passed on";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "from the region");
  }
  try {
    XlatorRunGuarded([] { throw 42; }, Step("clean-up"));
    ADD_FAILURE() << "nothing passed on";
  } catch (int value) {
    EXPECT_EQ(value, 42);
  }
  EXPECT_EQ(steps, (std::vector<std::string>(3, "clean-up at depth 0")));
}

// An error raised while the guard is set up is not the region's: neither the
// region nor its clean-up runs, and the error reaches the caller, not absorbed.
TEST_F(XlatorGuard, GuardSetUpErrorReachesTheCaller) {
  for (const bool absorbing : {false, true}) {
    SCOPED_TRACE(absorbing ? "absorbing" : "handing back");
    GYRModelerFaults::FailNextGuard();
    bool caught = false;
    try {
      if (absorbing)
        XlatorRunAbsorbed(Step("region"), Step("clean-up"));
      else
        XlatorRunGuarded(Step("region"), Step("clean-up"));
    } catch (GYRInternalError::ThrowSmartPtr& handle) {
      caught = std::string(handle->GetMessageId()) == "GuardSetUp";
    }
    EXPECT_TRUE(caught);
    EXPECT_TRUE(steps.empty());
  }
}

} // namespace
