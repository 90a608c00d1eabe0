// Decode tool in a process whose mathematics debug switch has no debug object:
// the finding functions answer 0 at once and leave the record alone, while
// splitting still works.
#include <gtest/gtest.h>

#include <string>

#include "GYRMathDebug.h"
#include "GYRXlatorDecodeTool.h"

namespace {

TEST(DecodeSwitchOff, FindingAnswersNothingAndSplittingStillWorks) {
  ASSERT_EQ(GYRMathDebug::GetDebugOnly(), nullptr) << "this scenario needs the debug switch off";

  XlatorDecodeData data;
  Init_XlatorDecodeData(data);
  Set_XlatorDecodeData_StrType(data, "F");
  data.NbrDecoded = 41;
  data.PosDecoded = 42;
  EXPECT_EQ(GYRXlatorDecodeTool::CStrFind_I("Fi3", 3, data), 0);
  EXPECT_EQ(GYRXlatorDecodeTool::CStrFind_K("Fk*.Fk5", 5, data), 0);
  EXPECT_EQ(GYRXlatorDecodeTool::CStrFind_N("Fn7", -7, data), 0);
  EXPECT_EQ(GYRXlatorDecodeTool::CStrFind_Prefix("Flvl2", "lvl", 2, data), 0);
  EXPECT_EQ(data.StrType, "F");
  EXPECT_EQ(data.LengthType, 1);
  EXPECT_EQ(Get_XlatorDecodeData_NbrDecoded(data), 41);
  EXPECT_EQ(Get_XlatorDecodeData_PosDecoded(data), 42);

  int value = 99;
  unsigned char found = 7;
  GYRXlatorDecodeTool::CStrGetintAfterPrefix("i3.lvl12", "lvl", value, found);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(found, 0);

  GYRListValGYRUnicodeString segments;
  GYRXlatorDecodeTool::SplitStringCCS("a..b", segments, ".");
  ASSERT_EQ(segments.Size(), 3);
  EXPECT_EQ(segments[1], "a");
  EXPECT_EQ(segments[2], "");
  EXPECT_EQ(segments[3], "b");
}

} // namespace
