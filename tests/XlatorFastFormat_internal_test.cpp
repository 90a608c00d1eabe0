// The printf fast path: printf's bytes for the conversions it covers, declines
// for the rest, XlatorVsnprintf's buffer contract, and AddStr's cut.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "GYRTestSupport.h"
#include "GYRXlatorFastFormat.h"
#include "GYRXlatorStrTools.h"

// The tables hand formats to a printf-checked function from variables, and the
// declines pass the ones the format check warns about on purpose.
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-zero-length"
#pragma GCC diagnostic ignored "-Wformat-overflow"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// printf's text and the fast path's for the same arguments; the fast path must not decline.
template <class... A>
void ExpectSameAsPrintf(const char* format, A... args) {
  SCOPED_TRACE(format);
  char expected[4096];
  const int n = std::snprintf(expected, sizeof expected, format, args...);
  ASSERT_GE(n, 0);
  char got[4096];
  const int m = XlatorFastSnprintf(got, sizeof got, format, args...);
  ASSERT_NE(m, XlatorFastFormatDeclined);
  EXPECT_EQ(std::string(expected, static_cast<std::size_t>(n)),
            std::string(got, static_cast<std::size_t>(m)));
}

template <class T>
struct Case {
  const char* format;
  T value;
};

template <class T, std::size_t N>
void ExpectTable(const Case<T> (&cases)[N]) {
  for (const Case<T>& c : cases)
    ExpectSameAsPrintf(c.format, c.value);
}

TEST(XlatorFastVsnprintf, IntegersAsPrintfWritesThem) {
  const Case<int> ints[] = {
      {"%d", 0},         {"%d", INT_MIN},  {"%i", INT_MAX},   {"%+d", 0},          {"% d", 42},
      {"%+ d", 42},      {"%5d", -42},     {"%-5d|", -42},    {"%05d", -42},       {"%-05d|", 42},
      {"%.0d", 0},       {"%+.0d", 0},     {"%5.0d|", 0},     {"%.3d", -7},        {"%08.3d", 7},
      {"%x", -1},        {"%X", 0xabcdef}, {"%#x", 0},        {"%#x", 255},        {"%#X", 255},
      {"%#.0x", 0},      {"%#08x", 255},   {"%-#8x|", 255},   {"%#.5x", 255},      {"%u", -1},
      {"%05u", 42},      {"%c", 'A'},      {"%5c|", 'b'},     {"%-3c|", 'c'},      {"[%c]", 0xe9},
      {"100%% %d%%", 5}, {"%1d", 12345},   {"%20d", INT_MIN}, {"%-20i|", INT_MIN},
  };
  ExpectTable(ints);
  const Case<long> longs[] = {
      {"%ld", LONG_MIN}, {"%ld", LONG_MAX}, {"%+ld", 0}, {"%21ld", LONG_MIN}, {"%.25ld", -1}, {"%lx", -1L},
  };
  ExpectTable(longs);
  const Case<unsigned long> unsignedLongs[] = {
      {"%lu", ULONG_MAX}, {"%lu", 0}, {"%#lx", ULONG_MAX}, {"%025lu", ULONG_MAX}, {"%lX", 0xdeadbeefUL},
  };
  ExpectTable(unsignedLongs);
}

