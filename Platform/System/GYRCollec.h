// GYRCollec.h - the collections of the framework, indexed from 1.
//
// GYRList<T> is the one list template behind every list of the platform: value
// lists (GYRListValGYRUnicodeString, GYRRawCollint, GYRRawCollPV) and the
// modeler's pointer lists (GYRListPtr...). A list never owns what its pointer
// entries point to. An index outside 1..Size() raises a GYRInternalError whose
// message names the index and the size. A list allocates through
// GYRContainerAllocator, so a test can make its growth fail (std::bad_alloc).
#pragma once
#include "GYRContainerAllocator.h"

namespace GYRCollec {
// What RemoveAll does with the list's own storage. Entries are taken out in
// both modes; pointees are never released by a list.
enum MemoryHandling { ReleaseMemory = 0, KeepMemory = 1 };
} // namespace GYRCollec

// Raises the internal error of an index out of range (never returns).
[[noreturn]] void GYRCollecRaiseIndexError(int index, int size);

template <class T>
class GYRList {
public:
  GYRList() = default;
  explicit GYRList(int initialSize) {
    if (initialSize > 0) _items.reserve(static_cast<std::size_t>(initialSize));
  }

  int Size() const noexcept { return static_cast<int>(_items.size()); }
  void Append(const T& item) { _items.push_back(item); }

  T& operator[](int index) {
    Check(index);
    return _items[static_cast<std::size_t>(index - 1)];
  }
  const T& operator[](int index) const {
    Check(index);
    return _items[static_cast<std::size_t>(index - 1)];
  }

  void RemoveAll(GYRCollec::MemoryHandling mode = GYRCollec::ReleaseMemory) {
    _items.clear();
    if (mode == GYRCollec::ReleaseMemory) _items.shrink_to_fit();
  }

private:
  void Check(int index) const {
    if (index < 1 || index > Size()) GYRCollecRaiseIndexError(index, Size());
  }

  GYRVector<T> _items;
};

// A list of pointers to T; the pointees belong to someone else.
template <class T>
class GYRListPtr : public GYRList<T*> {
public:
  using GYRList<T*>::GYRList;
};
