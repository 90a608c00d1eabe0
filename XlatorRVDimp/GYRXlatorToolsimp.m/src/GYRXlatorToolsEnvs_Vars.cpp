// Library variables: the single GYRXlatorVars and its three trace-mode variables.
#include "GYRXlatorToolsEnvs.h"
#include "GYRXlatorVarsimp.h"

#include "GYRTQAMEM_AtExit.h"

namespace {

// A plain pointer rather than a static smart pointer: the platform's exit
// functions may run after this library's static objects have been destroyed.
GYRXlatorVars* instance = nullptr;

} // namespace

GYRXlatorVars::GYRXlatorVars() : _envs(std::make_unique<GYRXlatorToolsEnvs>()) {}

GYRXlatorVars::~GYRXlatorVars() = default;

GYRXlatorVars* GYRXlatorVars::Get_GYRXlatorVars() {
  return instance;
}

int GYRXlatorVars::GetActiveNotStandard() const {
  return _envs ? _envs->GetActiveNotStandard() : 0;
}

void GYRXlatorVars::XTraceEnvs(const GYRXlatorTrace* trace) {
  if (!_envs || !trace) return;
  _envs->TraceEnvs_CStr(trace, "____GYRXlatorVars::XTraceEnvs");
}

int Create_GYRXlatorVars() {
  if (instance) return 0;
  instance = new GYRXlatorVars;
  GYRXlatorToolsEnvs& envs = *instance->_envs;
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
  GYRTQAMEM_AtExit(Delete_GYRXlatorVars);
  return 1;
}

int Delete_GYRXlatorVars() {
  delete instance;
  instance = nullptr;
  return 0;
}
