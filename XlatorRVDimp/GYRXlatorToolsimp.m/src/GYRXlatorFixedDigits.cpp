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
#include <cstring>
#include <utility>

namespace {

constexpr double kPowersOfTen[kXlatorFixedShortPrecision + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                                 1e5, 1e6, 1e7, 1e8, 1e9};

// Below 2^52 every half-integer is a double, so a product there that is not a
// tie lies at least one unit of its last place away from one.
constexpr double kShortLimit = 4503599627370496.0;

// The rounding error of product = x * scale, so that x * scale == product +
// error exactly (Dekker's product). x is split into two halves of 26 bits; the
// powers of ten up to 10^9 have at most 21 significant bits, so each half times
// the scale is exact. Needs x well inside the range of doubles, as every short
// value is.
double ProductError(double x, double scale, double product) noexcept {
  constexpr double kSplitter = 134217729.0; // 2^27 + 1
  const double c = kSplitter * x;
  const double high = c - (c - x);
  const double low = x - high;
  return (high * scale - product) + low * scale;
}

// x * scale (x >= 0, the product below 2^52) rounded to the nearest integer,
// ties to even. The computed product's own rounding (at most half a unit of
// its last place) can only move the exact value across a tie when the product
// is a tie itself; then the error decides.
std::uint64_t RoundedToInteger(double x, double scale) noexcept {
  const double product = x * scale;
  const auto integer = static_cast<std::uint64_t>(product);
  const double fraction = product - static_cast<double>(integer); // exact
  if (fraction != 0.5) return fraction > 0.5 ? integer + 1 : integer;
  const double error = ProductError(x, scale, product);
  const bool up = error > 0 || (error == 0 && (integer & 1) != 0);
  return up ? integer + 1 : integer;
}

constexpr std::uint64_t kPowersOfTenUpTo19[20] = {1ull,
                                                  10ull,
                                                  100ull,
                                                  1000ull,
                                                  10000ull,
                                                  100000ull,
                                                  1000000ull,
                                                  10000000ull,
                                                  100000000ull,
                                                  1000000000ull,
                                                  10000000000ull,
                                                  100000000000ull,
                                                  1000000000000ull,
                                                  10000000000000ull,
                                                  100000000000000ull,
                                                  1000000000000000ull,
                                                  10000000000000000ull,
                                                  100000000000000000ull,
                                                  1000000000000000000ull,
                                                  10000000000000000000ull};

// Decimal digits of value (1 for 0), from its bit length.
int DigitCount(std::uint64_t value) noexcept {
  const int bits = 64 - __builtin_clzll(value | 1);
  const int guess = (bits * 1233) >> 12; // bits * log10(2), never above the count
  return guess + (value >= kPowersOfTenUpTo19[guess] ? 1 : 0);
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the n digits of value (n >= its digit count, zeros in front) so that they end at last.
void PutDigitsBefore(char* last, std::uint64_t value, int n) noexcept {
  for (; n >= 2; n -= 2) {
    last -= 2;
    std::memcpy(last, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (n == 1) last[-1] = static_cast<char>('0' + value);
}

// scaled / 10^Precision with its point: at least one digit before the point and
// exactly Precision after it; returns the end. A template, so that the split at
// the point divides by a constant.
template <int Precision>
char* PutScaled(char* first, std::uint64_t scaled) noexcept {
  const int digits = DigitCount(scaled);
  const int integerDigits = digits > Precision ? digits - Precision : 1;
  char* const point = first + integerDigits;
  if (Precision == 0) {
    PutDigitsBefore(point, scaled, integerDigits);
    return point;
  }
  constexpr std::uint64_t kUnit = kPowersOfTenUpTo19[Precision];
  char* const end = point + 1 + Precision;
  PutDigitsBefore(end, scaled % kUnit, Precision);
  *point = '.';
  PutDigitsBefore(point, scaled / kUnit, integerDigits);
  return end;
}

template <int... Precisions>
char* PutScaled(char* first, std::uint64_t scaled, int precision,
                std::integer_sequence<int, Precisions...>) noexcept {
  using Put = char* (*)(char*, std::uint64_t) noexcept;
  static constexpr Put kPut[] = {PutScaled<Precisions>...};
  return kPut[precision](first, scaled);
}

} // namespace

char* XlatorPutFixed(char* first, double value, int precision) noexcept {
  const double magnitude = std::fabs(value);
  if (precision > kXlatorFixedShortPrecision || !(magnitude * kPowersOfTen[precision] < kShortLimit))
    return std::to_chars(first, first + XlatorFixedRoom(precision), value, std::chars_format::fixed,
                         precision)
        .ptr;
  const std::uint64_t scaled = RoundedToInteger(magnitude, kPowersOfTen[precision]);
  if (std::signbit(value)) *first++ = '-';
  return PutScaled(first, scaled, precision,
                   std::make_integer_sequence<int, kXlatorFixedShortPrecision + 1>());
}
