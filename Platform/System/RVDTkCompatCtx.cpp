// RVDTkCompatCtx.cpp - the error guard: guard depth, caught errors, rethrow.
#include "RVDTkCompatCtx.h"

#include <exception>

namespace {
thread_local int guardDepth = 0;
}

RVDTkCompatCtx::RVDTkCompatCtx() noexcept {
  ++guardDepth;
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
