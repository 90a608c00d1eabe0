// GYRListPtrGYRSurface.h - a list of GYRSurface pointers, indexed from 1.
//
// The list never owns its entries (GYRCollec.h): destroying it leaves the objects alone.
#pragma once
#include "GYRCollec.h"
#include "GYRSurface.h"

class GYRListPtrGYRSurface : public GYRListPtr<GYRSurface> {
public:
  using GYRListPtr<GYRSurface>::GYRListPtr;
};
