// Selector decoding with the mathematics debug switch on: finding, reading
// after a prefix, splitting, and the record functions.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "GYRMathDebug.h"
#include "GYRXlatorDecodeTool.h"

namespace {

// The tool asks the switch once per process, on its first call: switch it on
// before any test runs.
class DebugSwitchOn : public ::testing::Environment {
public:
  void SetUp() override { GYRMathDebug::SetDebugForTests(true); }
};
// GoogleTest takes ownership of the object, so nothing here may delete it. Registering it in a
// namespace-scope initialiser gets it in place before the tests are started, and SetUp then runs
// ahead of the first one.
const ::testing::Environment* const kDebugSwitchOn = ::testing::AddGlobalTestEnvironment(new DebugSwitchOn);

// Values a record holds before each call, to see which fields a call wrote.
constexpr int kEarlierNbr = 41;
// Both seeds lie above every count and position the tables expect, and they differ from each
// other, so a skipped write or a swapped pair of fields shows up.
constexpr int kEarlierPos = 42;
// Only compared with the nbr and pos columns. A row may therefore still ask for -INT_MAX, which is
// the same value, without being taken for this marker.
constexpr int kUnchanged = INT_MIN + 1;
// A finder returns this in place of the number asked when the text after the prefix is exactly
// "*".
constexpr int kWildcard = -999999998;

enum class Finder { I, K, N, Prefix };

// One call and its expected outcome. A match returns the number as it was asked, sign included,
// and pos counts segments from 1; pos 0 with a real nbr means the selector was split but no
// segment matched.
struct FindCase {
  Finder finder;
  const char* selector;
  const char* prefix; // CStrFind_Prefix only
  const char* type;   // null: the record as Init_XlatorDecodeData leaves it
  int number;
  int result;
  int nbr; // kUnchanged: the call must not write the record
  int pos;
};

int CallFinder(const FindCase& c, XlatorDecodeData& data) {
  switch (c.finder) {
  case Finder::I:
    return GYRXlatorDecodeTool::CStrFind_I(c.selector, c.number, data);
  case Finder::K:
    return GYRXlatorDecodeTool::CStrFind_K(c.selector, c.number, data);
  case Finder::N:
    return GYRXlatorDecodeTool::CStrFind_N(c.selector, c.number, data);
  case Finder::Prefix:
    return GYRXlatorDecodeTool::CStrFind_Prefix(c.selector, c.prefix, c.number, data);
  }
  // Reached only for a value outside the enum; no row expects -1, so such a row would fail.
  return -1;
}

// The null checks matter because building a std::string from a null pointer is undefined, and some
// rows pass a null selector or prefix.
std::string Describe(const FindCase& c) {
  std::string text = std::string(c.selector ? c.selector : "(null)") + " asked " + std::to_string(c.number);
  if (c.finder == Finder::Prefix) text += std::string(" under ") + (c.prefix ? c.prefix : "(null)");
  if (c.type) text += std::string(" type ") + c.type;
  return text;
}

void CheckFindCases(const std::vector<FindCase>& cases) {
  for (const FindCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    XlatorDecodeData data;
    // The order counts: Init zeroes the counts, so the seeds must be written after it. Setting the
    // type leaves the counts alone.
    Init_XlatorDecodeData(data);
    if (c.type) Set_XlatorDecodeData_StrType(data, c.type);
    data.NbrDecoded = kEarlierNbr;
    data.PosDecoded = kEarlierPos;
    EXPECT_EQ(CallFinder(c, data), c.result);
    EXPECT_EQ(Get_XlatorDecodeData_NbrDecoded(data), c.nbr == kUnchanged ? kEarlierNbr : c.nbr);
    EXPECT_EQ(Get_XlatorDecodeData_PosDecoded(data), c.pos == kUnchanged ? kEarlierPos : c.pos);
  }
}

// In "i3.i*" asked for 8, segment 1 reads 3 and fails, then segment 2 is the wildcard, giving
// position 2 of 2. "i3..k5." counts as four segments because the empty ones are included. With
// type "F" the text looked for becomes "Fi", so "i4", no longer than that, stops before the record
// is written.
TEST(XlatorDecodeFind, WorkedExamples) {
  CheckFindCases({
      {Finder::I, "i3.k5.n7", nullptr, nullptr, 3, 3, 3, 1},
      {Finder::K, "i3.k5.n7", nullptr, nullptr, 5, 5, 3, 2},
      {Finder::K, "i3.k5.n7", nullptr, nullptr, -5, -5, 3, 2},
      {Finder::N, "i3.k5.n-7", nullptr, nullptr, 7, 7, 3, 3},
      {Finder::I, "i3.i*", nullptr, nullptr, 8, kWildcard, 2, 2},
      {Finder::I, "i3.i*", nullptr, nullptr, 3, 3, 2, 1},
      {Finder::I, "k5", nullptr, nullptr, 5, 0, 1, 0},
      {Finder::I, "i3..k5.", nullptr, nullptr, 9, 0, 4, 0},
      {Finder::I, "i", nullptr, nullptr, 1, 0, kUnchanged, kUnchanged},
      {Finder::I, "i3", nullptr, nullptr, 0, 0, kUnchanged, kUnchanged},
      {Finder::I, "Ei4.Fi4", nullptr, "F", 4, 4, 2, 2},
      {Finder::I, "i4", nullptr, "F", 4, 0, kUnchanged, kUnchanged},
      {Finder::Prefix, "lvl2.lvl12", "lvl", nullptr, 12, 12, 2, 2},
  });
}

// Numbers are compared by magnitude, so "i-3" answers both 3 and -3. The first matching segment
// wins even when a later one is exact: "i*.i3" asked for 3 gives the wildcard at position 1.
// Asking for 0 stops at once, wildcard or not, and "i*x" is no wildcard.
TEST(XlatorDecodeFind, SignsAndWildcard) {
  CheckFindCases({
      {Finder::I, "i3", nullptr, nullptr, 3, 3, 1, 1},
      {Finder::I, "i3", nullptr, nullptr, -3, -3, 1, 1},
      {Finder::I, "i-3", nullptr, nullptr, 3, 3, 1, 1},
      {Finder::I, "i-3", nullptr, nullptr, -3, -3, 1, 1},
      {Finder::I, "i*", nullptr, nullptr, 5, kWildcard, 1, 1},
      {Finder::I, "i*", nullptr, nullptr, -123456, kWildcard, 1, 1},
      {Finder::I, "i*x", nullptr, nullptr, 5, 0, 1, 0},
      {Finder::I, "i*", nullptr, nullptr, 0, 0, kUnchanged, kUnchanged},
      {Finder::I, "i*.i3", nullptr, nullptr, 3, kWildcard, 2, 1},
      {Finder::I, "i4.i3", nullptr, nullptr, 3, 3, 2, 2},
  });
}

// White space, a sign and leading zeros may come before the digits, and text after them is
// ignored; the prefix itself must open the segment. Saturation shows in the last rows: 4294967299
// is 2^32 + 3 and would match 3 if it wrapped, but it reads as INT_MAX. INT_MIN and INT_MAX do not
// match each other, since their magnitudes are 2147483648 and 2147483647.
TEST(XlatorDecodeFind, NumberReading) {
  CheckFindCases({
      {Finder::K, "k+3", nullptr, nullptr, 3, 3, 1, 1},
      {Finder::K, "k03", nullptr, nullptr, 3, 3, 1, 1},
      {Finder::K, "k3x", nullptr, nullptr, 3, 3, 1, 1},
      {Finder::K, "k 3", nullptr, nullptr, 3, 3, 1, 1},
      {Finder::K, "k\t\n3", nullptr, nullptr, 3, 3, 1, 1},
      {Finder::K, " k3", nullptr, nullptr, 3, 0, 1, 0},
      {Finder::K, "kx", nullptr, nullptr, 5, 0, 1, 0},
      {Finder::K, "k--3", nullptr, nullptr, 3, 0, 1, 0},
      {Finder::K, "k2147483647", nullptr, nullptr, INT_MAX, INT_MAX, 1, 1},
      {Finder::K, "k-2147483648", nullptr, nullptr, INT_MIN, INT_MIN, 1, 1},
      // Beyond 32 bits a number saturates.
      {Finder::K, "k2147483648", nullptr, nullptr, INT_MAX, INT_MAX, 1, 1},
      {Finder::K, "k99999999999999999999999", nullptr, nullptr, -INT_MAX, -INT_MAX, 1, 1},
      {Finder::K, "k-99999999999", nullptr, nullptr, INT_MIN, INT_MIN, 1, 1},
      {Finder::K, "k-99999999999", nullptr, nullptr, INT_MAX, 0, 1, 0},
      {Finder::K, "k99999999999", nullptr, nullptr, INT_MIN, 0, 1, 0},
      {Finder::K, "k4294967299", nullptr, nullptr, 3, 0, 1, 0},
  });
}

// The count covers the whole selector even when the match comes early: "n5.k1.i2.n7" gives
// position 1 of 4. A bare prefix inside a longer selector is merely passed over, as in "n5.n.n7",
// whereas a selector that is nothing but the prefix leaves the record unwritten. An empty prefix
// is valid and matches plain numbers; a null one is refused.
TEST(XlatorDecodeFind, SegmentsAndLengths) {
  CheckFindCases({
      {Finder::N, "n5.", nullptr, nullptr, 5, 5, 2, 1},
      {Finder::N, "i1.n5.", nullptr, nullptr, 6, 0, 3, 0},
      {Finder::N, "..n5", nullptr, nullptr, 5, 5, 3, 3},
      {Finder::N, "n5.k1.i2.n7", nullptr, nullptr, 5, 5, 4, 1},
      {Finder::N, "n5.n.n7", nullptr, nullptr, 7, 7, 3, 3},
      {Finder::N, "n", nullptr, nullptr, 5, 0, kUnchanged, kUnchanged},
      {Finder::N, "", nullptr, nullptr, 5, 0, kUnchanged, kUnchanged},
      {Finder::N, nullptr, nullptr, nullptr, 5, 0, kUnchanged, kUnchanged},
      {Finder::Prefix, "lvl", "lvl", nullptr, 5, 0, kUnchanged, kUnchanged},
      {Finder::Prefix, "lvl2", "lvl", nullptr, 2, 2, 1, 1},
      {Finder::Prefix, "3.7", "", nullptr, 7, 7, 2, 2},
      {Finder::Prefix, "i3", nullptr, nullptr, 3, 0, kUnchanged, kUnchanged},
  });
}

// The length check looks at the selector alone, not at its content. "Gi4" is longer than "Fi", so
// it is split and counted before the type fails to match, while "Fi" is not longer and leaves the
// record as it was.
TEST(XlatorDecodeFind, TypeText) {
  CheckFindCases({
      {Finder::I, "Gi4", nullptr, "F", 4, 0, 1, 0},
      {Finder::I, "Gi4.Fi4", nullptr, "F", 4, 4, 2, 2},
      {Finder::I, "Fi4.i4", nullptr, "F", -4, -4, 2, 1},
      {Finder::I, "i4.Fi4", nullptr, "F", 4, 4, 2, 2},
      {Finder::I, "Fi", nullptr, "F", 4, 0, kUnchanged, kUnchanged},
      {Finder::I, "Fi.Fi*", nullptr, "F", 4, kWildcard, 2, 2},
      {Finder::I, "FACEi7", nullptr, "FACE", 7, 7, 1, 1},
      {Finder::I, "FACEk7", nullptr, "FACE", 7, 0, 1, 0},
      {Finder::I, "EDGEi7", nullptr, "FACE", 7, 0, 1, 0},
      {Finder::I, "i3", nullptr, "", 3, 3, 1, 1},
      // Characters are bytes: a two-byte UTF-8 letter is two characters long.
      {Finder::I, "\xC3\xA9i4", nullptr, "\xC3\xA9", 4, 4, 1, 1},
      {Finder::I, "\xC3\xA9i", nullptr, "\xC3\xA9", 4, 0, kUnchanged, kUnchanged},
  });
}

TEST(XlatorDecodeFind, RecordKeepsEarlierValuesWhenStoppedAtFirstChecks) {
  XlatorDecodeData data;
  Init_XlatorDecodeData(data);
  EXPECT_EQ(GYRXlatorDecodeTool::CStrFind_K("i3.k5.n7", 5, data), 5);
  // Asking for 0 returns before the record is touched, so the 3 and 2 of the previous call remain.
  // A caller that reuses a record cannot tell from the counts alone that this call did nothing.
  EXPECT_EQ(GYRXlatorDecodeTool::CStrFind_K("k5", 0, data), 0);
  EXPECT_EQ(Get_XlatorDecodeData_NbrDecoded(data), 3);
  EXPECT_EQ(Get_XlatorDecodeData_PosDecoded(data), 2);
  // This call gets past the first checks, so a failed search does overwrite the record: two
  // segments, position 0.
  EXPECT_EQ(GYRXlatorDecodeTool::CStrFind_K("i3.k6", 5, data), 0);
  EXPECT_EQ(Get_XlatorDecodeData_NbrDecoded(data), 2);
  EXPECT_EQ(Get_XlatorDecodeData_PosDecoded(data), 0);
}

// The segments are near misses for these records, such as "i3" for an empty type and "FFi3" for a
// doubled one. A length that disagrees with the text must make them all fail, not match on part of
// the type.
TEST(XlatorDecodeFind, LengthTypeOutOfStepWithTypeTextMatchesNothing) {
  struct Case {
    const char* type;
    int lengthType;
  } cases[] = {{"", -5}, {"F", 0}, {"F", 2}, {"", INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.lengthType));
    XlatorDecodeData data;
    Init_XlatorDecodeData(data);
    Set_XlatorDecodeData_StrType(data, c.type);
    // Written directly and after the setter, which would otherwise put the length back in step.
    data.LengthType = c.lengthType;
    const char* selector = "Fi3.FFi3.i3.Fi3xxxxxx";
    // With INT_MAX as the type length no selector can be long enough, so the call stops early and
    // the count keeps the 0 from Init. The other rows split the selector into its four segments.
    const bool tooShort = c.lengthType == INT_MAX;
    EXPECT_EQ(GYRXlatorDecodeTool::CStrFind_I(selector, 3, data), 0);
    EXPECT_EQ(Get_XlatorDecodeData_NbrDecoded(data), tooShort ? 0 : 4);
    EXPECT_EQ(Get_XlatorDecodeData_PosDecoded(data), 0);
  }
}

