// GYRMathInfinite.h - the modeler's value for a length or distance that was not measured.
#pragma once

// 1e30 (finite, so that arithmetic and printing stay ordinary).
extern double GYRMathInfinite;
