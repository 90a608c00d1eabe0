// GYRModelerError.h - the error the geometric modeler raises.
//
// Every refusal of the modeler (a null argument, bad input, a parameter outside
// a curve's limits, a call in the wrong state, an injected fault) is a
// GYRModelerError raised with Throw(__FILE__, __LINE__). It derives from
// GYRInternalError and throws its own handle type, so a handler for
// GYRError::ThrowSmartPtr or GYRInternalError::ThrowSmartPtr catches it. Its
// message text is "<operation>: <what went wrong>", followed by the source
// location that Throw records.
#pragma once
#include "GYRInternalError.h"

// The identifiers of the modeler's errors; the message identifier is the name
// without its "GYRModelerErr" prefix ("NullArgument", ...), the catalog "GYRModeler".
enum GYRModelerErrorId : unsigned int {
  GYRModelerErrNullArgument = 1, // a null pointer was handed to an operation
  GYRModelerErrBadInput = 2,     // the input cannot be used (degenerate, disconnected, empty)
  GYRModelerErrOutOfLimits = 3,  // a parameter outside the limits of a curve that has no extension
  GYRModelerErrState = 4,      // the call does not fit the object's state (finished body, operator run twice)
  GYRModelerErrNullResult = 5, // GYRRVDnull: a modeler call gave null where a result was needed
  GYRModelerErrInjectedFault = 6, // a fault switched on by GYRModelerFaults
  GYRModelerErrWrite = 7,         // a file could not be written
  GYRModelerErrNoMemory = 8       // a class allocation yielded null inside an operation
};

class GYRModelerError : public GYRInternalError {
public:
  class ThrowSmartPtr : public GYRInternalError::ThrowSmartPtr {
  public:
    using GYRInternalError::ThrowSmartPtr::ThrowSmartPtr;
  };

  using GYRInternalError::GYRInternalError;
  GYRModelerError(const GYRModelerError&) = default;
  GYRModelerError& operator=(const GYRModelerError&) = default;

  static GYRMetaClass* MetaObject();
  GYRMetaClass* GetMetaObject() const override { return MetaObject(); }
  static const char* ClassName() { return MetaObject()->GetName(); }
  GYRError* CloneSelf() override;
  [[noreturn]] void raise() override;
  [[noreturn]] void raise_ptr() override;
};

// Makes a GYRModelerError with the identifier and the message text and throws it
// with the given source location. When the class allocator yields null for the
// error, the allocation is tried once more (a test switch fails only one); when
// that fails too, std::bad_alloc is thrown.
[[noreturn]] void GYRModelerRaise(GYRModelerErrorId id, const char* text, const char* file, int line);

// Raises GYRModelerErrNullArgument "<operation>: <argument> is null" at the caller's location.
[[noreturn]] void GYRModelerRaiseNull(const char* operation, const char* argument, const char* file,
                                      int line);
