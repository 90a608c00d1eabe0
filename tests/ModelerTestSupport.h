// ModelerTestSupport.h - helpers of the modeler suites: catching modeler errors, resetting fault switches.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "GYRModelerError.h"
#include "GYRModelerFaults.h"

namespace gyrtest {

struct ModelerFailure {
  bool raised = false;
  unsigned int id = 0;
  std::string text;
};

// Runs call; what modeler error it raised, if any.
template <class F>
ModelerFailure CatchModelerError(F&& call) {
  ModelerFailure failure;
  try {
    call();
  } catch (GYRModelerError::ThrowSmartPtr& handle) {
    failure.raised = true;
    failure.id = handle->GetId();
    failure.text = handle->GetMessageText();
  }
  return failure;
}

// Every fault switch off before and after each test.
class ModelerFaultsReset : public ::testing::Test {
protected:
  void SetUp() override { GYRModelerFaults::Reset(); }
  void TearDown() override { GYRModelerFaults::Reset(); }
};

} // namespace gyrtest

#define EXPECT_MODELER_ERROR(call, expectedId, textPart)                                                     \
  do {                                                                                                       \
    gyrtest::ModelerFailure failure_ = gyrtest::CatchModelerError([&] { call; });                            \
    EXPECT_TRUE(failure_.raised) << "no modeler error from " #call;                                          \
    EXPECT_EQ(failure_.id, static_cast<unsigned int>(expectedId)) << failure_.text;                          \
    EXPECT_NE(failure_.text.find(textPart), std::string::npos) << failure_.text;                             \
  } while (0)
