// GUID.h - a class identifier of the object model.
#pragma once
#include <cstdint>

// A plain aggregate with no default values: a local declared without an initializer has
// indeterminate fields.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

inline bool operator==(const GUID& a, const GUID& b) noexcept {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
// Negates operator==, so a field added to that comparison counts here too.
inline bool operator!=(const GUID& a, const GUID& b) noexcept {
  return !(a == b);
}
