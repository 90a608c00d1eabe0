// GYRXlatorStrToolsInternal.h - pieces shared by the formatter sources; not exported.
//
// The formatter sources, the decode tool and the savers append prefixes "as a
// format", addresses, literals and texts with formats known only at run time (a
// caller's or a registered one) through these helpers, so that each rule lives
// in one place. The frame every formatter is written in is in
// GYRXlatorStrToolsFrame.h.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "GYRUnicodeString.h"
#include "GYRXlatorToolsimp.h"

// The formatting buffer of AddStr and of the save trace, and the bytes a
// formatted text may take in it besides its terminator.
constexpr std::size_t kXlatorFormatBufferSize = 2000;
constexpr unsigned int kXlatorFormatLimit = kXlatorFormatBufferSize - 1;

// The item number that gives the blank head of a list-dump line whatever its sign.
constexpr int kXlatorBlankHeadItem = -100000;

// Room for an address's low 32 bits in hexadecimal and a terminator.
constexpr std::size_t kXlatorAddressHexSize = 9;

// Characters by which a target grew since this was made: the result of every AddStr... function.
class XlatorGrowth {
public:
  explicit XlatorGrowth(const GYRUnicodeString& target) noexcept
      : _target(target), _before(target.GetLengthInChar()) {}
  int Result() const noexcept { return _target.GetLengthInChar() - _before; }

private:
  const GYRUnicodeString& _target;
  int _before;
};

// Appends a literal; the compiler counts its length.
template <std::size_t N>
void XlatorAppendLiteral(GYRUnicodeString& target, const char (&text)[N]) {
  target.Append(text, N - 1);
}

// Whether text lies in target's characters, its terminator included: such a
// text moves or dies as soon as the target changes. Null lies nowhere.
inline bool XlatorPointsInto(const GYRUnicodeString& target, const char* text) noexcept {
  if (!text) return false;
  const char* const first = target.ConvertToChar();
  const std::less_equal<const char*> notAfter;
  return notAfter(first, text) && notAfter(text, first + target.GetLengthInByte());
}

// A string argument is the target's own characters only when it is the target.
inline bool XlatorPointsInto(const GYRUnicodeString& target, const GYRUnicodeString& text) noexcept {
  return &text == &target;
}

// Values that are no text (numbers, records, geometry) never change with the target.
template <typename Value>
bool XlatorPointsInto(const GYRUnicodeString& target, const Value& value) noexcept {
  if constexpr (std::is_same_v<Value, char*>)
    return XlatorPointsInto(target, static_cast<const char*>(value));
  else
    return false;
}

// Expands format into buffer, cut to its first kXlatorFormatLimit bytes; the
// buffer always ends up terminated. Returns the length of the text up to its
// first zero byte, which is where a C string, and so the text, ends: a "%c" of
// 0 leaves nothing invisible behind it.
std::size_t XlatorFormatCut(char (&buffer)[kXlatorFormatBufferSize], const char* format, va_list args)
    GYRXlatorPrintfLike(2, 0);

// AddStr with the arguments already gathered.
int XlatorAddStrV(GYRUnicodeString& target, const char* format, va_list args) GYRXlatorPrintfLike(2, 0);

// AddStr for a format that is only known at run time (a caller's or a registered
// one); the caller answers for the match between format and arguments. It
// carries no printf attribute on purpose: its formats are never literals.
int XlatorAddStrRuntime(GYRUnicodeString& target, const char* format, ...);

// Appends text "as a format" without reading any argument: "%%" gives "%", any
// other "%" sequence stays as it is; the result is cut to kXlatorFormatLimit
// bytes like an AddStr expansion. A null text appends nothing.
void XlatorAppendAsFormat(GYRUnicodeString& target, const char* text);

// Writes the address's low 32 bits in lower-case hexadecimal without leading
// zeros ("0" when they are all zero), terminated; returns the digit count.
std::size_t XlatorAddressLow32Hex(const void* address, char (&digits)[kXlatorAddressHexSize]) noexcept;

// "NULL" for a null address, "NN" when hidden, else "(@hex)" with the low 32 bits.
void XlatorAppendAddress(GYRUnicodeString& target, const void* address, bool hide);

// The default point-3D format "(%.3f,%.3f,%.3f)", built once on first use
// (thread-safe); the characters live until the library is unloaded.
const char* XlatorDefaultPoint3DFmt();

// Writes x, y, z exactly as the default point-3D format does through printf, into
// buffer (no terminator); returns the byte count, or 0 when this fast path does
// not cover the values (non-finite values, a decimal point other than '.', too
// small a buffer) and printf must be used instead.
std::size_t XlatorFormatDefaultPoint3D(char* buffer, std::size_t size, double x, double y, double z);
