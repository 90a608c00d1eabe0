// GYRXlatorStrTools formatters: the documented texts, the trace modes read on
// every call, null and out-of-table arguments, and prefixes that look like
// printf directives.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"
#include "GYRMathVector2D.h"
#include "GYRSurParam.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTestScopes.h"
#include "GYRXlatorTrace.h"
#include "XlatorStrToolsTestObjects.h"

namespace {

using gyrtest::ScopedPoint3DFmt;
using gyrtest::ScopedTraceModes;

// What the trace modes are during a case: 1 on, 0 off.
struct Modes {
  // On, the reference value is left out: "(T57)(#2)" becomes "(T57)".
  unsigned char noref;
  // On, a non-null address is shown as "NN" instead of its digits; a null one still reads "NULL".
  unsigned char noadr;
  // On, the tag is left out, so that "(T57)(#2)" becomes "(#2)".
  unsigned char notag;
};
// Nothing is hidden: tags, reference values and addresses all appear. Mode literals follow the
// field order noref, noadr, notag, so {0, 1, 0} switches on NOADR alone.
constexpr Modes kAllOff = {0, 0, 0};

using Call = std::function<int(GYRUnicodeString&)>;

// One call of a formatter with everything it may depend on. A non-empty starting text shows that
// the formatter appends, and the result covers the appended characters alone: "x=" followed by
// "3/7" returns 3.
struct Case {
  const char* what;
  Modes modes;
  const char* before; // the target's text before the call
  // Several cases capture locals of their test by reference, so a table has to be run inside the
  // test that builds it.
  Call call;
  std::string after; // the target's text afterwards
  int result;
};

// Each case sets all three modes itself and gets a fresh target, so cases can be reordered or
// removed without changing one another's outcome. The trace text names the failing case, since
// every failure is reported from the same two lines.
void RunCases(const Case* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    ScopedTraceModes modes(c.modes.noref, c.modes.noadr, c.modes.notag);
    GYRUnicodeString s(c.before);
    const int result = c.call(s);
    EXPECT_EQ(c.after, s.ConvertToChar());
    EXPECT_EQ(c.result, result);
  }
}

// Takes the count from the array type, so a table can grow without a number to keep in step. The
// inner call has two arguments and therefore picks the overload above rather than recursing.
template <std::size_t N>
void RunCases(const Case (&cases)[N]) {
  RunCases(cases, N);
}

// An address that is only printed, never followed.
const void* FakeAddress(std::uintptr_t value) {
  return reinterpret_cast<const void*>(value);
}

// Builds the expected text for a real object, whose address differs from run to run. The cast to
// unsigned int keeps the low 32 bits, as the formatter does: 0x12345678abcdef00 gives
// "(@abcdef00)".
std::string LowHex(const void* address) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "(@%x)",
                static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(address)));
  return buffer;
}

// ---------------------------------------------------------------------------
// Field formatters

TEST(XlatorFieldFormatters, DocumentedExamples) {
  const Modes noadrOn = {0, 1, 0};
  // The "x=" in front must survive each call and is not counted. For example, AddStrArr with the
  // prefix " a" adds " a[12]" and returns 6, and AddStrGYRSide returns 16 for the 5 characters of
  // "side " and the 11 of "GYRSideFull".
  const Case cases[] = {
      {"AddStr", kAllOff, "x=", [](GYRUnicodeString& s) { return AddStr(s, "%d/%d", 3, 7); }, "x=3/7", 3},
      {"AddStrArr", kAllOff, "x=", [](GYRUnicodeString& s) { return AddStrArr(12, s, " a", nullptr); },
       "x= a[12]", 6},
      {"AddStrIJ", kAllOff, "x=", [](GYRUnicodeString& s) { return AddStrIJ(2, 5, s, nullptr, ";"); },
       "x=[2,5];", 6},
      {"AddStrLevel", kAllOff, "x=", [](GYRUnicodeString& s) { return AddStrLevel(4, s, nullptr, nullptr); },
       "x=L4", 2},
      {"AddStrOriInt 1", kAllOff,
       "x=", [](GYRUnicodeString& s) { return AddStrOriInt(1, s, nullptr, nullptr); }, "x=(o+)", 4},
      {"AddStrOriInt -1", kAllOff,
       "x=", [](GYRUnicodeString& s) { return AddStrOriInt(-1, s, nullptr, nullptr); }, "x=(o-)", 4},
      {"AddStrOriInt 0", kAllOff,
       "x=", [](GYRUnicodeString& s) { return AddStrOriInt(0, s, nullptr, nullptr); }, "x=(o?)", 4},
      {"AddStrOriInt -3", kAllOff,
       "x=", [](GYRUnicodeString& s) { return AddStrOriInt(-3, s, nullptr, nullptr); }, "x=(o-3)", 5},
      {"AddStrGYRSide", kAllOff, "x=",
       [](GYRUnicodeString& s) { return AddStrGYRSide(0, s, "side ", nullptr); }, "x=side GYRSideFull", 16},
      {"AddStrLocation", kAllOff,
       "x=", [](GYRUnicodeString& s) { return AddStrLocation(4, s, nullptr, nullptr); }, "x=2d", 2},
      {"AddStrAddress NOADR off", kAllOff,
       "x=", [](GYRUnicodeString& s) { return AddStrAddress(FakeAddress(0x1a2b3c), s, nullptr, nullptr); },
       "x=(@1a2b3c)", 9},
      {"AddStrAddress NOADR on", noadrOn,
       "x=", [](GYRUnicodeString& s) { return AddStrAddress(FakeAddress(0x1a2b3c), s, nullptr, nullptr); },
       "x=NN", 2},
  };
  RunCases(cases);
}

