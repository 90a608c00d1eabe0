// The RAII helpers of the test suites.
#include "GYRTestSupport.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

namespace gyrtest {

namespace {

// Absolute, so that no test depends on the working folder.
std::filesystem::path TempBase() {
  if (const char* root = std::getenv("GYR_TEST_TMPDIR"); root && *root)
    return std::filesystem::absolute(root);
  std::error_code error;
  const std::filesystem::path system = std::filesystem::temp_directory_path(error);
  if (!error && ::access(system.c_str(), W_OK | X_OK) == 0) return std::filesystem::absolute(system);
  return "/tmp";
}

// Removed at exit by the process that made it, not by a forked child.
struct ProcessFolder {
  ProcessFolder() : owner(::getpid()) {
    const std::filesystem::path base = TempBase();
    std::error_code ignored;
    std::filesystem::create_directories(base, ignored);
    std::string pattern = (base / "gyrtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
    path = pattern;
  }
  ~ProcessFolder() {
    std::error_code ignored;
    if (::getpid() == owner) std::filesystem::remove_all(path, ignored);
  }

  std::filesystem::path path;
  pid_t owner;
};

} // namespace

const std::filesystem::path& ProcessTempDir() {
  static const ProcessFolder folder;
  return folder.path;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : _name(name) {
  if (const char* old = std::getenv(name)) _old = old;
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (_old)
    ::setenv(_name.c_str(), _old->c_str(), 1);
  else
    ::unsetenv(_name.c_str());
}

ScopedUmask::ScopedUmask(mode_t mask) : _old(::umask(mask)) {}

ScopedUmask::~ScopedUmask() {
  ::umask(_old);
}

TempDir::TempDir() {
  std::string pattern = (ProcessTempDir() / "dir-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
  _path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(_path, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string DetourInto(const std::filesystem::path& folder, const std::filesystem::path& target) {
  std::filesystem::path detour;
  for (const auto& part : std::filesystem::canonical(folder).relative_path())
    if (!part.empty()) detour /= "..";
  return (detour / std::filesystem::absolute(target).relative_path()).string();
}

CapturedStream::CapturedStream(FILE* stream)
    : _stream(stream), _fd(::fileno(stream)), _path(_dir.file("captured")) {
  std::fflush(_stream);
  const int file = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) throw std::runtime_error("cannot open " + _path);
  _saved = ::dup(_fd);
  ::dup2(file, _fd);
  ::close(file);
}

CapturedStream::~CapturedStream() {
  std::fflush(_stream);
  ::dup2(_saved, _fd);
  ::close(_saved);
}

std::string CapturedStream::Text() {
  std::fflush(_stream);
  return Unflushed();
}

std::string CapturedStream::Unflushed() const {
  return ReadFile(_path);
}

} // namespace gyrtest
