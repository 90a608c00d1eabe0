// GYRListPtrGYRBody.h - a list of GYRBody pointers, indexed from 1.
//
// The list never owns its entries (GYRCollec.h): destroying it leaves the objects alone.
#pragma once
#include "GYRBody.h"
#include "GYRCollec.h"

class GYRListPtrGYRBody : public GYRListPtr<GYRBody> {
public:
  using GYRListPtr<GYRBody>::GYRListPtr;
};
