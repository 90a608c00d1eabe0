// printf's bytes for the conversions of trace lines, with std::to_chars for the numbers.
//
// std::to_chars with a precision is defined to give printf's digits in the "C"
// locale (fixed as %.Nf, scientific as %.Ne, general as %.Ng, trailing zeros of
// %g removed); the short fixed values of trace lines take an exact path of their
// own (GYRXlatorFixedDigits.h). Everything around the digits (sign, '#',
// padding, letter case, inf and nan) is laid out here as printf lays it out.
#include "GYRXlatorFastFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

#include "GYRXlatorFixedDigits.h"
#include "GYRXlatorStrToolsInternal.h"

namespace {

// Widths and precisions above this are left to printf.
constexpr int kMaxField = 1 << 20;
// Floating precisions above this are left to printf; the digits then fit kFloatChars.
constexpr int kMaxFloatPrecision = 400;
constexpr std::size_t kFloatChars = 330 + kMaxFloatPrecision; // sign, 309 integer digits, point, exponent
static_assert(kFloatChars >= XlatorFixedRoom(kMaxFloatPrecision), "room for the fixed digits");
constexpr int kDefaultFloatPrecision = 6;

// The caller's argument list, copied so that a declined call leaves it unread.
struct Args {
  va_list ap;
};

// Copies n bytes; pieces of up to 16 bytes are copied with fixed-size moves, as a library call costs more.
void CopyBytes(char* to, const char* from, std::size_t n) noexcept {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i)
      to[i] = from[i];
  }
}

// A bounded output: bytes beyond the capacity are counted, not written. It
// notes where the first zero byte went (only %c can write one).
class Sink {
public:
  Sink(char* buffer, std::size_t capacity) noexcept
      : _begin(buffer), _cursor(buffer), _end(buffer + capacity), _firstZero(capacity) {}

  void Put(std::string_view bytes) noexcept {
    const std::size_t n = bytes.size();
    if (n <= Left()) {
      CopyBytes(_cursor, bytes.data(), n);
      _cursor += n;
      return;
    }
    const std::size_t fits = Left();
    CopyBytes(_cursor, bytes.data(), fits);
    Overflow(n - fits);
  }
  void Put(char c) noexcept {
    if (c == 0 && Used() < _firstZero) _firstZero = Used();
    if (_cursor == _end) return Overflow(1);
    *_cursor++ = c;
  }
  void Fill(char c, std::size_t n) noexcept {
    if (n == 0) return;
    const std::size_t fits = std::min(n, Left());
    std::memset(_cursor, c, fits);
    _cursor += fits;
    if (fits < n) Overflow(n - fits);
  }
  // The cursor when n bytes fit there, else null; Advance then moves past what was written.
  char* Room(std::size_t n) noexcept { return Left() >= n ? _cursor : nullptr; }
  void Advance(char* to) noexcept { _cursor = to; }
  std::size_t Used() const noexcept { return static_cast<std::size_t>(_cursor - _begin) + _beyond; }
  // Position of the first zero byte put, or at most the capacity when there is none.
  std::size_t FirstZero() const noexcept { return std::min(_firstZero, Used()); }

private:
  std::size_t Left() const noexcept { return static_cast<std::size_t>(_end - _cursor); }
  void Overflow(std::size_t n) noexcept {
    _cursor = _end;
    _beyond += n;
  }

  char* _begin;
  char* _cursor;
  char* _end;
  std::size_t _beyond = 0;
  std::size_t _firstZero;
};

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alt = false;
  bool zero = false;
  bool isLong = false;
  int width = 0;
  int precision = -1; // none
  char conversion = 0;
};

bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// Digits at p, at most kMaxField; false beyond it or when they name a positional argument ("%1$d").
bool ReadNumber(const char*& p, int& out) noexcept {
  out = 0;
  while (IsDigit(*p)) {
    out = out * 10 + (*p++ - '0');
    if (out > kMaxField) return false;
  }
  return *p != '$';
}

// A '*' field's value; a star followed by digits is positional ("%*1$d").
bool ReadStar(const char*& p, Args& args, int& out) noexcept {
  ++p;
  if (IsDigit(*p)) return false;
  out = va_arg(args.ap, int);
  return out >= -kMaxField && out <= kMaxField;
}

bool ReadFlags(const char*& p, Spec& spec) noexcept {
  for (;; ++p) {
    switch (*p) {
    case '-':
      spec.left = true;
      break;
    case '+':
      spec.plus = true;
      break;
    case ' ':
      spec.space = true;
      break;
    case '#':
      spec.alt = true;
      break;
    case '0':
      spec.zero = true;
      break;
    default:
      return true;
    }
  }
}

