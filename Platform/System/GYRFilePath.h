// GYRFilePath.h - file paths from the framework's texts, on every system.
//
// The framework's texts are UTF-8 everywhere, paths included; Windows' system
// calls take UTF-16. GYRFilePath gives the path of a text as the standard
// library's file streams and std::filesystem take it; on Windows the two
// conversions below are what the framework's own system calls use.
#pragma once
#include <filesystem>
#include <string>

// The file path named by a UTF-8 text. On Windows a text that is not UTF-8 (or
// a null one) gives the empty path, which names no file; elsewhere the text's
// bytes are the path.
std::filesystem::path GYRFilePath(const char* text);

#if defined(_WIN32)
// The UTF-16 of a UTF-8 text; false, and wide left unchanged, when the text is
// null or not UTF-8.
bool GYRWideFromUtf8(const char* text, std::wstring& wide);
// The UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string GYRUtf8FromWide(const wchar_t* wide);
#endif
