// GYRXlatorSaveQ7Internal.h - the trace switch and trace print of the native-file saver; not exported.
//
// XlatorSaveQ7NRVD asks XlatorSaveTraceIsOn once, at its first call with a
// name, and keeps the answer; each line is then printed with
// XlatorSaveTracePrint, which looks the standard-output channel up again on
// every print, so a channel that is gone or inactive silences the line.
#pragma once
#include "GYRXlatorToolsimp.h"

// Nonzero when the mathematics debug switch has a debug object and the current
// GYRXlatorTraceStdout channel exists and is active. Asks anew on every call.
int XlatorSaveTraceIsOn();

// Formats into a 2000-byte buffer, cut to the first 1999 bytes, and prints it
// on the current GYRXlatorTraceStdout channel when that exists and is active.
// A null format prints nothing.
void XlatorSaveTracePrint(const char* format, ...) GYRXlatorPrintfLike(1, 2);
