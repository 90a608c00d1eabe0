// GYRModelerServices.cpp - the mathematics debug switch, GYRMathInfinite, the exit registry, diagnoses.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "GYRGetEnv.h"
#include "GYRMathDebug.h"
#include "GYRMathInfinite.h"
#include "GYRRVDDiagnosis.h"
#include "GYRTQAMEM_AtExit.h"
#include "GYRTrace.h"

// Provides independent process-wide services: a debug switch read from the environment, a list of
// functions to run at exit, and a count of live diagnoses. The switch is settled on first use, the
// exit list is guarded by a mutex, and the count is a lone atomic.
double GYRMathInfinite = 1.0e30;

// ------------------------------------------------------------------ GYRMathDebug

int GYRMathDebug::_Once = 0;
GYRMathDebug* GYRMathDebug::_Debug = nullptr;

namespace {

GYRMathDebug theDebug;
std::once_flag debugQueried;

void QueryDebug() {
  std::call_once(debugQueried, [] {
    const char* value = GYRGetEnv("GYRMathDebug");
    // Unset, empty and exactly "0" mean off. Any other text, even "00", means on.
    bool on = value && *value && std::strcmp(value, "0") != 0;
    GYRMathDebug::_Debug = on ? &theDebug : nullptr;
    GYRMathDebug::_Once = 1;
  });
}

} // namespace

GYRMathDebug* GYRMathDebug::GetDebugOnly() {
  QueryDebug();
  return _Debug;
}

void GYRMathDebug::SetDebugForTests(bool on) {
  // The environment must be read first. Otherwise a later GetDebugOnly would run the first query
  // and overwrite the value set here.
  QueryDebug();
  _Debug = on ? &theDebug : nullptr;
}

// Returns null without a name. Otherwise the caller receives a newly allocated trace.
GYRTrace* GYRMathDebug::CreateTrace(const char*, const char*, bool active, const char* name, int) const {
  if (!name) return nullptr;
  return new GYRTrace(name, active ? 1 : 0);
}

// ------------------------------------------------------------- exit registry

namespace {

struct ExitRegistry {
  std::mutex lock;
  std::vector<int (*)()> functions;
  bool hooked = false;
};

ExitRegistry& Registry() {
  static ExitRegistry registry; // built before atexit is hooked, so it outlives the hook
  return registry;
}

void RunAtExit() {
  GYRTQAMEM_RunExitFunctions();
}

} // namespace

void GYRTQAMEM_AtExit(int (*function)()) {
  if (!function) return;
  ExitRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.functions.push_back(function);
  // If atexit refuses the hook, hooked stays false and the next registration tries again.
  if (!registry.hooked) registry.hooked = std::atexit(RunAtExit) == 0;
}

// Runs the functions last in, first out, and returns how many ran. Each is removed before it is
// called, so a repeated call does not run it again.
int GYRTQAMEM_RunExitFunctions() {
  ExitRegistry& registry = Registry();
  int run = 0;
  for (;;) {
    int (*function)() = nullptr;
    {
      // The lock covers only the removal. A function may therefore register another one without
      // deadlock, and that one runs next.
      std::lock_guard<std::mutex> guard(registry.lock);
      if (registry.functions.empty()) return run;
      function = registry.functions.back();
      registry.functions.pop_back();
    }
    function();
    ++run;
  }
}

// --------------------------------------------------------------- diagnoses

namespace {
std::atomic<long> diagnosesLive{0};
}

// A null text is stored as an empty one, and the object counts as live until its destructor runs.
GYRRVDDiagnosis::GYRRVDDiagnosis(const char* text) : _text(text ? text : "") {
  diagnosesLive.fetch_add(1, std::memory_order_relaxed);
}

GYRRVDDiagnosis::~GYRRVDDiagnosis() {
  diagnosesLive.fetch_sub(1, std::memory_order_relaxed);
}

long GYRRVDDiagnosis::LiveCount() noexcept {
  return diagnosesLive.load(std::memory_order_relaxed);
}
