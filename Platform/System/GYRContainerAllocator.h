// GYRContainerAllocator.h - the allocator of the platform's containers, with a failure switch for tests.
//
// The framework's lists (GYRList) and the containers the modeler keeps inside
// its objects allocate through GYRContainerAllocator, so that a test can make
// the n-th of these allocations from now throw std::bad_alloc, as memory
// running out would, and drive every caller's clean-up on it. Tests reach the
// switch through GYRModelerFaults::FailAllocationAfter. While the switch and
// counting are off, an allocation costs one relaxed atomic load more.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class GYRContainerAllocations {
public:
  // The n-th container allocation from now (1: the very next one) throws
  // std::bad_alloc; n <= 0 switches the countdown off.
  static void FailAfter(int n) noexcept;
  // Counting of container allocations: off by default; Reset clears the count.
  static void SetCounting(bool on) noexcept;
  // Container allocations made while counting was on, since the last Reset.
  static long Passed() noexcept;
  // Countdown and counting off, count cleared.
  static void Reset() noexcept;

  // Called before every container allocation; throws std::bad_alloc when the countdown reaches it.
  static void Point() {
    if (_armed.load(std::memory_order_relaxed)) Check();
  }

private:
  static void Check();
  static std::atomic<bool> _armed; // countdown or counting on
};

template <class T>
class GYRContainerAllocator {
public:
  using value_type = T;

  GYRContainerAllocator() noexcept = default;
  template <class U>
  GYRContainerAllocator(const GYRContainerAllocator<U>&) noexcept {} // NOLINT: converting, as allocators are

  T* allocate(std::size_t n) {
    GYRContainerAllocations::Point();
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
};

template <class T, class U>
bool operator==(const GYRContainerAllocator<T>&, const GYRContainerAllocator<U>&) noexcept {
  return true;
}
template <class T, class U>
bool operator!=(const GYRContainerAllocator<T>&, const GYRContainerAllocator<U>&) noexcept {
  return false;
}

// The platform's growable array and hash table.
template <class T>
using GYRVector = std::vector<T, GYRContainerAllocator<T>>;
template <class Key, class T>
using GYRHashMap = std::unordered_map<Key, T, std::hash<Key>, std::equal_to<Key>,
                                      GYRContainerAllocator<std::pair<const Key, T>>>;
