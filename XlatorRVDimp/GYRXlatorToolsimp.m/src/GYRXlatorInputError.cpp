// GYRXlatorInputError.cpp - the members of GYRXlatorInputError, defined with those of its twin class.
#include "GYRXlatorInputError.h"

namespace {
constexpr char kClassName[] = "GYRXlatorInputError";
} // namespace

#define GYRXlatorErrorClass GYRXlatorInputError
#define GYRXlatorErrorBase GYRInputError
#include "GYRXlatorErrorMembers.inc"
