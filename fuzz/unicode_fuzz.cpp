// Fuzz target of the platform's text type over arbitrary bytes: a text built
// piece by piece (pieces may split a multi-byte character anywhere) must hold
// exactly the bytes appended and count its characters as a plain decoder of the
// whole text does; SubString and SearchSubString must agree with that decoder;
// BuildFromNum must survive any format with any of its three value types.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GYRUnicodeString.h"

namespace {

// Byte offsets of the characters of text, and the end: a well-formed UTF-8
// sequence (shortest form, no surrogate, at most U+10FFFF) is one character,
// every other byte one of its own.
std::vector<std::size_t> Boundaries(const std::string& text) {
  std::vector<std::size_t> starts;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    starts.push_back(i);
    std::size_t len = 1;
    std::uint32_t code = 0;
    if (s[i] >= 0xC0 && s[i] < 0xE0) {
      len = 2;
      code = s[i] & 0x1Fu;
    } else if (s[i] >= 0xE0 && s[i] < 0xF0) {
      len = 3;
      code = s[i] & 0x0Fu;
    } else if (s[i] >= 0xF0 && s[i] < 0xF8) {
      len = 4;
      code = s[i] & 0x07u;
    }
    bool valid = len > 1 && i + len <= n;
    for (std::size_t k = 1; valid && k < len; ++k) {
      valid = (s[i + k] & 0xC0u) == 0x80u;
      code = (code << 6) | (s[i + k] & 0x3Fu);
    }
    static const std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= kMin[len] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    i += valid ? len : 1;
  }
  starts.push_back(n);
  return starts;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // Control bytes first: piece length, SubString start and length, needle length.
  const std::size_t piece = 1 + data[0] % 7;
  const int subStart = data[1] % 40, subLength = data[2] % 40;
  const std::size_t needleLength = data[3] % 6;
  const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

  GYRUnicodeString built;
  for (std::size_t at = 0; at < text.size(); at += piece)
    built.Append(text.data() + at, std::min(piece, text.size() - at));
  const std::vector<std::size_t> starts = Boundaries(text);
  const int chars = static_cast<int>(starts.size()) - 1;
  Check(built.GetLengthInByte() == static_cast<int>(text.size()) &&
            std::memcmp(built.ConvertToChar(), text.data(), text.size()) == 0,
        "bytes");
  Check(built.GetLengthInChar() == chars, "characters counted piece by piece");

  // SubString: whole characters, clamped to the text.
  const GYRUnicodeString sub = built.SubString(subStart, subLength);
  std::string expected;
  if (subStart < chars && subLength > 0) {
    const int end = std::min(chars, subStart + subLength);
    expected =
        text.substr(starts[static_cast<std::size_t>(subStart)],
                    starts[static_cast<std::size_t>(end)] - starts[static_cast<std::size_t>(subStart)]);
  }
  Check(std::string(sub.ConvertToChar(), static_cast<std::size_t>(sub.GetLengthInByte())) == expected,
        "SubString bytes");
  Check(sub.GetLengthInChar() == static_cast<int>(Boundaries(expected).size()) - 1, "SubString characters");

  // SearchSubString: the first match at or after a character that starts and
  // ends on character boundaries, as a position in characters.
  GYRUnicodeString needle;
  needle.Append(text.data(), std::min(needleLength, text.size()));
  const std::string needleBytes(needle.ConvertToChar(), static_cast<std::size_t>(needle.GetLengthInByte()));
  const int from = subStart % (chars + 1);
  int found = needleBytes.empty() ? from : -1;
  for (int c = from; found < 0 && c < chars; ++c) {
    const std::size_t at = starts[static_cast<std::size_t>(c)];
    if (text.compare(at, needleBytes.size(), needleBytes) != 0) continue;
    for (std::size_t b : starts)
      if (b == at + needleBytes.size()) found = c;
  }
  Check(built.SearchSubString(needle, from, 1) == found, "SearchSubString");

  // BuildFromNum with the text as a format, for each value type: no crash, and
  // the result is a terminated text of its own length.
  const std::string format(text.c_str());
  GYRUnicodeString number;
  number.BuildFromNum(static_cast<int>(size) - 1000, format.c_str());
  Check(std::strlen(number.ConvertToChar()) == static_cast<std::size_t>(number.GetLengthInByte()), "int");
  number.BuildFromNum(static_cast<double>(size) / 7.0, format.c_str());
  Check(std::strlen(number.ConvertToChar()) == static_cast<std::size_t>(number.GetLengthInByte()), "double");
  number.BuildFromNum(static_cast<GYRUINTPTR>(0) - size, format.c_str());
  Check(std::strlen(number.ConvertToChar()) == static_cast<std::size_t>(number.GetLengthInByte()), "uint64");

  // The usual formats, which skip the format parsing, give printf's text: the
  // first bytes read as a double (any bits: subnormals, huge values, nan) and as
  // integers.
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, std::min(size, sizeof bits));
  double value;
  std::memcpy(&value, &bits, sizeof value);
  char printed[64];
  std::snprintf(printed, sizeof printed, "%g", value);
  Check(number.BuildFromNum(value, "%g") == printed, "%g");
  std::snprintf(printed, sizeof printed, "%d", static_cast<int>(bits));
  Check(number.BuildFromNum(static_cast<int>(bits), "%d") == printed, "%d");
  std::snprintf(printed, sizeof printed, "%lu", static_cast<unsigned long>(bits));
  Check(number.BuildFromNum(static_cast<GYRUINTPTR>(bits), "%ld") == printed, "%ld");
  return 0;
}
