// The printf fast path against printf itself: formats of one or two conversions
// with literal text around them, every flag, width and precision (digits or
// '*'), and values read from the input (integer extremes, doubles from raw bits,
// from small binary fractions that hit rounding ties and from the neighbours of
// decimal ties, strings). For every
// format, XlatorFastVsnprintf must give vsnprintf's bytes and XlatorVsnprintf's
// result for a buffer of the chosen size, or decline; it may decline only what
// it does not cover. XlatorFastAppendFormat must append AddStr's cut of the
// same text, and XlatorVsnprintf (fast path or not) must keep its contract.
//
// Input: a size byte, then for each conversion a control byte (letter), a flag
// byte, width and precision bytes, star values and the value's bytes; literal
// text bytes fill the gaps. Exhausted input reads as zeros.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "GYRUnicodeString.h"
#include "GYRXlatorFastFormat.h"
#include "GYRXlatorTrace.h"

#pragma clang diagnostic ignored "-Wformat-nonliteral"
#pragma clang diagnostic ignored "-Wformat-security"

namespace {

constexpr unsigned int kAddStrLimit = 1999;
constexpr std::size_t kTextBytes = 1 << 16; // more than any generated format can produce

class Bytes {
public:
  Bytes(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  std::uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }
  std::uint64_t Word(int bytes) {
    std::uint64_t word = 0;
    for (int i = 0; i < bytes; ++i)
      word |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return word;
  }

private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _at = 0;
};

enum class Kind { Int, Long, Unsigned, UnsignedLong, Double, String };

// A conversion letter with its length modifier, its argument type and the flags
// the fast path covers for it (null: not covered at all).
struct Letter {
  const char* text;
  Kind kind;
  const char* coveredFlags;
  bool precisionCovered;
};

const Letter kLetters[] = {
    {"d", Kind::Int, "-+ 0", true},
    {"i", Kind::Int, "-+ 0", true},
    {"ld", Kind::Long, "-+ 0", true},
    {"u", Kind::Unsigned, "-0", true},
    {"lu", Kind::UnsignedLong, "-0", true},
    {"x", Kind::Unsigned, "-#0", true},
    {"X", Kind::Unsigned, "-#0", true},
    {"lx", Kind::UnsignedLong, "-#0", true},
    {"c", Kind::Int, "-", false},
    {"s", Kind::String, "-", true},
    {"f", Kind::Double, "-+ #0", true},
    {"F", Kind::Double, "-+ #0", true},
    {"lf", Kind::Double, "-+ #0", true},
    {"e", Kind::Double, "-+ #0", true},
    {"E", Kind::Double, "-+ #0", true},
    {"g", Kind::Double, "-+ 0", true},
    {"G", Kind::Double, "-+ 0", true},
    {"o", Kind::Unsigned, nullptr, false},
    {"a", Kind::Double, nullptr, false},
    {"hd", Kind::Int, nullptr, false},
    {"zu", Kind::UnsignedLong, nullptr, false},
};
constexpr int kLetterCount = sizeof kLetters / sizeof kLetters[0];
const char kFlags[] = "-+ #0'";

struct Conversion {
  std::string text;
  Kind kind = Kind::Int;
  int stars = 0;
  int starValues[2] = {0, 0};
  bool covered = true;
  int i = 0;
  long l = 0;
  unsigned int u = 0;
  unsigned long ul = 0;
  double d = 0.0;
  const char* s = nullptr;
};

const int kIntEdges[] = {0, 1, -1, INT_MAX, INT_MIN, 255, 4096, -32768};
const long kLongEdges[] = {0, LONG_MAX, LONG_MIN, -1, 1L << 40};
const double kDoubleEdges[] = {0.0,      -0.0,    0.5,      2.5,       0.125,    1e308,
                               -DBL_MAX, DBL_MIN, 4.9e-324, 1e-310,    HUGE_VAL, -HUGE_VAL,
                               NAN,      -NAN,    999999.5, 9.9999995, 1e15,     123456789.0};

double ReadDouble(Bytes& in) {
  const std::uint8_t how = in.Byte() % 4;
  const std::uint64_t bits = in.Word(8);
  if (how == 0) {
    double raw;
    std::memcpy(&raw, &bits, sizeof raw);
    return raw;
  }
  if (how == 1) return kDoubleEdges[bits % (sizeof kDoubleEdges / sizeof kDoubleEdges[0])];
  if (how == 3) {
    // Next to a decimal tie (k + 1/2 units of the 10^-N place, up to two units
    // of the last place off): the fixed digits must find its side exactly.
    const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    double x = (static_cast<double>(k) + 0.5) / std::pow(10.0, static_cast<double>((bits >> 32) % 12));
    for (int step = static_cast<int>((bits >> 40) % 5) - 2; step != 0; step += step < 0 ? 1 : -1)
      x = std::nextafter(x, step < 0 ? -HUGE_VAL : HUGE_VAL);
    return x;
  }
  // A small binary fraction: exact ties at the last printed digit are common.
  const auto mantissa = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  const int exponent = static_cast<int>((bits >> 32) % 80) - 60;
  return std::ldexp(static_cast<double>(mantissa), exponent);
}

void ReadValue(Bytes& in, Conversion& c, const std::string& strings) {
  const bool edge = in.Byte() % 2 == 0;
  const std::uint64_t word = in.Word(8);
  switch (c.kind) {
  case Kind::Int:
    c.i = edge ? kIntEdges[word % 8] : static_cast<int>(word);
    break;
  case Kind::Long:
    c.l = edge ? kLongEdges[word % 5] : static_cast<long>(word);
    break;
  case Kind::Unsigned:
    c.u = edge ? static_cast<unsigned int>(kIntEdges[word % 8]) : static_cast<unsigned int>(word);
    break;
  case Kind::UnsignedLong:
    c.ul = edge ? static_cast<unsigned long>(kLongEdges[word % 5]) : static_cast<unsigned long>(word);
    break;
  case Kind::Double:
    c.d = ReadDouble(in);
    break;
  case Kind::String:
    // A suffix of the literal text pool, or null (the fast path knows the GNU C library's text for it).
    c.s = edge && word % 7 == 0 ? nullptr : strings.c_str() + word % (strings.size() + 1);
#if !defined(__GLIBC__)
    c.covered = c.covered && c.s != nullptr;
#endif
    break;
  }
}

// A width or precision field: none, digits or '*'.
void ReadField(Bytes& in, Conversion& c, bool precision) {
  const std::uint8_t how = in.Byte();
  if (precision) {
    if (how % 5 == 0) return;
    c.text += '.';
    if (how % 5 == 1) return; // "." alone: precision 0
  } else if (how % 4 == 0) {
    return;
  }
  if (how % 5 == 2 || how % 4 == 1) {
    c.text += '*';
    const std::uint8_t v = in.Byte();
    int value = static_cast<int>(v % 81) - 40;
    if (v == 255) {
      value = -(1 << 20) - 1; // beyond the fields the fast path covers: declined
      c.covered = false;
    }
    c.starValues[c.stars++] = value;
    return;
  }
  // Mostly small; now and then around the float precision bound or wide.
  const std::uint8_t size = in.Byte();
  // A width never starts with 0: that would be the '0' flag.
  int value = precision ? size % 64 : 1 + size % 63;
  if (size >= 240) value = 380 + size % 32;
  if (size >= 250) value = 2000 + size;
  c.text += std::to_string(value);
  if (precision && value > 400 && c.kind == Kind::Double) c.covered = false;
}

Conversion ReadConversion(Bytes& in, const std::string& strings) {
  Conversion c;
  const Letter& letter = kLetters[in.Byte() % kLetterCount];
  c.kind = letter.kind;
  c.covered = letter.coveredFlags != nullptr;
  c.text = "%";
  const std::uint8_t flags = in.Byte();
  for (int bit = 0; bit < 6; ++bit) {
    if (!(flags & (1u << bit))) continue;
    c.text += kFlags[bit];
    if (!letter.coveredFlags || !std::strchr(letter.coveredFlags, kFlags[bit])) c.covered = false;
  }
  ReadField(in, c, false);
  const std::size_t beforePrecision = c.text.size();
  ReadField(in, c, true);
  if (c.text.size() != beforePrecision && !letter.precisionCovered) c.covered = false;
  c.text += letter.text;
  ReadValue(in, c, strings);
  return c;
}

std::string ReadLiteral(Bytes& in) {
  std::string text;
  const int n = in.Byte() % 6;
  for (int k = 0; k < n; ++k) {
    const std::uint8_t b = in.Byte();
    if (b == 0) continue;
    text += b == '%' ? std::string("%%") : std::string(1, static_cast<char>(b));
  }
  return text;
}

int Public(char* buffer, unsigned int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = XlatorVsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

void Fail(const char* what, const char* format) {
  std::fprintf(stderr, "mismatch (%s) for format \"%s\"\n", what, format);
  std::abort();
}

// XlatorVsnprintf's contract for a buffer of size bytes, given the whole text of n bytes.
void CheckContract(const char* what, const char* format, const char* expected, int n, unsigned int size,
                   const char* got, int result) {
  const auto length = static_cast<unsigned int>(n);
  const int wanted = length <= size ? n : -1;
  if (result != wanted) Fail(what, format);
  const unsigned int compared = length < size ? length + 1 : size; // the terminator when it fits
  if (std::memcmp(got, expected, compared) != 0) Fail(what, format);
}

template <class... A>
void Compare(const char* format, unsigned int size, bool covered, A... args) {
  static char expected[kTextBytes], got[kTextBytes];
  const int n = std::snprintf(expected, sizeof expected, format, args...);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof expected) return;

  const int fast = XlatorFastSnprintf(got, size, format, args...);
  if (fast == XlatorFastFormatDeclined) {
    if (covered) Fail("declined a covered format", format);
  } else {
    CheckContract("XlatorFastVsnprintf", format, expected, n, size, got, fast);
  }
  CheckContract("XlatorVsnprintf", format, expected, n, size, got, Public(got, size, format, args...));

  GYRUnicodeString target("x=");
  if (!XlatorFastAppend(target, format, args...)) {
    if (covered) Fail("append declined a covered format", format);
    if (target != "x=") Fail("a declined append changed the target", format);
    return;
  }
  const std::size_t cut = strnlen(expected, std::min<std::size_t>(static_cast<std::size_t>(n), kAddStrLimit));
  if (target != ("x=" + std::string(expected, cut)).c_str()) Fail("XlatorFastAppendFormat", format);
}

template <class Next>
void WithValue(const Conversion& c, Next next) {
  switch (c.kind) {
  case Kind::Int:
    return next(c.i);
  case Kind::Long:
    return next(c.l);
  case Kind::Unsigned:
    return next(c.u);
  case Kind::UnsignedLong:
    return next(c.ul);
  case Kind::Double:
    return next(c.d);
  case Kind::String:
    return next(c.s);
  }
}

// The arguments of one conversion appended to those before it: its star values, then its value.
template <class Tuple, class Next>
void WithConversion(const Conversion& c, const Tuple& before, Next next) {
  WithValue(c, [&](auto value) {
    if (c.stars == 0) return next(std::tuple_cat(before, std::make_tuple(value)));
    if (c.stars == 1) return next(std::tuple_cat(before, std::make_tuple(c.starValues[0], value)));
    next(std::tuple_cat(before, std::make_tuple(c.starValues[0], c.starValues[1], value)));
  });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const std::uint8_t sizeByte = in.Byte();
  unsigned int bufferSize = sizeByte % 48;
  if (sizeByte >= 250) bufferSize = 4096;
  const bool two = in.Byte() % 2 == 1;
  const std::string strings = ReadLiteral(in) + ReadLiteral(in);

  std::string format = ReadLiteral(in);
  const Conversion first = ReadConversion(in, strings);
  format += first.text + ReadLiteral(in);
  Conversion second;
  if (two) {
    second = ReadConversion(in, strings);
    format += second.text + ReadLiteral(in);
  }
  const bool covered = first.covered && (!two || second.covered);
  auto run = [&](const auto& args) {
    std::apply([&](auto... a) { Compare(format.c_str(), bufferSize, covered, a...); }, args);
  };
  WithConversion(first, std::tuple<>(), [&](const auto& args) {
    if (!two) return run(args);
    WithConversion(second, args, run);
  });
  return 0;
}
