// Field formatters: AddStr, small scalar values, addresses, list-dump line heads.
#include "GYRXlatorStrTools.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "GYRUnicodeChar.h"
#include "GYRXlatorFastFormat.h"
#include "GYRXlatorStrToolsFrame.h"
#include "GYRXlatorStrToolsInternal.h"
#include "GYRXlatorTrace.h"

namespace {

// The value as "%d" writes it, made on the stack.
void AppendDecimal(GYRUnicodeString& target, int value) {
  char digits[16]; // room for "-2147483648"
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminator, so the length has to be passed along.
  target.Append(digits, static_cast<std::size_t>(end.ptr - digits));
}

const char* SideName(short side) {
  static const char* const kSideNames[] = {"GYRSideRight", "GYRSideFull", "GYRSideLeft", "GYRSideUnknown"};
  if (side < -1 || side > 2) return nullptr;
  // Sides start at -1, hence the shift by one: side 1 reads entry 2, "GYRSideLeft". The range
  // check above must follow any change to the table.
  return kSideNames[side + 1];
}

// The codes have gaps: 2 and 5 to 9 give null, like every other code not listed.
const char* LocationName(short location) {
  switch (location) {
  case -1:
    return "inner";
  case 0:
    return "neutral";
  case 1:
    return "outer";
  case 3:
    return "3d";
  case 4:
    return "2d";
  case 10:
    return "unknown";
  default:
    return nullptr;
  }
}

// The bytes of text before its first zero byte; text[end] is one. Texts seldom
// hold another: they are passed over without a branch per byte, and only a
// text that holds one is measured again.
std::size_t LengthToZero(const char* text, std::size_t end) noexcept {
  bool zero = false;
  for (std::size_t i = 0; i < end; ++i)
    zero |= text[i] == 0;
  // A "%c" given 0 can put such a byte in the middle: "a", zero, "b" comes with end 3 and measures
  // 1.
  return zero ? std::strlen(text) : end;
}

int AppendNamed(const char* name, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return XlatorFramed(
      target, XlatorAffix::kPlain, prefix, suffix,
      [](GYRUnicodeString& out, const char* text) { out.Append(text); }, name);
}

} // namespace

std::size_t XlatorFormatCut(char (&buffer)[kXlatorFormatBufferSize], const char* format, va_list args) {
  // When formatting fails before it writes anything, this zero makes the text empty: the length is
  // first taken as the limit, then LengthToZero stops at byte 0.
  buffer[0] = 0;
  const int n = XlatorVsnprintf(buffer, kXlatorFormatLimit, format, args);
  // A text cut at the limit is left unterminated, and a formatting error leaves
  // what the buffer holds up to the limit.
  const std::size_t written = n >= 0 ? static_cast<std::size_t>(n) : kXlatorFormatLimit;
  buffer[written] = 0;
  return LengthToZero(buffer, written);
}

