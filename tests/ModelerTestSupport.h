// ModelerTestSupport.h - helpers of the modeler suites: catching modeler errors, resetting fault switches,
// tables of refusals, native files saved and loaded back.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GYRCX_NRVD.h"
#include "GYRGeometry.h"
#include "GYRListPtrGYRIRVDObject.h"
#include "GYRModelerError.h"
#include "GYRModelerFaults.h"
#include "GYRNRVDReader.h"
#include "GYRTestSupport.h"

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

constexpr double kPi = 3.14159265358979323846;

// Scales from near the smallest to near the largest normal double: what the
// modeler measures or joins at one of them it measures or joins alike at all.
constexpr double kModelerScales[] = {1e-300, 1e-200, 1e-160, 1e-100, 1e-10, 1.0,
                                     1e10,   1e100,  1e160,  1e200,  1e300};

// Every fault switch off before and after each test.
class ModelerFaultsReset : public ::testing::Test {
protected:
  void SetUp() override { GYRModelerFaults::Reset(); }
  void TearDown() override { GYRModelerFaults::Reset(); }
};

// One row of a table of refused input: the call, the modeler error it must raise and a part of its text.
struct Refusal {
  const char* name;
  std::function<void()> create;
  GYRModelerErrorId id;
  const char* text;
};

// Native files written into a temporary folder of the test (saving switched on) and read back.
class NativeFiles {
public:
  // Saves the objects under base and loads the file back (the reader is empty when it does not load).
  GYRNRVDReader SaveAndLoad(const char* base, const std::vector<GYRGeometry*>& objects) {
    GYRListPtrGYRIRVDObject list;
    for (GYRGeometry* object : objects)
      list.Append(object);
    GYRCX_NRVD::GetDebug(base, "", 0)->SaveObjects(list, "", nullptr, 0);
    GYRNRVDReader reader;
    EXPECT_TRUE(reader.Load(_dir.file(std::string(base) + ".NRVD").c_str()));
    return reader;
  }

private:
  TempDir _dir;
  ScopedEnv _toDir{"GYRNRVDDir", _dir.str().c_str()};
  ScopedEnv _enabled{"GYRNRVDDisable", nullptr};
};

} // namespace gyrtest

#define EXPECT_MODELER_ERROR(call, expectedId, textPart)                                                     \
  do {                                                                                                       \
    gyrtest::ModelerFailure failure_ = gyrtest::CatchModelerError([&] { call; });                            \
    EXPECT_TRUE(failure_.raised) << "no modeler error from " #call;                                          \
    EXPECT_EQ(failure_.id, static_cast<unsigned int>(expectedId)) << failure_.text;                          \
    EXPECT_NE(failure_.text.find(textPart), std::string::npos) << failure_.text;                             \
  } while (0)
