// Variable registry: registration from the environment and the variable report,
// each measured at several sizes so that the growth with the count shows.
//
// The environment holds a fixed set of variables that the registrations cycle
// through, so a lookup costs the same at every size and what grows is the
// registry's own work. The report prints on a file channel to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GYRXlatorToolsEnvs.h"
#include "GYRXlatorTrace.h"

namespace {

constexpr int kEnvNames = 16;

const std::vector<std::string>& EnvNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    for (int i = 0; i < kEnvNames; ++i) {
      made.push_back("GYRBENCH_VAR_" + std::to_string(i));
      ::setenv(made.back().c_str(), std::to_string(i * 7).c_str(), 1);
    }
    return made;
  }();
  return names;
}

void BM_AddIntFromEnvironment(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string>& names = EnvNames();
  std::vector<int> values(static_cast<std::size_t>(count));
  for (auto _ : state) {
    GYRXlatorToolsEnvs envs;
    for (int i = 0; i < count; ++i)
      envs.AddInt(names[static_cast<std::size_t>(i % kEnvNames)].c_str(), -1,
                  &values[static_cast<std::size_t>(i)], "bench variable");
    benchmark::DoNotOptimize(envs.GetActiveNotStandard());
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_AddIntFromEnvironment)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

void BM_TraceEnvs(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<int> values(static_cast<std::size_t>(count));
  GYRXlatorToolsEnvs envs;
  for (int i = 0; i < count; ++i) {
    if (i == count / 2) envs.Active(0);
    envs.AddInt(i, -1, &values[static_cast<std::size_t>(i)], "bench variable");
  }
  ::setenv("GYRTraceDir", "/dev", 1);
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, "null");
  ::unsetenv("GYRTraceDir");
  for (auto _ : state)
    envs.TraceEnvs_CStr(&trace, "bench");
  state.SetComplexityN(count);
}
BENCHMARK(BM_TraceEnvs)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

} // namespace
