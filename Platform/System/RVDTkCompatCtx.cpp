// RVDTkCompatCtx.cpp - the error guard: guard depth, caught errors, rethrow.
#include "RVDTkCompatCtx.h"

#include <atomic>
#include <exception>
#include <new>

#include "GYRInternalError.h"

namespace {

// Every guarded region passes here twice: static TLS, reached without a call.
__attribute__((tls_model("initial-exec"))) thread_local int guardDepth = 0;
std::atomic<bool> failNextSetUp{false};

[[noreturn]] void RaiseSetUpFault() {
  GYRError* error = new GYRInternalError(2, "GuardSetUp", "GYRSystem");
  if (!error) throw std::bad_alloc();
  error->SetMessageText("RVDTkCompatCtx: the guard could not be set up (injected fault)");
  error->Throw(__FILE__, __LINE__);
}

} // namespace

RVDTkCompatCtx::RVDTkCompatCtx() {
  if (failNextSetUp.load(std::memory_order_relaxed) &&
      failNextSetUp.exchange(false, std::memory_order_relaxed))
    RaiseSetUpFault();
  ++guardDepth;
}

void RVDTkCompatCtx::FailNextSetUp(bool on) noexcept {
  failNextSetUp.store(on, std::memory_order_relaxed);
}
RVDTkCompatCtx::~RVDTkCompatCtx() {
  --guardDepth;
}

int RVDTkCompatCtx::Depth() noexcept {
  return guardDepth;
}

void RVDTkCompatCtx::Rethrow(const GYRError::ThrowSmartPtr& handle) {
  GYRError* error = handle.Get();
  if (!error) throw handle;
  // raise() throws the error's own handle type, so handlers of the derived class still match.
  error->AddRef();
  error->raise();
  std::terminate(); // reached only through an override of raise() that returns
}

GYRError* GYRXHContextCxx::CatchBlockProlog(void* /*context*/, int /*flags*/,
                                            const GYRError::ThrowSmartPtr& handle) {
  GYRError* error = handle.Get();
  if (error) error->AddRef();
  return error;
}

void Flush(GYRError* error) {
  if (error) error->Release();
}