struct GetintCase {
  const char* selector;
  const char* prefix;
  int value;
  // Says that a segment with the prefix and something after it was reached, not that digits were
  // read: "kx.k4" gives value 0 with found 1.
  unsigned char found;
};

// Unlike the finders, this reader does not go on after a segment without a number, so "kx.k4"
// never reaches k4. It has no wildcard either: "k*" reads as 0. In ".7" with an empty prefix, the
// empty first segment is no longer than the prefix and is skipped, so 7 is read.
TEST(XlatorDecodeGetint, Cases) {
  const GetintCase cases[] = {
      // worked examples
      {"i3.lvl12", "lvl", 12, 1},
      {"n7", "k", 0, 0},
      {"kx.k4", "k", 0, 1},
      // first qualifying segment wins; a segment no longer than the prefix is passed over
      {"k.k4", "k", 4, 1},
      {"i3.k", "k", 0, 0},
      {"k*", "k", 0, 1},
      {"k-12.k3", "k", -12, 1},
      {"kk5", "k", 0, 1},
      {"i3.k 7x", "k", 7, 1},
      {"k99999999999", "k", INT_MAX, 1},
      {"k-99999999999", "k", INT_MIN, 1},
      {"3.7", "", 3, 1},
      {".7", "", 7, 1},
      // first checks
      {"k", "k", 0, 0},
      {"lvl", "lvl", 0, 0},
      {nullptr, "k", 0, 0},
      {"k4", nullptr, 0, 0},
  };
  for (const GetintCase& c : cases) {
    SCOPED_TRACE(std::string(c.selector ? c.selector : "(null)") + " after " +
                 (c.prefix ? c.prefix : "(null)"));
    // Neither 99 nor the 7 below is expected in its own column. Both outputs must therefore be
    // written on every path, including the early exits for null or too short input, where the
    // finders leave their record alone.
    int value = 99;
    unsigned char found = 7;
    GYRXlatorDecodeTool::CStrGetintAfterPrefix(c.selector, c.prefix, value, found);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(found, c.found);
  }
}

