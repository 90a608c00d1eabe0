// GYRMathDebug.h - the mathematics debug switch and its debug object.
//
// There is a debug object when the environment variable GYRMathDebug is set to
// a non-empty value other than "0" at the first query. Callers test
//   GYRMathDebug::_Once || GYRMathDebug::GetDebugOnly()
// and then use GYRMathDebug::_Debug (null when the switch is off). GetDebugOnly
// makes the first query once (thread-safe) and sets _Once to 1; tests switch
// the object on or off with SetDebugForTests. Nothing here is a fault point.
#pragma once

class GYRTrace;

class GYRMathDebug {
public:
  // Nonzero once the first query was made.
  static int _Once;
  // The debug object, or null when the switch is off.
  static GYRMathDebug* _Debug;

  // Makes the first query when none was made; the debug object or null.
  static GYRMathDebug* GetDebugOnly();
  // Tests: the switch on (a debug object) or off, as if queried.
  static void SetDebugForTests(bool on);

  // A new system trace named name (caller deletes it), active when active is
  // true; null when name is null. The texts and size are accepted for callers' sake.
  GYRTrace* CreateTrace(const char* text1, const char* text2, bool active, const char* name, int size) const;
};
