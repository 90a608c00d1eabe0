// Trace channels: destinations, prints and the current-channel table.
#include "GYRXlatorTrace.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "GYRGetEnv.h"
#include "GYRMakePath.h"
#include "GYRMathDebug.h"
#include "GYRTrace.h"
#include "GYRXlatorOutFile.h"
#include "GYRXlatorVarsimp.h"

namespace {

// Valid channel types run from 0 to 4, each with one slot for its current channel.
constexpr int kSlotCount = 5;
constexpr int kMaxPathChars = 259;
constexpr int kSystemTraceSize = 1024;

// Channels of other threads are published with release and looked up with
// acquire, so a channel found here is seen wholly constructed.
std::atomic<GYRXlatorTrace*> currentTraces[kSlotCount] = {};

bool IsSlot(GYRXlatorTraceType type) {
  return type >= 0 && type < kSlotCount;
}

const char* TraceDirectory() {
  // Both are looked up, in this order, whichever is used.
  const char* traceDir = GYRGetEnv("GYRTraceDir");
  const char* qtsOut = GYRGetEnv("ZRB_QTS_OUT");
  // A variable that is set but empty counts as unset, so the search moves on to the next choice.
  if (traceDir && *traceDir) return traceDir;
  if (qtsOut && *qtsOut) return qtsOut;
  return "/tmp";
}

} // namespace

GYRXlatorTrace::GYRXlatorTrace(int activation, GYRXlatorTraceType type, const char* name) {
  // Registers the library variables before the channel is set up. Once they exist, further calls
  // change nothing.
  Create_GYRXlatorVars();
  Construct(activation, type, name);
}

GYRXlatorTrace::GYRXlatorTrace(const char* firstText, const char* secondText, int activation,
                               GYRXlatorTraceType type, const char* name) {
  Create_GYRXlatorVars();
  // Both texts must be in place before Construct, which passes them on when it creates a system
  // trace.
  _firstText = firstText;
  _secondText = secondText;
  Construct(activation, type, name);
}

// A copy does not enter itself in the table of current channels.
GYRXlatorTrace::GYRXlatorTrace(const GYRXlatorTrace& other) = default;
GYRXlatorTrace& GYRXlatorTrace::operator=(const GYRXlatorTrace& other) = default;

GYRXlatorTrace::~GYRXlatorTrace() {
  // Out of the table first, so that a lookup never finds a channel being torn down.
  for (std::atomic<GYRXlatorTrace*>& slot : currentTraces) {
    // Set anew for each slot, because a failed exchange overwrites it with the slot's content.
    // Slots that hold another channel are left alone.
    GYRXlatorTrace* self = this;
    slot.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
  }
  DeleteAllocated();
}

void GYRXlatorTrace::Construct(int activation, GYRXlatorTraceType type, const char* name) {
  _activation = activation;
  SetTraceTypeName(type, name);
  MakeTrace_a_sec();
  // Publishing comes last, so a lookup from another thread cannot find a channel whose destination
  // is still being opened.
  SetStaticTrace(type);
}

void GYRXlatorTrace::SetTraceTypeName(GYRXlatorTraceType type, const char* name) {
  switch (type) {
  case GYRXlatorTraceFile:
  case GYRXlatorTraceSystem:
    // These types need a name. Without one, the channel keeps its former type, name and open
    // destination.
    if (!name || !*name) return;
    DeleteAllocated();
    _type = type;
    _traceName = name;
    return;
  case GYRXlatorTraceStdout:
    DeleteAllocated();
    _type = type;
    _traceName = "STDOUT";
    return;
  case GYRXlatorTraceStderr:
    DeleteAllocated();
    _type = type;
    _traceName = "STDERR";
    return;
  default:
    return;
  }
}

void GYRXlatorTrace::MakeTrace_a_sec() {
  // Closing the old destination first allows repeated calls. If nothing can be opened afterwards,
  // the channel stays silent and its prints return 0.
  DeleteAllocated();
  switch (_type) {
  case GYRXlatorTraceFile:
    MakeTraceFile();
    return;
  case GYRXlatorTraceStdout:
  case GYRXlatorTraceStderr:
    MakeTraceSystem();
    // Set at each rebuild, so a value given earlier through SetForceFlush does not survive
    // MakeTrace.
    _forceFlush = 1;
    return;
  case GYRXlatorTraceSystem:
    MakeTraceSystem();
    return;
  default:
    return;
  }
}