struct SplitCase {
  const char* text;
  const char* separator;
  std::vector<std::string> segments;
};

std::vector<std::string> Split(const char* text, const char* separator) {
  GYRListValGYRUnicodeString list;
  // An entry already in the list proves that the split replaces the contents; for a null text the
  // list must end up empty.
  list.Append("left over");
  GYRXlatorDecodeTool::SplitStringCCS(text, list, separator);
  std::vector<std::string> segments;
  // The list is indexed from 1, so Size() itself is the last valid index.
  for (int i = 1; i <= list.Size(); ++i)
    segments.emplace_back(list[i].ConvertToChar());
  return segments;
}

// Each separator found adds one segment, so a text that ends in a separator ends in an empty
// segment. In "xxx" split at "xx", the match takes the first two characters and leaves "x", giving
// "" and "x". An empty text yields one empty segment, a null text none.
TEST(XlatorDecodeSplit, Cases) {
  const SplitCase cases[] = {
      // worked examples
      {"a.b", ".", {"a", "b"}},
      {"a.", ".", {"a", ""}},
      {".a", ".", {"", "a"}},
      {"a..b", ".", {"a", "", "b"}},
      {"", ".", {""}},
      {nullptr, ".", {}},
      {"a::b", "::", {"a", "b"}},
      // several-character separators are found left to right without overlap
      {"x", "xx", {"x"}},
      {"xx", "xx", {"", ""}},
      {"xxx", "xx", {"", "x"}},
      {"axxx", "xx", {"a", "x"}},
      {"a::", "::", {"a", ""}},
      {"a:::b", "::", {"a", ":b"}},
      {"abc", "abcd", {"abc"}},
      // no usable separator: the whole text
      {"a.b", "", {"a.b"}},
      {"a.b", nullptr, {"a.b"}},
      {"", "", {""}},
      {nullptr, nullptr, {}},
      {"\xC3\xA9.\xC3\xA8", ".", {"\xC3\xA9", "\xC3\xA8"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " at " + (c.separator ? c.separator : "(null)"));
    EXPECT_EQ(Split(c.text, c.separator), c.segments);
  }
}

// GetLengthInChar counts letters here: the second segment is three bytes long but has length 2.
// This differs from the type length in the decode record, which counts bytes.
TEST(XlatorDecodeSplit, SegmentsKeepTheirLengthInCharacters) {
  GYRListValGYRUnicodeString list;
  GYRXlatorDecodeTool::SplitStringCCS("ab.\xC3\xA9z", list, ".");
  ASSERT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1].GetLengthInChar(), 2);
  EXPECT_EQ(list[2].GetLengthInChar(), 2);
  EXPECT_EQ(list[2], "\xC3\xA9z");
}

