// The environment every test program starts from, and the check that each test
// leaves it as it found it. Linked into every test program (the support
// library is an object library), it acts before main: the library reads some
// variables once, at first use.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "GYRTestPlatform.h"
#include "GYRTestSupport.h"

namespace gyrtest {
namespace {

enum class Pinned { Unset, ProcessFolder, CLocale };

// What the library, its platform stand-in, the demo and the programs the tests
// start read from the environment; a trailing '*' names a family. Applied in
// order, so a family is cleared before a member of it is pinned.
struct Pin {
  const char* name;
  Pinned value;
};
constexpr Pin kPins[] = {
    {"GYRXlatorTrace*", Pinned::Unset},     // the trace modes, read by the first channel
    {"GYRTraceDir", Pinned::ProcessFolder}, // file channels; else ZRB_QTS_OUT, else /tmp
    {"ZRB_QTS_OUT", Pinned::Unset},
    {"GYRMathDebug", Pinned::Unset}, // the modeler's debug switch, read once
    {"GYRNRVD*", Pinned::Unset},
    {"GYRNRVDDir", Pinned::ProcessFolder}, // native debug files; else GYRRecordDir, else /tmp
    {"GYRRecordDir", Pinned::Unset},
    {"GYRSysTraceDir", Pinned::Unset}, // named system traces go to standard error
    {"XLATOR_DEMO_*", Pinned::Unset},
    {"TMPDIR", Pinned::ProcessFolder},
    {"LANG", Pinned::Unset},
    {"LANGUAGE", Pinned::Unset},
    {"LC_*", Pinned::Unset},
    {"LC_ALL", Pinned::CLocale},
};
constexpr mode_t kUmask = 022;

// Names a fresh-process scenario sets itself (GYR_TEST_ENV_KEEP) or wants unset
// (GYR_TEST_ENV_UNSET), comma-separated.
std::set<std::string> NamesIn(const char* variable) {
  std::set<std::string> names;
  std::istringstream in(std::getenv(variable) ? std::getenv(variable) : "");
  for (std::string name; std::getline(in, name, ',');)
    if (!name.empty()) names.insert(name);
  return names;
}

bool Matches(const char* pin, const std::string& name) {
  const std::size_t n = std::strlen(pin);
  if (n > 0 && pin[n - 1] == '*') return name.compare(0, n - 1, pin, n - 1) == 0;
  return name == pin;
}

void Apply(const Pin& pin, const std::set<std::string>& keep) {
  if (std::strchr(pin.name, '*')) {
    for (const auto& variable : platform::Environment())
      if (Matches(pin.name, variable.first) && !keep.count(variable.first))
        platform::SetEnv(variable.first.c_str(), nullptr);
    return;
  }
  if (keep.count(pin.name)) return;
  switch (pin.value) {
  case Pinned::Unset:
    platform::SetEnv(pin.name, nullptr);
    return;
  case Pinned::ProcessFolder:
    platform::SetEnv(pin.name, ProcessTempDir().generic_u8string().c_str());
    return;
  case Pinned::CLocale:
    platform::SetEnv(pin.name, "C");
    return;
  }
}

void PinEnvironment() {
  std::set<std::string> keep = NamesIn("GYR_TEST_ENV_KEEP");
  const std::set<std::string> unset = NamesIn("GYR_TEST_ENV_UNSET");
  for (const std::string& name : unset) {
    platform::SetEnv(name.c_str(), nullptr);
    keep.insert(name);
  }
  for (const Pin& pin : kPins)
    Apply(pin, keep);
  platform::SetUmask(kUmask);
  platform::StandardStreamsAsBytes();
}

struct ProcessState {
  std::map<std::string, std::string> environment;
  mode_t umask = 0;
  std::string directory;

  static ProcessState Now() {
    ProcessState state;
    state.environment = platform::Environment();
    state.umask = platform::SetUmask(kUmask);
    platform::SetUmask(state.umask);
    state.directory = std::filesystem::current_path().u8string();
    return state;
  }
};

std::string Differences(const ProcessState& before, const ProcessState& after) {
  std::ostringstream out;
  std::set<std::string> names;
  for (const auto& variable : before.environment)
    names.insert(variable.first);
  for (const auto& variable : after.environment)
    names.insert(variable.first);
  auto shown = [](const std::map<std::string, std::string>& env, const std::string& name) {
    const auto found = env.find(name);
    return found == env.end() ? std::string("(unset)") : '"' + found->second + '"';
  };
  for (const std::string& name : names)
    if (shown(before.environment, name) != shown(after.environment, name))
      out << " " << name << ": " << shown(before.environment, name) << " -> "
          << shown(after.environment, name);
  if (before.umask != after.umask) out << " umask: " << std::oct << before.umask << " -> " << after.umask;
  if (before.directory != after.directory)
    out << " working folder: " << before.directory << " -> " << after.directory;
  return out.str();
}

void Restore(const ProcessState& state) {
  for (const auto& variable : platform::Environment())
    if (!state.environment.count(variable.first)) platform::SetEnv(variable.first.c_str(), nullptr);
  for (const auto& variable : state.environment)
    platform::SetEnv(variable.first.c_str(), variable.second.c_str());
  platform::SetUmask(state.umask);
  std::error_code ignored;
  std::filesystem::current_path(std::filesystem::u8path(state.directory), ignored);
}

// Fails a test that leaves the environment, the umask or the working folder
// changed, and puts them back, so that no later test depends on the order.
class LeftAsFound : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { _before = ProcessState::Now(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::string changed = Differences(_before, ProcessState::Now());
    if (changed.empty()) return;
    ADD_FAILURE() << "the test left the process changed:" << changed;
    Restore(_before);
  }

  ProcessState _before;
};

const bool kInstalled = [] {
  PinEnvironment();
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftAsFound);
  return true;
}();

} // namespace
} // namespace gyrtest
