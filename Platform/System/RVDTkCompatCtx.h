// RVDTkCompatCtx.h - the error guard.
//
// A guarded region keeps an RVDTkCompatCtx alive across its calls and catches
// the thrown handle; the caught error is taken with CatchBlockProlog and then
// either released with Flush (the error is absorbed and execution goes on) or
// passed on. An error thrown while the guard itself is being set up is passed on
// with RVDTkCompatCtx::Rethrow.
//
//   try {
//     RVDTkCompatCtx ctx;
//     body = MakeBody(...);                      // may raise a modeler error
//   } catch (GYRError::ThrowSmartPtr& handle) {
//     GYRError* error = GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle);
//     RemoveHalfMadeBody(body);                   // the region's own clean-up
//     Flush(error);                               // absorbed
//   }
#pragma once
#include "GYRError.h"

class RVDTkCompatCtx {
public:
  RVDTkCompatCtx() noexcept;
  ~RVDTkCompatCtx();
  RVDTkCompatCtx(const RVDTkCompatCtx&) = delete;
  RVDTkCompatCtx& operator=(const RVDTkCompatCtx&) = delete;

  // Throws the handle on (a copy of it, holding its own reference).
  [[noreturn]] static void Rethrow(const GYRError::ThrowSmartPtr& handle);

  // Number of guards alive on the calling thread (for tests).
  static int Depth() noexcept;
};

class GYRXHContextCxx {
public:
  // The caught error, with one reference that the caller gives back with Flush
  // (or hands on with GYRError::Throw / raise). context and flags are unused.
  static GYRError* CatchBlockProlog(void* context, int flags, const GYRError::ThrowSmartPtr& handle);
};

// Releases an error taken with CatchBlockProlog; null is accepted.
void Flush(GYRError* error);
