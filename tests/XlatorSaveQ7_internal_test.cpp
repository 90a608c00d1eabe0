// The save trace switch and the save trace print (internal to the native-file saver).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GYRMathDebug.h"
#include "GYRTestSupport.h"
#include "GYRTrace.h"
#include "GYRXlatorSaveQ7Internal.h"
#include "GYRXlatorTrace.h"

namespace {

// Checks when the save trace counts as on and what a trace print really puts on standard output.
// The fixture turns the debug object on before a test and off after it, while the tests create,
// silence and destroy channels to change the answer. Printed text is collected through StdoutOf,
// which hands it back as a string, so expectations run after the capture has ended and a failure
// message cannot end up in the compared text.
std::string StdoutOf(const std::function<void()>& call) {
  gyrtest::CapturedStream out(stdout);
  call();
  return out.Text();
}

// The same print without the compiler's format check, to hand in a null format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
void PrintUnchecked(const char* format) {
  XlatorSaveTracePrint(format);
}
#pragma GCC diagnostic pop

class SaveTrace : public ::testing::Test {
protected:
  void SetUp() override { GYRMathDebug::SetDebugForTests(true); }
  void TearDown() override { GYRMathDebug::SetDebugForTests(false); }

  std::unique_ptr<GYRXlatorTrace> MakeStdout() {
    return std::make_unique<GYRXlatorTrace>(1, GYRXlatorTraceStdout, "STDOUT");
  }
};

TEST_F(SaveTrace, IsOnOnlyWithDebugObjectAndActiveStdoutChannel) {
  EXPECT_EQ(XlatorSaveTraceIsOn(), 0) << "no channel";

  auto channel = MakeStdout();
  EXPECT_NE(XlatorSaveTraceIsOn(), 0);

  GYRMathDebug::SetDebugForTests(false);
  EXPECT_EQ(XlatorSaveTraceIsOn(), 0) << "no debug object";
  GYRMathDebug::SetDebugForTests(true);

  channel->GetSysTrace()->Activity() = 0;
  EXPECT_EQ(XlatorSaveTraceIsOn(), 0) << "channel switched off";
  // Activity() gives access to the channel's own setting, so it has to go back to 1 here;
  // otherwise the next check would find the trace off for the wrong reason.
  channel->GetSysTrace()->Activity() = 1;

  const GYRXlatorTrace other(1, GYRXlatorTraceStderr, "STDERR");
  EXPECT_NE(XlatorSaveTraceIsOn(), 0) << "a standard-error channel changes nothing";
  channel.reset();
  EXPECT_EQ(XlatorSaveTraceIsOn(), 0) << "channel destroyed";
}

TEST_F(SaveTrace, PrintCutsAt1999Characters) {
  const auto channel = MakeStdout();
  struct Case {
    std::size_t length;
    std::size_t printed;
  };
  // 1999 is the last length printed whole; 2000 already loses one character.
  const Case cases[] = {{0, 0}, {1, 1}, {1998, 1998}, {1999, 1999}, {2000, 1999}, {5000, 1999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text;
    for (std::size_t i = 0; i < c.length; ++i)
      text += static_cast<char>('a' + i % 26);
    const std::string out = StdoutOf([&] { XlatorSaveTracePrint("%s", text.c_str()); });
    EXPECT_EQ(out, text.substr(0, c.printed));
  }
}

TEST_F(SaveTrace, PrintFormatsItsArguments) {
  const auto channel = MakeStdout();
  // The percent sign in "50%d" arrives through an argument, so it is printed as text and consumes
  // neither 2 nor 4.
  EXPECT_EQ(StdoutOf([] { XlatorSaveTracePrint("%s : %d/%d\n", "50%d", 2, 4); }), "50%d : 2/4\n");
  EXPECT_EQ(StdoutOf([] { PrintUnchecked(nullptr); }), "");
}

// The channel is looked up on every print: the current one of the moment decides.
TEST_F(SaveTrace, PrintGoesToTheChannelOfTheMoment) {
  EXPECT_EQ(StdoutOf([] { XlatorSaveTracePrint("none\n"); }), "");

  const auto first = MakeStdout();
  EXPECT_EQ(StdoutOf([] { XlatorSaveTracePrint("first\n"); }), "first\n");

  auto second = MakeStdout();
  // The first channel is still active here, yet nothing is printed: the newest one decides alone.
  second->GetSysTrace()->Activity() = 0;
  EXPECT_EQ(StdoutOf([] { XlatorSaveTracePrint("second off\n"); }), "") << "the newest channel is inactive";

  // Destroying the newest channel does not bring the first one back.
  second.reset();
  EXPECT_EQ(StdoutOf([] { XlatorSaveTracePrint("second gone\n"); }), "") << "no current channel";

  GYRMathDebug::SetDebugForTests(false);
  const auto third = MakeStdout(); // no debug object: no destination
  EXPECT_EQ(StdoutOf([] { XlatorSaveTracePrint("third\n"); }), "");
}

} // namespace
