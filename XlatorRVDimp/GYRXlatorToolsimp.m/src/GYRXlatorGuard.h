// GYRXlatorGuard.h - the platform's error guard around a region of modeler calls; not exported.
//
// Every guarded region of the library runs through XlatorRunGuarded, so the
// protocol lives here once:
//   1. the guard (RVDTkCompatCtx) is set up before the region: an error raised
//      while it is set up is passed on (RVDTkCompatCtx::Rethrow) and never taken
//      for an error of the region; neither the region nor its clean-up runs;
//   2. the region runs inside the guard, which ends when the region ends;
//   3. on a modeler error (GYRError::ThrowSmartPtr) the error is taken with
//      CatchBlockProlog and the region's clean-up runs; an error raised by the
//      clean-up is passed on instead, after the first one was released;
//   4. any other exception leaving the region (std::bad_alloc included) runs the
//      same clean-up and then passes on unchanged.
// A site keeps only its region and its clean-up, both as lambdas.
#pragma once
#include <optional>

#include "GYRError.h"
#include "RVDTkCompatCtx.h"

// Sets the guard up in place; an error raised meanwhile reaches the caller.
inline void XlatorOpenGuard(std::optional<RVDTkCompatCtx>& guard) {
  try {
    guard.emplace();
  } catch (GYRError::ThrowSmartPtr& handle) {
    RVDTkCompatCtx::Rethrow(handle);
  }
}

// The catch side of a modeler error: the error taken, the clean-up run.
template <class CleanUp>
GYRError* XlatorTakeGuardedError(const GYRError::ThrowSmartPtr& handle, CleanUp& cleanUp) {
  GYRError* error = GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle);
  try {
    cleanUp();
  } catch (GYRError::ThrowSmartPtr& cleanUpHandle) {
    Flush(error);
    RVDTkCompatCtx::Rethrow(cleanUpHandle);
  } catch (...) {
    Flush(error);
    throw;
  }
  return error;
}

// Runs region under the platform's error guard. Returns null when the region
// ran to its end; after a modeler error, the error with the one reference the
// caller now holds (Flush absorbs it, GYRError::Throw hands it on), once the
// clean-up has run. Everything else passes on as described above.
template <class Region, class CleanUp>
GYRError* XlatorRunGuarded(Region&& region, CleanUp&& cleanUp) {
  std::optional<RVDTkCompatCtx> guard;
  XlatorOpenGuard(guard);
  try {
    region();
  } catch (GYRError::ThrowSmartPtr& handle) {
    guard.reset();
    return XlatorTakeGuardedError(handle, cleanUp);
  } catch (...) {
    guard.reset();
    cleanUp();
    throw;
  }
  return nullptr;
}

// XlatorRunGuarded with the modeler error absorbed (released after the
// clean-up); true when the region ran to its end.
template <class Region, class CleanUp>
bool XlatorRunAbsorbed(Region&& region, CleanUp&& cleanUp) {
  GYRError* error = XlatorRunGuarded(region, cleanUp);
  Flush(error);
  return error == nullptr;
}
