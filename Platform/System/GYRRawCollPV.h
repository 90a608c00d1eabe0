// GYRRawCollPV.h - a collection of untyped pointers, indexed from 1; pointees are not owned.
#pragma once
#include "GYRCollec.h"

class GYRRawCollPV : public GYRList<void*> {
public:
  using GYRList<void*>::GYRList;
};
