// GYRBaseUnknown.h - base of the object model's classes: reference counting and
// the class allocator.
//
// An object starts with one reference, its creator's; Release destroys it when
// the last reference goes. Instances are allocated with the class allocator,
// which may yield null: a new-expression then gives null and constructs nothing.
// Tests make the next allocation yield null with FailNextAllocation.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "GUID.h"
#include "GYRMetaClass.h"
#include "IDispatch.h"

class GYRBaseUnknown : public IDispatch {
public:
  GYRBaseUnknown() noexcept = default;
  GYRBaseUnknown(const GYRBaseUnknown&) noexcept
      : IDispatch() {} // a copy starts with its own single reference
  GYRBaseUnknown& operator=(const GYRBaseUnknown&) noexcept { return *this; }
  ~GYRBaseUnknown() override = default;

  unsigned long AddRef() override;
  unsigned long Release() override;
  unsigned long GetRefCount() const noexcept;

  // Instances live where GYRObjectMemory.h says; delete passes the most derived class's size.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* p, std::size_t size) noexcept;

  static GYRMetaClass* MetaObject();
  virtual GYRMetaClass* GetMetaObject() const { return MetaObject(); }
  static const char* ClassName() { return MetaObject()->GetName(); }
  static const GUID& ClassId() { return MetaObject()->GetClassId(); }
  virtual const char* IsA() const { return GetMetaObject()->GetName(); }
  virtual int IsAKindOf(const char* name) const { return GetMetaObject()->IsAKindOf(name); }

  // Test switch: the next class allocation of the process yields null.
  static void FailNextAllocation() noexcept;
  // Number of class allocations made so far, and of those released (for leak checks in tests).
  static long AllocationsMade() noexcept;
  static long AllocationsReleased() noexcept;

private:
  // 32 bits: a derived class's first 4-byte member fits beside it, in the same 16 bytes as the vtable
  // pointer.
  std::atomic<std::uint32_t> _refs{1};
};
