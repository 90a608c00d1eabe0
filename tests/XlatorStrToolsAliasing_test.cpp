// Every formatter and dump given a text taken from its own target: a prefix,
// suffix, qualifier, format, separator, name or prefix text that is the
// target's characters (whole, a tail, or its terminator) or the target itself.
// A translator does this whenever it passes a piece of its own line back in.
// Each call must give exactly the text and result of the same call given a
// copy, on a short target and on targets whose capacity is exactly full, so
// that the first append moves their characters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRGeoFactory.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"
#include "GYRMathVector2D.h"
#include "GYRSurParam.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTestScopes.h"

namespace {

using gyrtest::ScopedTraceModes;

// Which argument of the call comes from the target: a narrow text, viewed in
// several ways, or a GYRUnicodeString, which can only be the target itself.
enum class Kind { kText, kString };

// The call under test, given the target, the source of the argument (the
// target itself, or a copy of it) and the text viewed in that source.
using Call = std::function<int(GYRUnicodeString& target, const GYRUnicodeString& source, const char* text)>;

struct AliasCase {
  const char* what;
  Kind kind;
  Call call;
};

// Views of a source string as a narrow text argument.
struct View {
  const char* what;
  const char* (*text)(const GYRUnicodeString& source);
};

const View kTextViews[] = {
    {"whole", [](const GYRUnicodeString& s) { return s.ConvertToChar(); }},
    {"tail", [](const GYRUnicodeString& s) { return s.ConvertToChar() + s.GetLengthInByte() - 3; }},
    {"terminator", [](const GYRUnicodeString& s) { return s.ConvertToChar() + s.GetLengthInByte(); }},
};
const View kStringView = {"string", [](const GYRUnicodeString& s) { return s.ConvertToChar(); }};

// Target lengths: a short one, a full short-string buffer, and a few KB whose
// capacity is exactly their length.
const int kTargetLengths[] = {9, 15, 3000, 4096};

// The target's text repeats a piece with a "%%", so that texts used as formats
// or appended "as a format" change on the way; it holds no directive that reads
// an argument.
GYRUnicodeString Filled(int length) {
  static const std::string kPiece = "Edge 50%% ";
  std::string text;
  while (static_cast<int>(text.size()) < length)
    text += kPiece;
  text.resize(static_cast<std::size_t>(length));
  GYRUnicodeString target;
  target.Reserve(text.size());
  target.Append(text.data(), text.size());
  return target;
}

std::string Bytes(const GYRUnicodeString& s) {
  return std::string(s.ConvertToChar(), static_cast<std::size_t>(s.GetLengthInByte()));
}

// An address that is only printed, never followed.
const void* FakeAddress(std::uintptr_t value) {
  return reinterpret_cast<const void*>(value);
}

// The geometry the formatters and dumps describe: a line named "TestCurve" with
// tag 57; on the plane (u,v) -> (2u,2v,0), the p-line (0,0)-(1,1) and a quarter
// p-circle, which shows three points.
class XlatorStrToolsAliasing : public ::testing::Test {
protected:
  void SetUp() override {
    _factory.SetNextTag(57);
    _line = _factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
    _line->SetTypeName("TestCurve");
    GYRPlane* plane =
        _factory.CreatePlane(GYRMathPoint(0, 0, 0), GYRMathVector(2, 0, 0), GYRMathVector(0, 2, 0));
    _pline = _factory.CreatePLine(plane, GYRSurParam(0, 0), GYRSurParam(1, 1));
    _pcircle = _factory.CreatePCircle(plane, GYRSurParam(0, 0), 1.0, 0.0, std::acos(-1.0) / 2);
  }

  void Check(const AliasCase& c, const View& view) {
    for (int length : kTargetLengths) {
      SCOPED_TRACE(std::string(c.what) + ", " + view.what + ", target of " + std::to_string(length));
      GYRUnicodeString copied = Filled(length);
      const GYRUnicodeString copy = Filled(length);
      const int expected = c.call(copied, copy, view.text(copy));
      GYRUnicodeString aliased = Filled(length);
      const int result = c.call(aliased, aliased, view.text(aliased));
      EXPECT_EQ(Bytes(copied), Bytes(aliased));
      EXPECT_EQ(expected, result);
    }
  }

