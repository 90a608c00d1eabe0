// Curve and p-curve dumps: the documented texts on real modeler geometry, the
// choice entries, item numbers and heads, the point count of
// XlatorStrPCurve3Points2D, the point-3D format, and what a modeler error
// leaves in the target.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "GYRGeoFactory.h"
#include "GYRInternalError.h"
#include "GYRMathInfinite.h"
#include "GYRModelerError.h"
#include "GYRModelerFaults.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTestScopes.h"
#include "GYRXlatorTrace.h"
#include "RVDTkCompatCtx.h"

namespace {

using gyrtest::ScopedPoint3DFmt;
using gyrtest::ScopedTraceModes;

const char* AngleBracketFmt() {
  return "<%.2f %.2f %.2f>";
}

// The geometry of the documented examples: a line from (0,0,0) to (12.5,0,0)
// named "TestCurve" with tag 57, and the p-line (0,0)-(1,1) on the plane
// (u,v) -> (2u,2v,0), whose 3D points are (0,0,0), (1,1,0), (2,2,0).
class CurveDumpTest : public ::testing::Test {
protected:
  void SetUp() override {
    _factory.SetNextTag(57);
    _line = _factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
    _line->SetTypeName("TestCurve");
    _plane = _factory.CreatePlane(GYRMathPoint(0, 0, 0), GYRMathVector(2, 0, 0), GYRMathVector(0, 2, 0));
    _pline = _factory.CreatePLine(_plane, GYRSurParam(0, 0), GYRSurParam(1, 1));
  }
  void TearDown() override { GYRModelerFaults::Reset(); }

  // A p-line of the same 2D points on a support that is closed in u.
  GYRPCurve* PLineOnCylinder() {
    GYRCylinder* cylinder = _factory.CreateCylinder(GYRMathPoint(0, 0, 0), GYRMathVector(0, 0, 1),
                                                    GYRMathVector(1, 0, 0), 1.0, 0.0, 1.0);
    return _factory.CreatePLine(cylinder, GYRSurParam(0, 0), GYRSurParam(1, 1));
  }
  // A p-curve that is no p-line, on the open plane: the quarter circle from (1,0) to (0,1).
  GYRPCurve* PCircleOnPlane() {
    return _factory.CreatePCircle(_plane, GYRSurParam(0, 0), 1.0, 0.0, std::acos(-1.0) / 2);
  }

