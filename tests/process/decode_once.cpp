// The decode tool asks the mathematics debug switch once per family, on the
// first call of that family, and keeps the answer: a debug object that appears
// or goes away later changes nothing for a family already asked, while a family
// asked for the first time afterwards sees the new state.
#include <gtest/gtest.h>

#include "GYRMathDebug.h"
#include "GYRXlatorDecodeTool.h"

namespace {

int FindN(const char* selector, int number) {
  XlatorDecodeData data;
  Init_XlatorDecodeData(data);
  return GYRXlatorDecodeTool::CStrFind_N(selector, number, data);
}

int FindI(const char* selector, int number) {
  XlatorDecodeData data;
  Init_XlatorDecodeData(data);
  return GYRXlatorDecodeTool::CStrFind_I(selector, number, data);
}

// Run with the switch off in the environment.
TEST(DecodeOnce, DebugObjectAppearingLater) {
  ASSERT_EQ(GYRMathDebug::GetDebugOnly(), nullptr) << "this scenario starts with the debug switch off";
  EXPECT_EQ(FindN("n5", 5), 0);

  GYRMathDebug::SetDebugForTests(true);
  ASSERT_NE(GYRMathDebug::GetDebugOnly(), nullptr);
  EXPECT_EQ(FindN("n5", 5), 0);
  EXPECT_EQ(FindI("i3", 3), 0) << "CStrFind_I shares the answer of CStrFind_N";

  int value = 0;
  unsigned char found = 0;
  GYRXlatorDecodeTool::CStrGetintAfterPrefix("i3.n5", "n", value, found);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(found, 1);
}

// Run with GYRMathDebug=1 in the environment.
TEST(DecodeOnce, DebugObjectGoingAwayLater) {
  ASSERT_NE(GYRMathDebug::GetDebugOnly(), nullptr) << "this scenario starts with the debug switch on";
  EXPECT_EQ(FindN("n5", 5), 5);

  GYRMathDebug::SetDebugForTests(false);
  ASSERT_EQ(GYRMathDebug::GetDebugOnly(), nullptr);
  EXPECT_EQ(FindN("n5", 5), 5);
  EXPECT_EQ(FindI("i3", -3), -3);

  int value = 99;
  unsigned char found = 7;
  GYRXlatorDecodeTool::CStrGetintAfterPrefix("i3.n5", "n", value, found);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(found, 0);
}

} // namespace
