// GYRMakePath.cpp - directory and file name joined into a bounded buffer.
#include "GYRMakePath.h"

#include <cstring>
#include <string>

void GYRMakePath(const char* directory, const char* name, char* buffer, std::size_t bufferSize) {
  if (!buffer || bufferSize == 0) return;
  // Joined aside first: either part may be the buffer itself (a path extended in place).
  std::string path = directory ? directory : "";
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path += name ? name : "";
  if (path.size() >= bufferSize) {
    buffer[0] = '\0';
    return;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
}
