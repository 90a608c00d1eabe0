// GYRIRVDObject.h - the root of the objects a modeler factory makes.
//
// A modeler object is reference counted (GYRBaseUnknown) and allocated with the
// class allocator, which may yield null. Its factory holds one reference while
// the object lives in it; every modeler object that uses another holds one
// more. GYRGeometry adds identity (type, tag); the native-file saver takes lists
// of GYRIRVDObject.
#pragma once
#include "GYRBaseUnknown.h"

class GYRIRVDObject : public GYRBaseUnknown {
public:
  GYRIRVDObject(const GYRIRVDObject&) = delete;
  GYRIRVDObject& operator=(const GYRIRVDObject&) = delete;
  ~GYRIRVDObject() override = default;

protected:
  GYRIRVDObject() = default;
};
