// RVDTkCompatCtx.cpp - the error guard: guard depth, caught errors, rethrow.
#include "RVDTkCompatCtx.h"

#include <atomic>
#include <exception>
#include <new>

#include "GYRInternalError.h"

namespace gyrsystem {

std::atomic<bool> guardSetUpArmed{false};

#if defined(__ELF__)
__thread int guardDepth = 0;
#else
namespace {
thread_local int guardDepth = 0;
} // namespace

bool GuardSetUpArmed() noexcept {
  return guardSetUpArmed.load(std::memory_order_relaxed);
}

int& GuardDepth() noexcept {
  return guardDepth;
}
#endif

} // namespace gyrsystem

void gyrsystem::RaiseGuardSetUpFault() {
  if (!gyrsystem::guardSetUpArmed.exchange(false, std::memory_order_relaxed)) return;
  GYRError* error = new GYRInternalError(2, "GuardSetUp", "GYRSystem");
  if (!error) throw std::bad_alloc();
  error->SetMessageText("RVDTkCompatCtx: the guard could not be set up (injected fault)");
  error->Throw(__FILE__, __LINE__);
}

void RVDTkCompatCtx::FailNextSetUp(bool on) noexcept {
  gyrsystem::guardSetUpArmed.store(on, std::memory_order_relaxed);
}

int RVDTkCompatCtx::Depth() noexcept {
  return gyrsystem::GuardDepth();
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