  void Run(const AliasCase* cases, std::size_t count) {
    ScopedTraceModes modes(0, 0, 0); // every mark shown
    for (std::size_t i = 0; i < count; ++i) {
      if (cases[i].kind == Kind::kString) {
        Check(cases[i], kStringView);
        continue;
      }
      for (const View& view : kTextViews)
        Check(cases[i], view);
    }
  }

  GYRGeoFactory _factory;
  GYRLine* _line = nullptr;
  GYRPLine* _pline = nullptr;
  GYRPCurve* _pcircle = nullptr;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
int AddStrWithFormat(GYRUnicodeString& target, const char* format) {
  return AddStr(target, format);
}
#pragma GCC diagnostic pop

TEST_F(XlatorStrToolsAliasing, EveryTextArgumentMayComeFromTheTarget) {
  GYRLine* line = _line;
  GYRPLine* pline = _pline;
  GYRPCurve* pcircle = _pcircle;
  const GYRCrvParam param(3.5, 0.25, 2);
  const GYRCrvLimits limits(0, 10);
  GYRSurParam local;
  local.SetLocal(0.5, 1, 0.125, 3);
  const GYRMathPoint point(1, 2.5, -3);
  const GYRMathVector vector(0, 0, 1);
  const GYRMathVector2D vector2D(0.5, -1);
  const auto kText = Kind::kText;
  const auto kString = Kind::kString;
  const AliasCase cases[] = {
      // Field formatters
      {"AddStr format", kText, [](auto& t, auto&, const char* x) { return AddStrWithFormat(t, x); }},
      {"AddStr %s", kText, [](auto& t, auto&, const char* x) { return AddStr(t, "<%s>", x); }},
      {"AddStrArr prefix", kText, [](auto& t, auto&, const char* x) { return AddStrArr(1, t, x, "]"); }},
      {"AddStrArr suffix", kText, [](auto& t, auto&, const char* x) { return AddStrArr(1, t, "[", x); }},
      {"AddStrIJ prefix", kText, [](auto& t, auto&, const char* x) { return AddStrIJ(2, 5, t, x, ";"); }},
      {"AddStrIJ suffix", kText, [](auto& t, auto&, const char* x) { return AddStrIJ(2, 5, t, ";", x); }},
      {"AddStrLevel prefix", kText, [](auto& t, auto&, const char* x) { return AddStrLevel(4, t, x, "|"); }},
      {"AddStrLevel suffix", kText, [](auto& t, auto&, const char* x) { return AddStrLevel(4, t, "|", x); }},
      {"AddStrOriInt prefix", kText, [](auto& t, auto&, const char* x) { return AddStrOriInt(-3, t, x, "|"); }},
      {"AddStrOriInt suffix", kText, [](auto& t, auto&, const char* x) { return AddStrOriInt(-3, t, "|", x); }},
      {"AddStrGYRSide prefix", kText, [](auto& t, auto&, const char* x) { return AddStrGYRSide(0, t, x, "|"); }},
      {"AddStrGYRSide suffix", kText, [](auto& t, auto&, const char* x) { return AddStrGYRSide(0, t, "|", x); }},
      {"AddStrLocation prefix", kText,
       [](auto& t, auto&, const char* x) { return AddStrLocation(4, t, x, "|"); }},
      {"AddStrLocation suffix", kText,
       [](auto& t, auto&, const char* x) { return AddStrLocation(4, t, "|", x); }},
      {"AddStrAddress prefix", kText,
       [](auto& t, auto&, const char* x) { return AddStrAddress(FakeAddress(0x1a2b3c), t, x, "|"); }},
      {"AddStrAddress suffix", kText,
       [](auto& t, auto&, const char* x) { return AddStrAddress(FakeAddress(0x1a2b3c), t, "|", x); }},
      {"AddStrAddressBool prefix", kText,
       [](auto& t, auto&, const char* x) { return AddStrAddressBool(nullptr, t, 1, x, "|"); }},
      {"AddStrAddressBool suffix", kText,
       [](auto& t, auto&, const char* x) { return AddStrAddressBool(FakeAddress(7), t, 1, "|", x); }},
      {"XlatorStrPref prefix text", kText,
       [](auto& t, auto&, const char* x) {
         XlatorStrPref(t, x, '*', 2, 1);
         return 0;
       }},
      {"XlatorStrPrefBlk prefix text", kText,
       [](auto& t, auto&, const char* x) {
         XlatorStrPrefBlk(t, x, 1);
         return 0;
       }},
      // Geometry identity formatters
      {"AddStrGYRUINTPTRId qualifier", kString,
       [](auto& t, auto& s, const char*) { return AddStrGYRUINTPTRId(5, t, s, "<", ">"); }},
      {"AddStrGYRUINTPTRId prefix", kText,
       [](auto& t, auto&, const char* x) { return AddStrGYRUINTPTRId(5, t, "Q", x, ">"); }},
      {"AddStrGYRUINTPTRId suffix", kText,
       [](auto& t, auto&, const char* x) { return AddStrGYRUINTPTRId(5, t, "Q", "<", x); }},
      {"AddStrObjectIdQualif qualifier", kString,
       [](auto& t, auto& s, const char*) { return AddStrObjectIdQualif(5, t, s, "<", ">"); }},
      {"AddStrObjectIdQualif prefix", kText,
       [](auto& t, auto&, const char* x) { return AddStrObjectIdQualif(5, t, "Q", x, ">"); }},
      {"AddStrObjectIdQualif suffix", kText,
       [](auto& t, auto&, const char* x) { return AddStrObjectIdQualif(5, t, "Q", "<", x); }},
      {"AddStrObjectId prefix", kText,
       [](auto& t, auto&, const char* x) { return AddStrObjectId(1234, t, x, "|"); }},
      {"AddStrObjectId suffix", kText,
       [](auto& t, auto&, const char* x) { return AddStrObjectId(1234, t, "|", x); }},
      {"AddStrImplemId prefix", kText, [](auto& t, auto&, const char* x) { return AddStrImplemId(99, t, x, "|"); }},
      {"AddStrImplemId suffix", kText, [](auto& t, auto&, const char* x) { return AddStrImplemId(99, t, "|", x); }},
      {"AddStrTagValue prefix", kText,
       [line](auto& t, auto&, const char* x) { return AddStrTagValue(line, t, x, "|"); }},
      {"AddStrTagValue suffix", kText,
       [line](auto& t, auto&, const char* x) { return AddStrTagValue(line, t, "|", x); }},
      {"AddStrRefValue prefix", kText,
       [line](auto& t, auto&, const char* x) { return AddStrRefValue(line, t, x, "|"); }},
      {"AddStrRefValue suffix", kText,
       [line](auto& t, auto&, const char* x) { return AddStrRefValue(line, t, "|", x); }},
      {"AddStrTag prefix", kText, [line](auto& t, auto&, const char* x) { return AddStrTag(line, t, x, "|"); }},
      {"AddStrTag suffix", kText, [line](auto& t, auto&, const char* x) { return AddStrTag(line, t, "|", x); }},
      {"AddStrTyp prefix", kText, [line](auto& t, auto&, const char* x) { return AddStrTyp(line, t, x, "|"); }},
      {"AddStrTyp suffix", kText, [line](auto& t, auto&, const char* x) { return AddStrTyp(line, t, "|", x); }},
      {"AddStrTypTag prefix", kText,
       [line](auto& t, auto&, const char* x) { return AddStrTypTag(line, t, x, "|"); }},
      {"AddStrTypTag suffix", kText,
       [line](auto& t, auto&, const char* x) { return AddStrTypTag(line, t, "|", x); }},
      {"GetStrTypTag prefix", kText,
       [line](auto& t, auto&, const char* x) {
         t += GetStrTypTag(line, x, "|");
         return 0;
       }},
      {"GetStrTypTag suffix", kText,
       [line](auto& t, auto&, const char* x) {
         t += GetStrTypTag(line, "|", x);
         return 0;
       }},
      {"AddStrTagAddress prefix", kText,
       [line](auto& t, auto&, const char* x) { return AddStrTagAddress(line, t, x, "|"); }},
      {"AddStrTagAddress suffix", kText,
       [line](auto& t, auto&, const char* x) { return AddStrTagAddress(line, t, "|", x); }},
      // Parameter, point and vector formatters
      {"AddStrGYRCrvParam prefix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrGYRCrvParam(param, 1, t, x, "|", nullptr); }},
      {"AddStrGYRCrvParam suffix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrGYRCrvParam(param, 0, t, "|", x, nullptr); }},
      {"AddStrGYRCrvParam format", kText,
       [&](auto& t, auto&, const char* x) { return AddStrGYRCrvParam(param, 0, t, "<", ">", x); }},
      {"AddStrGYRCrvLimits prefix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrGYRCrvLimits(limits, 1, t, x, "|", nullptr); }},
      {"AddStrGYRCrvLimits suffix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrGYRCrvLimits(limits, 1, t, "|", x, nullptr); }},
      {"AddStrGYRCrvLimits format", kText,
       [&](auto& t, auto&, const char* x) { return AddStrGYRCrvLimits(limits, 0, t, "<", ">", x); }},
      {"AddStrGYRSurParam prefix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrGYRSurParam(local, 0, t, x, "|", nullptr); }},
      {"AddStrGYRSurParam suffix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrGYRSurParam(local, 1, t, "|", x, nullptr); }},
      {"AddStrGYRSurParam format", kText,
       [&](auto& t, auto&, const char* x) { return AddStrGYRSurParam(local, 0, t, "<", ">", x); }},
      {"AddStrPoint2D prefix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrPoint2D(local, t, x, "|", nullptr); }},
      {"AddStrPoint2D suffix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrPoint2D(local, t, "|", x, nullptr); }},
      {"AddStrPoint2D format", kText,
       [&](auto& t, auto&, const char* x) { return AddStrPoint2D(local, t, "<", ">", x); }},
      {"AddStrPoint prefix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrPoint(point, t, x, "|", nullptr); }},
      {"AddStrPoint suffix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrPoint(point, t, "|", x, nullptr); }},
      {"AddStrPoint format", kText, [&](auto& t, auto&, const char* x) { return AddStrPoint(point, t, "<", ">", x); }},
      {"AddStrPoint pointer prefix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrPoint(&point, t, x, "|", nullptr); }},
      {"AddStrPoint pointer suffix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrPoint(&point, t, "|", x, nullptr); }},
      {"AddStrPoint pointer format", kText,
       [&](auto& t, auto&, const char* x) { return AddStrPoint(&point, t, "<", ">", x); }},
      {"AddStrPoint null pointer suffix", kText,
       [](auto& t, auto&, const char* x) {
         return AddStrPoint(static_cast<const GYRMathPoint*>(nullptr), t, "|", x, nullptr);
       }},
      {"AddStrVector prefix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrVector(vector, t, x, "|", nullptr); }},
      {"AddStrVector suffix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrVector(vector, t, "|", x, nullptr); }},
      {"AddStrVector format", kText,
       [&](auto& t, auto&, const char* x) { return AddStrVector(vector, t, "<", ">", x); }},
      {"AddStrVector2D prefix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrVector2D(vector2D, t, x, "|", nullptr); }},
      {"AddStrVector2D suffix", kText,
       [&](auto& t, auto&, const char* x) { return AddStrVector2D(vector2D, t, "|", x, nullptr); }},
      {"AddStrVector2D format", kText,
       [&](auto& t, auto&, const char* x) { return AddStrVector2D(vector2D, t, "<", ">", x); }},
      // Curve and p-curve dumps
      {"XlatorDumpCurve prefix", kText,
       [line](auto& t, auto&, const char* x) {
         XlatorDumpCurve(line, t, x, "|");
         return 0;
       }},
      {"XlatorDumpCurve suffix", kText,
       [line](auto& t, auto&, const char* x) {
         XlatorDumpCurve(line, t, "|", x);
         return 0;
       }},
      {"XlatorDumpDataCurve prefix", kText,
       [line](auto& t, auto&, const char* x) {
         XlatorDumpDataCurve(line, t, x, "|");
         return 0;
       }},
      {"XlatorDumpDataCurve suffix", kText,
       [line](auto& t, auto&, const char* x) {
         XlatorDumpDataCurve(line, t, "|", x);
         return 0;
       }},
      {"XlatorStrPCurve name", kString,
       [pline](auto& t, auto& s, const char*) {
         XlatorStrPCurve(t, 1, pline, s, "Edge", "|");
         return 0;
       }},
      {"XlatorStrPCurve prefix text", kText,
       [pline](auto& t, auto&, const char* x) {
         XlatorStrPCurve(t, 1, pline, "PC1", x, "|");
         return 0;
       }},
      {"XlatorStrPCurve suffix", kText,
       [pline](auto& t, auto&, const char* x) {
         XlatorStrPCurve(t, 1, pline, "PC1", "Edge", x);
         return 0;
       }},
      {"XlatorStrPCurveChoice name", kString,
       [pline](auto& t, auto& s, const char*) {
         int choice[] = {1, 1, 1, 1};
         XlatorStrPCurveChoice(choice, 4, t, 2, pline, s, "Edge", "|");
         return 0;
       }},
      {"XlatorStrPCurveChoice prefix text", kText,
       [pline](auto& t, auto&, const char* x) {
         int choice[] = {1, 1, 1, 1};
         XlatorStrPCurveChoice(choice, 4, t, 1, pline, "PC1", x, "|");
         return 0;
       }},
      {"XlatorStrPCurveChoice suffix", kText,
       [pline](auto& t, auto&, const char* x) {
         int choice[] = {1, 1, 1, 1};
         XlatorStrPCurveChoice(choice, 4, t, 1, pline, "PC1", "Edge", x);
         return 0;
       }},
      {"XlatorStrPCurveChoice null p-curve name", kString,
       [](auto& t, auto& s, const char*) {
         int choice[] = {1};
         XlatorStrPCurveChoice(choice, 1, t, 1, nullptr, s, "Edge", "|");
         return 0;
       }},
      {"XlatorStrPCurvePoints2D prefix text", kText,
       [pline](auto& t, auto&, const char* x) {
         XlatorStrPCurvePoints2D(t, -3, pline, x);
         return 0;
       }},
      {"XlatorStrPCurvePoints3D prefix text", kText,
       [pline](auto& t, auto&, const char* x) {
         XlatorStrPCurvePoints3D(t, 2, pline, x);
         return 0;
       }},
      {"XlatorStrPCurve3Points2D separator", kText,
       [pcircle](auto& t, auto&, const char* x) {
         XlatorStrPCurve3Points2D(t, pcircle, x, "|", 1, nullptr);
         return 0;
       }},
      {"XlatorStrPCurve3Points2D second separator", kText,
       [pcircle](auto& t, auto&, const char* x) {
         XlatorStrPCurve3Points2D(t, pcircle, "|", x, 1, nullptr);
         return 0;
       }},
      {"XlatorStrPCurve3Points2D two points, separator", kText,
       [pline](auto& t, auto&, const char* x) {
         XlatorStrPCurve3Points2D(t, pline, x, "|", 1, nullptr);
         return 0;
       }},
      {"XlatorStrPCurve3Points2D point format", kText,
       [pcircle](auto& t, auto&, const char* x) {
         XlatorStrPCurve3Points2D(t, pcircle, "|", "|", 1, x);
         return 0;
       }},
  };
  Run(cases, sizeof cases / sizeof cases[0]);
}

} // namespace
