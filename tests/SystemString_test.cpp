// SystemString_test.cpp - GYRUnicodeString: characters, appends, searches and BuildFromNum.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "GYRUnicodeString.h"

namespace {

// Checks GYRUnicodeString through tables of cases and short step-by-step tests. Text goes in as
// UTF-8 bytes and is read back as bytes, as a character count or as character positions. One rule
// runs through the tests: a byte that belongs to no valid sequence counts as one character, and
// lengths, searches and substrings all measure in those characters. The BuildFromNum tables pin
// how a number is put into a format, and the plain number that results when the format cannot be
// used. Table loops name the row with SCOPED_TRACE, so a failure shows which case broke.
struct LengthCase {
  const char* label;
  const char* text;
  int chars;
};

// Valid sequences of every width, then malformed ones: each bad byte is one character.
const LengthCase kLengths[] = {
    {"empty", "", 0},
    {"ascii", "abc", 3},
    {"two-byte", "\xC3\xA9", 1},
    {"three-byte", "\xE2\x82\xAC", 1},
    {"four-byte", "\xF0\x9F\x98\x80", 1},
    {"mixed", "a\xC3\xA9z\xE2\x82\xAC", 4},
    {"lone high byte", "\xFF", 1},
    {"truncated lead", "\xC3", 1},
    {"truncated three-byte", "\xE2\x82", 2},
    {"stray continuations", "\x80\x80", 2},
    {"overlong slash", "\xC0\xAF", 2},
    {"surrogate", "\xED\xA0\x80", 3},
    {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
    {"bad lead then ascii", "\xE2x", 2},
    {"valid after invalid", "\xFF\xC3\xA9", 2},
};

TEST(SystemStringLength, CountsCodePointsAndBadBytes) {
  for (const auto& c : kLengths) {
    SCOPED_TRACE(c.label);
    const GYRUnicodeString s(c.text);
    EXPECT_EQ(s.GetLengthInChar(), c.chars);
    // The byte length is compared with std::string's own count, which works because no text in the
    // table holds an embedded zero byte.
    EXPECT_EQ(s.GetLengthInByte(), static_cast<int>(std::string(c.text).size()));
    EXPECT_STREQ(s.ConvertToChar(), c.text);
  }
}

// Appending in pieces must count exactly as measuring the whole text, even when a
// piece completes a sequence left unfinished by the previous one.
TEST(SystemStringLength, AppendInPiecesCountsAsWhole) {
  // Mixes valid sequences of every width with bad bytes and ends on an unfinished lead: 20 bytes
  // that count as 14 characters.
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xE2\x82z\x80\xED\xA0\x80\xF0\x9F";
  const int whole = GYRUnicodeString(text.c_str()).GetLengthInChar();
  // Both ends are included, so the first and last passes append an empty piece. At split 2 the cut
  // falls inside C3 A9: the lone C3 counts as one character until A9 arrives, and the two must
  // then count as one, not two.
  for (std::size_t split = 0; split <= text.size(); ++split) {
    SCOPED_TRACE("split at " + std::to_string(split));
    GYRUnicodeString s;
    s.Append(text.data(), split);
    s.Append(text.data() + split, text.size() - split);
    EXPECT_EQ(s.GetLengthInChar(), whole);
    EXPECT_EQ(std::string(s.ConvertToChar()), text);
  }
  GYRUnicodeString byteByByte;
  // The hardest split: each multi-byte sequence is completed over several appends. While E2 82 AC
  // arrives, its share of the count goes 1, 2 and back to 1.
  for (char c : text)
    byteByByte.Append(&c, 1);
  EXPECT_EQ(byteByByte.GetLengthInChar(), whole);
  // The same joining through operator+=: three strings of one bad byte each become a single
  // three-byte character.
  GYRUnicodeString viaStrings("\xE2");
  viaStrings += GYRUnicodeString("\x82");
  viaStrings += GYRUnicodeString("\xAC");
  EXPECT_EQ(viaStrings.GetLengthInChar(), 1);
}

TEST(SystemStringConstruct, NullAndCopies) {
  EXPECT_TRUE(GYRUnicodeString(static_cast<const char*>(nullptr)).IsEmpty());
  GYRUnicodeString s("x\xC3\xA9y");
  GYRUnicodeString copy(s);
  EXPECT_EQ(copy, s);
  // Only the new string is checked; the moved-from one is not read again.
  GYRUnicodeString moved(std::move(copy));
  EXPECT_EQ(moved, "x\xC3\xA9y");
  EXPECT_EQ(moved.GetLengthInChar(), 3);
  // Assigning null empties the string, and the character count must drop from 3 to 0 with it.
  s = static_cast<const char*>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetLengthInChar(), 0);
}

TEST(SystemStringConstruct, FirstCharactersAndRepeats) {
  const GYRUnicodeString s("\xC3\xA9t\xC3\xA9");
  // The limit is in characters, not bytes: 2 keeps three bytes here. Zero or a negative limit
  // gives an empty string, and one past the end gives the whole text.
  EXPECT_EQ(GYRUnicodeString(s, 2), "\xC3\xA9t");
  EXPECT_EQ(GYRUnicodeString(s, 0), "");
  EXPECT_EQ(GYRUnicodeString(s, -3), "");
  EXPECT_EQ(GYRUnicodeString(s, 99), s);
  EXPECT_EQ(GYRUnicodeString(GYRUnicodeChar('-'), 4), "----");
  EXPECT_EQ(GYRUnicodeString(GYRUnicodeChar('x'), 0), "");
  // A narrow char above 0x7F is the code point of its value, written as UTF-8.
  const GYRUnicodeString e(GYRUnicodeChar('\xE9'), 2);
  // '\xE9' is negative where char is signed, so it must be taken as the unsigned value 0xE9.
  // U+00E9 takes two bytes, so two repeats make four bytes but two characters.
  EXPECT_EQ(e, "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(e.GetLengthInChar(), 2);
}

TEST(SystemStringAppend, OperatorsKeepOrder) {
  GYRUnicodeString s("ab");
  s += "c";
  s += GYRUnicodeString("d");
  s += GYRUnicodeChar('e');
  // Appending null changes nothing; the next call takes only the first byte of its text, "f".
  s.Append(static_cast<const char*>(nullptr));
  s.Append("fgh", 1);
  EXPECT_EQ(s, "abcdef");
  EXPECT_EQ(GYRUnicodeString("1") + GYRUnicodeString("2"), "12");
  EXPECT_EQ(GYRUnicodeString("1") + "2", "12");
  EXPECT_EQ("1" + GYRUnicodeString("2"), "12");
  EXPECT_EQ(s.GetLengthInChar(), 6);
}

TEST(SystemStringAppend, SelfAppendAndSelfAssign) {
  GYRUnicodeString s("\xC3\xA9x");
  // Source and target share one buffer here, so growing it before the source is copied would read
  // released memory.
  s += s;
  EXPECT_EQ(s, "\xC3\xA9x\xC3\xA9x");
  EXPECT_EQ(s.GetLengthInChar(), 4);
  // A pointer into the string's own buffer, with a length in bytes: 3 covers the two-byte
  // character and the x.
  s.Append(s.ConvertToChar(), 3);
  EXPECT_EQ(s, "\xC3\xA9x\xC3\xA9x\xC3\xA9x");
  EXPECT_EQ(s.GetLengthInChar(), 6);
  // Assigns from the middle of its own buffer. Skipping 3 of the 9 bytes leaves 6, which are 4
  // characters.
  s = s.ConvertToChar() + 3;
  EXPECT_EQ(s, "\xC3\xA9x\xC3\xA9x");
  EXPECT_EQ(s.GetLengthInChar(), 4);
}

TEST(SystemStringCompare, WithStringsAndNull) {
  const GYRUnicodeString s("abc");
  EXPECT_TRUE(s == "abc");
  EXPECT_TRUE("abc" == s);
  EXPECT_TRUE(s != "abd");
  EXPECT_TRUE(s != GYRUnicodeString("ab"));
  // Null compares equal to an empty string and, as the next line shows, different from any text.
  EXPECT_TRUE(GYRUnicodeString() == static_cast<const char*>(nullptr));
  EXPECT_FALSE(s == static_cast<const char*>(nullptr));
  EXPECT_STREQ(static_cast<const char*>(s), "abc");
  EXPECT_STREQ(s.CastToCharPtr(), "abc");
}

// Both start and expected are zero-based character positions, with -1 for no match. A negative
// start counts as 0. An empty needle matches at the start position, even at the very end, but a
// start beyond the end finds nothing.
struct SearchCase {
  const char* label;
  const char* text;
  const char* needle;
  int start;
  int expected;
};

// Matches must begin and end on character boundaries, so bytes found inside a wider character do
// not count. Some literals are split in two because a hex escape takes every hex digit after it:
// "\xAC" followed directly by "ab" would be read as one escape.
const SearchCase kSearches[] = {
    {"ascii first", "abcabc", "bc", 0, 1},
    {"ascii from start", "abcabc", "bc", 2, 4},
    {"ascii absent", "abcabc", "x", 0, -1},
    {"empty needle", "abc", "", 1, 1},
    {"start at end", "abc", "", 3, 3},
    {"start beyond end", "abc", "a", 4, -1},
    {"negative start", "abc", "a", -2, 0},
    {"after wide chars",
     "\xC3\xA9\xE2\x82\xAC"
     "ab",
     "ab", 0, 2},
    {"wide needle",
     "x\xE2\x82\xAC"
     "y\xE2\x82\xAC",
     "\xE2\x82\xAC", 2, 3},
    {"inside a character", "\xE2\x82\xAC", "\x82\xAC", 0, -1},
    {"prefix of a character",
     "\xE2\x82\xAC"
     "a",
     "\xE2\x82", 0, -1},
    {"bad bytes are characters",
     "\xFF\xFE"
     "a",
     "a", 0, 2},
};

TEST(SystemStringSearch, PositionsInCharacters) {
  for (const auto& c : kSearches) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(GYRUnicodeString(c.text).SearchSubString(c.needle, c.start, 1), c.expected);
  }
}

// Start and length are in characters. A negative start moves to 0 without shortening the length,
// so -1 with length 2 gives "ab", and a length past the end is cut there.
struct SubCase {
  const char* label;
  const char* text;
  int start;
  int length;
  const char* expected;
};

const SubCase kSubs[] = {
    {"ascii middle", "abcdef", 1, 3, "bcd"},
    {"ascii clamped", "abcdef", 4, 10, "ef"},
    {"start beyond", "abc", 3, 1, ""},
    {"negative start", "abc", -1, 2, "ab"},
    {"zero length", "abc", 1, 0, ""},
    {"wide", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", 1, 2, "\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"bad bytes", "a\xFF\xE2\x82z", 1, 3, "\xFF\xE2\x82"},
};

TEST(SystemStringSub, ClampedRangesInCharacters) {
  for (const auto& c : kSubs) {
    SCOPED_TRACE(c.label);
    const GYRUnicodeString sub = GYRUnicodeString(c.text).SubString(c.start, c.length);
    EXPECT_EQ(sub, c.expected);
    // Counts the expected text afresh, so a wrong count carried over into the substring shows even
    // when the bytes match.
    EXPECT_EQ(sub.GetLengthInChar(), GYRUnicodeString(c.expected).GetLengthInChar());
  }
}

// One usable conversion is replaced by the number and the text around it is kept. A conversion
// meant for another type still prints the integer: "%8.3f|" with 3 keeps the width of 8 and drops
// the precision. With no conversion, two of them, a star, an unknown letter or a width of 5000,
// the result is the plain number.
struct IntCase {
  const char* format;
  int value;
  const char* expected;
};

const IntCase kInts[] = {
    {"%d", 42, "42"},
    {"%d", INT_MIN, "-2147483648"},
    {"%5d", 42, "   42"},
    {"%-5d|", 42, "42   |"},
    {"%05d", -42, "-0042"},
    {"%+d", 7, "+7"},
    {"%.3d", 7, "007"},
    {"%i", 3, "3"},
    {"%x", 255, "ff"},
    {"%#X", 255, "0XFF"},
    {"%x", -1, "ffffffff"},
    {"%o", 8, "10"},
    {"%u", -1, "4294967295"},
    {"%ld", 7, "7"},
    {"%lld", -7, "-7"},
    {"%hhd", 300, "300"},
    {"%f", 3, "3"},
    {"%8.3f|", 3, "       3|"},
    {"%s", 5, "5"},
    {"x=%s.", 5, "x=5."},
    {"%n", 5, "5"},
    {"%c", 65, "65"},
    {"n=%d;", 12, "n=12;"},
    {"100%% of %d", 5, "100% of 5"},
    {"%%d", 5, "5"},
    {"abc", 5, "5"},
    {"", 5, "5"},
    {nullptr, 5, "5"},
    {"%d %d", 5, "5"},
    {"%*d", 5, "5"},
    {"%.*d", 5, "5"},
    {"%5000d", 5, "5"},
    {"%y", 5, "5"},
    {"%", 5, "5"},
    {"%l", 5, "5"},
};

TEST(SystemStringBuildFromNum, IntFormats) {
  for (const auto& c : kInts) {
    SCOPED_TRACE(c.format ? c.format : "(null)");
    // Starts from other content, so a result that was appended, or left unwritten, would show.
    GYRUnicodeString s("old content");
    s.BuildFromNum(c.value, c.format);
    EXPECT_EQ(s, c.expected);
    // Bytes and characters agree because the expected texts are all ASCII.
    EXPECT_EQ(s.GetLengthInChar(), static_cast<int>(std::string(c.expected).size()));
  }
}

// Integer conversions must not truncate a double: "%d" with 2.5 gives "2.5", and "%5.1d" pads it
// to five columns.
struct DoubleCase {
  const char* format;
  double value;
  const char* expected;
};

const DoubleCase kDoubles[] = {
    {"%g", 0.5, "0.5"},
    {"%g", 1e20, "1e+20"},
    {"%.3f", 1.23456, "1.235"},
    {"%10.2f", 3.14159, "      3.14"},
    {"%-8.1e|", 1234.5, "1.2e+03 |"},
    {"%Lf", 3.14, "3.140000"},
    {"%lf", 0.25, "0.250000"},
    {"%d", 2.5, "2.5"},
    {"%ld", 1e20, "1e+20"},
    {"%5.1d", 2.5, "  2.5"},
    {"%s", 2.5, "2.5"},
    {"v=%d!", 2.5, "v=2.5!"},
    {"none", 2.5, "2.5"},
    {nullptr, 0.125, "0.125"},
};

TEST(SystemStringBuildFromNum, DoubleFormats) {
  for (const auto& c : kDoubles) {
    SCOPED_TRACE(c.format ? c.format : "(null)");
    GYRUnicodeString s;
    s.BuildFromNum(c.value, c.format);
    EXPECT_EQ(s, c.expected);
  }
}

struct U64Case {
  const char* format;
  // Typed so that small values such as 255 also reach the unsigned 64-bit overload.
  GYRUINTPTR value;
  const char* expected;
};

// All 64 bits are set, so any narrowing or signed reading shows: 32 bits would print 4294967295, a
// signed value -1.
constexpr GYRUINTPTR kMax = UINT64_MAX;

// The unsigned 64-bit value is always rendered in full, whatever length modifier
// or signedness the format names.
const U64Case kU64s[] = {
    {"%ld", kMax, "18446744073709551615"},
    {"%d", kMax, "18446744073709551615"},
    {"%lu", kMax, "18446744073709551615"},
    {"%u", kMax, "18446744073709551615"},
    {"%llu", kMax, "18446744073709551615"},
    {"%i", kMax, "18446744073709551615"},
    {"%lx", kMax, "ffffffffffffffff"},
    {"%x", kMax, "ffffffffffffffff"},
    {"%#lx", kMax, "0xffffffffffffffff"},
    {"%X", 255, "FF"},
    {"%o", 8, "10"},
    {"%22lu|", kMax, "  18446744073709551615|"},
    {"%-+5d|", 7, "7    |"},
    {"%.3lu", 5, "005"},
    {"%08lx", 0xbeef, "0000beef"},
    {"id=%ld.", 5, "id=5."},
    {"%f", 255, "255"},
    {"%s", kMax, "18446744073709551615"},
    {"%n", 3, "3"},
    {"%ld %ld", 3, "3"},
    {"plain", 3, "3"},
    {nullptr, kMax, "18446744073709551615"},
};

TEST(SystemStringBuildFromNum, Unsigned64Formats) {
  for (const auto& c : kU64s) {
    SCOPED_TRACE(c.format ? c.format : "(null)");
    GYRUnicodeString s;
    s.BuildFromNum(c.value, c.format);
    EXPECT_EQ(s, c.expected);
  }
  GYRUnicodeString byDefault;
  // Without a format argument the value is still printed whole and unsigned.
  byDefault.BuildFromNum(kMax);
  EXPECT_EQ(byDefault, "18446744073709551615");
}

TEST(SystemStringBuildFromNum, LiteralTextKeepsItsCharacters) {
  GYRUnicodeString s;
  // Four bytes but three characters: the literal text of the format is counted as UTF-8 too.
  s.BuildFromNum(3, "\xC3\xA9=%d");
  EXPECT_EQ(s, "\xC3\xA9=3");
  EXPECT_EQ(s.GetLengthInChar(), 3);
  // The count must be worked out anew when an ASCII result replaces wider text, and grow correctly
  // again at the append below.
  s.BuildFromNum(3, "%d");
  EXPECT_EQ(s.GetLengthInChar(), 1);
  s += "\xC3\xA9";
  EXPECT_EQ(s.GetLengthInChar(), 2);
}

TEST(SystemStringBuildFromNum, WideFieldIsNotTruncated) {
  GYRUnicodeString s;
  // The result is 299 spaces and one digit, so cutting it to a shorter buffer would fail. The
  // table above expects a width of 5000 to be refused, so the limit lies between the two.
  s.BuildFromNum(1, "%300d");
  EXPECT_EQ(s.GetLengthInChar(), 300);
  EXPECT_EQ(std::string(s.ConvertToChar()), std::string(299, ' ') + "1");
}

TEST(SystemStringMisc, ClearAndReserve) {
  GYRUnicodeString s("\xC3\xA9");
  // Reserving room must leave both text and count as they were.
  s.Reserve(1000);
  EXPECT_EQ(s.GetLengthInChar(), 1);
  s.Clear();
  EXPECT_TRUE(s.IsEmpty());
  s += "a";
  EXPECT_EQ(s.GetLengthInChar(), 1);
  EXPECT_EQ(s.SubString(0, 1), "a"); // ASCII again after Clear
}

} // namespace
