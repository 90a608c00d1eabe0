// GYRModelerFaults.cpp - the fault switches: one armed flag in front of a slow path.
#include "GYRModelerFaults.h"

#include <string>

#include "GYRBaseUnknown.h"
#include "GYRContainerAllocator.h"
#include "GYRModelerBuilder.h"
#include "RVDTkCompatCtx.h"

// Keeps process-wide switches that make chosen modeler calls fail. The countdown, the operator
// switch and counting live here, and Rearm folds them into this one flag whenever a setter changes
// them or a fault uses one up. Check and OperatorCreationFails consume the switches, while the
// allocation and guard switches are passed on to the classes that act on them and leave this flag
// alone.
std::atomic<bool> GYRModelerFaultsArmed{false};

namespace {

std::atomic<int> countdown{0};
std::atomic<bool> failOperator{false};
std::atomic<bool> counting{false};
std::atomic<long> passed{0};

void Rearm() noexcept {
  bool on = countdown.load(std::memory_order_relaxed) > 0 || failOperator.load(std::memory_order_relaxed) ||
            counting.load(std::memory_order_relaxed);
  GYRModelerFaultsArmed.store(on, std::memory_order_relaxed);
}

} // namespace

void GYRModelerFaults::FailCallAfter(int n) noexcept {
  countdown.store(n > 0 ? n : 0, std::memory_order_relaxed);
  Rearm();
}

void GYRModelerFaults::FailNextOperatorCreation() noexcept {
  failOperator.store(true, std::memory_order_relaxed);
  Rearm();
}

void GYRModelerFaults::FailNextAllocation() noexcept {
  GYRBaseUnknown::FailNextAllocation();
}

void GYRModelerFaults::FailAllocationAfter(int n) noexcept {
  GYRContainerAllocations::FailAfter(n);
}

void GYRModelerFaults::FailNextGuard() noexcept {
  RVDTkCompatCtx::FailNextSetUp(true);
}

void GYRModelerFaults::SetCounting(bool on) noexcept {
  // Switching counting off keeps the totals, so a test can stop first and read them afterwards.
  counting.store(on, std::memory_order_relaxed);
  GYRContainerAllocations::SetCounting(on);
  Rearm();
}

long GYRModelerFaults::FaultPointsPassed() noexcept {
  return passed.load(std::memory_order_relaxed);
}

long GYRModelerFaults::AllocationsPassed() noexcept {
  return GYRContainerAllocations::Passed();
}

void GYRModelerFaults::Reset() noexcept {
  countdown.store(0, std::memory_order_relaxed);
  failOperator.store(false, std::memory_order_relaxed);
  counting.store(false, std::memory_order_relaxed);
  passed.store(0, std::memory_order_relaxed);
  GYRContainerAllocations::Reset();
  RVDTkCompatCtx::FailNextSetUp(false);
  Rearm();
}

void GYRModelerFaults::Check(const char* operation) {
  // Counted before the countdown is looked at, so a call that is about to fail is included.
  if (counting.load(std::memory_order_relaxed)) passed.fetch_add(1, std::memory_order_relaxed);
  int left = countdown.load(std::memory_order_relaxed);
  // A failed exchange reloads left, so concurrent callers each take a different number. After
  // FailCallAfter(3) successive calls see 3, 2 and 1, and the one that sees 1 raises. At 0 the
  // loop is skipped and nothing goes negative.
  while (left > 0 && !countdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
  }
  if (left != 1) return;
  // The countdown is now 0. The flag must be recomputed before the throw leaves this function, or
  // it would stay up for a spent switch.
  Rearm();
  std::string text = std::string(operation) + ": injected fault";
  GYRModelerRaise(GYRModelerErrInjectedFault, text.c_str(), __FILE__, __LINE__);
}

bool GYRModelerFaults::OperatorCreationFails() noexcept {
  if (!GYRModelerFaultsArmed.load(std::memory_order_relaxed)) return false;
  // The flag may be up for another switch, so this one decides. Exchange reads and clears in one
  // step, letting a single creation fail per request.
  bool fail = failOperator.exchange(false, std::memory_order_relaxed);
  if (fail) Rearm();
  return fail;
}
