// GYRXlatorVarsimp.h - internals of the library variables (not exported).
//
// Each trace-mode switch is held twice: a plain int, whose address the registry
// of GYRXlatorVars holds as the variable it reports, and an atomic copy that
// the formatters read on every call without a lock. The setters and the
// creation of the instance change both under XlatorVarsMutex, so threads may
// set modes while others format. The trace channel constructor calls
// Create_GYRXlatorVars; Delete_GYRXlatorVars is the exit function it registers
// with the platform.
#pragma once
#include <mutex>

extern int XlatorTraceNOREF; // 1 when the library is loaded
extern int XlatorTraceNOADR; // 1 when the library is loaded
extern int XlatorTraceNOTAG; // 0 when the library is loaded

// Guards the plain switches and the creation and deletion of the instance.
std::mutex& XlatorVarsMutex();
// Copies the plain switches into the ones the formatters read; the caller
// holds XlatorVarsMutex.
void XlatorPublishTraceModes();

// 1 when it created the single GYRXlatorVars (and read the environment), 0
// when the instance already existed. Safe from any number of threads at once:
// exactly one of them creates it, and the others return once it exists.
int Create_GYRXlatorVars();
// Destroys the instance; the switches keep their values. Always 0.
int Delete_GYRXlatorVars();
