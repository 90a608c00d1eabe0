// GYRGetEnv.cpp - environment lookup whose texts live as long as the process.
#include "GYRGetEnv.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Every distinct value seen for a name; a deque never moves its elements, so a
// returned pointer stays valid. Never destroyed, for callers at process exit.
struct EnvStore {
  std::mutex mutex;
  std::unordered_map<std::string, std::deque<std::string>> values;
};

EnvStore& Store() {
  static auto* store = new EnvStore;
  return *store;
}

} // namespace

const char* GYRGetEnv(const char* name) {
  if (!name) return nullptr;
  EnvStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  const char* value = std::getenv(name);
  if (!value) return nullptr;
  std::deque<std::string>& kept = store.values[name];
  for (const std::string& known : kept)
    if (known == value) return known.c_str();
  kept.emplace_back(value);
  return kept.back().c_str();
}