int XlatorAddStrV(GYRUnicodeString& target, const char* format, va_list args) {
  if (!format) return 0;
  // Set up before the target changes and asked after the append; the return value depends on that
  // order.
  const XlatorGrowth growth(target);
  // Expanded in a buffer of its own before the target changes: the format and
  // the texts it reads may be the target's own characters.
  char buffer[kXlatorFormatBufferSize];
  // The general path starts over with the same args and target, so it relies on the fast path
  // leaving both as they were whenever it returns false.
  if (!XlatorFastAppendFormat(target, format, args, buffer)) {
    const std::size_t length = XlatorFormatCut(buffer, format, args);
    target.Append(buffer, length);
  }
  return growth.Result();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int XlatorAddStrRuntime(GYRUnicodeString& target, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = XlatorAddStrV(target, format, args);
  va_end(args);
  return result;
}
#pragma GCC diagnostic pop

int AddStr(GYRUnicodeString& target, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = XlatorAddStrV(target, format, args);
  va_end(args);
  return result;
}

// Appends text as printf would write it for a format without arguments: "50%% done" gives "50%
// done". Any other '%' is copied as it stands, so "%d" stays "%d" and no argument is ever read.
// The limit counts bytes after the pairs are joined, and what lies beyond it is dropped.
void XlatorAppendAsFormat(GYRUnicodeString& target, const char* text) {
  if (!text) return;
  char buffer[kXlatorFormatLimit];
  std::size_t n = 0;
  for (const char* p = text; *p && n < kXlatorFormatLimit; ++p) {
    buffer[n++] = *p;
    // Reading p[1] is within the text, since p[0] is not the terminator. Pairs are taken from the
    // left, so "%%%" gives "%%".
    if (p[0] == '%' && p[1] == '%') ++p;
  }
  target.Append(buffer, n);
}

std::size_t XlatorAddressLow32Hex(const void* address, char (&digits)[kXlatorAddressHexSize]) noexcept {
  // The low 32 bits, as an unsigned integer: no pointer is ever formatted.
  const auto low = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
  // The last byte is kept back for the terminator. 32 bits take at most eight hex digits, written
  // in lower case without leading zeros: 0x7f00000012ab gives "12ab".
  const std::to_chars_result end = std::to_chars(digits, digits + kXlatorAddressHexSize - 1, low, 16);
  *end.ptr = 0;
  return static_cast<std::size_t>(end.ptr - digits);
}

void XlatorAppendAddress(GYRUnicodeString& target, const void* address, bool hide) {
  // Null is tested before hide, so a null address still reads "NULL" when addresses are hidden,
  // and "NN" tells that there was one.
  if (!address) {
    XlatorAppendLiteral(target, "NULL");
    return;
  }
  if (hide) {
    XlatorAppendLiteral(target, "NN");
    return;
  }
  char digits[kXlatorAddressHexSize];
  const std::size_t n = XlatorAddressLow32Hex(address, digits);
  // An address whose low 32 bits are 0x12ab reads "(@12ab)".
  XlatorAppendLiteral(target, "(@");
  target.Append(digits, n);
  XlatorAppendLiteral(target, ")");
}

int AddStrArr(int value, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return XlatorFramed(
      target, XlatorAffix::kPlain, prefix, suffix,
      [](GYRUnicodeString& out, int v) {
        XlatorAppendLiteral(out, "[");
        AppendDecimal(out, v);
        XlatorAppendLiteral(out, "]");
      },
      value);
}

// Values 2 and -1 give "[2,-1]", with no blank after the comma.
int AddStrIJ(int i, int j, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return XlatorFramed(
      target, XlatorAffix::kPlain, prefix, suffix,
      [](GYRUnicodeString& out, int first, int second) {
        XlatorAppendLiteral(out, "[");
        AppendDecimal(out, first);
        XlatorAppendLiteral(out, ",");
        AppendDecimal(out, second);
        XlatorAppendLiteral(out, "]");
      },
      i, j);
}

int AddStrLevel(int level, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return XlatorFramed(
      target, XlatorAffix::kPlain, prefix, suffix,
      [](GYRUnicodeString& out, int value) {
        XlatorAppendLiteral(out, "L");
        AppendDecimal(out, value);
      },
      level);
}

// Writes the sign, and the magnitude only when it is not 1: 1 gives "(o+)", -1 "(o-)", -3 "(o-3)"
// and 0 "(o?)".
int AddStrOriInt(int orientation, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return XlatorFramed(
      target, XlatorAffix::kAsFormat, prefix, suffix,
      [](GYRUnicodeString& out, int value) {
        XlatorAppendLiteral(out, "(o");
        if (value == 0) {
          XlatorAppendLiteral(out, "?");
        } else {
          XlatorAppendLiteral(out, value < 0 ? "-" : "+");
          // Unsigned magnitude: the most negative int has no positive int counterpart.
          const unsigned int magnitude =
              value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
          // For the most negative int the unsigned subtraction gives 2147483648, hence "%u" and
          // not "%d".
          if (magnitude != 1) AddStr(out, "%u", magnitude);
        }
        XlatorAppendLiteral(out, ")");
      },
      orientation);
}

int AddStrGYRSide(short side, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  // A side outside -1 to 2 arrives in AppendNamed as a null name, and AddStrLocation does the same
  // with an unlisted code.
  return AppendNamed(SideName(side), target, prefix, suffix);
}

int AddStrLocation(short location, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return AppendNamed(LocationName(location), target, prefix, suffix);
}

// Prefix and suffix go in as kAsFormat, as in AddStrOriInt, while the bracket, level and name
// formatters pass kPlain. Any nonzero hide counts as true.
int AddStrAddressBool(const void* address, GYRUnicodeString& target, unsigned char hide, const char* prefix,
                      const char* suffix) {
  return XlatorFramed(
      target, XlatorAffix::kAsFormat, prefix, suffix,
      [](GYRUnicodeString& out, const void* shown, bool hidden) { XlatorAppendAddress(out, shown, hidden); },
      address, hide != 0);
}

int AddStrAddress(const void* address, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  // The mode is asked on each call, so a change of it takes effect from the next address on.
  return AddStrAddressBool(address, target, GYRXlatorTraceModeNOADRget(), prefix, suffix);
}

// Replaces the target with the head of one line of a list dump; a null prefixText leaves it empty,
// whatever addBlank says. Item 1 and negative items other than kXlatorBlankHeadItem show the
// label; the others, 0 included, get as many fill characters as the label has bytes, so that the
// lines align.
void XlatorStrPref(GYRUnicodeString& target, const char* prefixText, char fill, int itemNumber,
                   int addBlank) {
  // Built aside, then moved in: prefixText may be the target's own characters.
  GYRUnicodeString head;
  if (prefixText) {
    const bool showLabel = itemNumber == 1 || (itemNumber < 0 && itemNumber != kXlatorBlankHeadItem);
    if (showLabel)
      head = prefixText;
    else
      head = GYRUnicodeString(GYRUnicodeChar(fill), static_cast<int>(std::strlen(prefixText)));
    if (addBlank) XlatorAppendLiteral(head, " ");
  }
  target = std::move(head);
}

// With the label "List", item 1 gives "List " and item 2 gives five blanks.
void XlatorStrPrefBlk(GYRUnicodeString& target, const char* prefixText, int itemNumber) {
  XlatorStrPref(target, prefixText, ' ', itemNumber, 1);
}
