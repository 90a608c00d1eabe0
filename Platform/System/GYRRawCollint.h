// GYRRawCollint.h - a collection of ints, indexed from 1.
#pragma once
#include "GYRCollec.h"

class GYRRawCollint : public GYRList<int> {
public:
  using GYRList<int>::GYRList;
};