TEST(XlatorFieldFormatters, OrientationMagnitudes) {
  // A magnitude of 1 is left unwritten, so 1 gives "(o+)" but 2 gives "(o+2)". INT_MIN needs care
  // because negating it as an int overflows; its text must still carry 2147483648.
  const Case cases[] = {
      {"2", kAllOff, "", [](GYRUnicodeString& s) { return AddStrOriInt(2, s); }, "(o+2)", 5},
      {"-2", kAllOff, "", [](GYRUnicodeString& s) { return AddStrOriInt(-2, s); }, "(o-2)", 5},
      {"INT_MAX", kAllOff, "", [](GYRUnicodeString& s) { return AddStrOriInt(INT_MAX, s); }, "(o+2147483647)",
       14},
      // The most negative int has no positive counterpart; its magnitude is still written whole.
      {"INT_MIN", kAllOff, "", [](GYRUnicodeString& s) { return AddStrOriInt(INT_MIN, s); }, "(o-2147483648)",
       14},
      {"prefix and suffix", kAllOff, "", [](GYRUnicodeString& s) { return AddStrOriInt(1, s, "<", ">"); },
       "<(o+)>", 6},
  };
  RunCases(cases);
}

TEST(XlatorFieldFormatters, SidesAndLocationsInAndOutOfTable) {
  struct Named {
    short value;
    const char* name; // "" for a value outside the table
  };
  // The names cover the unbroken range from -1 to 2. The values on either side and both ends of
  // short check that an index derived from the value is tested before use.
  const Named sides[] = {
      {-1, "GYRSideRight"}, {0, "GYRSideFull"}, {1, "GYRSideLeft"}, {2, "GYRSideUnknown"}, {3, ""}, {-2, ""},
      {SHRT_MAX, ""},       {SHRT_MIN, ""}};
  for (const Named& n : sides) {
    SCOPED_TRACE(n.value);
    GYRUnicodeString s("x=");
    const int result = AddStrGYRSide(n.value, s, "<", ">");
    EXPECT_EQ(std::string("x=<") + n.name + ">", s.ConvertToChar());
    // The 2 stands for "<" and ">". A value outside the table still gets its prefix and suffix, so
    // it returns 2 and not 0.
    EXPECT_EQ(static_cast<int>(std::string(n.name).size()) + 2, result);
  }
  // This table has holes: 2 and 5 to 9 lie between named values and yet have no name, so a plain
  // check of lowest and highest value would not be enough.
  const Named locations[] = {{-1, "inner"}, {0, "neutral"},  {1, "outer"}, {3, "3d"},
                             {4, "2d"},     {10, "unknown"}, {2, ""},      {5, ""},
                             {9, ""},       {11, ""},        {-2, ""},     {SHRT_MIN, ""}};
  for (const Named& n : locations) {
    SCOPED_TRACE(n.value);
    GYRUnicodeString s("x=");
    const int result = AddStrLocation(n.value, s, "<", ">");
    EXPECT_EQ(std::string("x=<") + n.name + ">", s.ConvertToChar());
    EXPECT_EQ(static_cast<int>(std::string(n.name).size()) + 2, result);
  }
}

TEST(XlatorFieldFormatters, NullPrefixSuffixAndFormatAppendNothingForThatPart) {
  // Arguments left out behave like null ones. With neither prefix nor suffix, a side outside the
  // table leaves the target as it was and returns 0, whereas a null address still writes "NULL".
  const Case cases[] = {
      {"AddStr null format", kAllOff, "x=", [](GYRUnicodeString& s) { return AddStr(s, nullptr); }, "x=", 0},
      {"AddStrArr", kAllOff, "x=", [](GYRUnicodeString& s) { return AddStrArr(-7, s, nullptr, nullptr); },
       "x=[-7]", 4},
      {"AddStrIJ", kAllOff, "x=", [](GYRUnicodeString& s) { return AddStrIJ(-1, 0, s); }, "x=[-1,0]", 6},
      {"AddStrGYRSide out of table", kAllOff, "x=", [](GYRUnicodeString& s) { return AddStrGYRSide(7, s); },
       "x=", 0},
      {"AddStrAddress null", kAllOff, "x=", [](GYRUnicodeString& s) { return AddStrAddress(nullptr, s); },
       "x=NULL", 4},
  };
  RunCases(cases);
}

TEST(XlatorFieldFormatters, AddStrCountsCharactersNotBytes) {
  GYRUnicodeString s("x=");
  EXPECT_EQ(3, AddStr(s, "%s", "\xc3\xa9t\xc3\xa9")); // "été": three characters, five bytes
  EXPECT_STREQ("x=\xc3\xa9t\xc3\xa9", s.ConvertToChar());
}

TEST(XlatorFieldFormatters, AddStrCutsItsExpansionAt1999Bytes) {
  // Running through the alphabet instead of repeating one letter makes a text cut at the wrong
  // end, or copied from the wrong offset, differ from the expected one.
  std::string pattern;
  for (int i = 0; i < 2500; ++i)
    pattern += static_cast<char>('a' + i % 26);
  // The lengths lie on both sides of the limit: 2000 loses one byte, 1999 and 1998 are kept whole,
  // and 0 appends nothing and returns 0.
  const std::size_t lengths[] = {2500, 2000, 1999, 1998, 0};
  for (std::size_t length : lengths) {
    SCOPED_TRACE(length);
    const std::string text = pattern.substr(0, length);
    const std::string kept = text.substr(0, 1999);
    GYRUnicodeString s("x=");
    EXPECT_EQ(static_cast<int>(kept.size()), AddStr(s, "%s", text.c_str()));
    EXPECT_EQ("x=" + kept, s.ConvertToChar());
  }
}

