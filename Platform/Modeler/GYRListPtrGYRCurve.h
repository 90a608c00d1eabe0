// GYRListPtrGYRCurve.h - a list of GYRCurve pointers, indexed from 1.
//
// The list never owns its entries (GYRCollec.h): destroying it leaves the objects alone.
#pragma once
#include "GYRCollec.h"
#include "GYRCurve.h"

class GYRListPtrGYRCurve : public GYRListPtr<GYRCurve> {
public:
  using GYRListPtr<GYRCurve>::GYRListPtr;
};
