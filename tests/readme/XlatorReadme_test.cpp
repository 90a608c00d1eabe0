// The README's first lines of a translator: they compile with GYRXlatorTools.h
// alone, and they do what the README says.
//
// The build copies the example out of README.md into ReadmeFirstLines.inc. The
// example leaves four names to the translator (the factory, the topological
// data, the curves and the curve it traces); they are the arguments of the
// function below, and nothing but the umbrella header is included before it.
#include "GYRXlatorTools.h"

namespace {

void TranslatorFirstLines(GYRGeoFactory& factory, GYRTopData& topData, const GYRListPtrGYRCurve& curves,
                          GYRCurve* curve) {
#include "ReadmeFirstLines.inc"
}

} // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GYRGeoFactory.h"
#include "GYRListPtrGYRCurve.h"
#include "GYRTestSupport.h"
#include "GYRTopData.h"
#include "GYRXlatorTestScopes.h"

namespace {

// An arc of radius 50 over half a turn: the README's length 157.079633.
TEST(ReadmeFirstLines, TraceTheVariablesTheBodyAndTheCurve) {
  gyrtest::TempDir dir;
  gyrtest::ScopedEnv traceDir("GYRTraceDir", dir.str().c_str());
  gyrtest::ScopedEnv tolerance("XLATOR_DEMO_TOLERANCE", nullptr);
  const GYRXlatorTrace first(1, GYRXlatorTraceFile,
                             "first.trace"); // the process's first channel reads the modes
  gyrtest::ScopedTraceModes modes;
  GYRGeoFactory factory;
  factory.SetNextTag(17);
  GYRCurve* arc = factory.CreateCircle(GYRMathPoint(0, 0, 0), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0),
                                       50, 0, std::acos(-1.0));
  arc->SetTypeName("CIC");
  GYRListPtrGYRCurve curves;
  curves.Append(arc);
  GYRTopData topData;

  TranslatorFirstLines(factory, topData, curves, arc);

  EXPECT_EQ(gyrtest::ReadFile(dir.file("run.trace")),
            "xlator_demo variables {\n"
            "Passive variables (P) all_standard : 0\n"
            "Active variables (A) all_standard : 0\n"
            "xlator_demo variables }\n"
            "(i3)(k261) ARC : GYRXlatorBodyFactory_BreakOnBody GYRBody(T18)\n"
            "(i3)(k261) ARC CIC(T17) L : 157.079633 : S(50.000,0.000,0.000) : M(0.000,50.000,0.000) : "
            "E(-50.000,0.000,0.000)\n");
}

} // namespace
