// Whether saves are traced is decided at the first XlatorSaveQ7NRVD call with a
// name and kept for the process: a standard-output channel made later does not
// start tracing, a debug object that goes away later does not stop it, and a
// call with a null name decides nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GYRGeoFactory.h"
#include "GYRMathDebug.h"
#include "GYRNRVDReader.h"
#include "GYRTestSupport.h"
#include "GYRTrace.h"
#include "GYRXlatorSaveQ7.h"
#include "GYRXlatorTrace.h"

namespace {

std::string StdoutOf(const std::function<void()>& call) {
  gyrtest::CapturedStream out(stdout);
  call();
  return out.Text();
}

class SaveTraceSwitch : public ::testing::Test {
protected:
  SaveTraceSwitch() {
    factory.SetNextTag(57);
    GYRGeometry* curve = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0));
    curve->SetTypeName("TestCurve");
    collector.AppendGeom(curve);
  }

  std::string Save(const char* name) {
    return StdoutOf([&] { XlatorSaveQ7NRVD(name, "P", collector); });
  }

  bool Saved(const char* base) {
    GYRNRVDReader reader;
    return reader.Load(dir.file(std::string(base) + ".NRVD").c_str()) && reader.Size() == 1 &&
           reader[1].tag == 57;
  }

  static std::unique_ptr<GYRXlatorTrace> MakeStdout() {
    return std::make_unique<GYRXlatorTrace>(1, GYRXlatorTraceStdout, "STDOUT");
  }

  static std::string Lines(const char* base) {
    return "XlatorSaveQ7NRVD : _save_geom_ : 1/1 : TestCurve(T57)\n"
           "XlatorSaveQ7NRVD : create_NRVD_file " +
           std::string(base) + ".NRVD\n";
  }

  gyrtest::TempDir dir;
  gyrtest::ScopedEnv nrvdDir{"GYRNRVDDir", dir.str().c_str()};
  gyrtest::ScopedEnv recordDir{"GYRRecordDir", nullptr};
  GYRGeoFactory factory;
  GYRXlatorSaveQ7Collector collector;
};

// Run with GYRMathDebug=1.
TEST_F(SaveTraceSwitch, NoChannelAtFirstSaveNeverTraces) {
  ASSERT_NE(GYRMathDebug::GetDebugOnly(), nullptr);
  EXPECT_EQ(Save("first"), "");

  const auto channel = MakeStdout();
  ASSERT_NE(channel->IsActive(), 0);
  EXPECT_EQ(StdoutOf([&] { channel->PrintCString("probe\n"); }), "probe\n") << "the channel itself prints";
  EXPECT_EQ(Save("second"), "");
  EXPECT_TRUE(Saved("P_first"));
  EXPECT_TRUE(Saved("P_second"));
}

// Run with GYRMathDebug=1.
TEST_F(SaveTraceSwitch, NullNameDecidesNothing) {
  EXPECT_EQ(Save(nullptr), "");
  const auto channel = MakeStdout();
  EXPECT_EQ(Save("named"), Lines("P_named"));
}

// Run with GYRMathDebug=1.
TEST_F(SaveTraceSwitch, OnStaysOnWhenTheDebugObjectGoesAway) {
  auto channel = MakeStdout();
  EXPECT_EQ(Save("first"), Lines("P_first"));

  GYRMathDebug::SetDebugForTests(false);
  EXPECT_EQ(Save("noDebug"), Lines("P_noDebug"));

  channel->GetSysTrace()->Activity() = 0;
  EXPECT_EQ(Save("inactive"), "") << "an inactive channel only silences the lines";

  GYRMathDebug::SetDebugForTests(true);
  channel = MakeStdout();
  EXPECT_EQ(Save("again"), Lines("P_again"));
  for (const char* base : {"P_first", "P_noDebug", "P_inactive", "P_again"})
    EXPECT_TRUE(Saved(base)) << base;
}

// Run with GYRMathDebug unset: the channel is made with the debug object, which
// is gone again at the first save.
TEST_F(SaveTraceSwitch, NoDebugObjectAtFirstSaveNeverTraces) {
  ASSERT_EQ(GYRMathDebug::GetDebugOnly(), nullptr);
  GYRMathDebug::SetDebugForTests(true);
  const auto channel = MakeStdout();
  GYRMathDebug::SetDebugForTests(false);
  EXPECT_EQ(Save("first"), "");

  GYRMathDebug::SetDebugForTests(true);
  EXPECT_EQ(Save("second"), "");
  EXPECT_TRUE(Saved("P_second"));
}

// Run with GYRMathDebug=1: threads making their first save together all see the
// switch on; every line is printed whole and every file written.
TEST_F(SaveTraceSwitch, ConcurrentFirstSaves) {
  const auto channel = MakeStdout();
  constexpr int kThreads = 8;
  const std::string out = StdoutOf([&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back(
          [this, t] { XlatorSaveQ7NRVD(("t" + std::to_string(t)).c_str(), "P", collector); });
    for (std::thread& thread : threads)
      thread.join();
  });
  for (int t = 0; t < kThreads; ++t) {
    const std::string base = "P_t" + std::to_string(t);
    SCOPED_TRACE(base);
    EXPECT_NE(out.find("XlatorSaveQ7NRVD : create_NRVD_file " + base + ".NRVD\n"), std::string::npos);
    EXPECT_TRUE(Saved(base.c_str()));
  }
  std::size_t geometryLines = 0;
  for (std::size_t at = 0; (at = out.find("_save_geom_ : 1/1 : TestCurve(T57)\n", at)) != std::string::npos;
       ++at)
    ++geometryLines;
  EXPECT_EQ(geometryLines, static_cast<std::size_t>(kThreads));
}

} // namespace
