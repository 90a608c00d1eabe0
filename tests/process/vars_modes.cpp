// The library variables: the three trace-mode variables are read from the
// environment once, by the first trace channel of the process. Each run of this
// executable is one fresh process; vars_modes.cmake chooses the test (filter)
// and the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "GYRTQAMEM_AtExit.h"
#include "GYRTestSupport.h"
#include "GYRXlatorToolsEnvs.h"
#include "GYRXlatorTrace.h"

struct GYRXlatorTestPeer {
  static GYRXlatorToolsEnvs& Envs(GYRXlatorVars& vars) { return *vars._envs; }
  static int Count(const GYRXlatorToolsEnvs& envs) { return envs._count; }
  static const GYRXlatorToolsEnvElem& Elem(const GYRXlatorToolsEnvs& envs, int position) {
    return envs._table[position - 1];
  }
};

namespace {

using Peer = GYRXlatorTestPeer;

const char* const kNames[] = {"GYRXlatorTraceNOREF", "GYRXlatorTraceNOADR", "GYRXlatorTraceNOTAG"};

// The report of the library variables, printed on a file channel and read back.
std::string LibraryReport() {
  gyrtest::TempDir dir;
  gyrtest::ScopedEnv traceDir("GYRTraceDir", dir.str().c_str());
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, "vars.txt");
  GYRXlatorVars::Get_GYRXlatorVars()->XTraceEnvs(&trace);
  return gyrtest::ReadFile(dir.file("vars.txt"));
}

const GYRXlatorToolsEnvElem& Record(int position) {
  return Peer::Elem(Peer::Envs(*GYRXlatorVars::Get_GYRXlatorVars()), position);
}

unsigned char Modes() {
  return static_cast<unsigned char>(GYRXlatorTraceModeNOREFget() << 2 | GYRXlatorTraceModeNOADRget() << 1 |
                                    GYRXlatorTraceModeNOTAGget());
}

const char kAllStandard[] = "____GYRXlatorVars::XTraceEnvs {\n"
                            "Passive variables (P) all_standard : 0\n"
                            "Active variables (A) all_standard : 0\n"
                            "____GYRXlatorVars::XTraceEnvs }\n";

TEST(VarsModes, NoEnvironment) {
  for (const char* name : kNames)
    gyrtest::SetEnv(name, nullptr);
  EXPECT_EQ(GYRXlatorVars::Get_GYRXlatorVars(), nullptr);
  EXPECT_EQ(Modes(), 0b110); // the load-time values, before any channel
  GYRXlatorTrace first(1, GYRXlatorTraceNone, nullptr);
  GYRXlatorVars* vars = GYRXlatorVars::Get_GYRXlatorVars();
  ASSERT_NE(vars, nullptr);
  EXPECT_EQ(Modes(), 0b110);
  GYRXlatorToolsEnvs& envs = Peer::Envs(*vars);
  ASSERT_EQ(Peer::Count(envs), 3);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(kNames[i - 1]);
    const GYRXlatorToolsEnvElem& elem = Record(i);
    EXPECT_EQ(elem.name, kNames[i - 1]);
    EXPECT_EQ(GYRUnicodeString(elem.description), ("GYRXlatorVars::" + std::string(kNames[i - 1])).c_str());
    EXPECT_EQ(elem.active, 0);
    EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&elem), 1);
  }
  EXPECT_EQ(envs.IsActive(), 1);
  EXPECT_EQ(vars->GetActiveNotStandard(), 0);
  EXPECT_EQ(LibraryReport(), kAllStandard);
  vars->XTraceEnvs(nullptr);

  // Later channels neither re-create the instance nor read the environment again.
  gyrtest::ScopedEnv later("GYRXlatorTraceNOREF", "0");
  GYRXlatorTrace second(1, GYRXlatorTraceStdout, nullptr);
  EXPECT_EQ(GYRXlatorVars::Get_GYRXlatorVars(), vars);
  EXPECT_EQ(GYRXlatorTraceModeNOREFget(), 1);
  EXPECT_EQ(Peer::Count(envs), 3);
}

TEST(VarsModes, NoadrZeroInEnvironment) {
  GYRXlatorTrace first(1, GYRXlatorTraceNone, nullptr);
  EXPECT_EQ(GYRXlatorTraceModeNOADRget(), 0);
  EXPECT_EQ(Record(2).GetStrValue(), "0");
  EXPECT_EQ(Record(2).GetStrDefault(), "1");
  EXPECT_EQ(GYRXlatorToolsEnvs::IsPassiveNotStandard(&Record(2)), 1);
  EXPECT_EQ(GYRXlatorVars::Get_GYRXlatorVars()->GetActiveNotStandard(), 0);
  EXPECT_EQ(LibraryReport(), "____GYRXlatorVars::XTraceEnvs {\n"
                             "GYRXlatorVars::GYRXlatorTraceNOADR=0 [=1] (P) \n"
                             "Passive variables (P) not_standard : 1\n"
                             "Active variables (A) all_standard : 0\n"
                             "____GYRXlatorVars::XTraceEnvs }\n");
}

