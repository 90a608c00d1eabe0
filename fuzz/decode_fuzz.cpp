// Selector decoding against a slow reference that follows the decoding steps
// literally: split the selector into a list of strings, then examine each
// segment in turn. Results, NbrDecoded and PosDecoded must agree, and so must
// CStrGetintAfterPrefix and SplitStringCCS.
//
// Input: 4 bytes of number, 1 byte of flags (bits 0-3: selector, prefix, type
// text, separator null; bits 4-6: how far LengthType is set off the type
// text's length), then selector, prefix, type text and separator separated by
// zero bytes.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GYRMathDebug.h"
#include "GYRXlatorDecodeTool.h"

namespace {

using Segments = std::vector<std::string>;

// Occurrences of the separator in the text itself, left to right, without
// overlap; what remains is the last segment.
Segments RefSplit(const std::string& text, const std::string& separator) {
  // find with an empty separator matches at position 0 and cuts nothing off, so the loop below
  // would never end; the whole text is returned as one segment instead.
  if (separator.empty()) return {text};
  Segments segments;
  std::string s = text;
  for (;;) {
    const std::size_t p = s.find(separator);
    if (p == std::string::npos) {
      // The remainder is kept even when it is empty: "a." split at "." gives "a" and "", and an
      // empty text gives one empty segment.
      segments.push_back(s);
      return segments;
    }
    segments.push_back(s.substr(0, p));
    s = s.substr(p + separator.size());
  }
}

// The described steps as they stand: append one separator, then cut at each
// first occurrence until none is left.
Segments LiteralSplit(const std::string& text, const std::string& separator) {
  Segments segments;
  // The appended separator can be matched early, together with the end of the text: "xa" with
  // separator "aa" becomes "xaaa" and yields only "x", where RefSplit yields "xa". The separator
  // must not be empty, or the loop would not end.
  std::string s = text + separator;
  for (std::size_t p = s.find(separator); p != std::string::npos; p = s.find(separator)) {
    segments.push_back(s.substr(0, p));
    s = s.substr(p + separator.size());
  }
  return segments;
}

std::string Join(const Segments& segments, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < segments.size(); ++i)
    text += (i ? separator : "") + segments[i];
  return text;
}

