// GYRModelerFaults.h - fault injection into the modeler, for tests.
//
// A test drives the error paths of code that calls the modeler without fake
// geometry: it makes the Nth modeler call from now raise a GYRModelerError
// (GYRModelerErrInjectedFault), makes the next operator creation give null, or
// makes the next class allocation yield null. All switches are off unless a
// test turns them on; while every switch is off and counting is off, a fault
// point costs one relaxed atomic load.
//
// Fault points are the modeler calls that can fail in a real modeler:
//   - GYRGeoFactory: every Create... operation;
//   - GYRBody: CreateDomain, CreateVertex, AddDomain, Completed;
//   - GYRDomain::AddCell, GYRVertex::SetGeometry, GYRPointGroup::AddPoint;
//   - GYRCurve: GetLimits, SetLimits, both Eval forms; GYRPCurve::GetSupport;
//   - GYRSurface: IsClosedU, IsClosedV, GetLimits, Eval;
//   - GYRCreateVertex, GYRCreateTopWire, GYRCreateTopSkin, GYRCreateTopAssemble,
//     and the operators' Run and GetResult;
//   - GYRDynCreateMassProperties1D and both GetLength forms;
//   - GYRCX_NRVD::GetDebug and SaveObjects.
// Never a fault point: type name, type test, tag, reference value, SetTypeName,
// GetContainer, Remove, LiveObjectCount and the other counting accessors, the
// records, the lists, deleting an operator or a mass-properties object,
// destructors, GYRMathDebug, GYRTQAMEM_AtExit, GetRecordDirectory.
//
// Operator creations (for FailNextOperatorCreation): GYRCreateTopWire,
// GYRCreateTopSkin, GYRCreateTopAssemble and GYRDynCreateMassProperties1D.
// The switches are process-wide; tests that use them run on one thread.
#pragma once

class GYRModelerFaults {
public:
  // The n-th fault point from now (1: the very next one) raises a modeler error;
  // n <= 0 switches the countdown off.
  static void FailCallAfter(int n) noexcept;
  // The next operator creation gives null (and makes nothing).
  static void FailNextOperatorCreation() noexcept;
  // The next class allocation of the process yields null (GYRBaseUnknown::FailNextAllocation):
  // a factory creation then gives null, an operator run raises GYRModelerErrNoMemory.
  static void FailNextAllocation() noexcept;
  // Counting of fault points: off by default; Reset clears the count.
  static void SetCounting(bool on) noexcept;
  // Fault points passed while counting was on, since the last Reset.
  static long FaultPointsPassed() noexcept;
  // Everything off, count cleared.
  static void Reset() noexcept;

  // Called by every fault point; raises the injected error when the countdown reaches it.
  static void Check(const char* operation);
  // Called by every operator creation: true when it must give null (consumes the switch).
  static bool OperatorCreationFails() noexcept;
};
