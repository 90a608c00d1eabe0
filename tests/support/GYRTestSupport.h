// GYRTestSupport.h - small RAII helpers shared by the test suites.
//
// ScopedEnv sets (or unsets) an environment variable and restores it; TempDir
// makes a fresh folder under $GYR_TEST_TMPDIR (or the system's temporary folder)
// and removes it; ReadFile returns a file's bytes; CapturedStream records what a
// standard stream received while it lives; RunTogether starts threads that all
// make their first call at the same moment.
#pragma once
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace gyrtest {

class ScopedEnv {
public:
  // value null: the variable is unset for the scope.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old)
      ::setenv(_name.c_str(), _old->c_str(), 1);
    else
      ::unsetenv(_name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string _name;
  std::optional<std::string> _old;
};

class TempDir {
public:
  TempDir() {
    std::filesystem::path base;
    if (const char* root = std::getenv("GYR_TEST_TMPDIR"))
      base = root;
    else
      base = std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::string pattern = (base / "gyrtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + base.string());
    _path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::string str() const { return _path.string(); }
  std::string file(const std::string& name) const { return (_path / name).string(); }

private:
  std::filesystem::path _path;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Redirects a standard stream (stdout or stderr) into a temporary file while it
// lives; Text() flushes and returns what was written so far.
class CapturedStream {
public:
  explicit CapturedStream(FILE* stream) : _stream(stream), _fd(::fileno(stream)) {
    std::fflush(_stream);
    _saved = ::dup(_fd);
    _file = std::tmpfile();
    ::dup2(::fileno(_file), _fd);
  }
  ~CapturedStream() { Restore(); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::string Text() {
    std::fflush(_stream);
    std::string text;
    std::rewind(_file);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, _file)) > 0)
      text.append(buffer, n);
    return text;
  }

private:
  void Restore() {
    if (_saved < 0) return;
    std::fflush(_stream);
    ::dup2(_saved, _fd);
    ::close(_saved);
    _saved = -1;
    std::fclose(_file);
  }

  FILE* _stream;
  int _fd;
  int _saved = -1;
  FILE* _file = nullptr;
};

// Runs body(t) for t = 0 .. count - 1, each on a thread of its own; the
// threads wait until all of them are running, then start together, so that
// first uses of once-only state really race. Returns when all have finished.
template <class Body>
void RunTogether(int count, Body body) {
  std::atomic<int> waiting{count};
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(count));
  for (int t = 0; t < count; ++t)
    threads.emplace_back([&, t] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0)
        std::this_thread::yield();
      body(t);
    });
  for (std::thread& thread : threads)
    thread.join();
}

} // namespace gyrtest
