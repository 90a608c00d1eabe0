// GYRInputError.h - the framework's error about what a program was given.
#pragma once
#include "GYRError.h"
