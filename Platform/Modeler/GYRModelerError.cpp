// GYRModelerError.cpp - the modeler's error class and the raising helpers.
#include "GYRModelerError.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include "GYRModelerBuilder.h"
#include "GYRRVDnull.h"

namespace {

// Turns a refusal of the modeler into a thrown error object. The helpers that take an operation
// name put it in front of the text, then hand over to GYRModelerRaise, which picks the message
// identifier, creates the error, attaches the text and throws with the caller's file and line. The
// class members supply the type record, the copy and the two ways of throwing.
const char* MessageIdOf(GYRModelerErrorId id) {
  switch (id) {
  case GYRModelerErrNullArgument:
    return "NullArgument";
  case GYRModelerErrBadInput:
    return "BadInput";
  case GYRModelerErrOutOfLimits:
    return "OutOfLimits";
  case GYRModelerErrState:
    return "State";
  case GYRModelerErrNullResult:
    return "NullResult";
  case GYRModelerErrInjectedFault:
    return "InjectedFault";
  case GYRModelerErrWrite:
    return "Write";
  case GYRModelerErrNoMemory:
    return "NoMemory";
  }
  // Reached by a value that has no case above, such as 0 or 9, so the caller still gets a readable
  // identifier.
  return "Unknown";
}

} // namespace

GYRMetaClass* GYRModelerError::MetaObject() {
  static GYRMetaClass* const meta = mrv::internal::fct_RetrieveMetaObject(
      "GYRModelerError", TypeOfClassImplementation, GYRInternalError::MetaObject(),
      "the geometric modeler's error", "GYRModeler", sizeof(GYRModelerError));
  return meta;
}

GYRError* GYRModelerError::CloneSelf() {
  return new GYRModelerError(*this);
}

void GYRModelerError::raise() {
  // The handle type thrown here derives from the base error's handle type, which is what lets base
  // handlers match.
  throw ThrowSmartPtr(this);
}

void GYRModelerError::raise_ptr() {
  throw this;
}

void GYRModelerRaise(GYRModelerErrorId id, const char* text, const char* file, int line) {
  GYRModelerError* error = new GYRModelerError(id, MessageIdOf(id), "GYRModeler");
  if (!error) error = new GYRModelerError(id, MessageIdOf(id), "GYRModeler");
  if (!error) throw std::bad_alloc();
  try {
    error->SetMessageText(text ? text : "");
  } catch (...) {
    // Nothing has been thrown yet, so the error is still held here and must be released before the
    // text's own exception travels on.
    error->Release();
    throw;
  }
  error->Throw(file, line);
}

void GYRModelerRaiseNull(const char* operation, const char* argument, const char* file, int line) {
  std::string text = std::string(operation) + ": " + argument + " is null";
  GYRModelerRaise(GYRModelerErrNullArgument, text.c_str(), file, line);
}

void GYRRVDnull() {
  GYR_MODELER_RAISE(GYRModelerErrNullResult,
                    "GYRRVDnull: a modeler call gave null where a result was required");
}

namespace gyrmodeler {

void Raise(GYRModelerErrorId id, const char* file, int line, const char* operation, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Text beyond 1023 characters is cut off. The operation name is added afterwards, so it stays
  // whole.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = std::string(operation) + ": " + text;
  GYRModelerRaise(id, message.c_str(), file, line);
}

} // namespace gyrmodeler