bool ReadWidth(const char*& p, Args& args, Spec& spec) noexcept {
  if (*p != '*') return ReadNumber(p, spec.width);
  if (!ReadStar(p, args, spec.width)) return false;
  if (spec.width < 0) {
    spec.left = true; // a negative '*' width is the '-' flag and its magnitude
    spec.width = -spec.width;
  }
  return true;
}

bool ReadPrecision(const char*& p, Args& args, Spec& spec) noexcept {
  if (*p != '.') return true;
  ++p;
  if (*p != '*') return ReadNumber(p, spec.precision);
  if (!ReadStar(p, args, spec.precision)) return false;
  if (spec.precision < 0) spec.precision = -1; // a negative '*' precision counts as none
  return true;
}

// The combinations whose output the C standard defines and this file lays out.
bool Covered(const Spec& s) noexcept {
  switch (s.conversion) {
  case 'd':
  case 'i':
    return !s.alt;
  case 'u':
    return !s.alt && !s.plus && !s.space;
  case 'x':
  case 'X':
    return !s.plus && !s.space;
  case 'c':
  case 's':
    return !s.isLong && !s.alt && !s.zero && !s.plus && !s.space && (s.conversion == 's' || s.precision < 0);
  case 'f':
  case 'F':
  case 'e':
  case 'E':
    return s.precision <= kMaxFloatPrecision;
  case 'g':
  case 'G':
    return !s.alt && s.precision <= kMaxFloatPrecision;
  default:
    return false;
  }
}

// p is just after the '%'; on success it is left after the conversion letter.
bool ReadSpec(const char*& p, Args& args, Spec& spec) noexcept {
  if (!ReadFlags(p, spec) || !ReadWidth(p, args, spec) || !ReadPrecision(p, args, spec)) return false;
  if (*p == 'l') {
    spec.isLong = true;
    ++p;
  }
  spec.conversion = *p;
  if (!Covered(spec)) return false;
  ++p;
  return true;
}

// The layout shared by every conversion: padding, then the prefix (sign or
// "0x"), zeros, the body; or the padding after them for '-'. zeroPad puts the
// padding as zeros between prefix and body.
void PutField(Sink& sink, const Spec& spec, std::string_view prefix, std::size_t zeros, std::string_view body,
              bool zeroPad) {
  const std::size_t length = prefix.size() + zeros + body.size();
  const std::size_t width = static_cast<std::size_t>(spec.width);
  if (width <= length && zeros == 0) {
    if (!prefix.empty()) sink.Put(prefix);
    sink.Put(body);
    return;
  }
  const std::size_t pad = width > length ? width - length : 0;
  if (!spec.left && !zeroPad) sink.Fill(' ', pad);
  sink.Put(prefix);
  if (!spec.left && zeroPad) sink.Fill('0', pad);
  sink.Fill('0', zeros);
  sink.Put(body);
  if (spec.left) sink.Fill(' ', pad);
}

void PutInteger(Sink& sink, const Spec& spec, Args& args) {
  unsigned long magnitude = 0;
  std::string_view prefix;
  if (spec.conversion == 'd' || spec.conversion == 'i') {
    const long value = spec.isLong ? va_arg(args.ap, long) : va_arg(args.ap, int);
    // Unsigned negation: the most negative value has no positive counterpart.
    magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    if (value < 0)
      prefix = "-";
    else if (spec.plus)
      prefix = "+";
    else if (spec.space)
      prefix = " ";
  } else {
    magnitude = spec.isLong ? va_arg(args.ap, unsigned long) : va_arg(args.ap, unsigned int);
    if (spec.alt && magnitude != 0 && spec.conversion != 'u') prefix = spec.conversion == 'X' ? "0X" : "0x";
  }
  char digits[24];
  char* end = digits;
  // An explicit precision of 0 prints no digit for 0.
  if (spec.precision != 0 || magnitude != 0) {
    if (spec.conversion == 'x' || spec.conversion == 'X')
      end = std::to_chars(digits, digits + sizeof digits, magnitude, 16).ptr;
    else
      end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  }
  if (spec.conversion == 'X')
    std::transform(digits, end, digits, [](char c) { return c >= 'a' ? c - 32 : c; });
  const std::size_t n = static_cast<std::size_t>(end - digits);
  const std::size_t precision = spec.precision < 0 ? 0 : static_cast<std::size_t>(spec.precision);
  PutField(sink, spec, prefix, precision > n ? precision - n : 0, std::string_view(digits, n),
           spec.zero && spec.precision < 0);
}

