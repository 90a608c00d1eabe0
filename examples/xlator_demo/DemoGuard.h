// DemoGuard.h - the modeler's error guard, in one place for the demo.
//
// The demo sees only the library's installed interface, so it keeps its own
// small helper for the guard protocol: the region runs with an RVDTkCompatCtx
// alive; a modeler error it raises is caught, handed to the clean-up with its
// text, and absorbed.
#pragma once
#include <string>

#include "GYRError.h"
#include "RVDTkCompatCtx.h"

namespace xlator_demo {

// Returns what region returns, or a value-initialised result after cleanUp(text)
// when the modeler raised.
template <class Region, class CleanUp>
auto Guarded(Region region, CleanUp cleanUp) -> decltype(region()) {
  try {
    RVDTkCompatCtx guard;
    return region();
  } catch (GYRError::ThrowSmartPtr& handle) {
    // Given back with Flush even when the clean-up throws.
    struct Caught {
      GYRError* error;
      ~Caught() { Flush(error); }
    } caught{GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle)};
    cleanUp(caught.error->GetText());
  }
  return decltype(region())();
}

} // namespace xlator_demo
