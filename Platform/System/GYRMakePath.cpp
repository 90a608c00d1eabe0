// GYRMakePath.cpp - directory and file name joined, with the system's separators.
#include "GYRMakePath.h"

#include <cstring>

namespace {

bool EndsWithSeparator(const std::string& directory) {
  const char last = directory.back();
#if defined(_WIN32)
  return last == '/' || last == '\\' || (directory.size() == 2 && last == ':');
#else
  return last == '/';
#endif
}

} // namespace

std::string GYRJoinPath(const char* directory, const char* name) {
  std::string path = directory ? directory : "";
  if (!path.empty() && !EndsWithSeparator(path)) path.push_back('/');
  path += name ? name : "";
  return path;
}

void GYRMakePath(const char* directory, const char* name, char* buffer, std::size_t bufferSize) {
  if (!buffer || bufferSize == 0) return;
  // Joined aside first: either part may be the buffer itself (a path extended in place).
  const std::string path = GYRJoinPath(directory, name);
  if (path.size() >= bufferSize) {
    buffer[0] = '\0';
    return;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
}
