// The default point format's fast path against printf, and the as-a-format rule.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "GYRTestSupport.h"
#include "GYRXlatorStrToolsInternal.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reference text comes from printf itself. The widest point here is three times -DBL_MAX, with
// 314 characters per coordinate and 946 in all, so n stays below the buffer size and the string
// never reads past what was written.
std::string ByPrintf(double x, double y, double z) {
  char buffer[2000];
  const int n = std::snprintf(buffer, sizeof buffer, "(%.3f,%.3f,%.3f)", x, y, z);
  return std::string(buffer, static_cast<std::size_t>(n));
}

// Reads the result by its returned length, not by a terminating zero. A return of 0, the
// function's refusal, becomes an empty string, which the tests below check through size(). Even
// three times -DBL_MAX needs 946 characters, so no finite point in these tests is refused for lack
// of room.
std::string ByFastPath(double x, double y, double z) {
  char buffer[1024];
  const std::size_t n = XlatorFormatDefaultPoint3D(buffer, sizeof buffer, x, y, z);
  return std::string(buffer, n);
}

TEST(XlatorDefaultPoint3DFmt, IsThePrintfFormatAndStaysPut) {
  const char* first = XlatorDefaultPoint3DFmt();
  EXPECT_STREQ("(%.3f,%.3f,%.3f)", first);
  // On two char pointers EXPECT_EQ compares the addresses, not the texts, so this holds the
  // function to returning the same pointer on each call.
  EXPECT_EQ(first, XlatorDefaultPoint3DFmt());
}

// Each value is placed in every coordinate, beside ordinary neighbours.
TEST(XlatorFormatDefaultPoint3D, MatchesPrintfForFiniteValues) {
  // Rounding to three decimals works on the exact binary value. 0.0625 is 62.5 thousandths, a true
  // tie that goes to the even 62 and gives "0.062", while 0.1875 goes from 187.5 up to 188. The
  // two nextafter values sit just beside the tie and must round to 0.063 and 0.062.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           2.5,
                           -3.0,
                           0.0625, // exact tie at the 4th decimal: round half to even
                           0.1875,
                           -0.0625,
                           2.5e-4, // below the tie once converted to binary
                           0.0005,
                           0.0015,
                           1.0005,
                           2.675,
                           -0.0001, // rounds to "-0.000"
                           -0.0004999,
                           -1e-300,
                           0.9995,
                           999.9995,
                           -999.9995,
                           123456789.123456,
                           1e15 + 0.5,
                           9007199254740993.0,
                           1e22,
                           1e100,
                           -1e200,
                           DBL_MAX,
                           -DBL_MAX,
                           DBL_MIN,
                           DBL_TRUE_MIN, // smallest subnormal
                           -DBL_TRUE_MIN,
                           2.2250738585072009e-308, // largest subnormal
                           std::nextafter(0.0625, 1.0),
                           std::nextafter(0.0625, 0.0)};
  for (double v : values) {
    // The neighbours have short, known texts, so a coordinate that spills into the next one shows
    // up. The last row puts the value in all three places, which for DBL_MAX also gives the
    // longest output.
    const double points[][3] = {{v, 1.5, -2.25}, {0.5, v, 7.0}, {-1.0, 3.0, v}, {v, v, v}};
    for (const auto& p : points) {
      SCOPED_TRACE(ByPrintf(p[0], p[1], p[2]));
      EXPECT_EQ(ByPrintf(p[0], p[1], p[2]), ByFastPath(p[0], p[1], p[2]));
    }
  }
}

TEST(XlatorFormatDefaultPoint3D, LeavesNonFiniteValuesToPrintf) {
  const double values[] = {kInf, -kInf, kNaN, -kNaN};
  for (double v : values) {
    SCOPED_TRACE(ByPrintf(v, 0, 0));
    // One non-finite coordinate is enough to refuse the whole point, wherever it stands, and
    // nothing of the finite ones is reported as written.
    EXPECT_EQ(0u, ByFastPath(v, 0, 0).size());
    EXPECT_EQ(0u, ByFastPath(0, v, 0).size());
    EXPECT_EQ(0u, ByFastPath(0, 0, v).size());
  }
}

