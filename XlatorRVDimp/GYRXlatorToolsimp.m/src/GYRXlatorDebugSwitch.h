// GYRXlatorDebugSwitch.h - how the library asks the modeler's mathematics debug switch; not exported.
//
// The decode tool's two caches and the save trace switch ask here, once each,
// so that they all read the debug state the same way.
#pragma once
#include "GYRMathDebug.h"

// True when GYRMathDebug has a debug object right now: its one-time flag _Once
// is set or GetDebugOnly() gives one, and then _Debug is not null.
// GetDebugOnly is asked first: it makes the platform's first query under the
// platform's own one-time guard, so that reading _Once afterwards cannot race
// with a first query that another thread makes at the same moment.
inline bool XlatorMathDebugIsOn() {
  GYRMathDebug* const only = GYRMathDebug::GetDebugOnly();
  if (!GYRMathDebug::_Once && !only) return false;
  return GYRMathDebug::_Debug != nullptr;
}
