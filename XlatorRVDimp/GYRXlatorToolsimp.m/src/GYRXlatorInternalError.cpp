#include "GYRXlatorInternalError.h"

#include "GYRXlatorErrorImpl.h"

namespace {
using Impl = GYRXlatorErrorImpl<GYRXlatorInternalError, GYRInternalError>;
} // namespace

const GYRErrDsc GYRXlatorInternalError::errorTable[1] = {{0, nullptr, nullptr}};
const unsigned int GYRXlatorInternalError::errorTableLength = 0;

GYRXlatorInternalError::ThrowSmartPtr::ThrowSmartPtr(const ThrowSmartPtr& other) noexcept = default;
GYRXlatorInternalError::ThrowSmartPtr&
GYRXlatorInternalError::ThrowSmartPtr::operator=(const ThrowSmartPtr& other) noexcept = default;
GYRXlatorInternalError::ThrowSmartPtr::~ThrowSmartPtr() = default;

GYRXlatorInternalError::GYRXlatorInternalError(unsigned int identifier) : GYRInternalError(identifier) {}
GYRXlatorInternalError::GYRXlatorInternalError(unsigned int identifier, const char* messageId,
                                               const char* catalog)
    : GYRInternalError(identifier, messageId, catalog) {}
GYRXlatorInternalError::GYRXlatorInternalError(const char* messageId, const char* catalog)
    : GYRInternalError(messageId, catalog) {}
GYRXlatorInternalError::GYRXlatorInternalError(const GYRXlatorInternalError& other)
    : GYRInternalError(other), _diagnoses(Impl::Copy(other._diagnoses)) {}
GYRXlatorInternalError::~GYRXlatorInternalError() {
  Impl::ReleaseAll(_diagnoses);
}

GYRXlatorInternalError& GYRXlatorInternalError::operator=(const GYRXlatorInternalError& other) {
  GYRInternalError::operator=(other);
  Impl::Assign(_diagnoses, other._diagnoses);
  return *this;
}

GYRXlatorInternalError* GYRXlatorInternalError::Self() {
  return this;
}
GYRXlatorInternalError* GYRXlatorInternalError::Setup(const char* sourceFile, int line) {
  GYRError::Setup(sourceFile, line);
  return this;
}

GYRMetaClass* GYRXlatorInternalError::MetaObject() {
  return Impl::MetaObject("GYRXlatorInternalError");
}
GYRMetaClass* GYRXlatorInternalError::GetMetaObject() const {
  return MetaObject();
}
const char* GYRXlatorInternalError::ClassName() {
  return MetaObject()->GetName();
}
const char* GYRXlatorInternalError::IsA() const {
  return MetaObject()->GetName();
}
const GUID& GYRXlatorInternalError::ClassId() {
  return MetaObject()->GetClassId();
}
int GYRXlatorInternalError::IsAKindOf(const char* name) const {
  return MetaObject()->IsAKindOf(name);
}
GYRBaseUnknown* GYRXlatorInternalError::CreateItself() {
  return nullptr;
}

GYRError* GYRXlatorInternalError::CloneSelf() {
  return Impl::CloneSelf(*this);
}
void GYRXlatorInternalError::raise() {
  throw ThrowSmartPtr(this);
}
void GYRXlatorInternalError::raise_ptr() {
  throw this;
}
void GYRXlatorInternalError::GetErrorTable(unsigned int* count, const GYRErrDsc** table) {
  Impl::GetErrorTable(count, table);
}

void GYRXlatorInternalError::SetDiagnosis(GYRRVDDiagnosis* diagnosis) {
  Impl::Set(_diagnoses, diagnosis);
}
void GYRXlatorInternalError::GetDiagnosis(GYRRVDDiagnosis*& diagnosis) {
  Impl::Get(_diagnoses, diagnosis);
}
