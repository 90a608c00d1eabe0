// GYRTrace.cpp - system traces on the standard streams or in files of $GYRSysTraceDir.
#include "GYRTrace.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "GYRGetEnv.h"
#include "GYRMakePath.h"

struct GYRTrace::Impl {
  std::string name;
  std::string prefix; // "<name>: " for a named trace on standard error
  FILE* stream = nullptr;
  bool ownsStream = false;
};

namespace {

// The file of a named trace, or null when no folder is set or it cannot be opened
// (the trace then writes to standard error, so nothing is lost).
FILE* OpenTraceFile(const std::string& name) {
  const char* folder = GYRGetEnv("GYRSysTraceDir");
  if (!folder || !*folder) return nullptr;
  const std::string file = name + ".systrace";
  std::string path(std::strlen(folder) + file.size() + 2, '\0');
  GYRMakePath(folder, file.c_str(), &path[0], path.size());
  path.resize(std::strlen(path.c_str()));
  return path.empty() ? nullptr : std::fopen(path.c_str(), "w");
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
  // Prefix and text go out together even when other traces share the stream.
  flockfile(stream);
  bool ok = _impl->prefix.empty() || std::fputs(_impl->prefix.c_str(), stream) >= 0;
  ok = ok && std::fputs(text, stream) >= 0;
  ok = std::fflush(stream) == 0 && ok;
  funlockfile(stream);
  return ok ? 1 : 0;
}

const char* GYRTrace::GetName() const noexcept {
  return _impl->name.c_str();
}
