// GYRXlatorStrToolsInternal.h - pieces shared by the formatter sources; not exported.
//
// The formatter sources append prefixes "as a format", addresses and texts with
// formats known only at run time (a caller's or a registered one) through these
// helpers, so that each rule lives in one place.
#pragma once
#include <cstdarg>
#include <cstddef>

#include "GYRUnicodeString.h"

// Bytes a formatted piece may take: the 2000-byte buffer of AddStr less its terminator.
constexpr unsigned int XlatorAddStrLimit = 1999;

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

// AddStr with the arguments already gathered.
int XlatorAddStrV(GYRUnicodeString& target, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// AddStr for a format that is only known at run time (a caller's or a registered
// one); the caller answers for the match between format and arguments.
int XlatorAddStrRuntime(GYRUnicodeString& target, const char* format, ...);

// Appends text "as a format" without reading any argument: "%%" gives "%", any
// other "%" sequence stays as it is; the result is cut to XlatorAddStrLimit bytes
// like an AddStr expansion. A null text appends nothing.
void XlatorAppendAsFormat(GYRUnicodeString& target, const char* text);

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
