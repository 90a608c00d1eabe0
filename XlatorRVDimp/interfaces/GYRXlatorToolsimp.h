// GYRXlatorToolsimp.h - export macro of the translator tools library.
//
// Only what this macro marks is exported. GYRXlatorToolsimp_BUILDING is defined
// while the library itself is compiled; translators include the headers without
// it. On Linux the library is built with hidden visibility and the macro makes
// a name visible; on Windows it exports the name from the DLL, and a translator
// sees it imported from there (GYRXlatorToolsimp_STATIC: linked from a static
// archive of the library's objects instead, as the library's own tests do).
#pragma once

#if defined(_WIN32)
#if defined(GYRXlatorToolsimp_BUILDING)
#define ExportedByGYRXlatorToolsimp __declspec(dllexport)
#elif defined(GYRXlatorToolsimp_STATIC)
#define ExportedByGYRXlatorToolsimp
#else
#define ExportedByGYRXlatorToolsimp __declspec(dllimport)
#endif
#elif defined(GYRXlatorToolsimp_BUILDING)
#define ExportedByGYRXlatorToolsimp __attribute__((visibility("default")))
#else
#define ExportedByGYRXlatorToolsimp
#endif

// printf-style entry points: callers get the compiler's format warnings. The
// library formats with the C99 printf of its runtime, on Windows too (not the
// system's own dialect, which the compiler's plain "printf" checks there).
#if defined(_WIN32) && defined(__GNUC__)
#define GYRXlatorPrintfLike(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#elif defined(__GNUC__)
#define GYRXlatorPrintfLike(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define GYRXlatorPrintfLike(fmt, first)
#endif

// Marker of the library: takes nothing, returns 1.
ExportedByGYRXlatorToolsimp int MORVANE_TRB7_INTERNAL_GYRXlatorToolsimp();
