// GYRObjectMemory.h - where the object model's instances live (GYRBaseUnknown::operator new and delete).
//
// A model holds millions of small objects (points, vertices, edges, curves of
// 56 to 136 bytes). Those up to 256 bytes come from slabs, one set per size
// class 8 bytes apart, so that each costs its size and nothing more: no header
// per allocation, no rounding up to 16. A freed block goes on a free list of
// the thread that frees it and is the next one that thread hands out in its
// class; a thread that ends gives its free blocks to a shared pool, which a
// thread takes from before it cuts a new slab. Slabs stay with the process.
// Larger objects are a plain malloc. Under AddressSanitizer or valgrind every
// object is a plain malloc, so that their checks (leaks, use after free) see
// each one by itself.
#pragma once
#include <cstddef>

namespace gyrsystem {

// size bytes aligned for any object of that size, or null when memory runs out.
void* AllocateObject(std::size_t size) noexcept;
// Gives back a block AllocateObject(size) gave (null passes).
void ReleaseObject(void* block, std::size_t size) noexcept;

} // namespace gyrsystem
