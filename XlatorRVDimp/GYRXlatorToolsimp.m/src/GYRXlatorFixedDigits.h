// GYRXlatorFixedDigits.h - printf's "%.Nf" characters of a double, without printf; not exported.
//
// XlatorPutFixed writes a finite double as printf writes it with "%.<precision>f"
// where the decimal point is '.': a '-' when the sign bit is set (so "-0.000" for
// -0.0001 and for -0.0), the integer digits and, for a precision above 0, the
// point and that many decimals, the exact binary value rounded to the nearest,
// ties to even. Short values (precision at most kXlatorFixedShortPrecision and
// the magnitude times 10^precision below 2^52, every coordinate a trace prints)
// are rounded exactly in integer arithmetic; all others go through
// std::to_chars, which gives the same characters at a higher cost. Non-finite
// values and the locale's decimal point are the caller's to handle.
#pragma once
#include <cstddef>

// The precisions of the exact integer path.
constexpr int kXlatorFixedShortPrecision = 9;

// Bytes XlatorPutFixed may write for a precision: sign, 309 integer digits, point, decimals.
constexpr std::size_t XlatorFixedRoom(int precision) noexcept {
  return 311 + static_cast<std::size_t>(precision);
}

// Writes the finite value at first, which has room for XlatorFixedRoom(precision)
// bytes (precision >= 0), and returns the end of what it wrote (no terminator).
char* XlatorPutFixed(char* first, double value, int precision) noexcept;
