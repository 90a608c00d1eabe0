// probe.cpp - a small library whose exports the interface checker is tried on.
//
// Built twice: as it should be (every symbol of probe_expected.txt, nothing
// else) and, with GYR_PROBE_FAULTS, with each kind of fault the checker must
// name: a listed function missing, one exported with another signature, an
// internal function, a free helper and a class that are not in the list.
#include <vector>

#if defined(_WIN32)
#define GYR_PROBE_EXPORT __declspec(dllexport)
#else
#define GYR_PROBE_EXPORT __attribute__((visibility("default")))
#endif

// The standard-library instantiation any C++ library carries (tolerated).
GYR_PROBE_EXPORT int XlatorProbeListed(int n) {
  std::vector<int> values(static_cast<std::size_t>(n > 0 ? n : 1), 1);
  return static_cast<int>(values.size());
}

class GYR_PROBE_EXPORT GYRXlatorProbe {
public:
  int Run() const;

private:
  int Step() const; // exported with its class, not listed: a note only
};
int GYRXlatorProbe::Run() const {
  return Step();
}
int GYRXlatorProbe::Step() const {
  return 1;
}

namespace {
// Internal linkage: never exported.
int Hidden() {
  return 2;
}
} // namespace

#if !defined(GYR_PROBE_FAULTS)
GYR_PROBE_EXPORT int XlatorProbeAbsent(int n) {
  return n + Hidden();
}
GYR_PROBE_EXPORT int XlatorProbeConst(const char* text) {
  return text != nullptr;
}
#else
GYR_PROBE_EXPORT int XlatorProbeConst(char* text) {
  return text != nullptr;
}
GYR_PROBE_EXPORT int XlatorSaveTraceIsOn() {
  return Hidden();
}
GYR_PROBE_EXPORT int XlatorProbeHelper() {
  return 3;
}
class GYR_PROBE_EXPORT GYRXlatorProbeUnlisted {
public:
  int Run() const;
};
int GYRXlatorProbeUnlisted::Run() const {
  return 4;
}
#endif