// The text of an expansion ends at its first zero byte, as the C string in the
// buffer does: nothing invisible stays in the target to hide later appends.
TEST(XlatorFieldFormatters, AZeroByteEndsTheText) {
  GYRSurParam indexZero;
  // The arguments are the local u, its index, the local v and its index. The u index of 0 is what
  // "%c" in the last case turns into a zero byte: the text ends after "u", yet the suffix still
  // follows, giving "<u>".
  indexZero.SetLocal(0.5, 0, 0.125, 3);
  struct ZeroCase {
    const char* what;
    std::function<int(GYRUnicodeString&)> call;
    std::string appended;
    int result;
  };
  // In the case before the cut, "%1998s" pads "a" to 1998 characters and the zero byte comes
  // 1999th, inside the limit. The text therefore ends at the zero byte, not at the cut, and the
  // result is 1998.
  const ZeroCase cases[] = {
      {"inside", [](GYRUnicodeString& s) { return AddStr(s, "a%cb", 0); }, "a", 1},
      {"first", [](GYRUnicodeString& s) { return AddStr(s, "%c tail", 0); }, "", 0},
      {"last", [](GYRUnicodeString& s) { return AddStr(s, "ab%c", 0); }, "ab", 2},
      {"last before the cut", [](GYRUnicodeString& s) { return AddStr(s, "%1998s%cb", "a", 0); },
       std::string(1997, ' ') + "a", 1998},
      {"caller's format of a formatter",
       [&](GYRUnicodeString& s) { return AddStrGYRSurParam(indexZero, 0, s, "<", ">", "u%c%g"); }, "<u>", 3},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.what);
    GYRUnicodeString s("x=");
    EXPECT_EQ(c.result, c.call(s));
    // The later append is the real check. If a zero byte had been stored in the target, this "z"
    // would land behind it and be lost to anyone reading the target as a C string.
    AddStr(s, "z");
    // Built from the stored length, so that a zero byte inside the target would take part in the
    // comparison instead of ending it early.
    EXPECT_EQ("x=" + c.appended + "z",
              std::string(s.ConvertToChar(), static_cast<std::size_t>(s.GetLengthInByte())));
  }
}

TEST(XlatorFieldFormatters, AddressesShowTheirLow32Bits) {
  // On a 64-bit system the upper half is filled, so failing to drop it would show; on a 32-bit one
  // the value must fit the pointer. Both print as abcdef00. Being constexpr, it can be used in the
  // lambdas without a capture.
  constexpr std::uintptr_t wide =
      sizeof(std::uintptr_t) > 4 ? static_cast<std::uintptr_t>(0x12345678abcdef00ull) : 0xabcdef00u;
  // AddStrAddressBool goes by its own flag, where 1 hides and 0 shows, and ignores NOADR in both
  // directions. Null comes before either switch: it reads "NULL" even when addresses are hidden.
  const Case cases[] = {
      {"high bits dropped", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrAddress(FakeAddress(wide), s); }, "(@abcdef00)", 11},
      {"no leading zeros", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrAddress(FakeAddress(0x10), s); }, "(@10)", 5},
      {"null whatever NOADR",
       {1, 1, 1},
       "",
       [](GYRUnicodeString& s) { return AddStrAddress(nullptr, s); },
       "NULL",
       4},
      {"Bool hides without NOADR", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrAddressBool(FakeAddress(0x1a2b3c), s, 1); }, "NN", 2},
      {"Bool shows despite NOADR",
       {0, 1, 0},
       "",
       [](GYRUnicodeString& s) { return AddStrAddressBool(FakeAddress(0x1a2b3c), s, 0); },
       "(@1a2b3c)",
       9},
      {"Bool null", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrAddressBool(nullptr, s, 1, "[", "]"); }, "[NULL]", 6},
  };
  RunCases(cases);
}

TEST(XlatorFieldFormatters, NoadrIsReadOnEveryCall) {
  ScopedTraceModes modes(0, 0, 0);
  GYRUnicodeString s;
  AddStrAddress(FakeAddress(0xbeef), s);
  // The setter is called between two appends to the same target. A formatter that remembered the
  // mode from its first call would go on writing "(@beef)" here, or keep "NN" once the mode is off
  // again.
  GYRXlatorTraceModeNOADRset(1);
  AddStrAddress(FakeAddress(0xbeef), s, " ");
  GYRXlatorTraceModeNOADRset(0);
  AddStrAddress(FakeAddress(0xbeef), s, " ");
  EXPECT_STREQ("(@beef) NN (@beef)", s.ConvertToChar());
}

// Prefixes and suffixes "as a format" can come from model names: "%%" gives "%",
// anything else is written as it stands and no argument is read.
TEST(XlatorFieldFormatters, DirectivesInPrefixesAndSuffixesAreWrittenAsTheyStand) {
  // The two kinds of prefix must not be mixed up. AddStrArr copies its prefix as plain text and
  // keeps both signs of "50%%", while AddStrAddress treats it as a format and writes "50%". The
  // counts follow the written text: 7 characters in both cases.
  const Case cases[] = {
      {"AddStrAddress 50%%", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrAddress(nullptr, s, "50%%"); }, "50%NULL", 7},
      {"AddStrArr 50%% is plain", kAllOff, "", [](GYRUnicodeString& s) { return AddStrArr(1, s, "50%%"); },
       "50%%[1]", 7},
      {"AddStrAddress %s%n%d", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrAddress(nullptr, s, "%s%n%d ", " %p%x"); }, "%s%n%d NULL %p%x",
       16},
      {"AddStrAddressBool %s", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrAddressBool(FakeAddress(1), s, 1, "%s=", "%%%s"); }, "%s=NN%%s",
       8},
      {"AddStrOriInt %s", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrOriInt(-1, s, "%s%s%s", "100%"); }, "%s%s%s(o-)100%", 14},
  };
  RunCases(cases);
}

