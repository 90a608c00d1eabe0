// GYRXlatorFastFormat.h - printf's bytes without printf, for the conversions trace lines use; not exported.
//
// XlatorFastVsnprintf writes exactly what vsnprintf writes for formats made of
// literal text, "%%" and the conversions d i u x X c s f F e E g G, with the
// flags - + space # 0, a width and a precision (digits or '*') and the l length
// modifier on the integer and floating conversions. It declines, reading
// nothing from the caller's arguments, whenever it cannot promise the same
// bytes: another conversion or length modifier, positional arguments, the '
// and I flags, combinations the C standard leaves undefined (such as '#' with
// d or '0' with s), %g with '#', a field or float precision beyond its bounds,
// and every floating conversion while the locale's decimal point is not '.'.
// A null %s gives the GNU C library's text for it, and is declined with any other
// C library. The caller then formats with vsnprintf itself.
#pragma once
#include <cstdarg>

#include "GYRUnicodeString.h"
#include "GYRXlatorStrToolsInternal.h"
#include "GYRXlatorToolsimp.h"

// What XlatorFastVsnprintf returns when it declines; the buffer's bytes are then unspecified.
constexpr int XlatorFastFormatDeclined = -2;

// XlatorVsnprintf's contract on a non-null format (buffer may be null when size
// is 0), or XlatorFastFormatDeclined. Let n be the length of the whole text:
// n < size writes the text and a terminating zero and returns n; n == size
// writes the size bytes unterminated and returns size; n > size writes the first
// size bytes unterminated and returns -1. args is never consumed.
int XlatorFastVsnprintf(char* buffer, unsigned int size, const char* format, va_list args)
    GYRXlatorPrintfLike(3, 0);

// AddStr's expansion: appends the first 1999 bytes of the text the non-null
// format gives, up to its first zero byte, and returns true. A format without
// conversions, or "%s" alone, is appended straight from its text; any other is
// expanded in the caller's buffer (AddStr's own) before the target changes, as
// the format and its texts may be the target's characters. Returns false,
// leaving the target unchanged and args unconsumed, when the formatting is
// declined. After true, args is spent.
bool XlatorFastAppendFormat(GYRUnicodeString& target, const char* format, va_list args,
                            char (&buffer)[kXlatorFormatBufferSize]) GYRXlatorPrintfLike(2, 0);

// True while the calling thread's locale writes '.' as the decimal point, the
// one std::to_chars writes. Asked of the system, so defined with the
// operating-system side (GYRXlatorOutFile_Posix.cpp, _Windows.cpp).
bool XlatorDecimalPointIsDot() noexcept;

// The two with the arguments given in the call, for callers that hold them.
inline int XlatorFastSnprintf(char* buffer, unsigned int size, const char* format, ...)
    GYRXlatorPrintfLike(3, 4);
inline bool XlatorFastAppend(GYRUnicodeString& target, const char* format, ...) GYRXlatorPrintfLike(2, 3);

inline int XlatorFastSnprintf(char* buffer, unsigned int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = XlatorFastVsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

inline bool XlatorFastAppend(GYRUnicodeString& target, const char* format, ...) {
  char buffer[kXlatorFormatBufferSize];
  va_list args;
  va_start(args, format);
  const bool done = XlatorFastAppendFormat(target, format, args, buffer);
  va_end(args);
  return done;
}
