// Fresh process: the mathematics debug switch reads GYRMathDebug once, at its first query.
// Each run selects the test that states the answer its environment must give.
#include <gtest/gtest.h>

#include "GYRMathDebug.h"
#include "GYRTestSupport.h"

namespace {

void ExpectFirstQuery(bool on) {
  EXPECT_EQ(GYRMathDebug::_Once, 0);
  EXPECT_EQ(GYRMathDebug::_Debug, nullptr);
  GYRMathDebug* debug = GYRMathDebug::GetDebugOnly();
  EXPECT_EQ(GYRMathDebug::_Once, 1);
  EXPECT_EQ(debug != nullptr, on);
  EXPECT_EQ(GYRMathDebug::_Debug, debug);
  gyrtest::ScopedEnv changed("GYRMathDebug", on ? "0" : "1");
  EXPECT_EQ(GYRMathDebug::GetDebugOnly(), debug) << "a later change is not seen";
}

TEST(ModelerMathDebugProcess, SwitchedOn) {
  ExpectFirstQuery(true);
}

TEST(ModelerMathDebugProcess, SwitchedOff) {
  ExpectFirstQuery(false);
}

} // namespace
