// GYRXlatorSaveQ7_Savers.cpp - the native-file saver, the text-file saver and the save trace.
#include "GYRXlatorSaveQ7.h"

#include <atomic>
#include <cstdarg>
#include <fstream>
#include <string>

#include "GYRCX_NRVD.h"
#include "GYRFilePath.h"
#include "GYRGeometry.h"
#include "GYRListPtrGYRIRVDObject.h"
#include "GYRXlatorDebugSwitch.h"
#include "GYRXlatorSaveQ7Internal.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorStrToolsInternal.h"
#include "GYRXlatorTrace.h"

namespace {

// Calls of XlatorSaveQ7Text so far; the number in each text file's name.
std::atomic<int> textFileCounter{0};

void TraceGeometry(const GYRGeometry* geometry, int position, int count) {
  GYRUnicodeString line;
  AddStr(line, "XlatorSaveQ7NRVD : _save_geom_ : %d/%d", position, count);
  AddStrTypTag(geometry, line, " : ", nullptr);
  XlatorSaveTracePrint("%s\n", line.ConvertToChar());
}

void TraceFile(const GYRUnicodeString& base) {
  GYRUnicodeString line;
  AddStr(line, "XlatorSaveQ7NRVD : create_NRVD_file %s.NRVD", base.ConvertToChar());
  XlatorSaveTracePrint("%s\n", line.ConvertToChar());
}

} // namespace

int XlatorSaveTraceIsOn() {
  const GYRXlatorTrace* channel = GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceStdout);
  if (!XlatorMathDebugIsOn()) return 0;
  if (!channel) return 0;
  return channel->IsActive();
}

void XlatorSaveTracePrint(const char* format, ...) {
  const GYRXlatorTrace* channel = GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceStdout);
  if (!channel || !channel->IsActive() || !format) return;
  char buffer[kXlatorFormatBufferSize];
  va_list args;
  va_start(args, format);
  XlatorFormatCut(buffer, format, args);
  va_end(args);
  channel->PrintCString(buffer);
}

void XlatorSaveQ7NRVD(const char* name, const char* prefix, const GYRXlatorSaveQ7Collector& collector) {
  if (!name) return;
  // Decided at the first save with a name, once even when threads arrive together.
  static const int traceOn = XlatorSaveTraceIsOn();

  GYRUnicodeString base(prefix);
  XlatorAppendLiteral(base, "_");
  base.Append(name);

  GYRListPtrGYRIRVDObject objects;
  const int count = collector.Size();
  for (int i = 0; i < count; ++i) {
    GYRGeometry* geometry = collector.GetGeometry(i);
    if (!geometry) continue;
    objects.Append(geometry);
    if (traceOn) TraceGeometry(geometry, i + 1, count);
  }
  if (objects.Size() == 0) return;

  if (traceOn) TraceFile(base);
  if (const GYRCX_NRVD* saver = GYRCX_NRVD::GetDebug(base.ConvertToChar(), "", 0))
    saver->SaveObjects(objects, "", nullptr, 0);
}

void XlatorSaveQ7Text(const char* name, const char* prefix, const char* directory,
                      const GYRUnicodeString& text) {
  const char* folder = GYRCX_NRVD::GetRecordDirectory();
  if (!folder) folder = directory ? directory : "/tmp";
  const int number = textFileCounter.fetch_add(1, std::memory_order_relaxed) + 1;

  std::string path(folder);
  path += '/';
  if (prefix) path += prefix;
  path += name ? name : "ErrorModel";
  path += '_';
  path += std::to_string(number);
  path += ".txt";

  // A file that cannot be opened or written leaves the stream failed; nothing is
  // reported. The text's bytes as they are, on Windows too (no line-end translation).
  std::ofstream file(GYRFilePath(path.c_str()), std::ios::out | std::ios::trunc | std::ios::binary);
  file.write(text.ConvertToChar(), text.GetLengthInByte());
}
