// The fixed-point digits: printf's "%.Nf" characters at every precision, on
// the values where a rounded product would pick the wrong side of a tie.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GYRXlatorFixedDigits.h"

namespace {

std::string ByPrintf(double value, int precision) {
  char text[800];
  const int n = std::snprintf(text, sizeof text, "%.*f", precision, value);
  return std::string(text, static_cast<std::size_t>(n));
}

std::string ByFixedDigits(double value, int precision) {
  char text[XlatorFixedRoom(400)];
  return std::string(text, XlatorPutFixed(text, value, precision));
}

// value and its neighbours up to two units of the last place away on either side.
void AddWithNeighbours(std::vector<double>& values, double value) {
  double below = value;
  double above = value;
  values.push_back(value);
  for (int i = 0; i < 2; ++i) {
    below = std::nextafter(below, -DBL_MAX);
    above = std::nextafter(above, DBL_MAX);
    values.push_back(below);
    values.push_back(above);
  }
}

// The decimal ties of a precision (k + 1/2 units of its last decimal), which a
// double mostly misses by a little on one side, the exact binary ties, the
// bound of the short path, and the zeros and extremes.
std::vector<double> HardValues(int precision) {
  const double unit = std::pow(10.0, -precision);
  std::vector<double> values;
  const double steps[] = {0, 1, 2, 4, 9, 99, 1000, 12345, 999999, 1e9, 123456789012.0, 4.5e15};
  for (double k : steps)
    AddWithNeighbours(values, (k + 0.5) * unit);
  const double binaryTies[] = {0.5, 1.5, 2.5, 0.25, 0.125, 0.0625, 2.0625, 1.4375, 0.03125, 1.0 / 1024};
  for (double tie : binaryTies)
    AddWithNeighbours(values, tie);
  AddWithNeighbours(values, std::ldexp(1.0, 52) * unit); // where the short path ends
  AddWithNeighbours(values, std::ldexp(1.0, 51) * unit);
  const double others[] = {0.0,    1.0005,       2.675, 0.0005, 999.9995, 99999.9995,
                           1e-300, DBL_TRUE_MIN, 1e15,  1e22,   DBL_MAX,  123.456};
  values.insert(values.end(), std::begin(others), std::end(others));
  const std::size_t positive = values.size();
  for (std::size_t i = 0; i < positive; ++i)
    values.push_back(-values[i]);
  return values;
}

TEST(XlatorPutFixed, WritesPrintfsCharactersAtEveryPrecision) {
  // 0 to 9 take the exact integer path for short values; above, to_chars.
  for (int precision : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 400}) {
    for (double value : HardValues(precision)) {
      SCOPED_TRACE(ByPrintf(value, 17) + " at precision " + std::to_string(precision));
      EXPECT_EQ(ByPrintf(value, precision), ByFixedDigits(value, precision));
    }
  }
}

TEST(XlatorPutFixed, KeepsTheSignOfWhatRoundsToZero) {
  const struct {
    double value;
    int precision;
    const char* expected;
  } cases[] = {
      {-0.0, 3, "-0.000"},  {-0.0001, 3, "-0.000"}, {-0.4, 0, "-0"},
      {0.0005, 3, "0.001"}, {0.0625, 3, "0.062"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.expected, ByFixedDigits(c.value, c.precision));
  }
}

} // namespace
