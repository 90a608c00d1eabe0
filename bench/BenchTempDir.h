// BenchTempDir.h - a temporary folder for the files a benchmark writes.
//
// Made under $GYR_TEST_TMPDIR (or /tmp) and removed with everything in it; an
// empty path when it could not be made.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace gyrbench {

class TempDir {
public:
  TempDir() {
    const char* root = std::getenv("GYR_TEST_TMPDIR");
    std::string pattern = std::string(root && *root ? root : "/tmp") + "/gyrbench-XXXXXX";
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
    if (::mkdtemp(pattern.data())) _path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& str() const { return _path; }
  std::string file(const char* name) const { return _path + "/" + name; }

private:
  std::string _path;
};

} // namespace gyrbench
