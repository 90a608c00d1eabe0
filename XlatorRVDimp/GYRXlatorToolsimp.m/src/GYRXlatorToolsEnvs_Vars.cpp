// Library variables: the single GYRXlatorVars and its three trace-mode variables.
#include "GYRXlatorToolsEnvs.h"
#include "GYRXlatorVarsimp.h"

#include <atomic>

#include "GYRTQAMEM_AtExit.h"

namespace {

// A plain pointer rather than a static smart pointer: the platform's exit
// functions may run after this library's static objects have been destroyed.
// Published with release once the switches hold the environment's values.
std::atomic<GYRXlatorVars*> instance{nullptr};

void Register(GYRXlatorToolsEnvs& envs) {
  // The switches' present values are the defaults, so a setter called before
  // the first channel leaves its variable standard.
  envs.Active(0);
  envs.AddInt("GYRXlatorTraceNOREF", XlatorTraceNOREF, &XlatorTraceNOREF,
              "GYRXlatorVars::GYRXlatorTraceNOREF");
  envs.AddInt("GYRXlatorTraceNOADR", XlatorTraceNOADR, &XlatorTraceNOADR,
              "GYRXlatorVars::GYRXlatorTraceNOADR");
  envs.AddInt("GYRXlatorTraceNOTAG", XlatorTraceNOTAG, &XlatorTraceNOTAG,
              "GYRXlatorVars::GYRXlatorTraceNOTAG");
  envs.Active(1);
}

} // namespace

GYRXlatorVars::GYRXlatorVars() : _envs(std::make_unique<GYRXlatorToolsEnvs>()) {}

GYRXlatorVars::~GYRXlatorVars() = default;

GYRXlatorVars* GYRXlatorVars::Get_GYRXlatorVars() {
  return instance.load(std::memory_order_acquire);
}

// Both read the plain switches, which a setter on another thread may be changing.
int GYRXlatorVars::GetActiveNotStandard() const {
  std::lock_guard<std::mutex> lock(XlatorVarsMutex());
  return _envs ? _envs->GetActiveNotStandard() : 0;
}

void GYRXlatorVars::XTraceEnvs(const GYRXlatorTrace* trace) {
  if (!_envs || !trace) return;
  std::lock_guard<std::mutex> lock(XlatorVarsMutex());
  _envs->TraceEnvs_CStr(trace, "____GYRXlatorVars::XTraceEnvs");
}

int Create_GYRXlatorVars() {
  if (instance.load(std::memory_order_acquire)) return 0;
  std::lock_guard<std::mutex> lock(XlatorVarsMutex());
  if (instance.load(std::memory_order_relaxed)) return 0;
  auto* vars = new GYRXlatorVars;
  try {
    Register(*vars->_envs);
  } catch (...) {
    delete vars;
    throw;
  }
  XlatorPublishTraceModes();
  instance.store(vars, std::memory_order_release);
  GYRTQAMEM_AtExit(Delete_GYRXlatorVars);
  return 1;
}

int Delete_GYRXlatorVars() {
  std::lock_guard<std::mutex> lock(XlatorVarsMutex());
  delete instance.exchange(nullptr, std::memory_order_acq_rel);
  return 0;
}
