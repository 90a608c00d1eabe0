// GYRListPtrGYRMathPoint.h - a list of GYRMathPoint pointers, indexed from 1.
//
// The list never owns its entries (GYRCollec.h): destroying it leaves the objects alone.
#pragma once
#include "GYRCollec.h"
#include "GYRMathPoint.h"

class GYRListPtrGYRMathPoint : public GYRListPtr<GYRMathPoint> {
public:
  using GYRListPtr<GYRMathPoint>::GYRListPtr;
};
