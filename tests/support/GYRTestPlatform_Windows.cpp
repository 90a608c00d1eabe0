// The test support's operating-system side on Windows.
#include "GYRTestPlatform.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <random>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include "GYRFilePath.h"
#include "GYRTestSupport.h"

namespace gyrtest {
namespace platform {

// The environment as the system holds it, which is where the platform stand-in
// reads it: what _putenv and SetEnvironmentVariable set alike, empty values
// included (the C runtime's own copy cannot hold an empty value); in UTF-8.
std::optional<std::string> GetEnv(const char* name) {
  std::wstring wideName;
  if (!GYRWideFromUtf8(name, wideName)) return std::nullopt;
  std::vector<wchar_t> buffer(256);
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), size);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (length < size) return GYRUtf8FromWide(buffer.data());
    buffer.resize(length);
  }
}

// Through the C runtime, so that getenv agrees, then in the system's own
// environment: _wputenv_s takes an empty value for "unset".
void SetEnv(const char* name, const char* value) {
  std::wstring wideName, wideValue;
  if (!GYRWideFromUtf8(name, wideName)) throw std::runtime_error(std::string("not UTF-8: ") + name);
  if (value && !GYRWideFromUtf8(value, wideValue))
    throw std::runtime_error(std::string("not UTF-8: ") + value);
  _wputenv_s(wideName.c_str(), wideValue.c_str());
  SetEnvironmentVariableW(wideName.c_str(), value ? wideValue.c_str() : nullptr);
}

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> variables;
  wchar_t* block = GetEnvironmentStringsW();
  if (!block) return variables;
  for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
    // "=C:=C:\folder" entries are the working folders of drives, not variables.
    const wchar_t* equals = std::wcschr(entry + 1, L'=');
    if (*entry == L'=' || !equals) continue;
    const std::wstring name(entry, static_cast<std::size_t>(equals - entry));
    variables.emplace(GYRUtf8FromWide(name.c_str()), GYRUtf8FromWide(equals + 1));
  }
  FreeEnvironmentStringsW(block);
  return variables;
}

mode_t SetUmask(mode_t mask) {
  return static_cast<mode_t>(_umask(mask));
}

int ProcessId() {
  return _getpid();
}

bool IsUsableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

std::filesystem::path MakeUniqueFolder(const std::filesystem::path& base, const std::string& prefix) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed() ^ static_cast<unsigned>(_getpid()));
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 6; ++i)
      name += kLetters[pick(random)];
    // Creating is the test: a folder that exists already is someone else's.
    std::error_code error;
    const std::filesystem::path folder = base / name;
    if (std::filesystem::create_directory(folder, error)) return folder;
    if (error) break;
  }
  throw std::runtime_error("cannot make a folder below " + base.u8string());
}

bool PermissionBitsApply() {
  return false;
}

void StandardStreamsAsBytes() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

int RedirectStream(FILE* stream, const std::string& path, bool readOnly) {
  const std::filesystem::path name = GYRFilePath(path.c_str());
  const int file = readOnly ? _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT)
                            : _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                                     _S_IREAD | _S_IWRITE);
  if (file < 0) throw std::runtime_error("cannot open " + path);
  const int fd = _fileno(stream);
  const int saved = _dup(fd);
  _dup2(file, fd);
  _close(file);
  return saved;
}

void RestoreStream(FILE* stream, int saved) {
  _dup2(saved, _fileno(stream));
  _close(saved);
}

} // namespace platform

// ---- the helpers of GYRTestSupport.h whose whole work is the system's ----------

// A locale of this thread's own: the C runtime's per-thread locale, switched on
// for the scope.
struct ThreadLocale::Saved {
  int category = LC_NUMERIC;
  int previousConfig = 0;
  std::string previous;
};

ThreadLocale::ThreadLocale(Categories categories, std::initializer_list<const char*> names) {
  const int category = categories == kNumeric ? LC_NUMERIC : LC_ALL;
  const int config = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  const char* current = std::setlocale(category, nullptr);
  const std::string previous = current ? current : "C";
  for (const char* name : names) {
    if (!std::setlocale(category, name)) continue;
    _saved = std::make_unique<Saved>();
    _saved->category = category;
    _saved->previousConfig = config;
    _saved->previous = previous;
    return;
  }
  _configthreadlocale(config);
}

ThreadLocale::~ThreadLocale() {
  if (!_saved) return;
  std::setlocale(_saved->category, _saved->previous.c_str());
  _configthreadlocale(_saved->previousConfig);
}

ThreadLocale::ThreadLocale(ThreadLocale&& other) noexcept = default;

struct ScopedFileSizeLimit::Saved {};

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t) {
  throw std::runtime_error("Windows has no file-size limit of a process");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() = default;

} // namespace gyrtest
