// GYRError.cpp - the error classes of the framework and their thrown handles.
#include "GYRError.h"

#include <atomic>
#include <exception>

#include "GYRInputError.h"
#include "GYRInternalError.h"

namespace {

// Double-checked creation of a class's meta-object under the object model's guard.
GYRMetaClass* MetaOnce(std::atomic<GYRMetaClass*>& slot, const char* name, GYRMetaClass* (*base)(),
                       std::size_t size) {
  // The acquire pairs with the release store below, so a thread that sees the pointer also sees
  // the finished meta-object.
  GYRMetaClass* meta = slot.load(std::memory_order_acquire);
  if (meta) return meta;
  mrv::internal::om_guard guard;
  // Another thread may have filled the slot while this one waited for the guard. The lock already
  // gives the ordering, so relaxed is enough.
  meta = slot.load(std::memory_order_relaxed);
  if (!meta) {
    // base() runs with the guard held and may take it again for the parent class, which works
    // because the guard is recursive.
    meta = mrv::internal::fct_RetrieveMetaObject(name, TypeOfClassImplementation, base(), "error class",
                                                 "System", size);
    slot.store(meta, std::memory_order_release);
  }
  return meta;
}

// The results go into std::string members, which must not be built from a null pointer.
const char* OrEmpty(const char* text) noexcept {
  return text ? text : "";
}

} // namespace

// --------------------------------------------------------------- ThrowSmartPtr

GYRError::ThrowSmartPtr::ThrowSmartPtr(const ThrowSmartPtr& other) noexcept : _error(other._error) {
  if (_error) _error->AddRef();
}

GYRError::ThrowSmartPtr& GYRError::ThrowSmartPtr::operator=(const ThrowSmartPtr& other) noexcept {
  // The new reference is taken before the old one is dropped; in a self-assignment holding the
  // last reference, the reverse order would destroy the error.
  if (other._error) other._error->AddRef();
  if (_error) _error->Release();
  _error = other._error;
  return *this;
}

GYRError::ThrowSmartPtr::~ThrowSmartPtr() {
  if (_error) _error->Release();
}

// -------------------------------------------------------------------- GYRError

GYRError::GYRError(unsigned int id) : _id(id) {}

GYRError::GYRError(unsigned int id, const char* messageId, const char* catalog)
    : _id(id), _messageId(OrEmpty(messageId)), _catalog(OrEmpty(catalog)) {}

GYRError::GYRError(const char* messageId, const char* catalog)
    : _messageId(OrEmpty(messageId)), _catalog(OrEmpty(catalog)) {}

GYRError::GYRError(const GYRError& other) = default;

GYRError& GYRError::operator=(const GYRError& other) = default;

GYRError::~GYRError() = default;

GYRMetaClass* GYRError::MetaObject() {
  static std::atomic<GYRMetaClass*> slot{nullptr};
  return MetaOnce(slot, "GYRError", &GYRBaseUnknown::MetaObject, sizeof(GYRError));
}

GYRError* GYRError::Setup(const char* file, int line) {
  _file = OrEmpty(file);
  _line = line;
  return this;
}

void GYRError::Throw(const char* file, int line) {
  Setup(file, line);
  // raise() is virtual, so the handle thrown has the type belonging to the error's actual class.
  raise();
  std::terminate(); // reached only through an override of raise() that returns
}

GYRError* GYRError::CloneSelf() {
  return new GYRError(*this);
}

void GYRError::raise() {
  // The handle adopts the caller's reference without AddRef, so the caller must not release the
  // error afterwards.
  throw ThrowSmartPtr(this);
}

void GYRError::raise_ptr() {
  // No handle is involved and the reference count stays as it is, so the reference passes to
  // whoever catches the pointer.
  throw this;
}

void GYRError::GetErrorTable(unsigned int* count, const GYRErrDsc** table) {
  if (count) *count = 0;
  if (table) *table = nullptr;
}

void GYRError::SetMessageText(const char* text) {
  // A null or empty text brings back the composed message of GetText.
  _text = OrEmpty(text);
}

std::string GYRError::GetText() const {
  if (!_text.empty()) return _text;
  // For id 1, "IndexOutOfRange" and "GYRSystem" in a GYRInternalError this gives "GYRInternalError
  // 1 GYRSystem.IndexOutOfRange".
  return std::string(IsA()) + " " + std::to_string(_id) + " " + _catalog + "." + _messageId;
}

std::string GYRError::GetMessageText() const {
  std::string text = GetText();
  if (!_file.empty() || _line != 0) text += " (" + _file + ":" + std::to_string(_line) + ")";
  return text;
}

// --------------------------------------------------------------- GYRInputError

GYRMetaClass* GYRInputError::MetaObject() {
  static std::atomic<GYRMetaClass*> slot{nullptr};
  return MetaOnce(slot, "GYRInputError", &GYRError::MetaObject, sizeof(GYRInputError));
}

GYRError* GYRInputError::CloneSelf() {
  return new GYRInputError(*this);
}
void GYRInputError::raise() {
  // ThrowSmartPtr here is this class's own nested type. The inherited raise() would throw the base
  // handle, which a handler for GYRInputError::ThrowSmartPtr does not catch.
  throw ThrowSmartPtr(this);
}
void GYRInputError::raise_ptr() {
  throw this;
}

// ------------------------------------------------------------ GYRInternalError

GYRMetaClass* GYRInternalError::MetaObject() {
  static std::atomic<GYRMetaClass*> slot{nullptr};
  return MetaOnce(slot, "GYRInternalError", &GYRError::MetaObject, sizeof(GYRInternalError));
}

GYRError* GYRInternalError::CloneSelf() {
  // Each class clones itself, since the base version would copy only the GYRError part and lose
  // the class.
  return new GYRInternalError(*this);
}
void GYRInternalError::raise() {
  throw ThrowSmartPtr(this);
}
void GYRInternalError::raise_ptr() {
  // The type thrown is GYRInternalError*, so handlers for that pointer or for GYRError* both
  // match.
  throw this;
}