// The label appears for item 1 and for negative items other than -100000. Items 0, 2 and up, and
// -100000 get the fill character repeated to the label's length, so "ab" becomes "**" and the
// columns stay aligned. A null prefix gives nothing, even with the extra blank asked for, but an
// empty one still gets that blank.
TEST(XlatorStrPref, HeadsLineUpUnderTheLabel) {
  struct PrefCase {
    const char* prefix;
    char fill;
    int item;
    int addBlank;
    const char* expected;
  };
  const PrefCase cases[] = {
      {"ab", '*', -100000, 0, "**"}, {"ab", '*', -5, 0, "ab"}, {"ab", '*', 1, 0, "ab"},
      {"ab", '*', 0, 0, "**"},       {"ab", '*', 2, 0, "**"},  {"ab", '*', -1, 1, "ab "},
      {"ab", '*', 7, 1, "** "},      {nullptr, '*', 1, 1, ""}, {nullptr, '*', 2, 1, ""},
      {"", '*', 1, 1, " "},          {"", '*', 2, 0, ""},
  };
  for (const PrefCase& c : cases) {
    SCOPED_TRACE(std::string(c.prefix ? c.prefix : "(null)") + " item " + std::to_string(c.item));
    // The old text must vanish: unlike the AddStr functions, XlatorStrPref replaces the target
    // instead of appending to it.
    GYRUnicodeString s("old text");
    XlatorStrPref(s, c.prefix, c.fill, c.item, c.addBlank);
    EXPECT_STREQ(c.expected, s.ConvertToChar());
  }
}

// A caller may hand the target's own characters back as its prefix.
TEST(XlatorFieldFormatters, PrefixMayBeTheTargetsOwnText) {
  GYRUnicodeString s("50%%");
  // The prefix points into the string being appended to, and growing that string may move or
  // overwrite its characters. The prefix must be read as it was before the call: "50%%" stays,
  // then "50%" and "NULL" are added, 7 characters in all.
  EXPECT_EQ(7, AddStrAddress(nullptr, s, s.ConvertToChar()));
  EXPECT_STREQ("50%%50%NULL", s.ConvertToChar());
  // Here the target is replaced while its old text is still needed, for the label itself or for
  // its length. Clearing the target first would lose "Face" in one case and the five blanks in the
  // other. The lambdas return 0 because the text alone is checked.
  const Case cases[] = {
      {"Blk label", kAllOff, "Face",
       [](GYRUnicodeString& t) {
         XlatorStrPrefBlk(t, t.ConvertToChar(), 1);
         return 0;
       },
       "Face ", 0},
      {"Blk blanks", kAllOff, "Face",
       [](GYRUnicodeString& t) {
         XlatorStrPrefBlk(t, t.ConvertToChar(), 2);
         return 0;
       },
       "     ", 0},
  };
  RunCases(cases);
}

TEST(XlatorStrPref, BlkFormsOfTheDocumentedExamples) {
  struct BlkCase {
    const char* prefix;
    int item;
    const char* expected;
  };
  // This form fills with blanks and adds one more after the label, so "Face" takes five columns
  // whether it is shown or blanked out. A null prefix gives an empty text without that extra
  // blank.
  const BlkCase cases[] = {{"Face", 1, "Face "},
                           {"Face", 2, "     "},
                           {"Face", -100000, "     "},
                           {"Face", -3, "Face "},
                           {nullptr, 1, ""}};
  for (const BlkCase& c : cases) {
    SCOPED_TRACE(c.item);
    // Starts non-empty because the text is replaced: no expected value contains "x=".
    GYRUnicodeString s("x=");
    XlatorStrPrefBlk(s, c.prefix, c.item);
    EXPECT_STREQ(c.expected, s.ConvertToChar());
  }
}

// ---------------------------------------------------------------------------
// Geometry identity formatters

class XlatorIdentityFormatters : public ::testing::Test {
protected:
  // Googletest builds a new fixture for each test, so a test may rename the curve or change its
  // state without affecting the others.
  gyrtest::XlatorStrToolsTestObjects objects;
};

