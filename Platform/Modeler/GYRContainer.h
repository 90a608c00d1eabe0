// GYRContainer.h - what holds modeler objects and removes them.
//
// A body's GetContainer gives its factory as a GYRContainer; Remove takes an
// object out of it, with everything the object owns (GYRGeometry.h). Removal
// never fails.
#pragma once

class GYRGeometry;

class GYRContainer {
public:
  virtual ~GYRContainer() = default;
  // Takes the object and what it owns out of the container; each leaves memory
  // when no other modeler object or caller holds a reference to it. mode is
  // accepted for callers' sake (1: with its parts) and changes nothing. A null
  // object, or one this container does not hold (already removed, another
  // factory's), is left alone.
  virtual void Remove(GYRGeometry* object, int mode) = 0;

protected:
  GYRContainer() = default;
};
