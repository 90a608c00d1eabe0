// GYRListPtrGYRPCurve.h - a list of GYRPCurve pointers, indexed from 1.
//
// The list never owns its entries (GYRCollec.h): destroying it leaves the objects alone.
#pragma once
#include "GYRCollec.h"
#include "GYRPCurve.h"

class GYRListPtrGYRPCurve : public GYRListPtr<GYRPCurve> {
public:
  using GYRListPtr<GYRPCurve>::GYRListPtr;
};
