// GYRUnicodeStringNum.cpp - BuildFromNum: numbers rendered through a caller's printf format.
//
// The caller's format is never handed to printf. It is read as literal text
// around one conversion ("%%" being a literal "%"); the conversion is rebuilt
// from its flags, width and precision with the length modifier and conversion
// letter that fit the value's type, and only that rebuilt conversion reaches
// snprintf. Rules:
// - an integer conversion (d i o u x X) or a floating one (f F e E g G a A)
//   of the value's own family keeps its letter, flags, width and precision;
//   an int with o u x X is rendered as its unsigned bits; an unsigned 64-bit
//   value with d or i is rendered as unsigned decimal;
// - a conversion of the other family, or c s p n, is replaced by the type's
//   own conversion ("%d", "%g", unsigned decimal), keeping flags that apply
//   and the width, dropping the precision;
// - a format with no conversion, more than one, a '*' field, an unknown
//   conversion letter, a width or precision above 4096, or no format at all
//   gives the value alone in the type's own conversion.
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <clocale>
#else
#include <langinfo.h>
#endif

#include "GYRUnicodeString.h"

namespace {

enum class Kind { Int, Double, U64 };

struct Value {
  Kind kind;
  int i = 0;
  double d = 0.0;
  GYRUINTPTR u = 0;
};

constexpr int kMaxField = 4096;

struct Conversion {
  std::string flags;
  int width = -1;
  int precision = -1;
  char letter = 0;
};

struct Format {
  bool wellFormed = false;
  std::string before;
  std::string after;
  Conversion conv;
};

bool IsOneOf(char c, const char* set) noexcept {
  return c != '\0' && std::strchr(set, c) != nullptr;
}

// Reads decimal digits at p; false when the number exceeds kMaxField.
bool ReadField(const char*& p, int& out) noexcept {
  out = 0;
  while (*p >= '0' && *p <= '9') {
    out = out * 10 + (*p - '0');
    if (out > kMaxField) return false;
    ++p;
  }
  return true;
}

// Parses the conversion after its '%'; p is left after the conversion letter.
bool ParseConversion(const char*& p, Conversion& conv) {
  while (IsOneOf(*p, "-+ #0'")) {
    if (conv.flags.find(*p) == std::string::npos) conv.flags.push_back(*p);
    ++p;
  }
  if (*p == '*') return false;
  if (*p >= '0' && *p <= '9' && !ReadField(p, conv.width)) return false;
  if (*p == '.') {
    ++p;
    if (*p == '*' || !ReadField(p, conv.precision)) return false;
  }
  for (int n = 0; n < 2 && IsOneOf(*p, "hlLqjzt"); ++n)
    ++p;
  if (!IsOneOf(*p, "diouxXfFeEgGaAcspn")) return false;
  conv.letter = *p++;
  return true;
}

Format Parse(const char* format) {
  Format f;
  if (!format) return f;
  std::string* literal = &f.before;
  int conversions = 0;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      literal->push_back(*p++);
      continue;
    }
    if (p[1] == '%') {
      literal->push_back('%');
      p += 2;
      continue;
    }
    ++p;
    if (++conversions > 1 || !ParseConversion(p, f.conv)) return Format{};
    literal = &f.after;
  }
  f.wellFormed = conversions == 1;
  return f;
}

bool IsIntegerLetter(char c) noexcept {
  return IsOneOf(c, "diouxX");
}
bool IsFloatingLetter(char c) noexcept {
  return IsOneOf(c, "fFeEgGaA");
}

// The conversion letter used for the value, given the one the caller wrote.
char LetterFor(Kind kind, char written, bool& keepPrecision) {
  keepPrecision = true;
  switch (kind) {
  case Kind::Int:
    if (IsIntegerLetter(written)) return written;
    keepPrecision = false;
    return 'd';
  case Kind::Double:
    if (IsFloatingLetter(written)) return written;
    keepPrecision = false;
    return 'g';
  case Kind::U64:
    if (written == 'o' || written == 'x' || written == 'X') return written;
    if (written == 'd' || written == 'i' || written == 'u') return 'u';
    keepPrecision = false;
    return 'u';
  }
  return 'd';
}

const char* FlagsAllowed(char letter) noexcept {
  switch (letter) {
  case 'd':
  case 'i':
    return "-+ 0'";
  case 'u':
    return "-0'";
  case 'o':
  case 'x':
  case 'X':
    return "-#0";
  case 'f':
  case 'F':
  case 'g':
  case 'G':
    return "-+ #0'";
  default:
    return "-+ #0";
  }
}

const char* U64Conversion(char letter) noexcept {
  switch (letter) {
  case 'o':
    return PRIo64;
  case 'x':
    return PRIx64;
  case 'X':
    return PRIX64;
  default:
    return PRIu64;
  }
}

// Builds the printf conversion for the value from a parsed one.
std::string BuildSpec(Kind kind, const Conversion& conv) {
  bool keepPrecision = true;
  const char letter = LetterFor(kind, conv.letter, keepPrecision);
  std::string spec = "%";
  const char* allowed = FlagsAllowed(letter);
  for (char flag : conv.flags)
    if (IsOneOf(flag, allowed)) spec.push_back(flag);
  if (conv.width >= 0) spec += std::to_string(conv.width);
  if (keepPrecision && conv.precision >= 0) spec += "." + std::to_string(conv.precision);
  if (kind == Kind::U64)
    spec += U64Conversion(letter);
  else
    spec.push_back(letter);
  return spec;
}

