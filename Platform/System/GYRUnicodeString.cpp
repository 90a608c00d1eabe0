// GYRUnicodeString.cpp - UTF-8 text with its length in characters kept up to date.
//
// Decoding rule used everywhere here: a well-formed UTF-8 sequence (no overlong
// forms, no surrogates, nothing above U+10FFFF) is one character; any other byte
// is one character of its own. A unit therefore always starts at a byte that is
// not a continuation byte, or is a stray continuation byte, which lets an append
// re-measure only the piece and the few bytes of an unfinished sequence at the end.
#include "GYRUnicodeString.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsContinuation(unsigned char b) noexcept {
  return (b & 0xC0u) == 0x80u;
}

// Bytes a sequence led by b would take (1 for ASCII and for bytes that never lead).
std::size_t LeadLength(unsigned char b) noexcept {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 1;
}

// Length in bytes of the unit starting at s (avail >= 1 bytes readable).
std::size_t UnitLength(const unsigned char* s, std::size_t avail) noexcept {
  const unsigned char b = s[0];
  if (b < 0x80) return 1;
  const std::size_t len = LeadLength(b);
  if (len == 1 || avail < len) return 1;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b == 0xE0) lo = 0xA0;
  if (b == 0xED) hi = 0x9F;
  if (b == 0xF0) lo = 0x90;
  if (b == 0xF4) hi = 0x8F;
  if (s[1] < lo || s[1] > hi) return 1;
  for (std::size_t i = 2; i < len; ++i)
    if (!IsContinuation(s[i])) return 1;
  return len;
}

struct Measure {
  int chars = 0;
  bool ascii = true;
};

Measure MeasureBytes(const char* text, std::size_t n) noexcept {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  Measure m;
  std::size_t i = 0;
  std::size_t units = 0;
  while (i < n) {
    // Runs of ASCII go eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, s + i, sizeof word);
      if (word & 0x8080808080808080ull) break;
      i += 8;
      units += 8;
    }
    if (i >= n) break;
    if (s[i] < 0x80) {
      ++i;
      ++units;
      continue;
    }
    m.ascii = false;
    i += UnitLength(s + i, n - i);
    ++units;
  }
  m.chars = static_cast<int>(units);
  return m;
}

// True when no byte of the n bytes at text has its high bit set, read a word at
// a time: a piece of up to 16 bytes takes at most two overlapping loads.
bool IsAscii(const char* text, std::size_t n) noexcept {
  constexpr std::uint64_t kHigh8 = 0x8080808080808080ull;
  constexpr std::uint32_t kHigh4 = 0x80808080u;
  if (n >= 8) {
    std::uint64_t word;
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&word, text + i, sizeof word);
      if (word & kHigh8) return false;
    }
    std::memcpy(&word, text + n - 8, sizeof word);
    return (word & kHigh8) == 0;
  }
  if (n >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, text, sizeof head);
    std::memcpy(&tail, text + n - 4, sizeof tail);
    return ((head | tail) & kHigh4) == 0;
  }
  unsigned char any = 0;
  for (std::size_t i = 0; i < n; ++i)
    any |= static_cast<unsigned char>(text[i]);
  return any < 0x80;
}

void EncodeCodePoint(char32_t code, std::string& out) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

} // namespace

GYRUnicodeString::GYRUnicodeString() noexcept = default;

GYRUnicodeString::GYRUnicodeString(const char* text) {
  Append(text);
}

GYRUnicodeString::GYRUnicodeString(const GYRUnicodeString& other) = default;

GYRUnicodeString::GYRUnicodeString(GYRUnicodeString&& other) noexcept
    : _bytes(std::move(other._bytes)), _chars(other._chars), _ascii(other._ascii) {
  other.Clear();
}

GYRUnicodeString::GYRUnicodeString(const GYRUnicodeString& other, int nChars) {
  if (nChars <= 0) return;
  if (nChars >= other._chars) {
    *this = other;
    return;
  }
  AssignMeasured(other._bytes.data(), other.ByteOffsetOfChar(nChars), nChars, other._ascii);
}

