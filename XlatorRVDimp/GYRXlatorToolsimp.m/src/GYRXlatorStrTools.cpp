// Field formatters: AddStr, small scalar values, addresses, list-dump line heads.
#include "GYRXlatorStrTools.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "GYRUnicodeChar.h"
#include "GYRXlatorStrToolsInternal.h"
#include "GYRXlatorTrace.h"

namespace {

void AppendDecimal(GYRUnicodeString& target, int value) {
  GYRUnicodeString number;
  number.BuildFromNum(value, "%d");
  target.Append(number);
}

const char* SideName(short side) {
  static const char* const names[] = {"GYRSideRight", "GYRSideFull", "GYRSideLeft", "GYRSideUnknown"};
  if (side < -1 || side > 2) return nullptr;
  return names[side + 1];
}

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

int AppendNamed(const char* name, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  target.Append(name);
  target.Append(suffix);
  return growth.Result();
}

} // namespace

int XlatorAddStrV(GYRUnicodeString& target, const char* format, va_list args) {
  if (!format) return 0;
  const XlatorGrowth growth(target);
  char buffer[XlatorAddStrLimit + 1];
  buffer[0] = 0;
  const int n = XlatorVsnprintf(buffer, XlatorAddStrLimit, format, args);
  std::size_t length;
  if (n >= 0 && static_cast<unsigned int>(n) <= XlatorAddStrLimit) {
    length = static_cast<std::size_t>(n);
  } else {
    // Cut at the limit, or a formatting error: keep what the buffer holds.
    buffer[XlatorAddStrLimit] = 0;
    length = std::strlen(buffer);
  }
  target.Append(buffer, length);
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

void XlatorAppendAsFormat(GYRUnicodeString& target, const char* text) {
  if (!text) return;
  // Built aside, then appended once: text may be the target's own characters.
  char buffer[XlatorAddStrLimit];
  std::size_t n = 0;
  for (const char* p = text; *p && n < XlatorAddStrLimit; ++p) {
    buffer[n++] = *p;
    if (p[0] == '%' && p[1] == '%') ++p;
  }
  target.Append(buffer, n);
}

void XlatorAppendAddress(GYRUnicodeString& target, const void* address, bool hide) {
  if (!address) {
    target.Append("NULL", 4);
    return;
  }
  if (hide) {
    target.Append("NN", 2);
    return;
  }
  // The low 32 bits, as an unsigned integer: "%x" never receives a pointer.
  const auto low = static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(address));
  AddStr(target, "(@%x)", low);
}

int AddStrArr(int value, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  target.Append("[", 1);
  AppendDecimal(target, value);
  target.Append("]", 1);
  target.Append(suffix);
  return growth.Result();
}

int AddStrIJ(int i, int j, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  target.Append("[", 1);
  AppendDecimal(target, i);
  target.Append(",", 1);
  AppendDecimal(target, j);
  target.Append("]", 1);
  target.Append(suffix);
  return growth.Result();
}

int AddStrLevel(int level, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  target.Append("L", 1);
  AppendDecimal(target, level);
  target.Append(suffix);
  return growth.Result();
}

int AddStrOriInt(int orientation, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  const XlatorGrowth growth(target);
  XlatorAppendAsFormat(target, prefix);
  target.Append("(o", 2);
  if (orientation == 0) {
    target.Append("?", 1);
  } else {
    target.Append(orientation < 0 ? "-" : "+", 1);
    // Unsigned magnitude: the most negative int has no positive int counterpart.
    const unsigned int magnitude = orientation < 0 ? 0u - static_cast<unsigned int>(orientation)
                                                   : static_cast<unsigned int>(orientation);
    if (magnitude != 1) AddStr(target, "%u", magnitude);
  }
  target.Append(")", 1);
  XlatorAppendAsFormat(target, suffix);
  return growth.Result();
}

int AddStrGYRSide(short side, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return AppendNamed(SideName(side), target, prefix, suffix);
}

int AddStrLocation(short location, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return AppendNamed(LocationName(location), target, prefix, suffix);
}

int AddStrAddressBool(const void* address, GYRUnicodeString& target, unsigned char hide, const char* prefix,
                      const char* suffix) {
  const XlatorGrowth growth(target);
  XlatorAppendAsFormat(target, prefix);
  XlatorAppendAddress(target, address, hide != 0);
  XlatorAppendAsFormat(target, suffix);
  return growth.Result();
}

int AddStrAddress(const void* address, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return AddStrAddressBool(address, target, GYRXlatorTraceModeNOADRget(), prefix, suffix);
}

void XlatorStrPref(GYRUnicodeString& target, const char* prefixText, char fill, int itemNumber,
                   int addBlank) {
  // Built aside, then moved in: prefixText may be the target's own characters.
  GYRUnicodeString head;
  if (prefixText) {
    const bool showLabel = itemNumber == 1 || (itemNumber < 0 && itemNumber != -100000);
    if (showLabel)
      head = prefixText;
    else
      head = GYRUnicodeString(GYRUnicodeChar(fill), static_cast<int>(std::strlen(prefixText)));
    if (addBlank) head.Append(" ", 1);
  }
  target = std::move(head);
}

void XlatorStrPrefBlk(GYRUnicodeString& target, const char* prefixText, int itemNumber) {
  XlatorStrPref(target, prefixText, ' ', itemNumber, 1);
}
