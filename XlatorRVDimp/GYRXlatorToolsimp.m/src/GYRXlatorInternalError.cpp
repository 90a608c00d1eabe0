// GYRXlatorInternalError.cpp - the members of GYRXlatorInternalError, defined with those of its twin class.
#include "GYRXlatorInternalError.h"

namespace {
constexpr char kClassName[] = "GYRXlatorInternalError";
} // namespace

#define GYRXlatorErrorClass GYRXlatorInternalError
#define GYRXlatorErrorBase GYRInternalError
#include "GYRXlatorErrorMembers.inc"
