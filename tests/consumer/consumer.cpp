// A tiny translator built against the installed library: it opens a file
// channel, formats a point into a line of it, and decodes a selector. Exits
// nonzero, saying why, when anything differs from what the library promises.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GYRMathPoint.h"
#include "GYRXlatorTools.h"

namespace {

// Selectors are read only in the modeler's debug mode; a value set from outside is kept.
void DebugModeOn() {
  if (std::getenv("GYRMathDebug")) return;
#if defined(_WIN32)
  _putenv_s("GYRMathDebug", "1");
#else
  ::setenv("GYRMathDebug", "1", 0);
#endif
}

} // namespace

int main() {
  DebugModeOn();
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, "xlator_consumer.trace");
  if (!trace.IsActive()) {
    std::fprintf(stderr, "xlator_consumer: no trace file\n");
    return 1;
  }
  GYRUnicodeString line("point");
  AddStrPoint(GYRMathPoint(1, 2.5, -3), line, " : ", "\n", nullptr);
  if (!trace.PrintCUS(line) || std::strcmp(line.ConvertToChar(), "point : (1.000,2.500,-3.000)\n") != 0) {
    std::fprintf(stderr, "xlator_consumer: unexpected line \"%s\"\n", line.ConvertToChar());
    return 1;
  }
  XlatorDecodeData data;
  Init_XlatorDecodeData(data);
  const int found = GYRXlatorDecodeTool::CStrFind_K("i3.k12.n5", 12, data);
  if (found != 12 || Get_XlatorDecodeData_PosDecoded(data) != 2) {
    std::fprintf(stderr, "xlator_consumer: CStrFind_K gave %d at %d\n", found,
                 Get_XlatorDecodeData_PosDecoded(data));
    return 1;
  }
  std::printf("xlator_consumer: %s written, selector decoded\n", trace.GetRefCUSFullConst().ConvertToChar());
  return 0;
}
