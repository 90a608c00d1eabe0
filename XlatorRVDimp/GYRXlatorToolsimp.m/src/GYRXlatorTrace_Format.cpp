// Bounded formatting and the trace-mode switches.
#include "GYRXlatorTrace.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include "GYRXlatorFastFormat.h"
#include "GYRXlatorVarsimp.h"

int XlatorTraceNOREF = 1;
int XlatorTraceNOADR = 1;
int XlatorTraceNOTAG = 0;

namespace {

// A switch as the formatters see it: read with a relaxed load, which costs what
// a plain read does; every change goes through Set.
class TraceMode {
public:
  constexpr TraceMode(int& registered, int initial) : _registered(registered), _current(initial) {}
  unsigned char Get() const { return _current.load(std::memory_order_relaxed) != 0 ? 1 : 0; }
  void Set(int value) {
    std::lock_guard<std::mutex> lock(XlatorVarsMutex());
    _registered = value;
    Publish();
  }
  // The caller holds XlatorVarsMutex.
  void Publish() { _current.store(_registered, std::memory_order_relaxed); }

private:
  int& _registered;
  std::atomic<int> _current;
};

TraceMode modeNOREF(XlatorTraceNOREF, 1);
TraceMode modeNOADR(XlatorTraceNOADR, 1);
TraceMode modeNOTAG(XlatorTraceNOTAG, 0);

// vsnprintf always terminates, so when the text fills the buffer exactly or
// overflows it, the byte at size - 1 is a zero instead of the text's. Format
// again into scratch space of size + 1 bytes to recover it; this is the rare
// path, the common one formats once, in place.
GYRXlatorPrintfLike(3, 0) void RecoverLastByte(char* buffer, unsigned int size, const char* format,
                                               va_list args) {
  constexpr std::size_t kStackBytes = 2048;
  const std::size_t scratchBytes = static_cast<std::size_t>(size) + 1;
  char stackScratch[kStackBytes];
  std::unique_ptr<char[]> heapScratch;
  char* scratch = stackScratch;
  if (scratchBytes > kStackBytes) {
    heapScratch.reset(new char[scratchBytes]);
    scratch = heapScratch.get();
  }
  std::vsnprintf(scratch, scratchBytes, format, args);
  buffer[size - 1] = scratch[size - 1];
}

} // namespace

int XlatorVsnprintf(char* buffer, unsigned int size, const char* format, va_list args) {
  if (!format || (!buffer && size != 0)) return -1;
  const int fast = XlatorFastVsnprintf(buffer, size, format, args);
  if (fast != XlatorFastFormatDeclined) return fast;
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(buffer, size, format, args);
  if (n < 0 || static_cast<unsigned int>(n) < size) {
    va_end(again);
    return n < 0 ? -1 : n;
  }
  if (size != 0) RecoverLastByte(buffer, size, format, again);
  va_end(again);
  return static_cast<unsigned int>(n) == size ? n : -1;
}

std::mutex& XlatorVarsMutex() {
  // Never destroyed: the exit function that deletes the instance may run after
  // this library's static objects are gone.
  static auto* mutex = new std::mutex;
  return *mutex;
}

void XlatorPublishTraceModes() {
  modeNOREF.Publish();
  modeNOADR.Publish();
  modeNOTAG.Publish();
}

unsigned char GYRXlatorTraceModeNOREFget() {
  return modeNOREF.Get();
}
void GYRXlatorTraceModeNOREFset(unsigned char value) {
  modeNOREF.Set(value);
}
unsigned char GYRXlatorTraceModeNOADRget() {
  return modeNOADR.Get();
}
void GYRXlatorTraceModeNOADRset(unsigned char value) {
  modeNOADR.Set(value);
}
unsigned char GYRXlatorTraceModeNOTAGget() {
  return modeNOTAG.Get();
}
void GYRXlatorTraceModeNOTAGset(unsigned char value) {
  modeNOTAG.Set(value);
}
