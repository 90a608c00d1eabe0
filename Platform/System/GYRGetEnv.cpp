// GYRGetEnv.cpp - environment lookup whose texts live as long as the process.
#include "GYRGetEnv.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#if defined(_WIN32)
#include <vector>

#include <windows.h>

#include "GYRFilePath.h"
#endif

namespace {

// Every distinct value seen for a name; a deque never moves its elements, so a
// returned pointer stays valid. Never destroyed, for callers at process exit.
struct EnvStore {
  std::mutex mutex;
  std::unordered_map<std::string, std::deque<std::string>> values;
#if defined(_WIN32)
  std::string current; // the value being looked up, read under the lock
#endif
};

EnvStore& Store() {
  static auto* store = new EnvStore;
  return *store;
}

#if defined(_WIN32)
// Windows: the environment as the system holds it, where _putenv and
// SetEnvironmentVariable both write, empty values included (the C runtime's
// own copy drops those), in UTF-8 like every text of the framework.
const char* CurrentValue(EnvStore& store, const char* name) {
  std::wstring wideName;
  if (!GYRWideFromUtf8(name, wideName)) return nullptr;
  std::vector<wchar_t> buffer(256);
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), size);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return nullptr;
    if (length < size) break;
    buffer.resize(length);
  }
  store.current = GYRUtf8FromWide(buffer.data());
  return store.current.c_str();
}
#else
const char* CurrentValue(EnvStore&, const char* name) {
  return std::getenv(name);
}
#endif

} // namespace

const char* GYRGetEnv(const char* name) {
  if (!name) return nullptr;
  EnvStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  const char* value = CurrentValue(store, name);
  if (!value) return nullptr;
  std::deque<std::string>& kept = store.values[name];
  for (const std::string& known : kept)
    if (known == value) return known.c_str();
  kept.emplace_back(value);
  return kept.back().c_str();
}
