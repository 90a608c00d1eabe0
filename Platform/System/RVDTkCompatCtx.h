// RVDTkCompatCtx.h - the error guard.
//
// A guarded region keeps an RVDTkCompatCtx alive across its calls and catches
// the thrown handle; the caught error is taken with CatchBlockProlog and then
// either released with Flush (the error is absorbed and execution goes on) or
// passed on. An error thrown while the guard itself is being set up is not one
// of the region's: it is passed on with RVDTkCompatCtx::Rethrow, so the guard is
// built before the region's try block.
//
//   RVDTkCompatCtx ctx;                          // its set-up error reaches the caller
//   try {
//     body = MakeBody(...);                      // may raise a modeler error
//   } catch (GYRError::ThrowSmartPtr& handle) {
//     GYRError* error = GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle);
//     RemoveHalfMadeBody(body);                   // the region's own clean-up
//     Flush(error);                               // absorbed
//   }
#pragma once
#include <atomic>

#include "GYRError.h"

// The guard's state, reached from its inline members: a guard is set up around
// every guarded modeler call, so setting one up costs no call. Where the
// system's shared libraries cannot share thread-local data with their callers
// directly, the state is reached through a call instead.
namespace gyrsystem {
#if defined(__ELF__)
extern std::atomic<bool> guardSetUpArmed;
extern __thread int guardDepth __attribute__((tls_model("initial-exec")));
inline bool GuardSetUpArmed() noexcept {
  return guardSetUpArmed.load(std::memory_order_relaxed);
}
inline int& GuardDepth() noexcept {
  return guardDepth;
}
#else
bool GuardSetUpArmed() noexcept;
int& GuardDepth() noexcept;
#endif
// Disarms the injected set-up fault and raises it, unless another thread took it first.
void RaiseGuardSetUpFault();
} // namespace gyrsystem

class RVDTkCompatCtx {
public:
  // Sets the guard up; raises a GYRInternalError when a test armed FailNextSetUp.
  RVDTkCompatCtx() {
    if (gyrsystem::GuardSetUpArmed()) gyrsystem::RaiseGuardSetUpFault();
    ++gyrsystem::GuardDepth();
  }
  ~RVDTkCompatCtx() { --gyrsystem::GuardDepth(); }
  RVDTkCompatCtx(const RVDTkCompatCtx&) = delete;
  RVDTkCompatCtx& operator=(const RVDTkCompatCtx&) = delete;

  // Throws the handle on (a copy of it, holding its own reference).
  [[noreturn]] static void Rethrow(const GYRError::ThrowSmartPtr& handle);

  // Number of guards alive on the calling thread (for tests).
  static int Depth() noexcept;
  // Tests (through GYRModelerFaults::FailNextGuard): with on, the next guard
  // set up in the process raises a GYRInternalError instead and is not alive;
  // off disarms it.
  static void FailNextSetUp(bool on) noexcept;
};

class GYRXHContextCxx {
public:
  // The caught error, with one reference that the caller gives back with Flush
  // (or hands on with GYRError::Throw / raise). context and flags are unused.
  static GYRError* CatchBlockProlog(void* context, int flags, const GYRError::ThrowSmartPtr& handle);
};

// Releases an error taken with CatchBlockProlog; null is accepted.
void Flush(GYRError* error);
