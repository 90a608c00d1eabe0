// GYRRefList.h - the counted references a body holds to its domains, a domain to its cells, in order.
//
// Most bodies have one domain and most wire domains one cell, so the first
// reference is kept in the list itself; more go to an array from the
// platform's container allocator (so that its failure switch reaches them).
// Each element holds one reference (AddRef when appended, Release when the
// list goes). 16 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include "GYRContainerAllocator.h"

template <class T>
class GYRRefList {
public:
  GYRRefList() noexcept : _one(nullptr) {}
  GYRRefList(const GYRRefList&) = delete;
  GYRRefList& operator=(const GYRRefList&) = delete;
  ~GYRRefList() {
    for (T* object : *this)
      object->Release();
    if (_capacity > 1) GYRContainerAllocator<T*>().deallocate(_many, _capacity);
  }

  std::size_t size() const noexcept { return _size; }
  bool empty() const noexcept { return _size == 0; }
  T* operator[](std::size_t i) const noexcept { return begin()[i]; }
  T* const* begin() const noexcept { return _capacity > 1 ? _many : &_one; }
  T* const* end() const noexcept { return begin() + _size; }

  // Room for n elements; throws std::bad_alloc with nothing changed.
  void reserve(std::size_t n) {
    if (n <= _capacity) return;
    if (n > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    T** room = GYRContainerAllocator<T*>().allocate(n);
    T* const* from = begin();
    for (std::size_t i = 0; i < _size; ++i)
      room[i] = from[i];
    if (_capacity > 1) GYRContainerAllocator<T*>().deallocate(_many, _capacity);
    _many = room;
    _capacity = static_cast<std::uint32_t>(n);
  }
  // Appends object with a reference of its own; throws std::bad_alloc with nothing changed.
  void push_back(T* object) {
    if (_size == _capacity) reserve(_size < 4 ? 4 : 2 * static_cast<std::size_t>(_size));
    object->AddRef();
    (_capacity > 1 ? _many : &_one)[_size++] = object;
  }

private:
  union {
    T* _one;
    T** _many;
  };
  std::uint32_t _size = 0;
  std::uint32_t _capacity = 1;
};
