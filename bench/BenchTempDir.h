// BenchTempDir.h - a temporary folder for the files a benchmark writes, and a
// file kept small while a benchmark appends to it.
//
// The folder is made under $GYR_TEST_TMPDIR (or /tmp) and removed with
// everything in it; an empty path when it could not be made.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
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

// A file a benchmark writes a line to per iteration, emptied every kWrites
// writes with the clock stopped: a run makes millions of lines, and a file
// growing by hundreds of megabytes times the file system's growth (which swings
// by half from run to run), not the write. Each side of a pair writes into the
// same small file this way. Opened on the file's path: a writer at the end of
// the file (O_APPEND) goes on at its new end; a writer with an offset of its
// own passes its descriptor to Tick, which sets it back to the start.
class BoundedFile {
public:
  explicit BoundedFile(const std::string& path) : _fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC)) {}
  ~BoundedFile() {
    if (_fd >= 0) ::close(_fd);
  }
  BoundedFile(const BoundedFile&) = delete;
  BoundedFile& operator=(const BoundedFile&) = delete;
  bool IsOpen() const { return _fd >= 0; }

  void Tick(benchmark::State& state, int writer = -1) {
    if (++_writes % kWrites != 0) return;
    state.PauseTiming();
    if (::ftruncate(_fd, 0) == 0 && writer >= 0) ::lseek(writer, 0, SEEK_SET);
    state.ResumeTiming();
  }

private:
  static constexpr std::uint64_t kWrites = 1 << 14;
  int _fd;
  std::uint64_t _writes = 0;
};

} // namespace gyrbench
