// GYRTrace.h - the system trace: one named destination for trace texts.
//
// A trace made under "STDOUT" writes to standard output, one made under
// "STDERR" to standard error. Any other name writes to standard error with
// "<name>: " in front of each text; when the environment variable
// GYRSysTraceDir names a folder, a named trace writes to the file
// <folder>/<name>.systrace instead (created or truncated when the trace is made;
// when that file cannot be opened the trace stays on standard error with its
// prefix). A null name is taken as "STDERR". Each text is flushed as written.
#pragma once

class GYRTrace {
public:
  // active: the trace's activity integer at creation (nonzero: on).
  GYRTrace(const char* name, int active);
  ~GYRTrace();
  GYRTrace(const GYRTrace&) = delete;
  GYRTrace& operator=(const GYRTrace&) = delete;

  // Prints one text as it stands; 1 when it was written, 0 when the trace is off,
  // the text is null or the write failed.
  int TraPut(const char* text);

  // The activity integer: nonzero while the trace is on. The platform may switch
  // a trace off; TraPut then writes nothing.
  int& Activity() noexcept { return _active; }
  int GetActivity() const noexcept { return _active; }
  const char* GetName() const noexcept;

private:
  struct Impl;
  Impl* _impl;
  int _active;
};
