// SystemTrace_test.cpp - GYRTrace destinations, activity and the TraPut answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "GYRTestSupport.h"
#include "GYRTrace.h"

namespace {

// Checks where GYRTrace sends its text and what TraPut answers: 1 when the text was written, 0
// when the trace is off, the text is null or the write fails. The names STDOUT and STDERR pick a
// standard stream; any other name goes to a file in the GYRSysTraceDir folder, or to standard
// error with the name as prefix. Tests set the folder and capture the streams before they build
// the trace.
class SystemTrace : public ::testing::Test {
protected:
  // Lasts for the whole test, so a folder set in the surrounding environment cannot divert named
  // traces. Tests that need one set their own on top.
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
  // Activity() gives access to the flag itself, so a trace can be switched after it is built.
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
    // Read while the trace is still open, so text held back in a buffer would be missing here.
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
  // This subfolder is never created, so the trace file cannot be opened; TraPut still answers 1
  // because the text reaches standard error.
  gyrtest::ScopedEnv folder("GYRSysTraceDir", dir.file("missing").c_str());
  gyrtest::CapturedStream err(stderr);
  GYRTrace trace("Run2", 1);
  EXPECT_EQ(trace.TraPut("kept\n"), 1);
  EXPECT_EQ(err.Text(), "Run2: kept\n");
}

// What TraPut answers while standard output fails every write.
int AnswerOfAFailingStdout(const std::string& path, gyrtest::RedirectedStream::Mode mode) {
  // Declared before the trace and so destroyed after it: the answer is worked out while writes
  // still fail.
  gyrtest::RedirectedStream failing(stdout, path, mode);
  GYRTrace trace("STDOUT", 1);
  return trace.TraPut("lost\n");
}

TEST_F(SystemTrace, FailedWriteAnswersZero) {
  // Writes to this Linux device fail for lack of space. A buffered write may seem to succeed until
  // it is flushed, so answering 0 depends on the flush being checked.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available";
  EXPECT_EQ(AnswerOfAFailingStdout("/dev/full", gyrtest::RedirectedStream::kWrite), 0);
}

// The same on every system: standard output open for reading only.
TEST_F(SystemTrace, RefusedWriteAnswersZero) {
  gyrtest::TempDir dir;
  const std::string file = dir.file("read-only");
  // Creates the empty file first, since opening for reading needs one that exists.
  std::ofstream(file) << "";
  EXPECT_EQ(AnswerOfAFailingStdout(file, gyrtest::RedirectedStream::kReadOnly), 0);
  EXPECT_EQ(gyrtest::ReadFile(file), "");
}

} // namespace
