// GYRTrace.cpp - system traces on the standard streams or in files of $GYRSysTraceDir.
#include "GYRTrace.h"

#include <cstdio>
#include <string>

#include "GYRFilePath.h"
#include "GYRGetEnv.h"
#include "GYRMakePath.h"

struct GYRTrace::Impl {
  std::string name;
  std::string prefix; // "<name>: " for a named trace on standard error
  FILE* stream = nullptr;
  bool ownsStream = false;
};

namespace {

// Holds a stream's lock, so that prefix and text go out together even when other
// traces share the stream.
class StreamLock {
public:
  explicit StreamLock(FILE* stream) : _stream(stream) {
#if defined(_WIN32)
    _lock_file(_stream);
#else
    flockfile(_stream);
#endif
  }
  ~StreamLock() {
#if defined(_WIN32)
    _unlock_file(_stream);
#else
    funlockfile(_stream);
#endif
  }
  StreamLock(const StreamLock&) = delete;
  StreamLock& operator=(const StreamLock&) = delete;

private:
  FILE* _stream;
};

// The file of a named trace, or null when no folder is set or it cannot be opened
// (the trace then writes to standard error, so nothing is lost). Written byte for
// byte as printed, on Windows too (no line-end translation).
FILE* OpenTraceFile(const std::string& name) {
  const char* folder = GYRGetEnv("GYRSysTraceDir");
  if (!folder || !*folder) return nullptr;
  const std::string path = GYRJoinPath(folder, (name + ".systrace").c_str());
#if defined(_WIN32)
  return _wfopen(GYRFilePath(path.c_str()).c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

} // namespace

GYRTrace::GYRTrace(const char* name, int active) : _impl(new Impl), _active(active) {
  _impl->name = name ? name : "STDERR";
  if (_impl->name == "STDOUT") {
    _impl->stream = stdout;
  } else if (_impl->name == "STDERR") {
    _impl->stream = stderr;
  } else if (FILE* file = OpenTraceFile(_impl->name)) {
    _impl->stream = file;
    _impl->ownsStream = true;
  } else {
    _impl->stream = stderr;
    _impl->prefix = _impl->name + ": ";
  }
}

GYRTrace::~GYRTrace() {
  if (_impl->ownsStream) std::fclose(_impl->stream);
  delete _impl;
}

int GYRTrace::TraPut(const char* text) {
  if (!_active || !text) return 0;
  FILE* stream = _impl->stream;
  const StreamLock lock(stream);
  bool ok = _impl->prefix.empty() || std::fputs(_impl->prefix.c_str(), stream) >= 0;
  ok = ok && std::fputs(text, stream) >= 0;
  ok = std::fflush(stream) == 0 && ok;
  return ok ? 1 : 0;
}

const char* GYRTrace::GetName() const noexcept {
  return _impl->name.c_str();
}