TEST(XlatorFastVsnprintf, FloatingPointAsPrintfWritesIt) {
  const Case<double> cases[] = {
      // rounding ties and near-ties at the last printed digit
      {"%.3f", 0.0625},
      {"%.3f", 2.0625},
      {"%.3f", -1.4375},
      {"%.0f", 0.5},
      {"%.0f", 1.5},
      {"%.0f", 2.5},
      {"%.1f", 0.25},
      {"%.2f", 1.005},
      {"%f", 999999.5},
      {"%.3f", 99999.9995},
      // zeros and their signs
      {"%f", 0.0},
      {"%f", -0.0},
      {"%.3f", -0.0001},
      {"%+.1f", 0.0},
      {"% f", -0.0},
      {"%g", -0.0},
      {"%e", -0.0},
      // the extremes
      {"%f", DBL_MAX},
      {"%.17g", DBL_MAX},
      {"%e", DBL_MIN},
      {"%.400f", DBL_MIN},
      {"%g", 4.9406564584124654e-324},
      {"%.3e", 2.2250738585072009e-308},
      {"%.10f", 1e-310},
      {"%.20e", 1e300},
      // %g: the exponent form, trailing zeros, precision 0
      {"%g", 100000.0},
      {"%g", 1000000.0},
      {"%g", 0.0001},
      {"%g", 0.00001},
      {"%g", 123456789.0},
      {"%g", 0.5},
      {"%.0g", 123.0},
      {"%.1g", 0.05},
      {"%.3g", 1e-4},
      {"%.10g", 1.0 / 3.0},
      {"%G", 1e-10},
      {"%.17g", 0.1},
      {"%g", 9.9999995e5},
      {"%g", 999999.5},
      // flags, widths and letter case
      {"%10.3f|", -2.5},
      {"%-10.3f|", 2.5},
      {"%010.3f", -2.5},
      {"%+010.3f", 2.5},
      {"% 010.3f", 2.5},
      {"%#.0f", 3.0},
      {"%#.0e", 3.0},
      {"%#.0e", -3.0},
      {"%#10.0E|", 30.0},
      {"%E", 12345.678},
      {"%F", 1.5},
      {"%lf", 1.5},
      {"%012g", -1e-5},
      {"%-12G|", 1e20},
      // inf and nan: spaces, never zeros (a negative nan below)
      {"%f", kInf},
      {"%f", -kInf},
      {"%F", kInf},
      {"%+e", kInf},
      {"% g", kNaN},
      {"%08.3f|", kInf},
      {"%-8f|", kNaN},
      {"%#.0f", kNaN},
  };
  ExpectTable(cases);
}

// A negative nan keeps its sign, as glibc's printf writes it. MinGW-w64's printf
// drops it; the fast path writes the same text on every system.
TEST(XlatorFastVsnprintf, NegativeNanKeepsItsSign) {
  const Case<double> cases[] = {{"%f", -kNaN}, {"%G", -kNaN}};
#if defined(__GLIBC__)
  ExpectTable(cases);
#endif
  const char* const texts[] = {"-nan", "-NAN"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    char got[16];
    EXPECT_EQ(static_cast<int>(std::strlen(texts[i])),
              XlatorFastSnprintf(got, sizeof got, cases[i].format, cases[i].value));
    EXPECT_STREQ(texts[i], got);
  }
}

TEST(XlatorFastVsnprintf, StringsAndStarFieldsAsPrintfWritesThem) {
  const Case<const char*> strings[] = {
      {"%s", ""},        {"%s", "plain"},    {"%8s|", "right"},
      {"%-8s|", "left"}, {"%.2s", "abc"},    {"%.0s|", "abc"},
      {"%5.1s|", "xyz"}, {"%.10s", "short"}, {"<%s>", "\xc3\xa9t\xc3\xa9"},
      {"%s%%", "50"},
  };
  ExpectTable(strings);
  ExpectSameAsPrintf("%*d|", 6, 42);
  ExpectSameAsPrintf("%*d|", -6, 42);
  ExpectSameAsPrintf("%-*d|", -6, 42);
  ExpectSameAsPrintf("%.*f", 2, 3.14159);
  ExpectSameAsPrintf("%.*f", -1, 3.14159);
  ExpectSameAsPrintf("%*.*s|", 7, 3, "abcdef");
  ExpectSameAsPrintf("%0*d", 5, -3);
  // A precision's own digits, then the argument count of a mixed format.
  ExpectSameAsPrintf("(%d,%.3f) %s:%c %lu/%x", -4, 0.0625, "tag", 'Z', 12UL, 0xbeefu);
  ExpectSameAsPrintf("L : %f : S(%.3f,%.3f,%.3f)", 105.990566, 1.0, 2.5, -3.0);
}

