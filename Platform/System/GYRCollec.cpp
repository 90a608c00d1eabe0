// GYRCollec.cpp - the index error of the framework's lists and the container allocation switch.
#include "GYRCollec.h"

#include <exception>
#include <new>
#include <string>

#include "GYRInternalError.h"

// Builds and throws the error for a bad list index, and runs the switch that makes container
// allocations fail on demand. FailAfter, SetCounting and Reset change the countdown and the
// counting flag, then recompute _armed from both. Point tests _armed before an allocation and
// enters Check only when it is set. Check counts the allocation, takes one from the countdown and
// throws when it was the last.
void GYRCollecRaiseIndexError(int index, int size) {
  GYRInternalError* error = new GYRInternalError(1, "IndexOutOfRange", "GYRSystem");
  // The allocation test switch may have been left on: one more try before giving up.
  if (!error) error = new GYRInternalError(1, "IndexOutOfRange", "GYRSystem");
  if (!error) throw std::bad_alloc();
  const std::string text =
      "list index " + std::to_string(index) +
      (size > 0 ? " is outside 1.." + std::to_string(size) : " is outside the empty list");
  error->SetMessageText(text.c_str());
  error->raise();
  std::terminate(); // GYRInternalError::raise() always throws
}

// ------------------------------------------------------------------ container allocations

std::atomic<bool> GYRContainerAllocations::_armed{false};

namespace {

std::atomic<int> allocationCountdown{0};
std::atomic<bool> allocationCounting{false};
std::atomic<long> allocationsPassed{0};

// Must follow every change to the countdown or the flag: with _armed left false, Check would not
// be reached.
void RearmAllocations(std::atomic<bool>& armed) noexcept {
  armed.store(allocationCountdown.load(std::memory_order_relaxed) > 0 ||
                  allocationCounting.load(std::memory_order_relaxed),
              std::memory_order_relaxed);
}

} // namespace

void GYRContainerAllocations::FailAfter(int n) noexcept {
  allocationCountdown.store(n > 0 ? n : 0, std::memory_order_relaxed);
  RearmAllocations(_armed);
}

void GYRContainerAllocations::SetCounting(bool on) noexcept {
  allocationCounting.store(on, std::memory_order_relaxed);
  RearmAllocations(_armed);
}

long GYRContainerAllocations::Passed() noexcept {
  return allocationsPassed.load(std::memory_order_relaxed);
}

void GYRContainerAllocations::Reset() noexcept {
  allocationCountdown.store(0, std::memory_order_relaxed);
  allocationCounting.store(false, std::memory_order_relaxed);
  allocationsPassed.store(0, std::memory_order_relaxed);
  RearmAllocations(_armed);
}

void GYRContainerAllocations::Check() {
  // Counting comes first, so an allocation that is then made to fail is included in Passed.
  if (allocationCounting.load(std::memory_order_relaxed))
    allocationsPassed.fetch_add(1, std::memory_order_relaxed);
  int left = allocationCountdown.load(std::memory_order_relaxed);
  // A failed exchange reloads left, so concurrent callers each take a different step and the
  // countdown stops at 0.
  while (left > 0 && !allocationCountdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
  }
  // left holds the value before the decrement. After FailAfter(3), calls see 3, 2 and 1; the third
  // throws and later ones see 0.
  if (left != 1) return;
  RearmAllocations(_armed);
  throw std::bad_alloc();
}
