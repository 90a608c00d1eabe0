// Many threads make the first calls of the decode tool together, before anyone
// asked the mathematics debug switch: each family asks it once, every thread
// waits for that answer, and every call gives the result a lone call would.
#include <gtest/gtest.h>

#include <vector>

#include "GYRTestSupport.h"
#include "GYRXlatorDecodeTool.h"

namespace {

struct Outcome {
  int find = -1;
  int nbr = -1;
  int pos = -1;
  int value = -1;
  unsigned char found = 9;
};

Outcome Expected(bool on) {
  Outcome o;
  o.find = on ? 12 : 0;
  o.nbr = on ? 3 : 41;
  o.pos = on ? 2 : 42;
  o.value = on ? 12 : 0;
  o.found = on ? 1 : 0;
  return o;
}

void RunFirstCallsTogether(bool on) {
  constexpr int kThreads = 16;
  std::vector<Outcome> outcomes(kThreads);
  gyrtest::RunTogether(kThreads, [&](int t) {
    Outcome& o = outcomes[static_cast<std::size_t>(t)];
    XlatorDecodeData data;
    Init_XlatorDecodeData(data);
    data.NbrDecoded = 41;
    data.PosDecoded = 42;
    if (t % 2) {
      GYRXlatorDecodeTool::CStrGetintAfterPrefix("i3.k12.n5", "k", o.value, o.found);
      o.find = GYRXlatorDecodeTool::CStrFind_K("i3.k12.n5", 12, data);
    } else {
      o.find = GYRXlatorDecodeTool::CStrFind_K("i3.k12.n5", 12, data);
      GYRXlatorDecodeTool::CStrGetintAfterPrefix("i3.k12.n5", "k", o.value, o.found);
    }
    o.nbr = Get_XlatorDecodeData_NbrDecoded(data);
    o.pos = Get_XlatorDecodeData_PosDecoded(data);
  });
  const Outcome expected = Expected(on);
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    const Outcome& o = outcomes[static_cast<std::size_t>(t)];
    EXPECT_EQ(o.find, expected.find);
    EXPECT_EQ(o.nbr, expected.nbr);
    EXPECT_EQ(o.pos, expected.pos);
    EXPECT_EQ(o.value, expected.value);
    EXPECT_EQ(o.found, expected.found);
  }
}

// Run with GYRMathDebug=1 in the environment.
TEST(DecodeConcurrent, FirstCallsWithSwitchOn) {
  RunFirstCallsTogether(true);
}

// Run with the switch off in the environment.
TEST(DecodeConcurrent, FirstCallsWithSwitchOff) {
  RunFirstCallsTogether(false);
}

} // namespace
