// SystemEnvPath_test.cpp - GYRGetEnv (kept values, threads) and GYRMakePath.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "GYRGetEnv.h"
#include "GYRMakePath.h"
#include "GYRTestSupport.h"

namespace {

TEST(SystemGetEnv, ValueOrNull) {
  // A null value stands for a variable that is not set, whereas "" sets it to an empty text. The
  // lookups below must keep the two apart: null for the first, an empty string for the second.
  gyrtest::ScopedEnv unset("GYRSysTestUnset", nullptr);
  gyrtest::ScopedEnv set("GYRSysTestSet", "value");
  gyrtest::ScopedEnv empty("GYRSysTestEmpty", "");
  EXPECT_EQ(GYRGetEnv("GYRSysTestUnset"), nullptr);
  EXPECT_EQ(GYRGetEnv(nullptr), nullptr);
  EXPECT_STREQ(GYRGetEnv("GYRSysTestSet"), "value");
  ASSERT_NE(GYRGetEnv("GYRSysTestEmpty"), nullptr);
  EXPECT_STREQ(GYRGetEnv("GYRSysTestEmpty"), "");
}

// A text handed out earlier keeps its value after the variable changes; the same
// value gives the same pointer again.
TEST(SystemGetEnv, PointersOutliveChanges) {
  gyrtest::ScopedEnv env("GYRSysTestChanging", "first");
  const char* first = GYRGetEnv("GYRSysTestChanging");
  ASSERT_NE(first, nullptr);
  // If the new value were written over the storage of the old one, the text behind first would
  // change and the check on it below would fail.
  gyrtest::SetEnv("GYRSysTestChanging", "second, a longer value that needs its own storage");
  const char* second = GYRGetEnv("GYRSysTestChanging");
  EXPECT_STREQ(second, "second, a longer value that needs its own storage");
  EXPECT_STREQ(first, "first");
  gyrtest::SetEnv("GYRSysTestChanging", nullptr);
  EXPECT_EQ(GYRGetEnv("GYRSysTestChanging"), nullptr);
  EXPECT_STREQ(first, "first");
  gyrtest::SetEnv("GYRSysTestChanging", "first");
  // Compares addresses, not characters: setting "first" again has to return the pointer handed out
  // at the start, even though the variable was changed and removed in between.
  EXPECT_EQ(GYRGetEnv("GYRSysTestChanging"), first);
  EXPECT_STREQ(second, "second, a longer value that needs its own storage");
}

TEST(SystemGetEnv, ConcurrentLookups) {
  gyrtest::ScopedEnv a("GYRSysTestThreadA", "alpha");
  gyrtest::ScopedEnv b("GYRSysTestThreadB", "beta");
  // Looked up before the threads start, so each of them can check that it gets this same address
  // and not merely equal text.
  const char* expectedA = GYRGetEnv("GYRSysTestThreadA");
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // Neighbouring threads ask for different names in the same round: with i = 0, thread 0
        // takes B and thread 1 takes A. Each thread also switches name from round to round.
        const char* name = (i + t) % 2 ? "GYRSysTestThreadA" : "GYRSysTestThreadB";
        const char* value = GYRGetEnv(name);
        const char* want = (i + t) % 2 ? "alpha" : "beta";
        if (!value || std::strcmp(value, want) != 0) ++mismatches;
        if (GYRGetEnv("GYRSysTestThreadA") != expectedA) ++mismatches;
      }
    });
  }
  // The joins must come before the counter is read and before the locals captured by reference go
  // away. Destroying a thread that is still joinable would end the process.
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

struct PathCase {
  const char* label;
  const char* directory;
  const char* name;
  const char* expected;
};

// The separator is added only after a non-empty directory that does not already end in one, so "/"
// gives "/file.txt" and "" leaves the name relative. A null counts as empty text on either side,
// which is why "/tmp" with no name still ends in a slash. Multi-byte characters pass through byte
// for byte.
const PathCase kPaths[] = {
    {"joined", "/tmp/out", "file.txt", "/tmp/out/file.txt"},
    {"directory ends with slash", "/tmp/out/", "file.txt", "/tmp/out/file.txt"},
    {"root", "/", "file.txt", "/file.txt"},
    {"empty directory", "", "file.txt", "file.txt"},
    {"null directory", nullptr, "file.txt", "file.txt"},
    {"null name", "/tmp", nullptr, "/tmp/"},
    {"both null", nullptr, nullptr, ""},
    {"wide characters", "/tmp/\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC.txt",
     "/tmp/\xC3\xA9t\xC3\xA9/\xE2\x82\xAC.txt"},
};

TEST(SystemMakePath, JoinsWithOneSeparator) {
  for (const auto& c : kPaths) {
    SCOPED_TRACE(c.label);
    char buffer[GYRMakePathBufferSize];
    // No size is passed here, so the buffer has to have GYRMakePathBufferSize bytes.
    GYRMakePath(c.directory, c.name, buffer);
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST(SystemMakePath, TooLongGivesEmptyText) {
  char buffer[8];
  GYRMakePath("abc", "defg", buffer, sizeof buffer); // "abc/defg" needs 9 bytes
  EXPECT_STREQ(buffer, "");
  GYRMakePath("abc", "def", buffer, sizeof buffer); // exactly fits with its terminator
  EXPECT_STREQ(buffer, "abc/def");
  // The name alone has as many characters as the buffer has bytes, leaving no room for a
  // terminator. The result must be empty, not a shortened path.
  const std::string longName(GYRMakePathBufferSize, 'x');
  char big[GYRMakePathBufferSize];
  GYRMakePath("/tmp", longName.c_str(), big);
  EXPECT_STREQ(big, "");
}

TEST(SystemMakePath, DirectoryMayBeTheBuffer) {
  char buffer[GYRMakePathBufferSize] = "/tmp/out";
  // Source and destination are the same memory, so the directory must not be cleared or
  // overwritten before it has been used.
  GYRMakePath(buffer, "file", buffer);
  EXPECT_STREQ(buffer, "/tmp/out/file");
}

} // namespace
