// GYRTQAMEM_AtExit.h - the platform's exit registry.
//
// Functions registered here run when the process exits, the last registered
// first; a function registered while they run runs too. Tests run them on
// demand with GYRTQAMEM_RunExitFunctions. Safe to call from several threads.
#pragma once

// Registers a function (null is ignored); its result is ignored.
void GYRTQAMEM_AtExit(int (*function)());
// Runs the registered functions now, last first, and forgets them; the number run.
int GYRTQAMEM_RunExitFunctions();
