// GYRListPtrGYRIRVDObject.h - a list of GYRIRVDObject pointers, indexed from 1.
//
// The list never owns its entries (GYRCollec.h): destroying it leaves the objects alone.
#pragma once
#include "GYRCollec.h"
#include "GYRIRVDObject.h"

class GYRListPtrGYRIRVDObject : public GYRListPtr<GYRIRVDObject> {
public:
  using GYRListPtr<GYRIRVDObject>::GYRListPtr;
};
