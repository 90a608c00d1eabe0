// The folder of file channels, chosen from the environment given by CTest:
// GYRTraceDir when set and not empty, else ZRB_QTS_OUT when set and not empty,
// else "/tmp". TRACE_EXPECT_DIR names the folder the run expects.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GYRTestSupport.h"
#include "GYRXlatorTrace.h"

namespace {

TEST(TraceDirs, FileGoesToTheChosenFolder) {
  const char* expected = std::getenv("TRACE_EXPECT_DIR");
  ASSERT_NE(expected, nullptr) << "TRACE_EXPECT_DIR is not set";
  // The folders of the run are made here; the "/tmp" run writes into a folder
  // of its own through a name that leaves /tmp.
  for (const char* var : {"GYRTraceDir", "ZRB_QTS_OUT"})
    if (const char* dir = std::getenv(var); dir && *dir) std::filesystem::create_directories(dir);
  gyrtest::TempDir own;
  const bool tmp = std::string(expected) == "/tmp";
  const std::string leaf = "gyrtrace-dirs-" + std::to_string(gyrtest::ProcessId()) + ".txt";
  const std::string name = tmp ? gyrtest::DetourInto("/tmp", own.path()) + "/" + leaf : leaf;
  const std::string written = tmp ? own.file(leaf) : std::string(expected) + "/" + leaf;
  {
    GYRXlatorTrace trace(1, GYRXlatorTraceFile, name.c_str());
    EXPECT_EQ(trace.GetRefCUSFullConst(), GYRUnicodeString((std::string(expected) + "/" + name).c_str()));
    EXPECT_EQ(trace.PrintCString("chosen\n"), 1);
  }
  EXPECT_EQ(gyrtest::ReadFile(written), "chosen\n");
  std::remove(written.c_str());
}

} // namespace
