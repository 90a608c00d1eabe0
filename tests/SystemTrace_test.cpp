// SystemTrace_test.cpp - GYRTrace destinations, activity and the TraPut answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "GYRTestSupport.h"
#include "GYRTrace.h"

namespace {

class SystemTrace : public ::testing::Test {
protected:
  gyrtest::ScopedEnv noFolder{"GYRSysTraceDir", nullptr};
};

TEST_F(SystemTrace, StandardStreams) {
  gyrtest::CapturedStream out(stdout);
  gyrtest::CapturedStream err(stderr);
  GYRTrace toOut("STDOUT", 1);
  GYRTrace toErr("STDERR", 1);
  EXPECT_EQ(toOut.TraPut("to out\n"), 1);
  EXPECT_EQ(toErr.TraPut("to err\n"), 1);
  EXPECT_EQ(out.Text(), "to out\n");
  EXPECT_EQ(err.Text(), "to err\n");
  EXPECT_STREQ(toOut.GetName(), "STDOUT");
}

TEST_F(SystemTrace, NamedTraceOnStandardErrorWithPrefix) {
  gyrtest::CapturedStream err(stderr);
  GYRTrace trace("Xlator", 1);
  EXPECT_EQ(trace.TraPut("one\n"), 1);
  EXPECT_EQ(trace.TraPut("two\n"), 1);
  EXPECT_EQ(err.Text(), "Xlator: one\nXlator: two\n");
}

TEST_F(SystemTrace, OffOrNullWritesNothing) {
  gyrtest::CapturedStream out(stdout);
  GYRTrace trace("STDOUT", 0);
  EXPECT_EQ(trace.GetActivity(), 0);
  EXPECT_EQ(trace.TraPut("hidden\n"), 0);
  trace.Activity() = 1;
  EXPECT_EQ(trace.TraPut(nullptr), 0);
  EXPECT_EQ(trace.TraPut("shown\n"), 1);
  trace.Activity() = 0;
  EXPECT_EQ(trace.TraPut("hidden again\n"), 0);
  EXPECT_EQ(out.Text(), "shown\n");
}

TEST_F(SystemTrace, NamedTraceGoesToFolder) {
  gyrtest::TempDir dir;
  gyrtest::ScopedEnv folder("GYRSysTraceDir", dir.str().c_str());
  gyrtest::CapturedStream err(stderr);
  {
    GYRTrace trace("Run1", 1);
    EXPECT_EQ(trace.TraPut("line 1\n"), 1);
    EXPECT_EQ(gyrtest::ReadFile(dir.file("Run1.systrace")), "line 1\n"); // flushed at once
    EXPECT_EQ(trace.TraPut("line 2\n"), 1);
  }
  EXPECT_EQ(gyrtest::ReadFile(dir.file("Run1.systrace")), "line 1\nline 2\n");
  {
    GYRTrace again("Run1", 1); // truncates
    EXPECT_EQ(again.TraPut("fresh\n"), 1);
  }
  EXPECT_EQ(gyrtest::ReadFile(dir.file("Run1.systrace")), "fresh\n");
  EXPECT_EQ(err.Text(), "");
}

TEST_F(SystemTrace, UnwritableFolderFallsBackToStandardError) {
  gyrtest::TempDir dir;
  gyrtest::ScopedEnv folder("GYRSysTraceDir", dir.file("missing").c_str());
  gyrtest::CapturedStream err(stderr);
  GYRTrace trace("Run2", 1);
  EXPECT_EQ(trace.TraPut("kept\n"), 1);
  EXPECT_EQ(err.Text(), "Run2: kept\n");
}

TEST_F(SystemTrace, FailedWriteAnswersZero) {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "/dev/full is not available";
  std::fflush(stdout);
  const int saved = ::dup(::fileno(stdout));
  ::dup2(full, ::fileno(stdout));
  int answer = -1;
  {
    GYRTrace trace("STDOUT", 1);
    answer = trace.TraPut("lost\n");
  }
  std::clearerr(stdout);
  ::dup2(saved, ::fileno(stdout));
  ::close(saved);
  ::close(full);
  EXPECT_EQ(answer, 0);
}

} // namespace
