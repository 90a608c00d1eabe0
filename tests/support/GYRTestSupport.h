// GYRTestSupport.h - small RAII helpers shared by the test suites.
//
// Every test program starts from the same environment, whatever the shell that
// runs it exported (GYRTestEnvironment.cpp): the library's, the stand-in's and
// the demo's variables cleared, TMPDIR, GYRTraceDir and GYRNRVDDir pinned to a
// folder of the process's own (ProcessTempDir, removed at exit), the locale
// "C", umask 022. A test that needs another value sets it for its scope with
// ScopedEnv or ScopedUmask; a test that leaves the environment, the umask or
// the working folder changed fails. A fresh-process scenario keeps the
// variables its registration names (tests/process/CMakeLists.txt).
//
// TempDir makes a fresh folder below the process's own and removes it; ReadFile
// returns a file's bytes; DetourInto reaches a folder from another one;
// CapturedStream records what a standard stream received while it lives;
// RunTogether starts threads that all make their first call at the same moment;
// ThreadLocale puts an installed locale in force on the calling thread while it
// lives.
//
// The same on POSIX systems and on Windows: paths are UTF-8 texts written with
// "/" (as the library takes and joins them; std::filesystem::u8path makes one a
// path), the standard streams carry bytes without line-end translation, an
// empty variable stays empty. What the systems do differently is done in
// GYRTestPlatform_*.cpp; a test that needs a facility only one system has is
// listed, with its reason, where the suites are registered.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace gyrtest {

// The folder of this test process, below $GYR_TEST_TMPDIR (set by CTest), else
// below the system's temporary folder; made on first use, removed at exit.
const std::filesystem::path& ProcessTempDir();

// Sets (value null: unsets) an environment variable for the rest of the process,
// as the system's own call does. A test that changes a variable this way holds
// a ScopedEnv on it, which puts it back.
void SetEnv(const char* name, const char* value);

// This process's number.
int ProcessId();

class ScopedEnv {
public:
  // value null: the variable is unset for the scope.
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string _name;
  std::optional<std::string> _old;
};

class ScopedUmask {
public:
  explicit ScopedUmask(mode_t mask);
  ~ScopedUmask();
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
  mode_t _old;
};

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::string str() const { return _path.generic_u8string(); }
  std::string file(const std::string& name) const {
    return (_path / std::filesystem::u8path(name)).generic_u8string();
  }

private:
  std::filesystem::path _path;
};

// The bytes of the file at a UTF-8 path; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// A relative path that leads from folder into target: a ".." for each
// component of folder once its links are resolved, then target from the root.
// A test of a default folder such as /tmp names its file through it, so that
// the path still starts with the default while the file lands in the test's
// own folder. On Windows both must be on the current drive; folder need not
// exist there.
std::string DetourInto(const std::filesystem::path& folder, const std::filesystem::path& target);

// A folder path below dir in which no file can be made: a folder without write
// permission, or, where permission bits do not stop this process (as root, or
// on Windows), a folder path under a regular file.
std::string UnwritableFolderIn(const TempDir& dir);

// Writes of this process that would make a file longer than bytes fail while
// the scope lives: a write across the limit is cut at it, the next one fails
// (with EFBIG: the limit's signal is ignored meanwhile). POSIX only: on Windows
// the constructor throws.
class ScopedFileSizeLimit {
public:
  explicit ScopedFileSizeLimit(std::uint64_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
  struct Saved;
  std::unique_ptr<Saved> _saved;
};

// Points a standard stream's descriptor (stdout or stderr) at a file while it
// lives: created and emptied, or, kReadOnly, an existing file opened for
// reading only, so that every write to the stream fails. Flushes the stream
// before and after, and clears its error at the end.
class RedirectedStream {
public:
  enum Mode { kWrite, kReadOnly };
  RedirectedStream(FILE* stream, const std::string& path, Mode mode);
  ~RedirectedStream();
  RedirectedStream(const RedirectedStream&) = delete;
  RedirectedStream& operator=(const RedirectedStream&) = delete;

private:
  FILE* _stream;
  int _saved;
};

// Sends a standard stream's descriptor (stdout or stderr) into a file of its
// own while it lives. Capturing stdout also captures gtest's reports: assert
// after the capture ends.
class CapturedStream {
public:
  explicit CapturedStream(FILE* stream);
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  // Flushes the stream, then returns what it received so far.
  std::string Text();
  // What reached the descriptor so far, without flushing the stream: what the
  // code under test flushed itself.
  std::string Unflushed() const;

private:
  FILE* _stream;
  TempDir _dir;
  std::string _path;
  RedirectedStream _redirected;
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

// The first installed locale of names, in force for the calling thread's
// categories while this lives; Installed() is false when none of them is (the
// test then skips what needs it). POSIX names a locale "de_DE.UTF-8", Windows
// "de-DE": a list may hold both.
class ThreadLocale {
public:
  enum Categories { kNumeric, kAll };
  ThreadLocale(Categories categories, std::initializer_list<const char*> names);
  // A locale whose decimal point is a comma.
  static ThreadLocale DecimalComma() {
    return ThreadLocale(kNumeric, {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR", "de-DE", "fr-FR"});
  }
  ~ThreadLocale();
  ThreadLocale(ThreadLocale&& other) noexcept;
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;
  ThreadLocale& operator=(ThreadLocale&&) = delete;
  bool Installed() const noexcept { return _saved != nullptr; }

private:
  struct Saved;
  std::unique_ptr<Saved> _saved;
};

} // namespace gyrtest
