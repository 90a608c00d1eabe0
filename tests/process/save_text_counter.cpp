// The text-file counter of XlatorSaveQ7Text counts the calls of the process
// from 1, across names, prefixes and directories, and whether or not a file
// could be written; concurrent calls never share a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "GYRTestSupport.h"
#include "GYRXlatorSaveQ7.h"

namespace {

namespace fs = std::filesystem;

// Calls XlatorSaveQ7Text on temporary folders and learns the numbers given out from the names of
// the files that appear. Each test counts from 1, so each needs a process of its own. Directory
// iteration has no fixed order, so the names are sorted here before whole listings are compared.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SaveTextCounter : public ::testing::Test {
protected:
  gyrtest::TempDir dir;
  gyrtest::ScopedEnv recordDir{"GYRRecordDir", nullptr};
};

TEST_F(SaveTextCounter, OneTwoThreeThenFour) {
  for (const char* text : {"a", "b", "c"})
    XlatorSaveQ7Text("Same", "P", dir.str().c_str(), GYRUnicodeString(text));
  gyrtest::TempDir other;
  // A null name falls back to "ErrorModel" and a null prefix adds nothing; the number follows the
  // three used in the first folder.
  XlatorSaveQ7Text(nullptr, nullptr, other.str().c_str(), GYRUnicodeString("d"));

  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"PSame_1.txt", "PSame_2.txt", "PSame_3.txt"}));
  EXPECT_EQ(gyrtest::ReadFile(dir.file("PSame_3.txt")), "c");
  EXPECT_EQ(FilesIn(other.path()), std::vector<std::string>{"ErrorModel_4.txt"});
  EXPECT_EQ(gyrtest::ReadFile(other.file("ErrorModel_4.txt")), "d");
}

TEST_F(SaveTextCounter, FailedFilesUseUpTheirNumbers) {
  std::ofstream(dir.file("plain")) << "a regular file";
  // Nothing can be created below a regular file, nor in a folder that does not exist, so these two
  // calls use up 1 and 2.
  XlatorSaveQ7Text("Lost", nullptr, dir.file("plain").c_str(), GYRUnicodeString("x"));
  XlatorSaveQ7Text("Lost", nullptr, dir.file("missing").c_str(), GYRUnicodeString("x"));
  XlatorSaveQ7Text("Kept", nullptr, dir.str().c_str(), GYRUnicodeString("y"));
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"Kept_3.txt", "plain"}));
}

TEST_F(SaveTextCounter, ConcurrentCallsGetDistinctNumbers) {
  constexpr int kThreads = 8;
  constexpr int kCalls = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t] {
      // The prefix is also the text saved, so a file such as "t3-C_17.txt" must contain "t3-".
      const std::string prefix = "t" + std::to_string(t) + "-";
      for (int i = 0; i < kCalls; ++i)
        XlatorSaveQ7Text("C", prefix.c_str(), dir.str().c_str(), GYRUnicodeString(prefix.c_str()));
    });
  for (std::thread& thread : threads)
    thread.join();

  const std::regex pattern(R"((t[0-9]+-)C_([0-9]+)\.txt)");
  std::map<int, std::string> byNumber;
  for (const std::string& name : FilesIn(dir.path())) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(name, match, pattern)) << name;
    const int number = std::stoi(match[2]);
    // Two threads given one number would still write different files, so only this insertion
    // reveals it.
    EXPECT_TRUE(byNumber.emplace(number, match[1]).second) << "number given twice: " << number;
    EXPECT_EQ(gyrtest::ReadFile(dir.file(name)), match[1].str());
  }
  ASSERT_EQ(byNumber.size(), static_cast<std::size_t>(kThreads * kCalls));
  EXPECT_EQ(byNumber.begin()->first, 1);
  // 400 distinct numbers from 1 to 400 leave no gap.
  EXPECT_EQ(byNumber.rbegin()->first, kThreads * kCalls);
}

} // namespace