// A precision beyond the to_chars buffer goes to printf; 400 is still covered.
TEST(XlatorFastVsnprintf, DeclinesWhatItDoesNotCover) {
  char buffer[64];
  struct Declined {
    const char* format;
    int value;
  } ints[] = {
      {"%o", 8},   {"%hd", 1},    {"%hhd", 1},   {"%lld", 1},  {"%zd", 1},    {"%jd", 1},
      {"%1$d", 1}, {"%'d", 1000}, {"%Id", 1},    {"%#d", 1},   {"%+u", 1},    {"% x", 1},
      {"%#u", 1},  {"%05c", 'a'}, {"%.2c", 'a'}, {"%lc", 'a'}, {"%5%", 0},    {"%", 0},
      {"abc%", 0}, {"%y", 0},     {"%p", 0},     {"%*1$d", 1}, {"%.*1$d", 1},
  };
  for (const Declined& c : ints) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(XlatorFastFormatDeclined, XlatorFastSnprintf(buffer, sizeof buffer, c.format, c.value));
  }
  const char* floats[] = {"%a", "%A", "%Lf", "%#g", "%#G", "%.401f", "%.1000e"};
  for (const char* format : floats) {
    SCOPED_TRACE(format);
    EXPECT_EQ(XlatorFastFormatDeclined, XlatorFastSnprintf(buffer, sizeof buffer, format, 1.5));
  }
  EXPECT_EQ(XlatorFastFormatDeclined, XlatorFastSnprintf(buffer, sizeof buffer, "%05s", "x"));
  EXPECT_EQ(XlatorFastFormatDeclined, XlatorFastSnprintf(buffer, sizeof buffer, "%*d", INT_MIN, 1));
  EXPECT_EQ(XlatorFastFormatDeclined, XlatorFastSnprintf(buffer, sizeof buffer, "%2000000d", 1));
  EXPECT_NE(XlatorFastFormatDeclined, XlatorFastSnprintf(buffer, sizeof buffer, "%.400f", 1.5));
}

// n < size: text and terminator; n == size: size bytes, no terminator; n > size: size bytes, -1.
TEST(XlatorFastVsnprintf, KeepsTheBufferContractOfXlatorVsnprintf) {
  struct SizeCase {
    unsigned int size;
    int result;
    const char* written;
    std::size_t compared;
  } cases[] = {
      {5, 4, "12/7\0", 5}, {4, 4, "12/7~", 5}, {3, -1, "12/~", 4}, {1, -1, "1~", 2}, {0, -1, "~", 1},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.size);
    char buffer[8] = "~~~~~~~";
    EXPECT_EQ(c.result, XlatorFastSnprintf(buffer, c.size, "%d/%d", 12, 7));
    EXPECT_EQ(std::string(c.written, c.compared), std::string(buffer, c.compared));
  }
  EXPECT_EQ(0, XlatorFastSnprintf(nullptr, 0, ""));
  EXPECT_EQ(-1, XlatorFastSnprintf(nullptr, 0, "%d", 1));
}

TEST(XlatorFastVsnprintf, StepsAsideForFloatsUnderAnotherDecimalPoint) {
  const gyrtest::ThreadLocale comma = gyrtest::ThreadLocale::DecimalComma();
  if (!comma.Installed()) GTEST_SKIP() << "no locale with a decimal comma installed";
  char buffer[64];
  EXPECT_FALSE(XlatorDecimalPointIsDot());
  EXPECT_EQ(XlatorFastFormatDeclined, XlatorFastSnprintf(buffer, sizeof buffer, "%d %.3f", 1, 2.5));
  EXPECT_EQ(3, XlatorFastSnprintf(buffer, sizeof buffer, "%d/%d", 3, 7));
}

// printf reads its format byte by byte whatever the character set: bytes that
// are not UTF-8 in a UTF-8 locale come out as they are, in the literal text and in %s.
TEST(XlatorFastVsnprintf, CopiesBytesThatAreNotUtf8UnderAUtf8Locale) {
  const gyrtest::ThreadLocale utf8(gyrtest::ThreadLocale::kAll, {"C.UTF-8", ".UTF-8", ".65001"});
  if (!utf8.Installed()) GTEST_SKIP() << "no C.UTF-8 locale";
  ExpectSameAsPrintf("\xe9%d\xc3(%s)\xff%%", 5, "\xc3");
  ExpectSameAsPrintf("%.1s|%3s|", "\xc3\xa9", "\xe2\x82\xac");
}