// The one place a conversion reaches printf: spec is always built by BuildSpec
// (or is a literal default) and matches the type of its argument.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
template <class T>
void AppendPrintf(std::string& out, const char* spec, T value) {
  char buffer[128];
  const int n = std::snprintf(buffer, sizeof buffer, spec, value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    out.append(buffer, static_cast<std::size_t>(n));
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(n) + 1);
  std::snprintf(&out[at], static_cast<std::size_t>(n) + 1, spec, value);
  out.resize(at + static_cast<std::size_t>(n));
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// "%g" in the "C" locale: std::to_chars with the general format and precision 6
// is defined to give printf's characters. 0 when printf must write them (a
// value that is not finite, a decimal point other than '.').
std::size_t FormatG(char* buffer, std::size_t size, double value) {
  if (!std::isfinite(value)) return 0;
    // The calling thread's decimal point (Windows' localeconv answers for the thread).
#if defined(_WIN32)
  const char* radix = std::localeconv()->decimal_point;
#else
  const char* radix = nl_langinfo(RADIXCHAR);
#endif
  if (!radix || radix[0] != '.' || radix[1] != 0) return 0;
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + size, value, std::chars_format::general, 6);
  return result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - buffer) : 0;
}

bool IsFormat(const char* format, const char* wanted) noexcept {
  return format && std::strcmp(format, wanted) == 0;
}

template <class T>
void AppendDecimal(std::string& out, T value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendDefault(std::string& out, const Value& v) {
  switch (v.kind) {
  case Kind::Int:
    AppendDecimal(out, v.i);
    break;
  case Kind::Double:
    AppendPrintf(out, "%g", v.d);
    break;
  case Kind::U64:
    AppendDecimal(out, v.u);
    break;
  }
}

bool IsPlainDecimal(const Conversion& conv) noexcept {
  return conv.flags.empty() && conv.width < 0 && conv.precision < 0;
}

void AppendConversion(std::string& out, const Value& v, const Conversion& conv) {
  if (IsPlainDecimal(conv)) {
    if (v.kind == Kind::Int && (conv.letter == 'd' || conv.letter == 'i')) return AppendDecimal(out, v.i);
    if (v.kind == Kind::U64 && IsOneOf(conv.letter, "diu")) return AppendDecimal(out, v.u);
  }
  const std::string spec = BuildSpec(v.kind, conv);
  switch (v.kind) {
  case Kind::Int:
    if (IsOneOf(spec.back(), "ouxX"))
      AppendPrintf(out, spec.c_str(), static_cast<unsigned int>(v.i));
    else
      AppendPrintf(out, spec.c_str(), v.i);
    break;
  case Kind::Double:
    AppendPrintf(out, spec.c_str(), v.d);
    break;
  case Kind::U64:
    AppendPrintf(out, spec.c_str(), static_cast<std::uint64_t>(v.u));
    break;
  }
}

std::string Render(const Value& v, const char* format) {
  std::string out;
  const Format f = Parse(format);
  if (!f.wellFormed) {
    AppendDefault(out, v);
    return out;
  }
  out = f.before;
  AppendConversion(out, v, f.conv);
  out += f.after;
  return out;
}

} // namespace

GYRUnicodeString& GYRUnicodeString::BuildFromNum(int value, const char* format) {
  if (IsFormat(format, "%d")) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::size_t n = static_cast<std::size_t>(result.ptr - buffer);
    AssignMeasured(buffer, n, static_cast<int>(n), true);
    return *this;
  }
  Value v{Kind::Int};
  v.i = value;
  const std::string out = Render(v, format);
  AssignMeasured(out.data(), out.size());
  return *this;
}

GYRUnicodeString& GYRUnicodeString::BuildFromNum(double value, const char* format) {
  // The registry's doubles and their default go through "%g" on every report.
  char buffer[32];
  if (const std::size_t n = IsFormat(format, "%g") ? FormatG(buffer, sizeof buffer, value) : 0) {
    AssignMeasured(buffer, n, static_cast<int>(n), true);
    return *this;
  }
  Value v{Kind::Double};
  v.d = value;
  const std::string out = Render(v, format);
  AssignMeasured(out.data(), out.size());
  return *this;
}

GYRUnicodeString& GYRUnicodeString::BuildFromNum(GYRUINTPTR value, const char* format) {
  // Identifiers and tags are rendered with "%ld" on every traced object: plain
  // decimal, straight away.
  if (IsFormat(format, "%ld") || IsFormat(format, "%lu")) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::size_t n = static_cast<std::size_t>(result.ptr - buffer);
    AssignMeasured(buffer, n, static_cast<int>(n), true);
    return *this;
  }
  Value v{Kind::U64};
  v.u = value;
  const std::string out = Render(v, format);
  AssignMeasured(out.data(), out.size());
  return *this;
}
