// GYRInternalError.h - the framework's error inside a program.
#pragma once
#include "GYRError.h"