TEST_F(XlatorIdentityFormatters, DocumentedExamples) {
  const GYRGeometry* object = objects.TestCurve();
  // AddStrTagAddress is handed a non-const pointer, unlike the other formatters in this table,
  // which is why the same object is held twice.
  GYRGeometry* mutableObject = objects.TestCurve();
  const Modes tagOnlyNoAdr = {1, 1, 0}; // NOTAG off, NOREF on, NOADR on
  const Modes tagAndRef = {0, 0, 0};
  const Modes tagOnly = {1, 0, 0};
  // With tag and reference value both hidden, the type name is all that is left between prefix and
  // suffix.
  const Modes neither = {1, 0, 1};
  // Object and implementation ids do not depend on the trace modes: AddStrObjectId gives the same
  // text with all of them on. Texts made from a geometry do depend on them, so those cases state
  // their modes.
  const Case cases[] = {
      {"AddStrObjectId", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrObjectId(1234, s, "id=", nullptr); }, "id=(k1234)", 10},
      {"AddStrObjectId modes on",
       {1, 1, 1},
       "",
       [](GYRUnicodeString& s) { return AddStrObjectId(1234, s, "id=", nullptr); },
       "id=(k1234)",
       10},
      {"AddStrImplemId", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrImplemId(99, s, nullptr, nullptr); }, "(i99)", 5},
      {"AddStrGYRUINTPTRId", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrGYRUINTPTRId(5, s, GYRUnicodeString("Q"), "<", ">"); },
       "<(Q5)>", 6},
      {"AddStrTagValue", tagAndRef, "",
       [object](GYRUnicodeString& s) { return AddStrTagValue(object, s, nullptr, nullptr); }, "(T57)", 5},
      {"AddStrRefValue NOREF on", tagOnly, "",
       [object](GYRUnicodeString& s) { return AddStrRefValue(object, s, " ", nullptr); }, "", 0},
      {"AddStrTag both", tagAndRef, "",
       [object](GYRUnicodeString& s) { return AddStrTag(object, s, nullptr, nullptr); }, "(T57)(#2)", 9},
      {"AddStrTag NOREF on", tagOnly, "",
       [object](GYRUnicodeString& s) { return AddStrTag(object, s, nullptr, nullptr); }, "(T57)", 5},
      {"AddStrTyp", kAllOff, "", [object](GYRUnicodeString& s) { return AddStrTyp(object, s, "[", "]"); },
       "[TestCurve]", 11},
      {"AddStrTypTag", tagOnly, "",
       [object](GYRUnicodeString& s) { return AddStrTypTag(object, s, "P ", nullptr); }, "P TestCurve(T57)",
       16},
      {"AddStrTypTag null", tagOnly, "",
       [](GYRUnicodeString& s) { return AddStrTypTag(nullptr, s, nullptr, nullptr); }, "(T0)", 4},
      {"GetStrTypTag", neither, "",
       [object](GYRUnicodeString& s) {
         // GetStrTypTag returns a string of its own instead of appending, so the lambda stores it
         // in the target and reports its length in characters to fit the common call type.
         s = GetStrTypTag(object, nullptr, " : ");
         return s.GetLengthInChar();
       },
       "TestCurve : ", 12},
      {"AddStrTagAddress", tagOnlyNoAdr, "",
       [mutableObject](GYRUnicodeString& s) { return AddStrTagAddress(mutableObject, s, nullptr, nullptr); },
       "(T57) NN", 8},
  };
  RunCases(cases);
}

TEST_F(XlatorIdentityFormatters, BothModesOnLeaveOnlyPrefixAndSuffix) {
  const GYRGeometry* object = objects.TestCurve();
  const Modes both = {1, 0, 1};
  // Hidden parts are treated in two ways. AddStrTag and AddStrTypTag still write their prefix and
  // suffix, but AddStrTagValue and AddStrRefValue, with their one value hidden, write nothing at
  // all and return 0.
  const Case cases[] = {
      {"AddStrTag", both, "x", [object](GYRUnicodeString& s) { return AddStrTag(object, s, "[", "]"); },
       "x[]", 2},
      {"AddStrTagValue", both, "x",
       [object](GYRUnicodeString& s) { return AddStrTagValue(object, s, "[", "]"); }, "x", 0},
      {"AddStrRefValue", both, "x",
       [object](GYRUnicodeString& s) { return AddStrRefValue(object, s, "[", "]"); }, "x", 0},
      {"AddStrTypTag", both, "x", [object](GYRUnicodeString& s) { return AddStrTypTag(object, s, "[", "]"); },
       "x[TestCurve]", 11},
  };
  RunCases(cases);
}

TEST_F(XlatorIdentityFormatters, NullGeometryCountsAsZero) {
  // A null geometry counts as tag 0 and reference value 0 and has no type name, so AddStrTyp
  // leaves only its affixes. The modes still apply: with all of them on, GetStrTypTag writes just
  // "ab".
  const Case cases[] = {
      {"AddStrTypTag", kAllOff, "", [](GYRUnicodeString& s) { return AddStrTypTag(nullptr, s, "<", ">"); },
       "<(T0)(#0)>", 10},
      {"AddStrTag", kAllOff, "", [](GYRUnicodeString& s) { return AddStrTag(nullptr, s); }, "(T0)(#0)", 8},
      {"AddStrTagValue", kAllOff, "", [](GYRUnicodeString& s) { return AddStrTagValue(nullptr, s); }, "(T0)",
       4},
      {"AddStrRefValue", kAllOff, "", [](GYRUnicodeString& s) { return AddStrRefValue(nullptr, s); }, "(#0)",
       4},
      {"AddStrTyp", kAllOff, "", [](GYRUnicodeString& s) { return AddStrTyp(nullptr, s, "[", "]"); }, "[]",
       2},
      {"AddStrTagAddress", kAllOff, "", [](GYRUnicodeString& s) { return AddStrTagAddress(nullptr, s); },
       "(T0)(#0) NULL", 13},
      {"GetStrTypTag",
       {1, 1, 1},
       "",
       [](GYRUnicodeString& s) {
         s = GetStrTypTag(nullptr, "a", "b");
         return s.GetLengthInChar();
       },
       "ab",
       2},
  };
  RunCases(cases);
}

TEST_F(XlatorIdentityFormatters, TypeMarksOfTheTwoSpecialKinds) {
  // Hiding tag and reference value leaves the type mark alone in the text, so it can be compared
  // directly.
  ScopedTraceModes modes(1, 1, 1);
  struct MarkCase {
    const char* what;
    const GYRGeometry* object;
    std::string mark;
  };
  // The ellipse answers to both type numbers, so the order of the checks matters: a formatter that
  // asked for 0x3410004 first would mark it "CIC" too. Other kinds are shown by their type name.
  const MarkCase cases[] = {
      {"0x3420004 (also 0x3410004)", objects.OfType3420004(), "CMC"},
      {"0x3410004 only", objects.OfType3410004(), "CIC"},
      {"other kinds", objects.TestCurve(), "TestCurve"},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    GYRUnicodeString s;
    EXPECT_EQ(static_cast<int>(c.mark.size()), AddStrTypTag(c.object, s));
    EXPECT_EQ(c.mark, s.ConvertToChar());
  }
}

