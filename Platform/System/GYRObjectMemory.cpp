// GYRObjectMemory.cpp - slabs of small objects per size class, free lists per thread (see GYRObjectMemory.h).
#include "GYRObjectMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if !defined(_WIN32)
#include <pthread.h>
#endif

#if defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define GYR_OBJECT_MEMORY_KNOWS_VALGRIND 1
#endif
#endif

namespace {

constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargest = 256;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kSlabBytes = std::size_t{64} * 1024;
// A slab starts with the address of the slab cut before it (all stay reachable), kept 16-aligned.
constexpr std::size_t kSlabHeader = 16;

struct Block {
  Block* next;
};

bool Plain() noexcept {
  static const bool plain = [] {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
#if defined(GYR_OBJECT_MEMORY_KNOWS_VALGRIND)
    if (RUNNING_ON_VALGRIND) return true;
#endif
    return false;
  }();
  return plain;
}

// Free blocks given back by threads that ended, and the slabs cut so far.
struct SharedPool {
  std::mutex lock;
  Block* free[kClasses] = {};
  std::atomic<bool> any[kClasses] = {};
  void* lastSlab = nullptr;
};

SharedPool& Shared() noexcept;

SharedPool* MakeShared() noexcept {
  // In static storage, never destroyed: objects may go after the process's static objects.
  alignas(SharedPool) static unsigned char storage[sizeof(SharedPool)];
  auto* pool = new (storage) SharedPool;
#if !defined(_WIN32)
  // A process forked while another thread holds the lock would find it held forever.
  ::pthread_atfork([] { Shared().lock.lock(); }, [] { Shared().lock.unlock(); },
                   [] { Shared().lock.unlock(); });
#endif
  return pool;
}

SharedPool& Shared() noexcept {
  static SharedPool* const pool = MakeShared();
  return *pool;
}

// One thread's free lists and the rest of its current slab per class. Trivial
// to construct and destroy, so that it stays usable while the thread ends.
struct ThreadCache {
  Block* free[kClasses];
  char* next[kClasses];
  char* end[kClasses];
  bool reaperSet;
};

thread_local ThreadCache cache;

// Gives a thread's free blocks and the rest of its slabs to the shared pool when the thread ends.
struct Reaper {
  Reaper() = default;
  Reaper(const Reaper&) = delete;
  Reaper& operator=(const Reaper&) = delete;
  ~Reaper() {
    ThreadCache& own = cache;
    SharedPool& shared = Shared();
    const std::lock_guard<std::mutex> hold(shared.lock);
    for (std::size_t c = 0; c < kClasses; ++c) {
      const std::size_t size = (c + 1) * kGrain;
      for (char* p = own.next[c]; p && p + size <= own.end[c]; p += size) {
        auto* block = reinterpret_cast<Block*>(p);
        block->next = own.free[c];
        own.free[c] = block;
      }
      own.next[c] = own.end[c] = nullptr;
      if (Block* first = own.free[c]) {
        Block* last = first;
        while (last->next)
          last = last->next;
        last->next = shared.free[c];
        shared.free[c] = first;
        shared.any[c].store(true, std::memory_order_relaxed);
        own.free[c] = nullptr;
      }
    }
  }
};

void SetReaper() noexcept {
  static thread_local Reaper reaper;
  cache.reaperSet = true;
}

// A block of class c when the thread's own list is empty: from the shared
// pool, else from the thread's slab, else from a new slab; null when memory runs out.
void* Refill(std::size_t c) noexcept {
  ThreadCache& own = cache;
  if (!own.reaperSet) SetReaper();
  SharedPool& shared = Shared();
  if (shared.any[c].load(std::memory_order_relaxed)) {
    const std::lock_guard<std::mutex> hold(shared.lock);
    if (Block* taken = shared.free[c]) {
      // The whole list: the thread hands them out from its own from now on.
      shared.free[c] = nullptr;
      shared.any[c].store(false, std::memory_order_relaxed);
      own.free[c] = taken->next;
      return taken;
    }
  }
  const std::size_t size = (c + 1) * kGrain;
  if (!own.next[c] || own.next[c] + size > own.end[c]) {
    char* slab = static_cast<char*>(std::malloc(kSlabBytes));
    if (!slab) return nullptr;
    {
      const std::lock_guard<std::mutex> hold(shared.lock);
      *reinterpret_cast<void**>(slab) = shared.lastSlab;
      shared.lastSlab = slab;
    }
    own.next[c] = slab + kSlabHeader;
    own.end[c] = slab + kSlabBytes;
  }
  void* block = own.next[c];
  own.next[c] += size;
  return block;
}

} // namespace

namespace gyrsystem {

void* AllocateObject(std::size_t size) noexcept {
  if (size == 0 || size > kLargest || Plain()) return std::malloc(size == 0 ? 1 : size);
  const std::size_t c = (size - 1) / kGrain;
  if (Block* block = cache.free[c]) {
    cache.free[c] = block->next;
    return block;
  }
  return Refill(c);
}

void ReleaseObject(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0 || size > kLargest || Plain()) {
    std::free(block);
    return;
  }
  const std::size_t c = (size - 1) / kGrain;
  auto* freed = static_cast<Block*>(block);
  freed->next = cache.free[c];
  cache.free[c] = freed;
}

} // namespace gyrsystem