std::string_view SignOf(const Spec& spec, bool negative) noexcept {
  if (negative) return "-";
  if (spec.plus) return "+";
  if (spec.space) return " ";
  return {};
}

bool IsUpper(char conversion) noexcept {
  return conversion == 'F' || conversion == 'E' || conversion == 'G';
}

// inf and nan: no digits, no zeros, the sign as for a number (glibc shows a negative nan's sign).
void PutNonFinite(Sink& sink, const Spec& spec, double value) {
  const bool upper = IsUpper(spec.conversion);
  const std::string_view body = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
  PutField(sink, spec, SignOf(spec, std::signbit(value)), 0, body, false);
}

std::chars_format FormatOf(char conversion) noexcept {
  switch (conversion) {
  case 'e':
  case 'E':
    return std::chars_format::scientific;
  case 'g':
  case 'G':
    return std::chars_format::general;
  default:
    return std::chars_format::fixed;
  }
}

// The digits of a finite value, sign included, at first (room for kFloatChars
// bytes); null when to_chars fails. Fixed notation takes the exact short path.
char* PutDigits(char* first, double value, std::chars_format format, int precision) noexcept {
  if (format == std::chars_format::fixed) return XlatorPutFixed(first, value, precision);
  const std::to_chars_result result = std::to_chars(first, first + kFloatChars, value, format, precision);
  return result.ec == std::errc() ? result.ptr : nullptr;
}

bool PutFloat(Sink& sink, const Spec& spec, double value) {
  if (!std::isfinite(value)) {
    PutNonFinite(sink, spec, value);
    return true;
  }
  const std::chars_format format = FormatOf(spec.conversion);
  int precision = spec.precision < 0 ? kDefaultFloatPrecision : spec.precision;
  if (format == std::chars_format::general && precision == 0) precision = 1; // as printf reads %.0g
  const bool bare = spec.width == 0 && !spec.plus && !spec.space && !spec.alt && !IsUpper(spec.conversion);
  if (char* room = bare ? sink.Room(kFloatChars) : nullptr) {
    char* const end = PutDigits(room, value, format, precision);
    if (!end) return false;
    sink.Advance(end);
    return true;
  }
  // One byte free in front, so '#' can put the point after a scientific form's single digit.
  char chars[kFloatChars + 1];
  char* end = PutDigits(chars + 1, value, format, precision);
  if (!end) return false;
  char* body = chars + 1;
  const bool negative = *body == '-';
  if (negative) ++body;
  if (spec.alt && precision == 0) {
    if (format == std::chars_format::fixed) {
      *end++ = '.';
    } else {
      body[-1] = body[0];
      body[0] = '.';
      --body;
    }
  }
  if (IsUpper(spec.conversion)) std::replace(body, end, 'e', 'E');
  PutField(sink, spec, SignOf(spec, negative), 0,
           std::string_view(body, static_cast<std::size_t>(end - body)), spec.zero);
  return true;
}

// Whether printf's text for a null %s is known here (the GNU C library's).
#if defined(__GLIBC__)
constexpr bool kNullTextKnown = true;
#else
constexpr bool kNullTextKnown = false;
#endif

// What printf writes for a null %s with that precision (-1: none), or null
// where it is not known.
const char* NullText(int precision) noexcept {
  if (!kNullTextKnown) return nullptr;
  return precision >= 0 && precision < 6 ? "" : "(null)";
}

bool PutString(Sink& sink, const Spec& spec, Args& args) {
  const char* text = va_arg(args.ap, const char*);
  if (!text) text = NullText(spec.precision);
  if (!text) return false;
  const std::size_t n =
      spec.precision < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(spec.precision));
  PutField(sink, spec, {}, 0, std::string_view(text, n), false);
  return true;
}

// An integer with no flag, width or precision, written in place when it fits.
template <class T>
void PutPlainInteger(Sink& sink, T value, int base) {
  constexpr std::size_t kDigits = 24;
  if (char* room = sink.Room(kDigits))
    return sink.Advance(std::to_chars(room, room + kDigits, value, base).ptr);
  char digits[kDigits];
  sink.Put(std::string_view(
      digits, static_cast<std::size_t>(std::to_chars(digits, digits + kDigits, value, base).ptr - digits)));
}

