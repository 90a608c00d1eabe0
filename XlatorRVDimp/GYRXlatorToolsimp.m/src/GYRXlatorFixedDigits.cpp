// Exact "%.Nf" rounding of short doubles in integer arithmetic, std::to_chars for the rest.
//
// printf rounds the exact binary value of x to N decimals, that is x * 10^N to
// an integer. The product computed in doubles is itself rounded, so it alone
// cannot tell a value just above a tie from one just below it (0.0625 is a tie
// at the fourth decimal, 1.0005 lies just below one). The product's rounding
// error, computed exactly beside it, decides those cases: x * 10^N equals
// product + error exactly, and the error matters only when the product is a
// tie itself.
#include "GYRXlatorFixedDigits.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPowersOfTen[kXlatorFixedShortPrecision + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                                 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::uint64_t kIntegerPowersOfTen[kXlatorFixedShortPrecision + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Below 2^52 every half-integer is a double, so a product there that is not a
// tie lies at least one unit of its last place away from one.
constexpr double kShortLimit = 4503599627370496.0;

// x * scale == product + error exactly (Dekker's product). x is split into two
// halves of 26 bits; the powers of ten up to 10^9 have at most 21 significant
// bits, so each half times the scale is exact. Needs x well inside the range
// of doubles, as every short value is.
struct ExactProduct {
  double product;
  double error;
};

ExactProduct Times(double x, double scale) noexcept {
  constexpr double kSplitter = 134217729.0; // 2^27 + 1
  const double product = x * scale;
  const double c = kSplitter * x;
  const double high = c - (c - x);
  const double low = x - high;
  return {product, (high * scale - product) + low * scale};
}

// The exact value product + error (0 <= product < 2^52, |error| at most half a
// unit of product's last place) rounded to the nearest integer, ties to even.
std::uint64_t RoundedToInteger(const ExactProduct& exact) noexcept {
  auto integer = static_cast<std::uint64_t>(exact.product);
  const double fraction = exact.product - static_cast<double>(integer); // exact
  const bool tie = fraction == 0.5;
  if (fraction > 0.5 || (tie && exact.error > 0) || (tie && exact.error == 0 && (integer & 1) != 0))
    ++integer;
  return integer;
}

char* PutDecimals(char* first, std::uint64_t decimals, int precision) noexcept {
  for (int i = precision - 1; i >= 0; --i) {
    first[i] = static_cast<char>('0' + decimals % 10);
    decimals /= 10;
  }
  return first + precision;
}

} // namespace

char* XlatorPutFixed(char* first, double value, int precision) noexcept {
  const double magnitude = std::fabs(value);
  if (precision > kXlatorFixedShortPrecision || !(magnitude * kPowersOfTen[precision] < kShortLimit))
    return std::to_chars(first, first + XlatorFixedRoom(precision), value, std::chars_format::fixed,
                         precision)
        .ptr;
  const std::uint64_t scaled = RoundedToInteger(Times(magnitude, kPowersOfTen[precision]));
  const std::uint64_t unit = kIntegerPowersOfTen[precision];
  if (std::signbit(value)) *first++ = '-';
  first = std::to_chars(first, first + 20, scaled / unit).ptr;
  if (precision == 0) return first;
  *first++ = '.';
  return PutDecimals(first, scaled % unit, precision);
}
