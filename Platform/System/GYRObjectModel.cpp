// GYRObjectModel.cpp - reference counting, the class allocator, meta-objects and the guard.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "GYRBaseUnknown.h"
#include "GYRMetaClass.h"
#include "GYRObjectMemory.h"

namespace {

// One-shot switch shared by all threads: the next operator new on any of them consumes it.
std::atomic<bool> failNext{false};
// Only successful allocations count here and only non-null deletes in allocationsReleased, so at
// rest the difference is the number of blocks still held.
std::atomic<long> allocationsMade{0};
std::atomic<long> allocationsReleased{0};
std::atomic<int> metaObjectsMade{0};

// Never destroyed: meta-objects and the guard must outlive every static object
// that may still reach them while the process ends.
std::recursive_mutex& GuardMutex() {
  // Recursive because MetaObject holds the guard while fct_RetrieveMetaObject takes it again on
  // the same thread.
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

std::map<std::string, GYRMetaClass*>& Registry() {
  static auto* registry = new std::map<std::string, GYRMetaClass*>;
  return *registry;
}

// FNV-1a: xor in a byte, then multiply modulo 2^64. Empty text returns the seed unchanged.
std::uint64_t Fnv1a(const char* text, std::uint64_t seed) noexcept {
  std::uint64_t h = seed;
  for (const char* p = text; *p; ++p) {
    h ^= static_cast<unsigned char>(*p);
    h *= 0x100000001b3ull;
  }
  return h;
}

// A name-based identifier: the same name always gives the same GUID.
GUID ClassIdOf(const char* name) noexcept {
  const std::uint64_t hi = Fnv1a(name, 0xcbf29ce484222325ull);
  // Mixing hi into the seed makes the second half depend on the first.
  const std::uint64_t lo = Fnv1a(name, 0x84222325cbf29ce4ull ^ hi);
  GUID id;
  id.Data1 = static_cast<std::uint32_t>(hi >> 32);
  id.Data2 = static_cast<std::uint16_t>(hi >> 16);
  // Bits 12 to 15 of hi give way to the version digit 5: low bits 0xABCD become 0x5BCD.
  id.Data3 = static_cast<std::uint16_t>((hi & 0x0FFFu) | 0x5000u);
  for (int i = 0; i < 8; ++i)
    id.Data4[i] = static_cast<std::uint8_t>(lo >> (8 * (7 - i)));
  // Forces the top two bits to binary 10, the RFC variant: 0xFF becomes 0xBF, 0x00 becomes 0x80.
  id.Data4[0] = static_cast<std::uint8_t>((id.Data4[0] & 0x3Fu) | 0x80u);
  return id;
}

} // namespace

// ---------------------------------------------------------------- GYRMetaClass

GYRMetaClass::GYRMetaClass(const char* name, ENUMTypeOfClass kind, GYRMetaClass* base, const char* text,
                           const char* framework, std::size_t instanceSize)
    : _name(name ? name : ""), _id(ClassIdOf(name ? name : "")), _kind(kind), _base(base),
      _text(text ? text : ""), _framework(framework ? framework : ""), _size(instanceSize) {}

// Walks from this class up to the root, comparing names rather than pointers; a class is a kind of
// itself.
int GYRMetaClass::IsAKindOf(const char* name) const noexcept {
  if (!name) return 0;
  for (const GYRMetaClass* meta = this; meta; meta = meta->_base)
    if (std::strcmp(meta->_name, name) == 0) return 1;
  return 0;
}

namespace mrv {
namespace internal {

om_guard::om_guard() {
  GuardMutex().lock();
}
om_guard::~om_guard() {
  GuardMutex().unlock();
}

GYRMetaClass* fct_RetrieveMetaObject(const char* className, ENUMTypeOfClass kind, GYRMetaClass* base,
                                     const char* text, const char* framework, std::size_t instanceSize) {
  if (!className) return nullptr;
  om_guard guard;
  auto& registry = Registry();
  auto found = registry.find(className);
  // The first registration of a name wins: later calls get that object and their other arguments
  // are ignored.
  if (found != registry.end()) return found->second;
  auto* meta = new GYRMetaClass(className, kind, base, text, framework, instanceSize);
  registry.emplace(className, meta);
  metaObjectsMade.fetch_add(1, std::memory_order_relaxed);
  return meta;
}

int MetaObjectsMade() noexcept {
  return metaObjectsMade.load(std::memory_order_relaxed);
}

} // namespace internal
} // namespace mrv

// -------------------------------------------------------------- GYRBaseUnknown

unsigned long GYRBaseUnknown::AddRef() {
  // Relaxed is enough, since a caller adding a reference already holds the object.
  return _refs.fetch_add(1, std::memory_order_relaxed) + 1;
}

unsigned long GYRBaseUnknown::Release() {
  // A release with no reference left is ignored rather than destroying twice.
  std::uint32_t refs = _refs.load(std::memory_order_relaxed);
  // A failed exchange reloads refs, so zero is tested again on each try. With two references and
  // two threads releasing, one moves 2 to 1 and the other 1 to 0.
  do {
    if (refs == 0) return 0;
  } while (
      !_refs.compare_exchange_weak(refs, refs - 1, std::memory_order_acq_rel, std::memory_order_relaxed));
  // refs is the count before the decrement, so just the call that took 1 to 0 deletes. After that
  // only the local copy is read.
  if (refs == 1) delete this;
  return refs - 1;
}

unsigned long GYRBaseUnknown::GetRefCount() const noexcept {
  return _refs.load(std::memory_order_relaxed);
}

void* GYRBaseUnknown::operator new(std::size_t size) noexcept {
  // The plain load spares ordinary allocations a write to the shared flag; the exchange lets a
  // single thread take the failure. As this operator is noexcept, a null result makes the new
  // expression yield null without running the constructor.
  if (failNext.load(std::memory_order_relaxed) && failNext.exchange(false, std::memory_order_relaxed))
    return nullptr;
  void* p = gyrsystem::AllocateObject(size);
  if (p) allocationsMade.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void GYRBaseUnknown::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  allocationsReleased.fetch_add(1, std::memory_order_relaxed);
  // size must equal the one given to AllocateObject.
  gyrsystem::ReleaseObject(p, size);
}

GYRMetaClass* GYRBaseUnknown::MetaObject() {
  static std::atomic<GYRMetaClass*> meta{nullptr};
  // Acquire pairs with the release store below, so a thread that sees the pointer also sees the
  // finished meta-object, without locking.
  GYRMetaClass* m = meta.load(std::memory_order_acquire);
  if (m) return m;
  mrv::internal::om_guard guard;
  // Another thread may have stored it while this one waited; the mutex already gives the ordering,
  // so relaxed suffices.
  m = meta.load(std::memory_order_relaxed);
  if (!m) {
    // The null base ends the walk in IsAKindOf.
    m = mrv::internal::fct_RetrieveMetaObject("GYRBaseUnknown", TypeOfClassImplementation, nullptr,
                                              "base of the object model", "System", sizeof(GYRBaseUnknown));
    meta.store(m, std::memory_order_release);
  }
  return m;
}

void GYRBaseUnknown::FailNextAllocation() noexcept {
  // Stays set until an allocation consumes it; two calls before that still cause one failure.
  failNext.store(true, std::memory_order_relaxed);
}
long GYRBaseUnknown::AllocationsMade() noexcept {
  return allocationsMade.load(std::memory_order_relaxed);
}
long GYRBaseUnknown::AllocationsReleased() noexcept {
  return allocationsReleased.load(std::memory_order_relaxed);
}
