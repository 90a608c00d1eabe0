// GYRUnicodeChar.h - one character (a Unicode code point) of a GYRUnicodeString.
#pragma once

class GYRUnicodeChar {
public:
  GYRUnicodeChar() noexcept = default;
  // A narrow character is taken as the code point of its unsigned value.
  GYRUnicodeChar(char c) noexcept : _code(static_cast<unsigned char>(c)) {}
  explicit GYRUnicodeChar(char32_t code) noexcept : _code(code) {}

  char32_t GetCodePoint() const noexcept { return _code; }
  bool operator==(const GYRUnicodeChar& other) const noexcept { return _code == other._code; }
  bool operator!=(const GYRUnicodeChar& other) const noexcept { return _code != other._code; }

private:
  char32_t _code = 0;
};
