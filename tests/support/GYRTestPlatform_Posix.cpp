// The test support's operating-system side on POSIX systems.
#include "GYRTestPlatform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <locale.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "GYRTestSupport.h"

// Carries out the test support's system work with POSIX calls. Changes to be undone keep their
// former state: RedirectStream hands its caller a descriptor for RestoreStream, while the two
// scoped classes hold a Saved struct that their destructors put back. The locale change affects
// the calling thread only; the others affect the whole process. POSIX leaves the declaration of
// environ to the program.
extern char** environ;

namespace gyrtest {
namespace platform {

std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

void SetEnv(const char* name, const char* value) {
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    // Splits at the first '=', so "A=b=c" gives "A" the value "b=c".
    if (equals) variables.emplace(std::string(*entry, static_cast<std::size_t>(equals - *entry)), equals + 1);
  }
  return variables;
}

mode_t SetUmask(mode_t mask) {
  return ::umask(mask);
}

int ProcessId() {
  return static_cast<int>(::getpid());
}

bool IsUsableFolder(const std::filesystem::path& folder) {
  // Making an entry in a folder takes both write and search permission.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::filesystem::path MakeUniqueFolder(const std::filesystem::path& base, const std::string& prefix) {
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  // mkdtemp overwrites the six X in place, so pattern then holds the real folder name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
  return pattern;
}

bool PermissionBitsApply() {
  return ::geteuid() != 0;
}

void StandardStreamsAsBytes() {}

int RedirectStream(FILE* stream, const std::string& path, bool readOnly) {
  const int file = readOnly ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
                            : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) throw std::runtime_error("cannot open " + path);
  const int fd = ::fileno(stream);
  // Taken before dup2 replaces the descriptor, or the old target would be lost.
  const int saved = ::dup(fd);
  ::dup2(file, fd);
  ::close(file);
  return saved;
}

// Acts on the descriptor only: text still buffered in the stream goes wherever it points when
// flushed. Closes saved, so it serves once.
void RestoreStream(FILE* stream, int saved) {
  ::dup2(saved, ::fileno(stream));
  ::close(saved);
}

} // namespace platform

// ---- the helpers of GYRTestSupport.h whose whole work is the system's ----------

struct ThreadLocale::Saved {
  locale_t mine = nullptr;
  locale_t previous = nullptr;
};

ThreadLocale::ThreadLocale(Categories categories, std::initializer_list<const char*> names) {
  const int mask = categories == kNumeric ? LC_NUMERIC_MASK : LC_ALL_MASK;
  // The first name the system knows wins; if none is known, _saved stays null and the locale is
  // unchanged.
  for (const char* name : names) {
    const locale_t found = ::newlocale(mask, name, nullptr);
    if (!found) continue;
    _saved = std::make_unique<Saved>();
    _saved->mine = found;
    _saved->previous = ::uselocale(found);
    return;
  }
}

ThreadLocale::~ThreadLocale() {
  // Also null after a move, so only the new owner restores.
  if (!_saved) return;
  ::uselocale(_saved->previous);
  ::freelocale(_saved->mine);
}

ThreadLocale::ThreadLocale(ThreadLocale&& other) noexcept = default;

struct ScopedFileSizeLimit::Saved {
  void (*handler)(int) = nullptr;
  struct rlimit limit {};
};

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t bytes) : _saved(std::make_unique<Saved>()) {
  // A write beyond the limit fails with EFBIG instead of ending the process.
  _saved->handler = std::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &_saved->limit);
  struct rlimit limit = _saved->limit;
  // Only the soft limit changes; the hard one stays, so the destructor may raise it again.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    // A throwing constructor gets no destructor call, so the handler is put back here.
    std::signal(SIGXFSZ, _saved->handler);
    throw std::runtime_error(std::string("setrlimit failed: ") + std::strerror(errno));
  }
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &_saved->limit);
  // Comes after the limit is restored, so no write meets the lowered limit with the old handler.
  std::signal(SIGXFSZ, _saved->handler);
}

} // namespace gyrtest