// An argument of SplitStringCCS: the characters of list entry `entry` from byte
// `offset`, or, for entry 0, `literal`.
struct SplitArg {
  int entry;
  // Must not go past the end of the entry: substr would throw, and the pointer into the list would
  // be out of bounds.
  std::size_t offset;
  const char* literal;
};

// A text or separator that is one of the list's own strings, which emptying
// the list frees, splits as a copy of it does.
TEST(XlatorDecodeSplit, TextOrSeparatorFromTheListItself) {
  // 5004 bytes. Split at "::" it gives the a's, the b's and an empty tail; split at the b's plus
  // "::" it gives the a's with "::" and an empty tail.
  const std::string longText = std::string(3000, 'a') + "::" + std::string(2000, 'b') + "::";
  struct AliasSplitCase {
    const char* what;
    std::vector<std::string> list; // the list before the call
    SplitArg text;
    SplitArg separator;
  };
  // In "the same entry" the separator is the tail ".b" of the text "a.b" itself, so the result is
  // "a" and "".
  const AliasSplitCase cases[] = {
      {"text", {"a.b.c", "x"}, {1, 0, nullptr}, {0, 0, "."}},
      {"separator", {"::", "y"}, {0, 0, "a::b::c"}, {1, 0, nullptr}},
      {"text and separator", {"x", "a::b", "::"}, {2, 0, nullptr}, {3, 0, nullptr}},
      {"the same entry", {"a.b"}, {1, 0, nullptr}, {1, 1, nullptr}},
      {"a tail of an entry", {"lead:a:b:c"}, {1, 5, nullptr}, {0, 0, ":"}},
      {"long text", {"first", longText, "::"}, {2, 0, nullptr}, {3, 0, nullptr}},
      {"long separator", {longText, std::string(2000, 'b') + "::"}, {1, 0, nullptr}, {2, 0, nullptr}},
  };
  for (const AliasSplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Reads the row's own strings, which the call under test cannot free. The vector counts from 0
    // and the entries from 1, hence the subtraction.
    const auto copyOf = [&c](const SplitArg& a) {
      return a.entry ? c.list[static_cast<std::size_t>(a.entry - 1)].substr(a.offset)
                     : std::string(a.literal);
    };
    // The expected value comes from the same split function, so this test proves only that aliased
    // and separate arguments agree; the segments themselves are checked in the Cases test.
    const std::vector<std::string> expected = Split(copyOf(c.text).c_str(), copyOf(c.separator).c_str());
    GYRListValGYRUnicodeString list;
    for (const std::string& entry : c.list)
      list.Append(entry.c_str());
    // Returns a pointer into the list's own storage, not a copy, so it is called only once the
    // list is completely filled.
    const auto inList = [&list](const SplitArg& a) {
      return a.entry ? list[a.entry].ConvertToChar() + a.offset : a.literal;
    };
    GYRXlatorDecodeTool::SplitStringCCS(inList(c.text), list, inList(c.separator));
    std::vector<std::string> segments;
    for (int i = 1; i <= list.Size(); ++i)
      segments.emplace_back(list[i].ConvertToChar());
    EXPECT_EQ(expected, segments);
  }
}

