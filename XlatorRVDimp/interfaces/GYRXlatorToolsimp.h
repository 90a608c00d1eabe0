// GYRXlatorToolsimp.h - export macro of the translator tools library.
//
// The library is built with hidden visibility: only what this macro marks is
// exported. GYRXlatorToolsimp_BUILDING is defined while the library itself is
// compiled; translators include the headers without it.
#pragma once

#if defined(GYRXlatorToolsimp_BUILDING)
#define ExportedByGYRXlatorToolsimp __attribute__((visibility("default")))
#else
#define ExportedByGYRXlatorToolsimp
#endif

// printf-style entry points: callers get the compiler's format warnings.
#define GYRXlatorPrintfLike(fmt, first) __attribute__((format(printf, fmt, first)))

// Marker of the library: takes nothing, returns 1.
ExportedByGYRXlatorToolsimp int MORVANE_TRB7_INTERNAL_GYRXlatorToolsimp();
