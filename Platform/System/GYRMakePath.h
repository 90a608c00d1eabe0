// GYRMakePath.h - joins a directory and a file name into a path.
#pragma once
#include <cstddef>
#include <string>

// Size of a buffer that holds any path of at most 259 characters in UTF-8.
constexpr std::size_t GYRMakePathBufferSize = 1040;

// directory + "/" + name. No separator is added after an empty directory or one
// that already ends with one: "/", and on Windows also "\" or a drive ("C:",
// which names that drive's current folder). A null part counts as empty.
std::string GYRJoinPath(const char* directory, const char* name);

// Writes GYRJoinPath(directory, name), terminated, into buffer. When the joined
// path does not fit in bufferSize bytes the buffer receives the empty text.
void GYRMakePath(const char* directory, const char* name, char* buffer,
                 std::size_t bufferSize = GYRMakePathBufferSize);
