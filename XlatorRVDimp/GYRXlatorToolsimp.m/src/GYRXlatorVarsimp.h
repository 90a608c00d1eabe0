// GYRXlatorVarsimp.h - internals of the library variables (not exported).
//
// The three trace-mode switches are plain process-wide integers so that the
// registry of GYRXlatorVars can hold their addresses as its variables. The
// trace channel constructor calls Create_GYRXlatorVars; Delete_GYRXlatorVars is
// the exit function it registers with the platform.
#pragma once

extern int XlatorTraceNOREF; // 1 when the library is loaded
extern int XlatorTraceNOADR; // 1 when the library is loaded
extern int XlatorTraceNOTAG; // 0 when the library is loaded

// 1 when it created the single GYRXlatorVars (and read the environment), 0
// when the instance already existed.
int Create_GYRXlatorVars();
// Destroys the instance; the switches keep their values. Always 0.
int Delete_GYRXlatorVars();
