// GYRFilePath.cpp - UTF-8 texts as file paths, and as Windows' UTF-16.
#include "GYRFilePath.h"

#include <climits>
#include <cstring>
#include <cwchar>

#if defined(_WIN32)
#include <windows.h>

// Turns UTF-8 texts into file paths. On Windows the text goes through UTF-16, with one system call
// to measure the result and a second to fill it; elsewhere the bytes are used directly.
bool GYRWideFromUtf8(const char* text, std::wstring& wide) {
  if (!text) return false;
  const std::size_t bytes = std::strlen(text);
  if (bytes == 0) {
    wide.clear();
    return true;
  }
  if (bytes > INT_MAX) return false;
  const int size = static_cast<int>(bytes);
  // The length is passed explicitly, so no terminator is counted: a two-byte "é" gives 1 unit.
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, size, nullptr, 0);
  if (units <= 0) return false;
  std::wstring converted(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, size, &converted[0], units);
  // Swapped in only at the end, so a failure earlier leaves the caller's string untouched.
  wide.swap(converted);
  return true;
}

std::string GYRUtf8FromWide(const wchar_t* wide) {
  const std::size_t units = wide ? std::wcslen(wide) : 0;
  // The system call takes an int length, so longer texts give an empty result, as null does.
  if (units == 0 || units > INT_MAX) return std::string();
  const int size = static_cast<int>(units);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, size, &text[0], bytes, nullptr, nullptr);
  return text;
}

std::filesystem::path GYRFilePath(const char* text) {
  std::wstring wide;
  return GYRWideFromUtf8(text, wide) ? std::filesystem::path(wide) : std::filesystem::path();
}

#else

std::filesystem::path GYRFilePath(const char* text) {
  return text ? std::filesystem::path(text) : std::filesystem::path();
}

#endif