// Short affixes and type names and long ones (past what a formatter keeps on
// the stack) go around the text in order; the result counts characters, not bytes.
TEST_F(XlatorIdentityFormatters, AffixesOfAnyLengthSurroundTheMarksAndThePoint) {
  ScopedTraceModes modes(0, 1, 0);
  // The lengths cluster around 64 and 160 and include one just below and one just above each,
  // since an error at a buffer's edge shows only there; 400 lies well past both.
  for (const std::size_t n : {0u, 1u, 62u, 63u, 64u, 65u, 159u, 160u, 161u, 400u}) {
    SCOPED_TRACE(n);
    const std::string prefix = "\xc3\xa9" + std::string(n, 'p'); // "é" and n letters: n + 1 characters
    const std::string suffix = std::string(n, 's') + "|";
    // The prefix has n + 1 characters and so has the suffix. The prefix takes n + 2 bytes because
    // of its first letter, so a result counted in bytes would be one too high.
    const int affixChars = static_cast<int>(2 * n + 2);
    GYRUnicodeString s("x");
    // The 18 are "TestCurve" with 9, "(T57)" with 5 and "(#2)" with 4 characters. For n = 64 the
    // result is 130 + 18 = 148.
    EXPECT_EQ(affixChars + 18, AddStrTypTag(objects.TestCurve(), s, prefix.c_str(), suffix.c_str()));
    EXPECT_EQ("x" + prefix + "TestCurve(T57)(#2)" + suffix, s.ConvertToChar());
    GYRUnicodeString p("x");
    EXPECT_EQ(affixChars + 20,
              AddStrPoint(GYRMathPoint(1.25, -2.5, 3.75), p, prefix.c_str(), suffix.c_str()));
    EXPECT_EQ("x" + prefix + "(1.250,-2.500,3.750)" + suffix, p.ConvertToChar());
  }
  for (const std::size_t n : {63u, 64u, 65u, 300u}) {
    SCOPED_TRACE(n);
    const std::string name(n, 'N');
    // Renames the shared curve, so this loop has to come after the one above, which expects
    // "TestCurve".
    objects.TestCurve()->SetTypeName(name.c_str());
    GYRUnicodeString s("x");
    // The 11 are "<", "(T57)", "(#2)" and ">"; the name adds its own n characters.
    EXPECT_EQ(static_cast<int>(n + 11), AddStrTypTag(objects.TestCurve(), s, "<", ">"));
    EXPECT_EQ("x<" + name + "(T57)(#2)>", s.ConvertToChar());
  }
}

TEST_F(XlatorIdentityFormatters, ModesAreReadOnEveryCall) {
  const GYRGeometry* object = objects.TestCurve();
  ScopedTraceModes modes(0, 0, 0);
  GYRUnicodeString s;
  AddStrTag(object, s);
  GYRXlatorTraceModeNOREFset(1);
  AddStrTag(object, s, "|");
  // Both modes are on from here, so the next call adds its prefix alone, which makes the double
  // bar in the expected text. Switching NOREF off again must bring back "(#2)" without the tag.
  GYRXlatorTraceModeNOTAGset(1);
  AddStrTag(object, s, "|");
  GYRXlatorTraceModeNOREFset(0);
  AddStrTag(object, s, "|");
  EXPECT_STREQ("(T57)(#2)|(T57)||(#2)", s.ConvertToChar());
}

TEST_F(XlatorIdentityFormatters, TagAddressShowsTheObjectsLowBitsAndFormatsItsPrefix) {
  GYRGeometry* object = objects.TestCurve();
  ScopedTraceModes modes(1, 0, 0);
  GYRUnicodeString s;
  // Prefix and suffix are both read as formats: "a%%b" becomes "a%b", and in "%s%%" only the pair
  // shrinks while "%s" stays as text. With NOREF on, the tag is followed directly by a blank and
  // the address.
  const int result = AddStrTagAddress(object, s, "a%%b", "%s%%");
  const std::string expected = "a%b(T57) " + LowHex(object) + "%s%";
  EXPECT_EQ(expected, s.ConvertToChar());
  EXPECT_EQ(static_cast<int>(expected.size()), result);
}

TEST(XlatorIdentityIds, BothNamesGiveTheSameText) {
  // 4294967295 and 4294967296 lie on either side of the 32-bit limit. A number cut to 32 bits on
  // its way to the text would show the second as 0. The largest value checks that it is written
  // unsigned.
  const GYRUINTPTR ids[] = {0, 1, 5, 4294967295u, 4294967296u, std::numeric_limits<GYRUINTPTR>::max()};
  // Matched to ids by position, so a value added to one array needs its text at the same place in
  // the other.
  const char* decimal[] = {"0", "1", "5", "4294967295", "4294967296", "18446744073709551615"};
  for (std::size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
    SCOPED_TRACE(decimal[i]);
    GYRUnicodeString a("x"), b("x");
    const GYRUnicodeString qualifier("q");
    const int ra = AddStrGYRUINTPTRId(ids[i], a, qualifier, "<", nullptr);
    const int rb = AddStrObjectIdQualif(ids[i], b, qualifier, "<", nullptr);
    // The qualifier stands inside the bracket, directly before the number, while the prefix stays
    // outside: "<(q5)".
    EXPECT_EQ(std::string("x<(q") + decimal[i] + ")", a.ConvertToChar());
    EXPECT_EQ(a, b);
    EXPECT_EQ(ra, rb);
  }
}

