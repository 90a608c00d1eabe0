// GYRUnicodeString.h - the text type of every platform interface.
//
// Narrow texts are UTF-8. A character is a code point; a byte that is not part of
// valid UTF-8 counts as one character of its own and never stops an operation.
// The string keeps its length in characters, so GetLengthInChar is O(1) and an
// append only measures the piece appended. Positions and lengths of
// SearchSubString and SubString are counted in characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "GYRSysTypes.h"
#include "GYRUnicodeChar.h"

class GYRUnicodeString {
public:
  GYRUnicodeString() noexcept;
  GYRUnicodeString(const char* text); // null gives the empty string
  GYRUnicodeString(const GYRUnicodeString& other);
  GYRUnicodeString(GYRUnicodeString&& other) noexcept;
  GYRUnicodeString(const GYRUnicodeString& other, int nChars); // its first nChars characters
  GYRUnicodeString(const GYRUnicodeChar& c, int count);        // count copies of c
  ~GYRUnicodeString();

  GYRUnicodeString& operator=(const GYRUnicodeString& other);
  GYRUnicodeString& operator=(GYRUnicodeString&& other) noexcept;
  GYRUnicodeString& operator=(const char* text); // null empties

  GYRUnicodeString& operator+=(const GYRUnicodeString& other) { return Append(other); }
  GYRUnicodeString& operator+=(const char* text) { return Append(text); }
  GYRUnicodeString& operator+=(const GYRUnicodeChar& c);
  GYRUnicodeString& Append(const GYRUnicodeString& other);
  GYRUnicodeString& Append(const char* text); // null appends nothing
  // Appends byteCount bytes of text (which need not be terminated). A short
  // ASCII piece, the usual one, is counted here without a call.
  GYRUnicodeString& Append(const char* text, std::size_t byteCount) {
    if (byteCount <= kShortPiece && text && IsShortAscii(text, byteCount)) {
      _bytes.append(text, byteCount);
      _chars += static_cast<int>(byteCount);
      return *this;
    }
    return AppendBytes(text, byteCount);
  }

  int GetLengthInChar() const noexcept { return _chars; }
  int GetLengthInByte() const noexcept { return static_cast<int>(_bytes.size()); }
  bool IsEmpty() const noexcept { return _bytes.empty(); }

  // The characters, terminated; valid while the string is unchanged. Never null.
  const char* ConvertToChar() const noexcept { return _bytes.c_str(); }
  const char* CastToCharPtr() const noexcept { return _bytes.c_str(); }
  operator const char*() const noexcept { return _bytes.c_str(); }

  // Replace the content with a number rendered by a printf format. A format
  // whose conversion does not fit the value's type is not handed to printf as it
  // stands: the value is rendered with the type's own conversion, keeping the
  // format's flags, width and precision where they apply ("%ld" with an unsigned
  // 64-bit value renders its full unsigned decimal). Literal text around the one
  // conversion is kept ("%%" gives "%"). A format with no conversion or more than
  // one, a '*' field or a field above 4096 (or a null format) gives the value
  // alone in the type's own conversion ("%d", "%g", unsigned decimal).
  GYRUnicodeString& BuildFromNum(int value, const char* format = "%d");
  GYRUnicodeString& BuildFromNum(double value, const char* format = "%g");
  GYRUnicodeString& BuildFromNum(GYRUINTPTR value, const char* format = "%ld");

  // Position (in characters, from 0) of the first occurrence of text at or after
  // start, or -1. Mode 1 is the case-sensitive search; no other mode is provided
  // and every mode searches as mode 1. A match never starts or ends inside a character.
  int SearchSubString(const GYRUnicodeString& text, int start = 0, int mode = 1) const;
  // length characters from start; both are clamped to the string.
  GYRUnicodeString SubString(int start, int length) const;

  void Reserve(std::size_t bytes) { _bytes.reserve(bytes); }
  void Clear() noexcept;

  friend bool operator==(const GYRUnicodeString& a, const GYRUnicodeString& b) noexcept {
    return a._bytes == b._bytes;
  }
  friend bool operator!=(const GYRUnicodeString& a, const GYRUnicodeString& b) noexcept { return !(a == b); }
  friend bool operator==(const GYRUnicodeString& a, const char* b) noexcept;
  friend bool operator==(const char* a, const GYRUnicodeString& b) noexcept { return b == a; }
  friend bool operator!=(const GYRUnicodeString& a, const char* b) noexcept { return !(a == b); }
  friend bool operator!=(const char* a, const GYRUnicodeString& b) noexcept { return !(b == a); }

private:
  static constexpr std::size_t kShortPiece = 16;
  // No high bit in the n <= 16 bytes at text: two overlapping loads at most.
  static bool IsShortAscii(const char* text, std::size_t n) noexcept {
    if (n >= 8) {
      std::uint64_t head, tail;
      std::memcpy(&head, text, sizeof head);
      std::memcpy(&tail, text + n - 8, sizeof tail);
      return ((head | tail) & 0x8080808080808080ull) == 0;
    }
    if (n >= 4) {
      std::uint32_t head, tail;
      std::memcpy(&head, text, sizeof head);
      std::memcpy(&tail, text + n - 4, sizeof tail);
      return ((head | tail) & 0x80808080u) == 0;
    }
    unsigned char any = 0;
    for (std::size_t i = 0; i < n; ++i)
      any |= static_cast<unsigned char>(text[i]);
    return any < 0x80;
  }
  // Append of any piece: ASCII counted a word at a time, other bytes decoded.
  GYRUnicodeString& AppendBytes(const char* text, std::size_t byteCount);
  std::size_t ByteOffsetOfChar(int charIndex) const noexcept;
  // Start of an unfinished multi-byte sequence at the end (the size when there is none).
  std::size_t OpenTailStart() const noexcept;
  void AssignMeasured(const char* bytes, std::size_t n);
  void AssignMeasured(const char* bytes, std::size_t n, int chars, bool ascii);

  std::string _bytes;
  int _chars = 0;
  bool _ascii = true; // every byte below 0x80: characters and bytes coincide
};

GYRUnicodeString operator+(const GYRUnicodeString& a, const GYRUnicodeString& b);
GYRUnicodeString operator+(const GYRUnicodeString& a, const char* b);
GYRUnicodeString operator+(const char* a, const GYRUnicodeString& b);