TEST(XlatorDecodeTool, Separator) {
  EXPECT_STREQ(GYRXlatorDecodeTool::GetXlatorCStrTraceSeparator(), ".");
  // Compares the pointers, not the characters: repeated calls must return the same address.
  EXPECT_EQ(GYRXlatorDecodeTool::GetXlatorCStrTraceSeparator(),
            GYRXlatorDecodeTool::GetXlatorCStrTraceSeparator());
}

TEST(XlatorDecodeTool, AssignableAsValue) {
  static_assert(std::is_copy_assignable<GYRXlatorDecodeTool>::value, "copy assignment");
  // This also holds for a class that has only a copy assignment taking a const reference, so it
  // does not prove that a separate move assignment exists.
  static_assert(std::is_move_assignable<GYRXlatorDecodeTool>::value, "move assignment");
  GYRXlatorDecodeTool a, b;
  a = b;
  a = std::move(b);
  SUCCEED();
}

TEST(XlatorDecodeData, InitClearsEveryField) {
  XlatorDecodeData data;
  // Every field gets a value other than its cleared one first, so a field that Init missed would
  // be noticed.
  Set_XlatorDecodeData_StrType(data, "FACE");
  data.NbrDecoded = 3;
  data.PosDecoded = 2;
  Init_XlatorDecodeData(data);
  EXPECT_EQ(data.StrType, "");
  EXPECT_EQ(data.LengthType, 0);
  EXPECT_EQ(Get_XlatorDecodeData_NbrDecoded(data), 0);
  EXPECT_EQ(Get_XlatorDecodeData_PosDecoded(data), 0);
}

TEST(XlatorDecodeData, SetStrTypeKeepsLengthInStepAndLeavesCounts) {
  struct Case {
    const char* type;
    const char* stored;
    int length;
  } cases[] = {
      {"F", "F", 1}, {"FACE", "FACE", 4}, {"", "", 0}, {nullptr, "", 0}, {"\xC3\xA9", "\xC3\xA9", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    XlatorDecodeData data;
    Init_XlatorDecodeData(data);
    // A longer text goes in first, so the empty and null rows show that the old text and its
    // length are really replaced.
    Set_XlatorDecodeData_StrType(data, "previous");
    data.NbrDecoded = 5;
    data.PosDecoded = 4;
    // The return value is the new length in bytes, the same as the stored LengthType; a null type
    // counts as empty and returns 0.
    EXPECT_EQ(Set_XlatorDecodeData_StrType(data, c.type), c.length);
    EXPECT_EQ(data.StrType, c.stored);
    EXPECT_EQ(data.LengthType, c.length);
    EXPECT_EQ(Get_XlatorDecodeData_NbrDecoded(data), 5);
    EXPECT_EQ(Get_XlatorDecodeData_PosDecoded(data), 4);
  }
}

} // namespace
