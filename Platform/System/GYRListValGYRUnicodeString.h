// GYRListValGYRUnicodeString.h - a list of strings held by value, indexed from 1.
#pragma once
#include "GYRCollec.h"
#include "GYRUnicodeString.h"

class GYRListValGYRUnicodeString : public GYRList<GYRUnicodeString> {
public:
  using GYRList<GYRUnicodeString>::GYRList;
};
