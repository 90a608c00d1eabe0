// IUnknown.h - root interface of the object model: reference counting.
#pragma once

class IUnknown {
public:
  virtual ~IUnknown() = default;
  virtual unsigned long AddRef() = 0;
  // Drops one reference; the object destroys itself when none is left.
  virtual unsigned long Release() = 0;
};