GYRUnicodeString::GYRUnicodeString(const GYRUnicodeChar& c, int count) {
  if (count <= 0) return;
  std::string one;
  EncodeCodePoint(c.GetCodePoint(), one);
  _bytes.reserve(one.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    _bytes += one;
  _chars = count;
  _ascii = one.size() == 1;
}

GYRUnicodeString::~GYRUnicodeString() = default;

GYRUnicodeString& GYRUnicodeString::operator=(const GYRUnicodeString& other) = default;

GYRUnicodeString& GYRUnicodeString::operator=(GYRUnicodeString&& other) noexcept {
  if (this == &other) return *this;
  _bytes = std::move(other._bytes);
  _chars = other._chars;
  _ascii = other._ascii;
  other.Clear();
  return *this;
}

GYRUnicodeString& GYRUnicodeString::operator=(const char* text) {
  if (!text) {
    Clear();
    return *this;
  }
  // text may point into this string: it is measured before the bytes are replaced.
  const std::size_t n = std::strlen(text);
  const Measure m = MeasureBytes(text, n);
  _bytes.assign(text, n);
  _chars = m.chars;
  _ascii = m.ascii;
  return *this;
}

GYRUnicodeString& GYRUnicodeString::operator+=(const GYRUnicodeChar& c) {
  std::string one;
  EncodeCodePoint(c.GetCodePoint(), one);
  return Append(one.data(), one.size());
}

GYRUnicodeString& GYRUnicodeString::Append(const GYRUnicodeString& other) {
  if (other._bytes.empty()) return *this;
  if (_ascii) {
    // An ASCII end is never an unfinished sequence: the other's count holds as it is.
    const int added = other._chars;
    const bool ascii = other._ascii;
    _bytes.append(other._bytes);
    _chars += added;
    _ascii = ascii;
    return *this;
  }
  return Append(other._bytes.data(), other._bytes.size());
}

GYRUnicodeString& GYRUnicodeString::Append(const char* text) {
  if (!text) return *this;
  return Append(text, std::strlen(text));
}

GYRUnicodeString& GYRUnicodeString::AppendBytes(const char* text, std::size_t byteCount) {
  if (!text || byteCount == 0) return *this;
  // Pure ASCII, the usual piece, is its own count, whatever the string ends
  // with: an ASCII byte never continues a sequence. It is looked at before the
  // append, while text (which may be this string's own bytes) is still valid.
  if (IsAscii(text, byteCount)) {
    _bytes.append(text, byteCount);
    _chars += static_cast<int>(byteCount);
    return *this;
  }
  std::size_t from = _bytes.size();
  if (!_ascii && IsContinuation(static_cast<unsigned char>(text[0]))) {
    // The bytes of an unfinished sequence at the end were counted one each; a
    // piece that goes on with continuation bytes may finish it, so they are
    // measured again with the piece.
    const std::size_t open = OpenTailStart();
    _chars -= static_cast<int>(from - open);
    from = open;
  }
  _bytes.append(text, byteCount);
  const Measure m = MeasureBytes(_bytes.data() + from, _bytes.size() - from);
  _chars += m.chars;
  _ascii = _ascii && m.ascii;
  return *this;
}

int GYRUnicodeString::SearchSubString(const GYRUnicodeString& text, int start, int /*mode*/) const {
  if (start < 0) start = 0;
  if (start > _chars) return -1;
  if (text._bytes.empty()) return start;
  if (_ascii) {
    const std::size_t pos = _bytes.find(text._bytes, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
  }
  // A match counts only when it starts and ends on character boundaries.
  const auto* s = reinterpret_cast<const unsigned char*>(_bytes.data());
  const std::size_t size = _bytes.size();
  const std::size_t needle = text._bytes.size();
  std::size_t cursor = ByteOffsetOfChar(start);
  int cursorChar = start;
  std::size_t pos = _bytes.find(text._bytes, cursor);
  while (pos != std::string::npos) {
    while (cursor < pos) {
      cursor += UnitLength(s + cursor, size - cursor);
      ++cursorChar;
    }
    if (cursor == pos) {
      std::size_t end = pos;
      while (end < pos + needle)
        end += UnitLength(s + end, size - end);
      if (end == pos + needle) return cursorChar;
    }
    pos = _bytes.find(text._bytes, pos + 1);
  }
  return -1;
}

GYRUnicodeString GYRUnicodeString::SubString(int start, int length) const {
  GYRUnicodeString result;
  if (start < 0) start = 0;
  if (start >= _chars || length <= 0) return result;
  length = std::min(length, _chars - start);
  const std::size_t from = ByteOffsetOfChar(start);
  const std::size_t to = _ascii ? from + static_cast<std::size_t>(length) : ByteOffsetOfChar(start + length);
  result.AssignMeasured(_bytes.data() + from, to - from, length, _ascii);
  return result;
}

void GYRUnicodeString::Clear() noexcept {
  _bytes.clear();
  _chars = 0;
  _ascii = true;
}

std::size_t GYRUnicodeString::ByteOffsetOfChar(int charIndex) const noexcept {
  if (charIndex <= 0) return 0;
  if (_ascii) return std::min(static_cast<std::size_t>(charIndex), _bytes.size());
  const auto* s = reinterpret_cast<const unsigned char*>(_bytes.data());
  const std::size_t size = _bytes.size();
  std::size_t offset = 0;
  for (int i = 0; i < charIndex && offset < size; ++i)
    offset += UnitLength(s + offset, size - offset);
  return offset;
}

std::size_t GYRUnicodeString::OpenTailStart() const noexcept {
  const std::size_t size = _bytes.size();
  const auto* s = reinterpret_cast<const unsigned char*>(_bytes.data());
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const unsigned char b = s[size - back];
    if (IsContinuation(b)) continue;
    return LeadLength(b) > back ? size - back : size;
  }
  return size;
}

void GYRUnicodeString::AssignMeasured(const char* bytes, std::size_t n) {
  const Measure m = MeasureBytes(bytes, n);
  AssignMeasured(bytes, n, m.chars, m.ascii);
}

void GYRUnicodeString::AssignMeasured(const char* bytes, std::size_t n, int chars, bool ascii) {
  _bytes.assign(bytes, n);
  _chars = chars;
  _ascii = ascii;
}

bool operator==(const GYRUnicodeString& a, const char* b) noexcept {
  if (!b) return a._bytes.empty();
  return a._bytes.compare(b) == 0;
}

GYRUnicodeString operator+(const GYRUnicodeString& a, const GYRUnicodeString& b) {
  GYRUnicodeString result(a);
  result += b;
  return result;
}

GYRUnicodeString operator+(const GYRUnicodeString& a, const char* b) {
  GYRUnicodeString result(a);
  result += b;
  return result;
}

GYRUnicodeString operator+(const char* a, const GYRUnicodeString& b) {
  GYRUnicodeString result(a);
  result += b;
  return result;
}