TEST(VarsModes, SettersBeforeAndAfterTheFirstChannel) {
  for (const char* name : kNames)
    gyrtest::SetEnv(name, nullptr);
  GYRXlatorTraceModeNOTAGset(1); // before: becomes the default, stays standard
  GYRXlatorTrace first(1, GYRXlatorTraceNone, nullptr);
  EXPECT_EQ(GYRXlatorTraceModeNOTAGget(), 1);
  EXPECT_EQ(Record(3).GetStrDefault(), "1");
  EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Record(3)), 1);
  GYRXlatorTraceModeNOREFset(0); // after: not standard
  GYRXlatorTraceModeNOADRset(2); // get still answers 1, but "2" is not "1"
  EXPECT_EQ(GYRXlatorTraceModeNOREFget(), 0);
  EXPECT_EQ(GYRXlatorTraceModeNOADRget(), 1);
  EXPECT_EQ(LibraryReport(), "____GYRXlatorVars::XTraceEnvs {\n"
                             "GYRXlatorVars::GYRXlatorTraceNOREF=0 [=1] (P) \n"
                             "GYRXlatorVars::GYRXlatorTraceNOADR=2 [=1] (P) \n"
                             "Passive variables (P) not_standard : 2\n"
                             "Active variables (A) all_standard : 0\n"
                             "____GYRXlatorVars::XTraceEnvs }\n");
}

TEST(VarsModes, ExitDeletesAndNextChannelRecreates) {
  for (const char* name : kNames)
    gyrtest::SetEnv(name, nullptr);
  { GYRXlatorTrace first(1, GYRXlatorTraceNone, nullptr); }
  ASSERT_NE(GYRXlatorVars::Get_GYRXlatorVars(), nullptr);
  GYRXlatorTraceModeNOREFset(0);
  EXPECT_GE(GYRTQAMEM_RunExitFunctions(), 1);
  EXPECT_EQ(GYRXlatorVars::Get_GYRXlatorVars(), nullptr);
  EXPECT_EQ(GYRXlatorTraceModeNOREFget(), 0); // the switches keep their values

  gyrtest::ScopedEnv notag("GYRXlatorTraceNOTAG", "1");
  GYRXlatorTrace again(1, GYRXlatorTraceNone, nullptr);
  ASSERT_NE(GYRXlatorVars::Get_GYRXlatorVars(), nullptr);
  EXPECT_EQ(GYRXlatorTraceModeNOTAGget(), 1);
  EXPECT_EQ(Record(1).GetStrDefault(), "0"); // the present value became the default
  EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Record(1)), 1);
  EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Record(3)), 0);
  EXPECT_EQ(GYRTQAMEM_RunExitFunctions(), 1); // registered again, once
  EXPECT_EQ(GYRXlatorVars::Get_GYRXlatorVars(), nullptr);
}

// VARS_EXPECT holds, for NOREF, NOADR and NOTAG in turn, "<get>:<value text>"
// separated by blanks.
TEST(VarsModes, EnvironmentValues) {
  const char* expect = std::getenv("VARS_EXPECT");
  ASSERT_NE(expect, nullptr) << "VARS_EXPECT is not set";
  std::istringstream in(expect);
  unsigned char (*const gets[])() = {GYRXlatorTraceModeNOREFget, GYRXlatorTraceModeNOADRget,
                                     GYRXlatorTraceModeNOTAGget};
  GYRXlatorTrace first(1, GYRXlatorTraceNone, nullptr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kNames[i]);
    std::string item;
    ASSERT_TRUE(in >> item);
    const std::size_t colon = item.find(':');
    ASSERT_NE(colon, std::string::npos);
    EXPECT_EQ(gets[i](), std::stoi(item.substr(0, colon)));
    EXPECT_EQ(Record(i + 1).GetStrValue(), item.substr(colon + 1).c_str());
  }
}

// Many threads make the first channels of the process at once: one instance is
// made, it reads the environment once, and each thread, right after making its
// channel, sees the modes the environment gave.
TEST(VarsModes, FirstChannelsFromManyThreads) {
  constexpr int kThreads = 16;
  std::vector<GYRXlatorVars*> instances(kThreads);
  std::vector<unsigned char> modes(kThreads);
  gyrtest::RunTogether(kThreads, [&](int t) {
    GYRXlatorTrace channel(1, t % 2 ? GYRXlatorTraceNone : GYRXlatorTraceStderr, nullptr);
    instances[static_cast<std::size_t>(t)] = GYRXlatorVars::Get_GYRXlatorVars();
    modes[static_cast<std::size_t>(t)] = Modes();
  });
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(instances[static_cast<std::size_t>(t)], instances[0]);
    EXPECT_EQ(modes[static_cast<std::size_t>(t)], 0b100);
  }
  ASSERT_NE(instances[0], nullptr);
  EXPECT_EQ(Peer::Count(Peer::Envs(*instances[0])), 3);
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceNone), nullptr);
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceStderr), nullptr);
  EXPECT_EQ(GYRTQAMEM_RunExitFunctions(), 1); // registered by the one creation
}

} // namespace