// The qualifier goes in with its number: a qualifier that is the target itself
// is read as it was before the call, whatever else comes from the target.
TEST(XlatorIdentityIds, QualifierThatIsTheTargetIsReadAsItWas) {
  using Id = int (*)(GYRUINTPTR, GYRUnicodeString&, const GYRUnicodeString&, const char*, const char*);
  const Id names[] = {AddStrGYRUINTPTRId, AddStrObjectIdQualif};
  for (Id id : names) {
    GYRUnicodeString s("ab");
    // The target is passed both for writing and, by reference, as the qualifier. The result is
    // "ab" followed by "(ab5)", with 5 characters appended.
    EXPECT_EQ(5, id(5, s, s, nullptr, nullptr));
    EXPECT_STREQ("ab(ab5)", s.ConvertToChar());
    GYRUnicodeString t("ab");
    // Prefix, qualifier and suffix all refer to the target. If the qualifier were read after the
    // prefix had gone in, it would already be "abab"; expected are "ab", "(ab5)" and "ab", 9
    // characters behind the old text.
    EXPECT_EQ(9, id(5, t, t, t.ConvertToChar(), t.ConvertToChar()));
    EXPECT_STREQ("abab(ab5)ab", t.ConvertToChar());
  }
}

// ---------------------------------------------------------------------------
// Parameter, point and vector formatters

const char* OneDecimalSpaced() {
  // Differs from the default in brackets, separators and decimals, so its use cannot be mistaken.
  // A registered format has to accept three doubles, since the point's coordinates are passed to
  // it.
  return "<%.1f %.1f %.1f>";
}
const char* NoFormat() {
  // Stands for a registered function that has no format to offer.
  return nullptr;
}
// Kept at namespace scope because the registered function takes no argument that could carry it.
// It outlives a test, so a test that uses it has to reset it first.
int countedCalls = 0;
const char* Counted() {
  ++countedCalls;
  return "{%.0f}{%.0f}{%.0f}";
}

TEST(XlatorPointFormatters, DocumentedExamples) {
  // Holds the global value 3.5, the local value 0.25 and the index 2. The flag after the parameter
  // picks the view: 1 gives "(glb)(3.500)" and 0 gives "(loc)(2,0.250)".
  const GYRCrvParam param(3.5, 0.25, 2);
  GYRSurParam local;
  local.SetLocal(0.5, 1, 0.125, 3);
  const GYRSurParam global(1.5, 3.125);
  const GYRMathPoint point(1, 2.5, -3);
  // A caller's format for a local curve parameter receives the value without its index, hence
  // "(loc)[0.25]" and no 2. Without a format, limits are written with eight decimals, where
  // parameters and points have three.
  const Case cases[] = {
      {"AddStrGYRCrvParam global", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrGYRCrvParam(param, 1, s, nullptr, nullptr, nullptr); },
       "(glb)(3.500)", 12},
      {"AddStrGYRCrvParam local", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrGYRCrvParam(param, 0, s, nullptr, nullptr, nullptr); },
       "(loc)(2,0.250)", 14},
      {"AddStrGYRCrvParam local with format", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrGYRCrvParam(param, 0, s, nullptr, nullptr, "[%.2f]"); },
       "(loc)[0.25]", 11},
      {"AddStrGYRCrvLimits", kAllOff, "",
       [](GYRUnicodeString& s) {
         return AddStrGYRCrvLimits(GYRCrvLimits(0, 10), 1, s, "lim", nullptr, nullptr);
       },
       "lim((glb)0.00000000,(glb)10.00000000)", 37},
      {"AddStrGYRSurParam local", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrGYRSurParam(local, 0, s, nullptr, nullptr, nullptr); },
       "[u(1,0.500):v(3,0.125)]", 23},
      {"AddStrGYRSurParam global", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrGYRSurParam(global, 1, s, nullptr, nullptr, nullptr); },
       "(1.500,3.125)", 13},
      {"AddStrPoint2D", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrPoint2D(global, s, nullptr, nullptr, nullptr); },
       "(1.500,3.125)", 13},
      {"AddStrPoint", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrPoint(point, s, " : S", nullptr, nullptr); },
       " : S(1.000,2.500,-3.000)", 24},
      {"AddStrPoint null pointer", kAllOff, "",
       [](GYRUnicodeString& s) {
         // The cast selects the overload that takes a pointer, the one that can be given null. It
         // writes "NULL" in place of coordinates and still adds the prefix.
         return AddStrPoint(static_cast<const GYRMathPoint*>(nullptr), s, "P=", nullptr, nullptr);
       },
       "P=NULL", 6},
      {"AddStrVector", kAllOff, "",
       [](GYRUnicodeString& s) { return AddStrVector(GYRMathVector(0, 0, 1), s, "n=", nullptr, nullptr); },
       "n=(0.000,0.000,1.000)", 21},
      {"AddStrVector2D", kAllOff, "",
       [](GYRUnicodeString& s) {
         return AddStrVector2D(GYRMathVector2D(0.5, -1), s, nullptr, nullptr, "<%g;%g>");
       },
       "<0.5;-1>", 8},
  };
  RunCases(cases);
}