TEST(XlatorFormatDefaultPoint3D, RefusesTooSmallABuffer) {
  char buffer[19]; // exactly "(1.000,2.000,3.000)"
  // Each coordinate becomes "10000000000.000", 15 characters, so the point needs 49 and cannot fit
  // in 19.
  EXPECT_EQ(0u, XlatorFormatDefaultPoint3D(buffer, sizeof buffer, 1e10, 1e10, 1e10));
  // One byte short must already refuse. The text needs three times 5 digits and points, two commas
  // and two brackets, which makes 19.
  EXPECT_EQ(0u, XlatorFormatDefaultPoint3D(buffer, sizeof buffer - 1, 1, 2, 3));
  EXPECT_EQ(0u, XlatorFormatDefaultPoint3D(buffer, 0, 1, 2, 3));
  // An exact fit succeeds, so the size asked for does not include a terminating zero. Callers must
  // go by the returned length, as the next line does.
  const std::size_t n = XlatorFormatDefaultPoint3D(buffer, sizeof buffer, 1, 2, 3);
  EXPECT_EQ("(1.000,2.000,3.000)", std::string(buffer, n));
}

// printf follows the thread's locale for the decimal point; the fast path then
// steps aside. Runs only where such a locale is installed.
TEST(XlatorFormatDefaultPoint3D, StepsAsideForAnotherDecimalPoint) {
  const gyrtest::ThreadLocale comma = gyrtest::ThreadLocale::DecimalComma();
  if (!comma.Installed()) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(0u, ByFastPath(1, 2, 3).size());
}

struct AsFormatCase {
  const char* text;
  const char* expected;
};

TEST(XlatorAppendAsFormat, TurnsDoublePercentIntoOneAndReadsNoArgument) {
  // Pairs are taken from left to right. In "%%%" the first two signs give one and the third, left
  // alone, stays, which makes "%%"; in "x%%%s" the pair gives "%" and the rest "%s" is copied as
  // text.
  const AsFormatCase cases[] = {
      {"", ""},         {"plain", "plain"}, {"50%%", "50%"},   {"a%%b", "a%b"},
      {"%%%%", "%%"},   {"%%%", "%%"},      {"%", "%"},        {"%s and %d", "%s and %d"},
      {"%n%p", "%n%p"}, {"100%", "100%"},   {"x%%%s", "x%%s"}, {"%5.2f%%", "%5.2f%"},
  };
  for (const AsFormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    GYRUnicodeString s("x=");
    XlatorAppendAsFormat(s, c.text);
    EXPECT_EQ(std::string("x=") + c.expected, s.ConvertToChar());
  }
  GYRUnicodeString s("x=");
  XlatorAppendAsFormat(s, nullptr);
  EXPECT_STREQ("x=", s.ConvertToChar());
}

TEST(XlatorAppendAsFormat, CutsLikeAnAddStrExpansion) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::string a2500(2500, 'a');
  // The limit of 1999 bytes counts the output, after pairs have shrunk. 1998 letters and "%%b"
  // give 1998 letters and "%", which fills the limit and drops the "b"; with 1997 letters there is
  // still room for the "b", and the "c" is dropped.
  const Case cases[] = {
      {a2500, std::string(1999, 'a')},
      {std::string(1999, 'a'), std::string(1999, 'a')},
      {std::string(1998, 'a') + "%%b", std::string(1998, 'a') + "%"},
      {std::string(1997, 'a') + "%%bc", std::string(1997, 'a') + "%b"},
      {"%%" + a2500, "%" + std::string(1998, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    GYRUnicodeString s;
    XlatorAppendAsFormat(s, c.text.c_str());
    EXPECT_EQ(c.expected, s.ConvertToChar());
  }
}

} // namespace
