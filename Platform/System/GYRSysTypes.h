// GYRSysTypes.h - basic integer types of the system framework.
#pragma once
#include <cstdint>

// An identifier wide enough for any address or object number: unsigned 64-bit.
typedef std::uint64_t GYRUINTPTR;
typedef std::uint32_t GYRUINT32;
typedef std::int32_t GYRINT32;