void GYRXlatorTrace::MakeTraceFile() {
  // Cleared before the checks, so that an early return does not leave the path of a previous file
  // behind.
  _fullName.Clear();
  if (_traceName.IsEmpty()) return;
  const char* directory = TraceDirectory();
  // The added 1 leaves room for a separator: "a.txt" in "/tmp" counts 5 + 1 + 4 = 10 characters.
  const int chars = _traceName.GetLengthInChar() + 1 + GYRUnicodeString(directory).GetLengthInChar();
  if (chars > kMaxPathChars) return;
  char path[GYRMakePathBufferSize];
  GYRMakePath(directory, GetTraceName(), path, sizeof path);
  if (!*path) return;
  _file = GYRXlatorOutFile::Open(path);
  // Stores the path that was tried, whether or not a file was opened; IsActive tells the
  // difference.
  _fullName = path;
}

void GYRXlatorTrace::MakeTraceSystem() {
  GYRMathDebug* debug = GYRMathDebug::GetDebugOnly();
  // Without a debug object there is no system trace.
  if (!debug) return;
  _sysTrace.reset(debug->CreateTrace(_firstText.ConvertToChar(), _secondText.ConvertToChar(),
                                     _activation != 0, GetTraceName(), kSystemTraceSize));
}

void GYRXlatorTrace::MakeTrace(const GYRUnicodeString& text) {
  // Reopens the destination before printing, so whatever was open until now is closed.
  MakeTrace_a_sec();
  PrintCUS(text);
}

void GYRXlatorTrace::DeleteAllocated() {
  _sysTrace.reset();
  _file.reset();
}

void GYRXlatorTrace::SetStaticTrace(GYRXlatorTraceType type) {
  if (IsSlot(type)) currentTraces[type].store(this, std::memory_order_release);
}

void GYRXlatorTrace::SetForceFlush(int value) {
  // Ignored for file and system channels.
  if (_type == GYRXlatorTraceStdout || _type == GYRXlatorTraceStderr) _forceFlush = value;
}

void GYRXlatorTrace::FlushStdStreams() const {
  if (!_forceFlush) return;
  std::fflush(stdout);
  std::fflush(stderr);
}

int GYRXlatorTrace::PrintCString(const char* text) const {
  if (!text) return 0;
  int result = 0;
  if (_type == GYRXlatorTraceFile && _file) {
    _file->Write(text, std::strlen(text));
    // Reports that a file was there to write to, not the outcome of the write.
    result = 1;
  } else if (_sysTrace) {
    result = _sysTrace->TraPut(text);
  }
  // Runs even if nothing was printed, and flushes both standard streams whichever one the channel
  // is for.
  FlushStdStreams();
  return result;
}

int GYRXlatorTrace::PrintCUS(const GYRUnicodeString& text) const {
  return PrintCString(text.ConvertToChar());
}

int GYRXlatorTrace::IsActive() const {
  // An open file counts as active whatever the activation argument was; other channels ask their
  // system trace.
  if (_type == GYRXlatorTraceFile) return _file ? 1 : 0;
  return _sysTrace ? _sysTrace->GetActivity() : 0;
}

GYRXlatorTrace* GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceType type) {
  // An unknown type or an empty slot gives null. The table does not own the channel, so the
  // pointer is valid only until that channel is destroyed.
  return IsSlot(type) ? currentTraces[type].load(std::memory_order_acquire) : nullptr;
}

GYRTrace* GYRXlatorTrace::GetSysTrace() const {
  // The channel keeps ownership, and the pointer becomes invalid when the destination is rebuilt
  // or dropped.
  return _sysTrace.get();
}
const GYRUnicodeString& GYRXlatorTrace::GetRefCUSTraceNameConst() const {
  return _traceName;
}
const GYRUnicodeString& GYRXlatorTrace::GetRefCUSFullConst() const {
  return _fullName;
}
const char* GYRXlatorTrace::GetTraceName() const {
  return _traceName.ConvertToChar();
}
GYRXlatorTraceType GYRXlatorTrace::GetTraceType() const {
  return _type;
}
