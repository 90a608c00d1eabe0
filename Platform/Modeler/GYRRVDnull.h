// GYRRVDnull.h - the modeler's answer to a null result where one was required.
//
// A caller that received null from a modeler call it cannot do without (an
// operator, an array it allocated) calls GYRRVDnull, which raises a
// GYRModelerError (GYRModelerErrNullResult) and never returns.
#pragma once

[[noreturn]] void GYRRVDnull();