  ScopedTraceModes _modes;
  GYRGeoFactory _factory;
  GYRLine* _line = nullptr;
  GYRPlane* _plane = nullptr;
  GYRPLine* _pline = nullptr;
};

const char* const kLine3D = "(0.000,0.000,0.000) [(1.000,1.000,0.000)](2.000,2.000,0.000)";

TEST_F(CurveDumpTest, DumpCurveWorkedExamples) {
  GYRUnicodeString s;
  XlatorDumpCurve(_line, s, "C ", nullptr);
  EXPECT_STREQ(s, "C TestCurve(T57) L : 12.500000 : S(0.000,0.000,0.000) : M(6.250,0.000,0.000) : "
                  "E(12.500,0.000,0.000)");
  s = "";
  XlatorDumpDataCurve(_line, s, nullptr, ";");
  EXPECT_STREQ(s, "L : 12.500000 : S(0.000,0.000,0.000) : M(6.250,0.000,0.000) : E(12.500,0.000,0.000);");
}

TEST_F(CurveDumpTest, DumpCurveAppendsAndTakesSuffix) {
  GYRUnicodeString s("x=");
  XlatorDumpCurve(_line, s, nullptr, "|");
  EXPECT_STREQ(s, "x=TestCurve(T57) L : 12.500000 : S(0.000,0.000,0.000) : M(6.250,0.000,0.000) : "
                  "E(12.500,0.000,0.000)|");
}

TEST_F(CurveDumpTest, DumpOfAPCurveShowsItsPointsIn3D) {
  GYRUnicodeString s;
  XlatorDumpDataCurve(_pline, s, nullptr, nullptr);
  EXPECT_STREQ(s, "L : 2.828427 : S(0.000,0.000,0.000) : M(1.000,1.000,0.000) : E(2.000,2.000,0.000)");
}

TEST_F(CurveDumpTest, NullCurveAppendsNothing) {
  GYRUnicodeString s("x=");
  XlatorDumpCurve(nullptr, s, "C ", ";");
  XlatorDumpDataCurve(nullptr, s, "C ", ";");
  XlatorStrPCurvePoints2D(s, 1, nullptr, "E");
  XlatorStrPCurvePoints3D(s, 1, nullptr, "E");
  XlatorStrPCurve3Points2D(s, nullptr, " ", " ", 1, nullptr);
  EXPECT_STREQ(s, "x=");
}

// Lengths follow the curve's current limits: a trimmed line measures its trimmed part.
TEST_F(CurveDumpTest, DumpSamplesTheCurrentLimits) {
  _line->SetLimits(GYRCrvLimits(0.2, 0.6));
  GYRUnicodeString s;
  XlatorDumpDataCurve(_line, s, nullptr, nullptr);
  EXPECT_STREQ(s, "L : 5.000000 : S(2.500,0.000,0.000) : M(5.000,0.000,0.000) : E(7.500,0.000,0.000)");
}

TEST_F(CurveDumpTest, PCurveWorkedExamples) {
  struct Case {
    int item;
    const char* prefixText;
    const char* expected;
  };
  const Case cases[] = {
      {1, "Edge",
       "Edge PC1\n     1 (0.000,0.000,0.000) [(1.000,1.000,0.000)](2.000,2.000,0.000)\n"
       "     1 (0.000,0.000)(1.000,1.000)"},
      {2, "Edge",
       "     PC1\n     2 (0.000,0.000,0.000) [(1.000,1.000,0.000)](2.000,2.000,0.000)\n"
       "     2 (0.000,0.000)(1.000,1.000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    GYRUnicodeString s;
    XlatorStrPCurve(s, c.item, _pline, "PC1", c.prefixText, nullptr);
    EXPECT_STREQ(s, c.expected);
  }
}

// The documented length example, on a p-line whose length is exactly 2.828427.
TEST_F(CurveDumpTest, ChoiceLengthWorkedExample) {
  GYRPlane* plane =
      _factory.CreatePlane(GYRMathPoint(0, 0, 0), GYRMathVector(2.828427, 0, 0), GYRMathVector(0, 1, 0));
  GYRPLine* pline = _factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(1, 0));
  int choice[] = {1, 0, 0, 1};
  GYRUnicodeString s;
  XlatorStrPCurveChoice(choice, 4, s, 1, pline, "PC1", nullptr, nullptr);
  EXPECT_STREQ(s, "PC1 : [2.82842700]");
}

// The length between the p-curve's limits: the trimmed part only.
TEST_F(CurveDumpTest, ChoiceLengthFollowsTheLimits) {
  _pline->SetLimits(GYRCrvLimits(0.0, 0.5));
  int choice[] = {1, 0, 0, 1};
  GYRUnicodeString s;
  XlatorStrPCurveChoice(choice, 4, s, 1, _pline, "PC1", nullptr, nullptr);
  EXPECT_STREQ(s, "PC1 : [1.41421356]");
}

TEST_F(CurveDumpTest, ChoiceEntries) {
  struct Case {
    const char* what;
    int choice[4];
    int count;
    const char* expected;
  };
  const Case cases[] = {
      {"no entries: only the suffix", {1, 1, 1, 1}, 0, ";"},
      {"no name line: starts with a line break",
       {0, 1},
       2,
       "\n     1 (0.000,0.000,0.000) "
       "[(1.000,1.000,0.000)](2.000,2.000,0.000);"},
      {"2D line alone", {0, 0, 1}, 3, "\n     1 (0.000,0.000)(1.000,1.000);"},
      {"entry 3 needs more than 3 entries", {1, 0, 0, 1}, 3, "Edge PC1;"},
      {"entry 3 needs entry 0", {0, 0, 0, 1}, 4, ";"},
      {"name line with length", {1, 0, 0, 1}, 4, "Edge PC1 : [2.82842712];"},
      {"every line",
       {1, 1, 1, 1},
       4,
       "Edge PC1 : [2.82842712]\n     1 (0.000,0.000,0.000) "
       "[(1.000,1.000,0.000)](2.000,2.000,0.000)\n     1 (0.000,0.000)(1.000,1.000);"},
      {"any nonzero value counts", {-2, 0, 7}, 3, "Edge PC1\n     1 (0.000,0.000)(1.000,1.000);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int choice[4] = {c.choice[0], c.choice[1], c.choice[2], c.choice[3]};
    GYRUnicodeString s;
    XlatorStrPCurveChoice(choice, c.count, s, 1, _pline, "PC1", "Edge", ";");
    EXPECT_STREQ(s, c.expected);
  }
}

// Entries past the count are never read, so a short array is enough.
TEST_F(CurveDumpTest, ChoiceReadsOnlyCountedEntries) {
  int one = 1;
  GYRUnicodeString s;
  XlatorStrPCurveChoice(&one, 1, s, 1, _pline, "PC1", nullptr, nullptr);
  EXPECT_STREQ(s, "PC1");
}

TEST_F(CurveDumpTest, NullChoiceCountsNoEntry) {
  GYRUnicodeString s;
  XlatorStrPCurveChoice(nullptr, 4, s, 1, _pline, "PC1", "Edge", ";");
  EXPECT_STREQ(s, ";");
}

TEST_F(CurveDumpTest, NullPCurveStillWritesHeadNameAndSuffix) {
  struct Case {
    int item;
    const char* prefixText;
    const char* expected;
  };
  const Case cases[] = {{1, "Edge", "Edge PC1;"}, {2, "Edge", "     PC1;"}, {1, nullptr, "PC1;"}};
  int choice[] = {0, 1, 1, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    GYRUnicodeString s;
    XlatorStrPCurveChoice(choice, 4, s, c.item, nullptr, "PC1", c.prefixText, ";");
    EXPECT_STREQ(s, c.expected);
  }
}

// The name line follows the head rule; the sample lines always show the blank
// head and the item number's magnitude.
TEST_F(CurveDumpTest, ChoiceItemNumbers) {
  struct Case {
    int item;
    const char* expected;
  };
  const Case cases[] = {
      {-3, "Edge PC1\n     3 (0.000,0.000)(1.000,1.000)"},
      {-100000, "     PC1\n     100000 (0.000,0.000)(1.000,1.000)"},
      {0, "     PC1\n     0 (0.000,0.000)(1.000,1.000)"},
      {INT_MIN, "Edge PC1\n     2147483648 (0.000,0.000)(1.000,1.000)"},
  };
  int choice[] = {1, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    GYRUnicodeString s;
    XlatorStrPCurveChoice(choice, 3, s, c.item, _pline, "PC1", "Edge", nullptr);
    EXPECT_STREQ(s, c.expected);
  }
}

TEST_F(CurveDumpTest, PointsLinesWorkedExamples) {
  GYRUnicodeString s;
  XlatorStrPCurvePoints2D(s, -3, _pline, "E");
  EXPECT_STREQ(s, "E -3 (0.000,0.000)(1.000,1.000)");
  s = "";
  XlatorStrPCurvePoints3D(s, 2, _pline, nullptr);
  EXPECT_STREQ(s, (std::string("2 ") + kLine3D).c_str());
}

// These lines keep the item number's sign; only -100000 blanks the head of a negative item.
TEST_F(CurveDumpTest, PointsLinesItemNumbers) {
  struct Case {
    int item;
    const char* expected2D;
    const char* expected3DHead;
  };
  const Case cases[] = {
      {1, "Edge 1 (0.000,0.000)(1.000,1.000)", "Edge 1 "},
      {2, "     2 (0.000,0.000)(1.000,1.000)", "     2 "},
      {-7, "Edge -7 (0.000,0.000)(1.000,1.000)", "Edge -7 "},
      {-100000, "     -100000 (0.000,0.000)(1.000,1.000)", "     -100000 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    GYRUnicodeString s;
    XlatorStrPCurvePoints2D(s, c.item, _pline, "Edge");
    EXPECT_STREQ(s, c.expected2D);
    s = "";
    XlatorStrPCurvePoints3D(s, c.item, _pline, "Edge");
    EXPECT_STREQ(s, (std::string(c.expected3DHead) + kLine3D).c_str());
  }
}

TEST_F(CurveDumpTest, ThreePoints2D) {
  struct Case {
    const char* what;
    GYRPCurve* pcurve;
    const char* separator;
    const char* secondSeparator;
    unsigned char withCount;
    const char* pointFormat;
    const char* expected;
  };
  const Case cases[] = {
      {"p-line on an open support", _pline, " ", " ", 1, nullptr, "2 (0.000,0.000) (1.000,1.000)"},
      {"support closed once", PLineOnCylinder(), " ", " ", 1, nullptr,
       "3 (0.000,0.000) (0.500,0.500) (1.000,1.000)"},
      {"without count", _pline, " ", " ", 0, nullptr, "(0.000,0.000)(1.000,1.000)"},
      {"without count, closed support", PLineOnCylinder(), " ", " ", 0, nullptr,
       "(0.000,0.000)(1.000,1.000)"},
      {"no p-line: three points", PCircleOnPlane(), " ", " ", 1, nullptr,
       "3 (1.000,0.000) (0.707,0.707) (0.000,1.000)"},
      {"point format", _pline, ";", ";", 1, "[%.1f|%.1f]", "2;[0.0|0.0];[1.0|1.0]"},
      {"separator as a format beside the count", _pline, "%%", "", 1, nullptr,
       "2%(0.000,0.000)%(1.000,1.000)"},
      {"separators plain around the middle", PCircleOnPlane(), "%%", "%%", 1, nullptr,
       "3%(1.000,0.000)%%(0.707,0.707)%%(0.000,1.000)"},
      {"directives in a separator stay text", _pline, "%s%d", "", 1, nullptr,
       "2%s%d(0.000,0.000)%s%d(1.000,1.000)"},
      {"null separators", PCircleOnPlane(), nullptr, nullptr, 1, nullptr,
       "3(1.000,0.000)(0.707,0.707)(0.000,1.000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GYRUnicodeString s;
    XlatorStrPCurve3Points2D(s, c.pcurve, c.separator, c.secondSeparator, c.withCount, c.pointFormat);
    EXPECT_STREQ(s, c.expected);
  }
}

TEST_F(CurveDumpTest, RegisteredPoint3DFormatChangesOnly3DPoints) {
  ScopedPoint3DFmt format(AngleBracketFmt);
  GYRUnicodeString s;
  XlatorDumpDataCurve(_line, s, nullptr, nullptr);
  EXPECT_STREQ(s, "L : 12.500000 : S<0.00 0.00 0.00> : M<6.25 0.00 0.00> : E<12.50 0.00 0.00>");
  s = "";
  XlatorStrPCurve(s, 1, _pline, "PC1", "Edge", nullptr);
  EXPECT_STREQ(s, "Edge PC1\n     1 <0.00 0.00 0.00> [<1.00 1.00 0.00>]<2.00 2.00 0.00>\n"
                  "     1 (0.000,0.000)(1.000,1.000)");
  s = "";
  XlatorStrPCurve3Points2D(s, _pline, " ", " ", 1, nullptr);
  EXPECT_STREQ(s, "2 (0.000,0.000) (1.000,1.000)");
}

// Fault points of XlatorDumpDataCurve on a line, in order: the limits query (1),
// the evaluations at start, end and middle (2 to 4), the mass properties'
// creation (5) and their length (6). Only the last two are guarded.
TEST_F(CurveDumpTest, DumpAbsorbsOnlyALengthError) {
  struct Case {
    int failingCall;
    bool propagates;
    const char* expected;
  };
  const char* const measured =
      "C TestCurve(T57) L : 0.000000 : S(0.000,0.000,0.000) : M(6.250,0.000,0.000) : "
      "E(12.500,0.000,0.000);";
  const Case cases[] = {
      {1, true, "C TestCurve(T57) "}, {2, true, "C TestCurve(T57) "}, {3, true, "C TestCurve(T57) "},
      {4, true, "C TestCurve(T57) "}, {5, false, measured},           {6, false, measured},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failingCall);
    GYRUnicodeString s;
    GYRModelerFaults::FailCallAfter(c.failingCall);
    if (c.propagates) {
      EXPECT_THROW(XlatorDumpCurve(_line, s, "C ", ";"), GYRModelerError::ThrowSmartPtr);
    } else {
      EXPECT_NO_THROW(XlatorDumpCurve(_line, s, "C ", ";"));
    }
    GYRModelerFaults::Reset();
    EXPECT_STREQ(s, c.expected);
    EXPECT_EQ(RVDTkCompatCtx::Depth(), 0);
  }
}

// The length's guard is set up before the length is asked for: an error raised
// while it is set up is not a length error and is not read as a length of 0.
TEST_F(CurveDumpTest, DumpPassesOnAnErrorOfTheGuardItself) {
  GYRUnicodeString s;
  GYRModelerFaults::FailNextGuard();
  EXPECT_THROW(XlatorDumpCurve(_line, s, "C ", ";"), GYRInternalError::ThrowSmartPtr);
  GYRModelerFaults::Reset();
  EXPECT_STREQ(s, "C TestCurve(T57) ");
  EXPECT_EQ(RVDTkCompatCtx::Depth(), 0);
}

TEST_F(CurveDumpTest, DumpCountsTheFaultPointsItPasses) {
  GYRModelerFaults::SetCounting(true);
  GYRUnicodeString s;
  XlatorDumpCurve(_line, s, nullptr, nullptr);
  EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 6);
}

TEST_F(CurveDumpTest, UnmeasurableCurveShowsTheModelersInfinite) {
  GYRModelerFaults::FailNextOperatorCreation();
  GYRUnicodeString s;
  XlatorDumpDataCurve(_line, s, nullptr, nullptr);
  char length[400];
  std::snprintf(length, sizeof length, "L : %f", GYRMathInfinite);
  EXPECT_STREQ(
      s, (std::string(length) + " : S(0.000,0.000,0.000) : M(6.250,0.000,0.000) : E(12.500,0.000,0.000)")
             .c_str());
}

// Lines of XlatorStrPCurveChoice are appended whole: a failing query leaves
// the lines before it, and the line break it was to follow.
TEST_F(CurveDumpTest, ChoiceErrorsPropagateLeavingEarlierLines) {
  struct Case {
    const char* what;
    int failingCall;
    const char* expected;
  };
  // Fault points in order: limits (1), 3D evaluations (2 to 4), 2D evaluations (5, 6).
  const Case cases[] = {
      {"limits", 1, "Edge PC1\n"},
      {"3D middle", 3, "Edge PC1\n"},
      {"2D end", 6, "Edge PC1\n     1 (0.000,0.000,0.000) [(1.000,1.000,0.000)](2.000,2.000,0.000)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GYRUnicodeString s;
    GYRModelerFaults::FailCallAfter(c.failingCall);
    EXPECT_THROW(XlatorStrPCurve(s, 1, _pline, "PC1", "Edge", ";"), GYRModelerError::ThrowSmartPtr);
    GYRModelerFaults::Reset();
    EXPECT_STREQ(s, c.expected);
  }
}

// A suffix taken from the target sends a dump through a string of its own;
// what it appended before a modeler error still reaches the target, exactly as
// with a copy of that suffix.
TEST_F(CurveDumpTest, SuffixFromTheTargetKeepsWhatWasAppendedBeforeAnError) {
  struct Case {
    const char* what;
    std::function<void(GYRUnicodeString&, const char*)> dump;
    int failingCalls; // the fault points before the suffix, all of which propagate
  };
  const Case cases[] = {
      {"XlatorDumpCurve", [this](GYRUnicodeString& s, const char* x) { XlatorDumpCurve(_line, s, "C ", x); },
       4},
      {"XlatorStrPCurve",
       [this](GYRUnicodeString& s, const char* x) { XlatorStrPCurve(s, 1, _pline, "PC1", "Edge", x); }, 6},
  };
  for (const Case& c : cases) {
    for (int failingCall = 1; failingCall <= c.failingCalls; ++failingCall) {
      SCOPED_TRACE(std::string(c.what) + " failing at " + std::to_string(failingCall));
      GYRUnicodeString copied("x=");
      const GYRUnicodeString copy("x=");
      GYRModelerFaults::FailCallAfter(failingCall);
      EXPECT_THROW(c.dump(copied, copy.ConvertToChar()), GYRModelerError::ThrowSmartPtr);
      GYRModelerFaults::Reset();
      GYRUnicodeString aliased("x=");
      GYRModelerFaults::FailCallAfter(failingCall);
      EXPECT_THROW(c.dump(aliased, aliased.ConvertToChar()), GYRModelerError::ThrowSmartPtr);
      GYRModelerFaults::Reset();
      EXPECT_STREQ(copied, aliased);
      EXPECT_GT(aliased.GetLengthInByte(), copy.GetLengthInByte());
    }
  }
}

// The length of XlatorStrPCurveChoice is not guarded: its error comes from the length tool.
TEST_F(CurveDumpTest, ChoiceLengthErrorPropagates) {
  int choice[] = {1, 0, 0, 1};
  GYRUnicodeString s("x=");
  GYRModelerFaults::FailCallAfter(2); // after the limits: the mass properties' creation
  try {
    XlatorStrPCurveChoice(choice, 4, s, 1, _pline, "PC1", nullptr, nullptr);
    ADD_FAILURE() << "no error";
  } catch (GYRModelerError::ThrowSmartPtr& handle) {
    EXPECT_EQ(handle->GetSourceLine(), 83);
  }
  EXPECT_STREQ(s, "x=");
}

TEST_F(CurveDumpTest, PointsLineErrorsLeaveTheTargetUnchanged) {
  for (int failingCall = 1; failingCall <= 3; ++failingCall) {
    SCOPED_TRACE(failingCall);
    GYRUnicodeString s("x=");
    GYRModelerFaults::FailCallAfter(failingCall);
    EXPECT_THROW(XlatorStrPCurvePoints2D(s, 1, _pline, "E"), GYRModelerError::ThrowSmartPtr);
    GYRModelerFaults::Reset();
    EXPECT_STREQ(s, "x=");
  }
}

// Fault points of XlatorStrPCurve3Points2D: the support (1), its two queries (2, 3), then limits and
// evaluations.
TEST_F(CurveDumpTest, ThreePointsErrorsPropagate) {
  for (int failingCall = 1; failingCall <= 6; ++failingCall) {
    SCOPED_TRACE(failingCall);
    GYRUnicodeString s("x=");
    GYRModelerFaults::FailCallAfter(failingCall);
    EXPECT_THROW(XlatorStrPCurve3Points2D(s, _pline, " ", " ", 1, nullptr), GYRModelerError::ThrowSmartPtr);
    GYRModelerFaults::Reset();
    EXPECT_STREQ(s, "x=");
  }
}

} // namespace