TEST(XlatorFastAppendFormat, AppendsTheCutOfAnAddStrExpansion) {
  const std::string longText(2500, 'w');
  struct AppendCase {
    const char* name;
    std::string format;
    const char* argument;
    std::string expected;
  } cases[] = {
      {"no conversion", "plain text", nullptr, "plain text"},
      {"only %s", "%s", "piece", "piece"},
      {"literal beyond the limit", longText, nullptr, longText.substr(0, 1999)},
      {"%s beyond the limit", "%s", longText.c_str(), longText.substr(0, 1999)},
      {"formatted beyond the limit", "ab%s", longText.c_str(), "ab" + longText.substr(0, 1997)},
      {"double percent", "50%%", nullptr, "50%"},
      {"empty format", "", nullptr, ""},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    GYRUnicodeString target("x=");
    ASSERT_TRUE(XlatorFastAppend(target, c.format.c_str(), c.argument));
    EXPECT_EQ("x=" + c.expected, target.ConvertToChar());
  }
}

TEST(XlatorFastAppendFormat, StopsAtTheFirstZeroByte) {
  GYRUnicodeString target("x=");
  ASSERT_TRUE(XlatorFastAppend(target, "a%cb%d", 0, 5));
  EXPECT_EQ(3, target.GetLengthInByte());
  EXPECT_STREQ("x=a", target.ConvertToChar());
}

TEST(XlatorFastAppendFormat, ReadsTheTargetsOwnBytesBeforeAppending) {
  GYRUnicodeString target("ab");
  ASSERT_TRUE(XlatorFastAppend(target, "%s", target.ConvertToChar()));
  EXPECT_STREQ("abab", target.ConvertToChar());
  ASSERT_TRUE(XlatorFastAppend(target, target.ConvertToChar()));
  EXPECT_STREQ("abababab", target.ConvertToChar());
  EXPECT_EQ(8, target.GetLengthInChar());
}

TEST(XlatorFastAppendFormat, LeavesTheTargetAloneWhenDeclined) {
  GYRUnicodeString target("x=");
  EXPECT_FALSE(XlatorFastAppend(target, "%d %o", 1, 2u));
  EXPECT_FALSE(XlatorFastAppend(target, "%s%a", "x", 1.5));
  EXPECT_STREQ("x=", target.ConvertToChar());
}

// A null text comes out as the C library writes it, alone or with a precision:
// the fast path writes glibc's text, and leaves it to printf elsewhere.
TEST(XlatorFastAppendFormat, NullTextAsPrintfWritesIt) {
  const char* null = nullptr;
  const char* const format = "[%s][%.3s][%.5s][%.6s][%8s][%-8s]";
  GYRUnicodeString target("x=");
#if defined(__GLIBC__)
  ExpectSameAsPrintf(format, null, null, null, null, null, null);
  ASSERT_TRUE(XlatorFastAppend(target, "%s", null));
  EXPECT_STREQ("x=(null)", target.ConvertToChar());
#else
  char buffer[64];
  EXPECT_EQ(XlatorFastFormatDeclined,
            XlatorFastSnprintf(buffer, sizeof buffer, format, null, null, null, null, null, null));
  EXPECT_FALSE(XlatorFastAppend(target, "%s", null));
  EXPECT_STREQ("x=", target.ConvertToChar());
#endif
  char expected[64];
  std::snprintf(expected, sizeof expected, format, null, null, null, null, null, null);
  GYRUnicodeString added;
  AddStr(added, format, null, null, null, null, null, null);
  EXPECT_STREQ(expected, added.ConvertToChar());
}

// Through AddStr, the worked example and a declined format both land.
TEST(XlatorFastAppendFormat, AddStrGivesTheSameTextEitherWay) {
  GYRUnicodeString s("x=");
  EXPECT_EQ(3, AddStr(s, "%d/%d", 3, 7));
  EXPECT_EQ(3, AddStr(s, " %o", 8u));
  EXPECT_EQ(11, AddStr(s, " %s", "\xc3\xa9t\xc3\xa9 inside"));
  EXPECT_STREQ("x=3/7 10 \xc3\xa9t\xc3\xa9 inside", s.ConvertToChar());
}

} // namespace
