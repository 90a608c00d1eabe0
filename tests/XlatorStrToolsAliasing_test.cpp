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
#include <vector>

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
using Texts = std::vector<const char*>;

// One function and its arguments that can come from the target: its narrow
// texts, in the order of the call, and its GYRUnicodeString argument if it has
// one. Each is taken from the target in turn while the others keep the values
// given here.
struct AliasCase {
  const char* what;
  Texts texts;
  const char* string; // null: the function takes no string argument
  std::function<int(GYRUnicodeString& target, const Texts& texts, const GYRUnicodeString& string)> call;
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

// Argument `text` of c (-1 for its string argument) taken from the source: the
// target itself, or a copy of it.
int CallWith(const AliasCase& c, int text, const View& view, GYRUnicodeString& target,
             const GYRUnicodeString& source) {
  Texts texts = c.texts;
  if (text >= 0) texts[static_cast<std::size_t>(text)] = view.text(source);
  const GYRUnicodeString string = c.string ? c.string : "";
  return c.call(target, texts, text < 0 ? source : string);
}

void Check(const AliasCase& c, int text, const View& view) {
  for (int length : kTargetLengths) {
    SCOPED_TRACE(std::string(c.what) +
                 (text < 0 ? ", string" : ", text " + std::to_string(text) + " " + view.what) +
                 ", target of " + std::to_string(length));
    GYRUnicodeString copied = Filled(length);
    const GYRUnicodeString copy = Filled(length);
    const int expected = CallWith(c, text, view, copied, copy);
    GYRUnicodeString aliased = Filled(length);
    const int result = CallWith(c, text, view, aliased, aliased);
    EXPECT_EQ(Bytes(copied), Bytes(aliased));
    EXPECT_EQ(expected, result);
  }
}

void RunCases(const AliasCase* cases, std::size_t count) {
  ScopedTraceModes modes(0, 0, 0); // every mark shown
  for (std::size_t i = 0; i < count; ++i) {
    const AliasCase& c = cases[i];
    if (c.string) Check(c, -1, kTextViews[0]);
    for (std::size_t text = 0; text < c.texts.size(); ++text) {
      for (const View& view : kTextViews)
        Check(c, static_cast<int>(text), view);
    }
  }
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

// Runs a dump, which returns nothing.
template <typename Dump>
std::function<int(GYRUnicodeString&, const Texts&, const GYRUnicodeString&)> Void(Dump dump) {
  return [dump](GYRUnicodeString& t, const Texts& x, const GYRUnicodeString& s) {
    dump(t, x, s);
    return 0;
  };
}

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
  const void* address = FakeAddress(0x1a2b3c);
  // Prefix, suffix; prefix, suffix and a format.
  const Texts affixes = {"<", ">"};
  const Texts formatted = {"<", ">", nullptr};
  const AliasCase cases[] = {
      // Field formatters
      {"AddStr format", {"x"}, nullptr, [](auto& t, auto& x, auto&) { return AddStrWithFormat(t, x[0]); }},
      {"AddStr %s", {"x"}, nullptr, [](auto& t, auto& x, auto&) { return AddStr(t, "<%s>", x[0]); }},
      {"AddStrArr", affixes, nullptr, [](auto& t, auto& x, auto&) { return AddStrArr(1, t, x[0], x[1]); }},
      {"AddStrIJ", affixes, nullptr, [](auto& t, auto& x, auto&) { return AddStrIJ(2, 5, t, x[0], x[1]); }},
      {"AddStrLevel", affixes, nullptr,
       [](auto& t, auto& x, auto&) { return AddStrLevel(4, t, x[0], x[1]); }},
      {"AddStrOriInt", affixes, nullptr,
       [](auto& t, auto& x, auto&) { return AddStrOriInt(-3, t, x[0], x[1]); }},
      {"AddStrGYRSide", affixes, nullptr,
       [](auto& t, auto& x, auto&) { return AddStrGYRSide(0, t, x[0], x[1]); }},
      {"AddStrLocation", affixes, nullptr,
       [](auto& t, auto& x, auto&) { return AddStrLocation(4, t, x[0], x[1]); }},
      {"AddStrAddress", affixes, nullptr,
       [address](auto& t, auto& x, auto&) { return AddStrAddress(address, t, x[0], x[1]); }},
      {"AddStrAddressBool", affixes, nullptr,
       [address](auto& t, auto& x, auto&) { return AddStrAddressBool(address, t, 1, x[0], x[1]); }},
      {"XlatorStrPref", {"Edge"}, nullptr, Void([](auto& t, auto& x, auto&) {
         XlatorStrPref(t, x[0], '*', 2, 1);
       })},
      {"XlatorStrPrefBlk", {"Edge"}, nullptr, Void([](auto& t, auto& x, auto&) {
         XlatorStrPrefBlk(t, x[0], 1);
       })},
      // Geometry identity formatters
      {"AddStrGYRUINTPTRId", affixes, "Q",
       [](auto& t, auto& x, auto& s) { return AddStrGYRUINTPTRId(5, t, s, x[0], x[1]); }},
      {"AddStrObjectIdQualif", affixes, "Q",
       [](auto& t, auto& x, auto& s) { return AddStrObjectIdQualif(5, t, s, x[0], x[1]); }},
      {"AddStrObjectId", affixes, nullptr,
       [](auto& t, auto& x, auto&) { return AddStrObjectId(1234, t, x[0], x[1]); }},
      {"AddStrImplemId", affixes, nullptr,
       [](auto& t, auto& x, auto&) { return AddStrImplemId(99, t, x[0], x[1]); }},
      {"AddStrTagValue", affixes, nullptr,
       [line](auto& t, auto& x, auto&) { return AddStrTagValue(line, t, x[0], x[1]); }},
      {"AddStrRefValue", affixes, nullptr,
       [line](auto& t, auto& x, auto&) { return AddStrRefValue(line, t, x[0], x[1]); }},
      {"AddStrTag", affixes, nullptr,
       [line](auto& t, auto& x, auto&) { return AddStrTag(line, t, x[0], x[1]); }},
      {"AddStrTyp", affixes, nullptr,
       [line](auto& t, auto& x, auto&) { return AddStrTyp(line, t, x[0], x[1]); }},
      {"AddStrTypTag", affixes, nullptr,
       [line](auto& t, auto& x, auto&) { return AddStrTypTag(line, t, x[0], x[1]); }},
      {"GetStrTypTag", affixes, nullptr,
       Void([line](auto& t, auto& x, auto&) { t += GetStrTypTag(line, x[0], x[1]); })},
      {"AddStrTagAddress", affixes, nullptr,
       [line](auto& t, auto& x, auto&) { return AddStrTagAddress(line, t, x[0], x[1]); }},
      // Parameter, point and vector formatters
      {"AddStrGYRCrvParam global", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrGYRCrvParam(param, 1, t, x[0], x[1], x[2]); }},
      {"AddStrGYRCrvParam local", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrGYRCrvParam(param, 0, t, x[0], x[1], x[2]); }},
      {"AddStrGYRCrvLimits", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrGYRCrvLimits(limits, 1, t, x[0], x[1], x[2]); }},
      {"AddStrGYRSurParam global", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrGYRSurParam(local, 1, t, x[0], x[1], x[2]); }},
      {"AddStrGYRSurParam local", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrGYRSurParam(local, 0, t, x[0], x[1], x[2]); }},
      {"AddStrPoint2D", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrPoint2D(local, t, x[0], x[1], x[2]); }},
      {"AddStrPoint", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrPoint(point, t, x[0], x[1], x[2]); }},
      {"AddStrPoint pointer", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrPoint(&point, t, x[0], x[1], x[2]); }},
      {"AddStrPoint null pointer", formatted, nullptr,
       [](auto& t, auto& x, auto&) {
         return AddStrPoint(static_cast<const GYRMathPoint*>(nullptr), t, x[0], x[1], x[2]);
       }},
      {"AddStrVector", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrVector(vector, t, x[0], x[1], x[2]); }},
      {"AddStrVector2D", formatted, nullptr,
       [&](auto& t, auto& x, auto&) { return AddStrVector2D(vector2D, t, x[0], x[1], x[2]); }},
      // Curve and p-curve dumps: prefix text, then suffix, where both are taken
      {"XlatorDumpCurve", affixes, nullptr,
       Void([line](auto& t, auto& x, auto&) { XlatorDumpCurve(line, t, x[0], x[1]); })},
      {"XlatorDumpDataCurve", affixes, nullptr,
       Void([line](auto& t, auto& x, auto&) { XlatorDumpDataCurve(line, t, x[0], x[1]); })},
      {"XlatorStrPCurve", {"Edge", ";"}, "PC1", Void([pline](auto& t, auto& x, auto& s) {
         XlatorStrPCurve(t, 1, pline, s, x[0], x[1]);
       })},
      {"XlatorStrPCurveChoice", {"Edge", ";"}, "PC1", Void([pline](auto& t, auto& x, auto& s) {
         int choice[] = {1, 1, 1, 1};
         XlatorStrPCurveChoice(choice, 4, t, 2, pline, s, x[0], x[1]);
       })},
      {"XlatorStrPCurveChoice null p-curve", {"Edge", ";"}, "PC1", Void([](auto& t, auto& x, auto& s) {
         int choice[] = {1};
         XlatorStrPCurveChoice(choice, 1, t, 1, nullptr, s, x[0], x[1]);
       })},
      {"XlatorStrPCurvePoints2D", {"Edge"}, nullptr, Void([pline](auto& t, auto& x, auto&) {
         XlatorStrPCurvePoints2D(t, -3, pline, x[0]);
       })},
      {"XlatorStrPCurvePoints3D", {"Edge"}, nullptr, Void([pline](auto& t, auto& x, auto&) {
         XlatorStrPCurvePoints3D(t, 2, pline, x[0]);
       })},
      // Separator, second separator, point format
      {"XlatorStrPCurve3Points2D three points",
       {" ", "|", nullptr},
       nullptr,
       Void([pcircle](auto& t, auto& x, auto&) {
         XlatorStrPCurve3Points2D(t, pcircle, x[0], x[1], 1, x[2]);
       })},
      {"XlatorStrPCurve3Points2D two points",
       {" ", "|", nullptr},
       nullptr,
       Void([pline](auto& t, auto& x, auto&) { XlatorStrPCurve3Points2D(t, pline, x[0], x[1], 1, x[2]); })},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

} // namespace
