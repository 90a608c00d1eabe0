// GYRListPtrGYRRVDDiagnosis.h - a list of GYRRVDDiagnosis pointers, indexed from 1.
//
// The list never owns its entries (GYRCollec.h): destroying it leaves the objects alone.
#pragma once
#include "GYRCollec.h"
#include "GYRRVDDiagnosis.h"

class GYRListPtrGYRRVDDiagnosis : public GYRListPtr<GYRRVDDiagnosis> {
public:
  using GYRListPtr<GYRRVDDiagnosis>::GYRListPtr;
};