// The integer conversions written with no flag, width or precision, the bulk of
// trace formats; p is just after the '%' and moves past what was taken.
bool TakePlainInteger(Sink& sink, const char*& p, Args& args) {
  const bool isLong = *p == 'l';
  const char conversion = p[isLong ? 1 : 0];
  switch (conversion) {
  case 'd':
  case 'i':
    if (isLong)
      PutPlainInteger(sink, va_arg(args.ap, long), 10);
    else
      PutPlainInteger(sink, va_arg(args.ap, int), 10);
    break;
  case 'u':
  case 'x':
    if (isLong)
      PutPlainInteger(sink, va_arg(args.ap, unsigned long), conversion == 'x' ? 16 : 10);
    else
      PutPlainInteger(sink, va_arg(args.ap, unsigned int), conversion == 'x' ? 16 : 10);
    break;
  default:
    return false;
  }
  p += isLong ? 2 : 1;
  return true;
}

// The decimal point is asked once per call, at its first floating conversion.
class DecimalPoint {
public:
  bool IsDot() noexcept {
    if (_state == Unknown) _state = XlatorDecimalPointIsDot() ? Dot : Other;
    return _state == Dot;
  }

private:
  enum { Unknown, Dot, Other } _state = Unknown;
};

bool PutConversion(Sink& sink, const Spec& spec, Args& args, DecimalPoint& point) {
  switch (spec.conversion) {
  case 's':
    return PutString(sink, spec, args);
  case 'c': {
    const char c = static_cast<char>(static_cast<unsigned char>(va_arg(args.ap, int)));
    const std::size_t pad = spec.width > 1 ? static_cast<std::size_t>(spec.width) - 1 : 0;
    if (!spec.left) sink.Fill(' ', pad);
    sink.Put(c);
    if (spec.left) sink.Fill(' ', pad);
    return true;
  }
  case 'f':
  case 'F':
  case 'e':
  case 'E':
  case 'g':
  case 'G':
    return point.IsDot() && PutFloat(sink, spec, va_arg(args.ap, double));
  default:
    PutInteger(sink, spec, args);
    return true;
  }
}

// The whole format into the sink; false when declined.
bool Format(Sink& sink, const char* format, Args& args) {
  DecimalPoint point;
  const char* p = format;
  for (;;) {
    const char* literal = p;
    while (*p && *p != '%')
      ++p;
    if (p != literal) sink.Put(std::string_view(literal, static_cast<std::size_t>(p - literal)));
    if (!*p) break;
    ++p;
    if (*p == '%') {
      sink.Put("%");
      ++p;
      continue;
    }
    if (TakePlainInteger(sink, p, args)) continue;
    Spec spec;
    if (!ReadSpec(p, args, spec) || !PutConversion(sink, spec, args, point)) return false;
  }
  // printf fails on a text longer than an int counts; its behaviour is its own.
  return sink.Used() <= static_cast<std::size_t>(INT_MAX);
}

bool FormatCopy(Sink& sink, const char* format, va_list args) {
  Args work;
  va_copy(work.ap, args);
  const bool done = Format(sink, format, work);
  va_end(work.ap);
  return done;
}

} // namespace

int XlatorFastVsnprintf(char* buffer, unsigned int size, const char* format, va_list args) {
  Sink sink(buffer, size);
  if (!FormatCopy(sink, format, args)) return XlatorFastFormatDeclined;
  const std::size_t n = sink.Used();
  if (n < size) {
    buffer[n] = 0;
    return static_cast<int>(n);
  }
  return n == size ? static_cast<int>(n) : -1;
}

bool XlatorFastAppendFormat(GYRUnicodeString& target, const char* format, va_list args,
                            char (&buffer)[kXlatorFormatBufferSize]) {
  if (kNullTextKnown && format[0] == '%' && format[1] == 's' && format[2] == 0) {
    // This never declines, so args is read as it is, without a copy.
    const char* text = va_arg(args, const char*);
    if (!text) text = NullText(-1);
    target.Append(text, strnlen(text, kXlatorFormatLimit));
    return true;
  }
  const char* p = format;
  while (*p && *p != '%')
    ++p;
  if (!*p) {
    target.Append(format, std::min(static_cast<std::size_t>(p - format), std::size_t{kXlatorFormatLimit}));
    return true;
  }
  Sink sink(buffer, kXlatorFormatLimit);
  if (!FormatCopy(sink, format, args)) return false;
  target.Append(buffer, std::min(sink.FirstZero(), std::size_t{kXlatorFormatLimit}));
  return true;
}
