// GYRModelerFaults.h - fault injection into the modeler, for tests.
//
// A test drives the error paths of code that calls the modeler without fake
// geometry: it makes the Nth modeler call from now raise a GYRModelerError
// (GYRModelerErrInjectedFault), makes the next operator creation give null,
// makes the next class allocation yield null, makes the Nth container
// allocation from now throw std::bad_alloc, or makes the next error guard fail
// to be set up. All switches are off unless a test turns them on; while every
// switch is off and counting is off, a fault point or a container allocation
// costs one relaxed atomic load.
//
// Fault points are the modeler calls that can fail in a real modeler:
//   - GYRGeoFactory: every Create... operation;
//   - GYRBody: CreateDomain, CreateVertex, AddDomain, Completed;
//   - GYRDomain::AddCell, GYRVertex::SetGeometry, GYRPointGroup::AddPoint;
//   - GYRCurve: GetLimits, SetLimits, both Eval forms; GYRPCurve::GetSupport;
//     GYRBSplineCurve::IsClosed, GYRPBSplineCurve::IsClosed;
//   - GYRFace::GetArea;
//   - GYRSurface: IsClosedU, IsClosedV, GetLimits, Eval;
//   - GYRCreateVertex, GYRCreateTopWire, GYRCreateTopSkin, GYRCreateTopAssemble,
//     and the operators' Run and GetResult;
//   - GYRDynCreateMassProperties1D and both GetLength forms;
//   - GYRCX_NRVD::GetDebug and SaveObjects.
// Never a fault point: type name, type test, tag, reference value, SetTypeName,
// GetContainer, Remove, LiveObjectCount and the other counting accessors, the
// records (GYRFaceLoop and GYRBSplineData included), a spline's GetData and
// GetControlPoint, a face's GetLoopCount and GetLoop, the lists, deleting an
// operator or a mass-properties object, destructors, GYRMathDebug,
// GYRTQAMEM_AtExit, GetRecordDirectory.
//
// Container allocations (for FailAllocationAfter) are the allocations of the
// framework's lists (every GYRList..., GYRRawColl..., GYRListPtr... that grows
// or is made with an initial size) and of the containers the modeler keeps in
// its objects: the factory's tables, what a geometry owns, a body's domains, a
// domain's cells, a point group's points, the pieces of a wire operator and the
// bodies of an assemble operator. Each is the real growth of such a container:
// an append into room already made allocates nothing. A modeler operation that
// fails on one leaves nothing behind, as for any other failure.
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
  // The n-th container allocation from now (1: the very next one) throws
  // std::bad_alloc (GYRContainerAllocations); n <= 0 switches it off.
  static void FailAllocationAfter(int n) noexcept;
  // The next RVDTkCompatCtx set up raises a GYRInternalError (GuardSetUp) instead.
  static void FailNextGuard() noexcept;
  // Counting of fault points and of container allocations: off by default; Reset clears the counts.
  static void SetCounting(bool on) noexcept;
  // Fault points passed while counting was on, since the last Reset.
  static long FaultPointsPassed() noexcept;
  // Container allocations made while counting was on, since the last Reset.
  static long AllocationsPassed() noexcept;
  // Everything off, counts cleared.
  static void Reset() noexcept;

  // Called by every fault point; raises the injected error when the countdown reaches it.
  static void Check(const char* operation);
  // Called by every operator creation: true when it must give null (consumes the switch).
  static bool OperatorCreationFails() noexcept;
};
