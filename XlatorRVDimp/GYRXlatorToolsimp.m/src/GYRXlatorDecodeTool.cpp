#include "GYRXlatorDecodeTool.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "GYRXlatorDebugSwitch.h"
#include "GYRXlatorStrToolsInternal.h"

// The finding functions scan the selector in place instead of splitting it into
// a list of strings: they are called on hot paths of the translators, and one
// pass over the bytes yields the very segments, counts and positions that
// splitting at "." would give, without one allocation.

namespace {

constexpr char kSeparator[] = ".";
constexpr int kWildcardResult = -999999998;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Blanks, an optional sign, then digits up to the first non-digit; no digits
// read as 0. Magnitudes beyond 32 bits saturate to INT_MIN or INT_MAX.
int ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kCap = std::int64_t{INT_MAX} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (magnitude < kCap) magnitude = magnitude * 10 + (text[i] - '0');
  }
  if (magnitude > kCap) magnitude = kCap;
  if (negative) return static_cast<int>(-magnitude);
  return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

// The two debug-switch caches: one for the finding functions, one for
// CStrGetintAfterPrefix, each asked on the first call of its family.
bool FindSwitchOn() {
  static const bool on = XlatorMathDebugIsOn();
  return on;
}

bool GetintSwitchOn() {
  static const bool on = XlatorMathDebugIsOn();
  return on;
}

// Whether text lies in one of the list's strings.
bool LiesInList(const char* text, const GYRListValGYRUnicodeString& list) {
  for (int i = 1; i <= list.Size(); ++i) {
    if (XlatorPointsInto(list[i], text)) return true;
  }
  return false;
}

bool SameBytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

struct ScanExtent {
  int segments;
  std::size_t length; // bytes of the selector
};

// Calls visit(segment, position) for the segments of selector at "." from
// position 1 until visit returns true, in one pass over the bytes; every
// segment is counted, whether the visits stopped early or not.
template <class Visit>
ScanExtent ScanSegments(const char* selector, Visit visit) {
  int position = 1;
  bool stopped = false;
  const char* start = selector;
  for (const char* p = selector;; ++p) {
    const char c = *p;
    if (c != kSeparator[0] && c != '\0') continue;
    if (!stopped) stopped = visit(std::string_view(start, static_cast<std::size_t>(p - start)), position);
    if (c == '\0') return {position, static_cast<std::size_t>(p - selector)};
    ++position;
    start = p + 1;
  }
}

// Whether segment is made of type, prefix and at least one more byte; rest
// receives what follows type and prefix.
bool MatchHead(std::string_view segment, std::string_view type, std::string_view prefix,
               std::string_view& rest) {
  const std::size_t head = type.size() + prefix.size();
  if (segment.size() < head + 1) return false;
  if (!SameBytes(segment.data() + type.size(), prefix.data(), prefix.size())) return false;
  if (!SameBytes(segment.data(), type.data(), type.size())) return false;
  rest = segment.substr(head);
  return true;
}

int FindUnder(const char* selector, const char* prefix, std::size_t prefixLength, int number,
              XlatorDecodeData& data) {
  if (!FindSwitchOn() || !selector || !prefix || number == 0) return 0;
  // A LengthType that disagrees with StrType's length can never equal a piece
  // of that many bytes, so such a record (and a negative one) matches nothing.
  const bool typeUsable = data.LengthType >= 0 && data.LengthType == data.StrType.GetLengthInByte();
  const std::string_view type(data.StrType.ConvertToChar(), typeUsable ? std::size_t(data.LengthType) : 0);
  const std::string_view pre(prefix, prefixLength);
  int result = 0;
  int matched = 0;
  const ScanExtent extent = ScanSegments(selector, [&](std::string_view segment, int position) {
    std::string_view rest;
    if (!typeUsable || !MatchHead(segment, type, pre, rest)) return false;
    if (rest == "*") {
      result = kWildcardResult;
    } else {
      const std::int64_t value = ReadNumber(rest);
      if (value != number && value != -std::int64_t{number}) return false;
      result = number;
    }
    matched = position;
    return true;
  });
  // A selector no longer than type text plus prefix leaves the record as it was.
  const std::int64_t headLength = std::int64_t{data.LengthType} + static_cast<std::int64_t>(prefixLength);
  if (static_cast<std::int64_t>(extent.length) <= headLength) return 0;
  data.NbrDecoded = extent.segments;
  data.PosDecoded = matched;
  return result;
}

} // namespace