int RefRead(const std::string& rest) {
  // strtoll stops at the first character that is no digit, so "12x" reads as 12 and a text without
  // a number as 0. Values beyond int are clamped, not wrapped.
  const long long v = std::strtoll(rest.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// written tells whether the search got far enough to store its counts; when false, the caller's
// NbrDecoded and PosDecoded must be unchanged.
struct FindOutcome {
  int result = 0;
  bool written = false;
  int nbr = 0;
  int pos = 0;
};

// A segment matches as type text, prefix, then number or "*". With type "AB", lengthType 2, prefix
// "i" and number -7, the selector "x.ABi7" gives result -7, nbr 2 and pos 2, since the sign is
// ignored in the comparison and the number asked for is returned.
FindOutcome RefFind(const char* selector, const char* prefix, int number, const std::string& type,
                    int lengthType) {
  FindOutcome out;
  if (!selector || !prefix) return out;
  const std::string pre = prefix;
  const long long headLength = static_cast<long long>(lengthType) + static_cast<long long>(pre.size());
  if (static_cast<long long>(std::strlen(selector)) <= headLength || number == 0) return out;
  out.written = true;
  const Segments segments = RefSplit(selector, ".");
  out.nbr = static_cast<int>(segments.size());
  const std::size_t t = static_cast<std::size_t>(lengthType);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const std::string& s = segments[i];
    // At least one character must follow the prefix; this also keeps the substr calls below within
    // the segment, as they throw when they start past its end.
    if (static_cast<long long>(s.size()) < headLength + 1) continue;
    if (s.substr(t, pre.size()) != pre) continue;
    // When lengthType differs from the type text's length, this comparison fails for every
    // segment: the segment count is still reported, but no position.
    if (s.substr(0, t) != type) continue;
    const std::string rest = s.substr(t + pre.size());
    if (rest == "*") {
      out.result = -999999998;
    } else {
      const long long v = RefRead(rest);
      // Negated as long long because -INT_MIN does not fit an int.
      if (v != number && v != -static_cast<long long>(number)) continue;
      out.result = number;
    }
    // Positions count from 1, so 0 means that no segment matched; the first match wins.
    out.pos = static_cast<int>(i + 1);
    break;
  }
  return out;
}

// The outputs are cleared before any early return. A segment with the prefix but no digits after
// it still counts as found, with value 0.
void RefGetint(const char* selector, const char* prefix, int& value, unsigned char& found) {
  value = 0;
  found = 0;
  if (!selector || !prefix || std::strlen(selector) <= std::strlen(prefix)) return;
  const std::string pre = prefix;
  for (const std::string& s : RefSplit(selector, ".")) {
    if (s.size() >= pre.size() + 1 && s.compare(0, pre.size(), pre) == 0) {
      value = RefRead(s.substr(pre.size()));
      found = 1;
      return;
    }
  }
}

void Check(bool ok) {
  // abort, unlike assert, also works in builds with NDEBUG, and the fuzzer reports it as a crash.
  if (!ok) std::abort();
}

void CheckFind(int (*find)(const char*, int, XlatorDecodeData&), const char* letter, const char* selector,
               int number, const XlatorDecodeData& start) {
  // Each search works on its own copy, so what one stores cannot hide a missing write in the next.
  XlatorDecodeData data = start;
  const int result = find(selector, number, data);
  const FindOutcome ref = RefFind(selector, letter, number, start.StrType.ConvertToChar(), start.LengthType);
  Check(result == ref.result);
  Check(data.NbrDecoded == (ref.written ? ref.nbr : start.NbrDecoded));
  Check(data.PosDecoded == (ref.written ? ref.pos : start.PosDecoded));
}

std::vector<std::string> Fields(const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == 0)
      fields.emplace_back();
    else
      fields.back().push_back(static_cast<char>(bytes[i]));
  }
  // Missing fields become empty strings and those after the fourth are dropped, so indexes 0 to 3
  // are valid for any input.
  fields.resize(4);
  return fields;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GYRMathDebug::SetDebugForTests(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 5) return 0;
  std::int32_t number;
  std::memcpy(&number, bytes, sizeof number);
  const std::uint8_t flags = bytes[4];
  const std::vector<std::string> fields = Fields(bytes + 5, size - 5);
  const char* selector = (flags & 1) ? nullptr : fields[0].c_str();
  const char* prefix = (flags & 2) ? nullptr : fields[1].c_str();
  const char* type = (flags & 4) ? nullptr : fields[2].c_str();
  const char* separator = (flags & 8) ? nullptr : fields[3].c_str();
  static const int kOffsets[8] = {0, 0, 0, 0, 1, 2, -1, -2};
  const int offset = kOffsets[(flags >> 4) & 7];

  XlatorDecodeData start;
  Init_XlatorDecodeData(start);
  Check(Set_XlatorDecodeData_StrType(start, type) == static_cast<int>(type ? std::strlen(type) : 0));
  // An offset that would make the length negative is skipped (a type text of one character with
  // -2), because RefFind uses the length as an unsigned position.
  if (start.LengthType + offset >= 0) start.LengthType += offset;
  // Two different non-zero markers, so that a search that should store nothing but clears or swaps
  // the counts is noticed.
  start.NbrDecoded = 41;
  start.PosDecoded = 42;

  {
    XlatorDecodeData data = start;
    const int result = GYRXlatorDecodeTool::CStrFind_Prefix(selector, prefix, number, data);
    const FindOutcome ref =
        RefFind(selector, prefix, number, start.StrType.ConvertToChar(), start.LengthType);
    Check(result == ref.result);
    Check(data.NbrDecoded == (ref.written ? ref.nbr : start.NbrDecoded));
    Check(data.PosDecoded == (ref.written ? ref.pos : start.PosDecoded));
  }
  CheckFind(GYRXlatorDecodeTool::CStrFind_I, "i", selector, number, start);
  CheckFind(GYRXlatorDecodeTool::CStrFind_K, "k", selector, number, start);
  CheckFind(GYRXlatorDecodeTool::CStrFind_N, "n", selector, number, start);

  // Start values other than the expected 0, to show that the call resets both outputs even for a
  // null selector or prefix.
  int value = 99;
  unsigned char found = 7;
  int refValue = 0;
  unsigned char refFound = 0;
  GYRXlatorDecodeTool::CStrGetintAfterPrefix(selector, prefix, value, found);
  RefGetint(selector, prefix, refValue, refFound);
  Check(value == refValue && found == refFound);

  GYRListValGYRUnicodeString list;
  // An entry already in the list must be gone after the split, also for a null selector, where an
  // empty list is expected.
  list.Append("left over");
  GYRXlatorDecodeTool::SplitStringCCS(selector, list, separator);
  Segments got;
  for (int i = 1; i <= list.Size(); ++i)
    got.emplace_back(list[i].ConvertToChar());
  const std::string sep = separator ? separator : "";
  Check(got == (selector ? RefSplit(selector, sep) : Segments{}));
  if (selector && !sep.empty()) {
    const Segments literal = LiteralSplit(selector, sep);
    // The literal steps are a fair comparison only if their segments join back to the selector;
    // otherwise the appended separator has swallowed part of the text's end.
    if (Join(literal, sep) == selector) Check(literal == got);
  }
  return 0;
}
