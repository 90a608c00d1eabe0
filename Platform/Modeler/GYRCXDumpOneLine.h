// GYRCXDumpOneLine.h - receives the one-line description of each object the native-file saver writes.
#pragma once

class GYRCXDumpOneLine {
public:
  virtual ~GYRCXDumpOneLine() = default;
  // One "object ..." line of the native file (GYRCX_NRVD.h), without its line feed.
  virtual void DumpLine(const char* line) = 0;
};