int GYRXlatorDecodeTool::CStrFind_I(const char* selector, int number, XlatorDecodeData& data) {
  return FindUnder(selector, "i", 1, number, data);
}

int GYRXlatorDecodeTool::CStrFind_K(const char* selector, int number, XlatorDecodeData& data) {
  return FindUnder(selector, "k", 1, number, data);
}

int GYRXlatorDecodeTool::CStrFind_N(const char* selector, int number, XlatorDecodeData& data) {
  return FindUnder(selector, "n", 1, number, data);
}

int GYRXlatorDecodeTool::CStrFind_Prefix(const char* selector, const char* prefix, int number,
                                         XlatorDecodeData& data) {
  return FindUnder(selector, prefix, prefix ? std::strlen(prefix) : 0, number, data);
}

void GYRXlatorDecodeTool::CStrGetintAfterPrefix(const char* selector, const char* prefix, int& value,
                                                unsigned char& found) {
  value = 0;
  found = 0;
  if (!GetintSwitchOn() || !selector || !prefix) return;
  // A selector no longer than the prefix has no segment longer than it, so the
  // scan itself answers "not found" for it.
  const std::string_view pre(prefix);
  ScanSegments(selector, [&](std::string_view segment, int) {
    if (segment.size() < pre.size() + 1 || !SameBytes(segment.data(), pre.data(), pre.size())) return false;
    value = ReadNumber(segment.substr(pre.size()));
    found = 1;
    return true;
  });
}

const char* GYRXlatorDecodeTool::GetXlatorCStrTraceSeparator() {
  return kSeparator;
}

void GYRXlatorDecodeTool::SplitStringCCS(const char* text, GYRListValGYRUnicodeString& segments,
                                         const char* separator) {
  // The text or the separator may be one of the list's own strings, which
  // emptying the list frees: such a one is copied before.
  std::string textCopy;
  std::string separatorCopy;
  if (LiesInList(text, segments)) text = (textCopy = text).c_str();
  if (LiesInList(separator, segments)) separator = (separatorCopy = separator).c_str();
  segments.RemoveAll();
  if (!text) return;
  const std::string_view whole(text);
  const std::string_view sep(separator ? separator : "");
  std::size_t start = 0;
  if (!sep.empty()) {
    for (std::size_t at = whole.find(sep); at != std::string_view::npos; at = whole.find(sep, start)) {
      GYRUnicodeString segment;
      segment.Append(text + start, at - start);
      segments.Append(segment);
      start = at + sep.size();
    }
  }
  GYRUnicodeString last;
  last.Append(text + start, whole.size() - start);
  segments.Append(last);
}

void Init_XlatorDecodeData(XlatorDecodeData& data) {
  data.StrType = "";
  data.LengthType = 0;
  data.NbrDecoded = 0;
  data.PosDecoded = 0;
}

int Set_XlatorDecodeData_StrType(XlatorDecodeData& data, const char* type) {
  data.StrType = type ? type : "";
  data.LengthType = data.StrType.GetLengthInByte();
  return data.LengthType;
}

int Get_XlatorDecodeData_NbrDecoded(const XlatorDecodeData& data) {
  return data.NbrDecoded;
}

int Get_XlatorDecodeData_PosDecoded(const XlatorDecodeData& data) {
  return data.PosDecoded;
}

GYRXlatorDecodeTool& GYRXlatorDecodeTool::operator=(const GYRXlatorDecodeTool&) {
  return *this;
}
GYRXlatorDecodeTool& GYRXlatorDecodeTool::operator=(GYRXlatorDecodeTool&&) noexcept {
  return *this;
}
