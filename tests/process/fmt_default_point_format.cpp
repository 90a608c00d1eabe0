// The default point format is built on first use. Here many threads make that
// first use together, in a process that has not formatted a point before: the
// format is built once, every thread gets the same characters, and every point
// text is the one a lone call writes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "GYRMathPoint.h"
#include "GYRTestSupport.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorStrToolsInternal.h"

namespace {

struct Outcome {
  const char* format = nullptr;
  std::string text;
};

TEST(FmtDefaultPointFormat, FirstUseFromManyThreads) {
  constexpr int kThreads = 16;
  std::vector<Outcome> outcomes(kThreads);
  gyrtest::RunTogether(kThreads, [&](int t) {
    Outcome& o = outcomes[static_cast<std::size_t>(t)];
    GYRUnicodeString s;
    // Half the threads reach the default through AddStrPoint, half directly.
    if (t % 2) {
      AddStrPoint(GYRMathPoint(1, 2.5, -3), s, " : S");
      o.format = XlatorDefaultPoint3DFmt();
    } else {
      o.format = XlatorDefaultPoint3DFmt();
      AddStrPoint(GYRMathPoint(1, 2.5, -3), s, " : S");
    }
    o.text = s.ConvertToChar();
  });
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    const Outcome& o = outcomes[static_cast<std::size_t>(t)];
    EXPECT_EQ(outcomes[0].format, o.format);
    EXPECT_STREQ("(%.3f,%.3f,%.3f)", o.format);
    EXPECT_EQ(" : S(1.000,2.500,-3.000)", o.text);
  }
}

// Registering a format function while other threads format points: each text
// is written wholly by one format or the other.
const char* Bracketed() {
  return "<%.1f %.1f %.1f>";
}

TEST(FmtDefaultPointFormat, RegistrationWhileFormatting) {
  constexpr int kThreads = 8;
  constexpr int kCalls = 2000;
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kCalls; ++i) {
        GYRUnicodeString s;
        AddStrPoint(GYRMathPoint(1, 2, 3), s);
        const std::string text = s.ConvertToChar();
        if (text != "(1.000,2.000,3.000)" && text != "<1.0 2.0 3.0>") bad.fetch_add(1);
      }
    });
  }
  std::thread registrar([&] {
    for (int i = 0; !stop.load(); ++i)
      Xlator_Set_XlatorPoint3DFmtFct(i % 2 ? Bracketed : nullptr);
  });
  for (std::thread& thread : threads)
    thread.join();
  stop.store(true);
  registrar.join();
  Xlator_Set_XlatorPoint3DFmtFct(nullptr);
  EXPECT_EQ(0, bad.load());
}

} // namespace