TEST(XlatorPointFormatters, LocalValuesWithoutIndices) {
  const GYRCrvParam low(5, 0, 4);
  const GYRCrvParam high(6, 1, 4);
  // The limits keep both views of each end. Global shows 5 and 6 and local shows 0 and 1, but the
  // shared index 4 appears in neither text.
  const GYRCrvLimits limits(low, high);
  const GYRSurParam global(1.5, 3.125);
  // For curve parameters and limits the caller's format replaces just the number, and the "(glb)"
  // and "(loc)" marks stay. For a surface parameter it replaces the whole text. In the local view
  // its arguments come as index, value, index, value, so a format must name them in that order and
  // type.
  const Case cases[] = {
      {"limits local", kAllOff, "", [&](GYRUnicodeString& s) { return AddStrGYRCrvLimits(limits, 0, s); },
       "((loc)0.00000000,(loc)1.00000000)", 33},
      {"limits global", kAllOff, "", [&](GYRUnicodeString& s) { return AddStrGYRCrvLimits(limits, 1, s); },
       "((glb)5.00000000,(glb)6.00000000)", 33},
      {"limits with format", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrGYRCrvLimits(limits, 0, s, "[", "]", "%g"); },
       "[((loc)0,(loc)1)]", 17},
      {"param global with format", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrGYRCrvParam(high, 1, s, "<", ">", "%.1f"); }, "<(glb)6.0>",
       10},
      {"sur param global with format", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrGYRSurParam(global, 1, s, nullptr, nullptr, "%g|%g"); },
       "1.5|3.125", 9},
      {"sur param local with format", kAllOff, "",
       [&](GYRUnicodeString& s) { return AddStrGYRSurParam(global, 0, s, nullptr, nullptr, "%d:%g %d:%g"); },
       "1:1.5 1:3.125", 13},
  };
  RunCases(cases);
}

TEST(XlatorPointFormatters, RegisteredFormatChangesOnly3DPoints) {
  const GYRMathPoint point(1, 2, 3);
  const GYRMathVector vector(1, 2, 3);
  {
    // The inner block limits the registration: once this object is destroyed, the default format
    // is back, which the last check after the block confirms.
    ScopedPoint3DFmt registered(OneDecimalSpaced);
    GYRUnicodeString s;
    AddStrPoint(point, s);
    AddStrPoint(&point, s, " ");
    // A vector has three coordinates too but does not use the registered format, so this part
    // keeps the commas and three decimals.
    AddStrVector(vector, s, " ");
    EXPECT_STREQ("<1.0 2.0 3.0> <1.0 2.0 3.0> (1.000,2.000,3.000)", s.ConvertToChar());
  }
  GYRUnicodeString s;
  AddStrPoint(point, s);
  EXPECT_STREQ("(1.000,2.000,3.000)", s.ConvertToChar());
}

TEST(XlatorPointFormatters, CallersFormatWinsAndTheFunctionIsNotCalled) {
  ScopedPoint3DFmt registered(Counted);
  // Reset after registering and before the first append, so the checks below count just the calls
  // made by this test.
  countedCalls = 0;
  const GYRMathPoint point(1, 2, 3);
  GYRUnicodeString s;
  AddStrPoint(point, s, nullptr, nullptr, "%g,%g,%g");
  // A null pointer has no coordinates to format, so the registered function is not asked here
  // either.
  AddStrPoint(static_cast<const GYRMathPoint*>(nullptr), s, " ");
  EXPECT_EQ(0, countedCalls);
  AddStrPoint(point, s, " ");
  AddStrPoint(&point, s, " ");
  // One call for each point written without a format of its own, by reference or by pointer. The
  // format is not kept from one point to the next.
  EXPECT_EQ(2, countedCalls);
  EXPECT_STREQ("1,2,3 NULL {1}{2}{3} {1}{2}{3}", s.ConvertToChar());
}

TEST(XlatorPointFormatters, RegisteredFunctionGivingNoFormatLeavesPrefixAndSuffix) {
  ScopedPoint3DFmt registered(NoFormat);
  GYRUnicodeString s("x");
  // Without a format no coordinates are written, but the call still succeeds with its affixes, so
  // the result is 2.
  EXPECT_EQ(2, AddStrPoint(GYRMathPoint(1, 2, 3), s, "[", "]"));
  EXPECT_STREQ("x[]", s.ConvertToChar());
}

// The default format takes a fast path; its texts are printf's for every value
// (glibc's for a negative nan, which keeps its sign on every system: MinGW-w64's
// printf drops it).
TEST(XlatorPointFormatters, DefaultFormatWritesWhatPrintfWrites) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Between them the points cover a tie, a negative zero, a number of 301 digits, subnormals and
  // non-finite values. A point with an infinity or a nan is refused by the fast path, so its
  // expected text also checks the way back to printf.
  const GYRMathPoint points[] = {
    GYRMathPoint(0.0625, 2.5e-4, -0.0),
    GYRMathPoint(-0.0001, 1e300, -1e-310),
    GYRMathPoint(inf, -inf, nan),
#if defined(__GLIBC__)
    GYRMathPoint(-nan, 1, 2),
#endif
    GYRMathPoint(999.9995, -0.0005, 5e-324)
  };
  for (const GYRMathPoint& p : points) {
    char expected[2000];
    std::snprintf(expected, sizeof expected, "P(%.3f,%.3f,%.3f)", p.GetX(), p.GetY(), p.GetZ());
    SCOPED_TRACE(expected);
    GYRUnicodeString s;
    const int result = AddStrPoint(p, s, "P");
    EXPECT_STREQ(expected, s.ConvertToChar());
    EXPECT_EQ(static_cast<int>(std::string(expected).size()), result);
  }
  GYRUnicodeString s;
  // Compared with a fixed text and not with snprintf, so the sign of the nan is required on every
  // system. The 19 characters are the prefix "P" and the 18 of the bracketed point.
  EXPECT_EQ(19, AddStrPoint(GYRMathPoint(-nan, 1, 2), s, "P"));
  EXPECT_STREQ("P(-nan,1.000,2.000)", s.ConvertToChar());
}

} // namespace
