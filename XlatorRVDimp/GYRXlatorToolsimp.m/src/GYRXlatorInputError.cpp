#include "GYRXlatorInputError.h"

#include "GYRXlatorErrorImpl.h"

namespace {
using Impl = GYRXlatorErrorImpl<GYRXlatorInputError, GYRInputError>;
} // namespace

const GYRErrDsc GYRXlatorInputError::errorTable[1] = {{0, nullptr, nullptr}};
const unsigned int GYRXlatorInputError::errorTableLength = 0;

GYRXlatorInputError::ThrowSmartPtr::ThrowSmartPtr(const ThrowSmartPtr& other) noexcept = default;
GYRXlatorInputError::ThrowSmartPtr&
GYRXlatorInputError::ThrowSmartPtr::operator=(const ThrowSmartPtr& other) noexcept = default;
GYRXlatorInputError::ThrowSmartPtr::~ThrowSmartPtr() = default;

GYRXlatorInputError::GYRXlatorInputError(unsigned int identifier) : GYRInputError(identifier) {}
GYRXlatorInputError::GYRXlatorInputError(unsigned int identifier, const char* messageId, const char* catalog)
    : GYRInputError(identifier, messageId, catalog) {}
GYRXlatorInputError::GYRXlatorInputError(const char* messageId, const char* catalog)
    : GYRInputError(messageId, catalog) {}
GYRXlatorInputError::GYRXlatorInputError(const GYRXlatorInputError& other)
    : GYRInputError(other), _diagnoses(Impl::Copy(other._diagnoses)) {}
GYRXlatorInputError::~GYRXlatorInputError() {
  Impl::ReleaseAll(_diagnoses);
}

GYRXlatorInputError& GYRXlatorInputError::operator=(const GYRXlatorInputError& other) {
  GYRInputError::operator=(other);
  Impl::Assign(_diagnoses, other._diagnoses);
  return *this;
}

GYRXlatorInputError* GYRXlatorInputError::Self() {
  return this;
}
GYRXlatorInputError* GYRXlatorInputError::Setup(const char* sourceFile, int line) {
  GYRError::Setup(sourceFile, line);
  return this;
}

GYRMetaClass* GYRXlatorInputError::MetaObject() {
  return Impl::MetaObject("GYRXlatorInputError");
}
GYRMetaClass* GYRXlatorInputError::GetMetaObject() const {
  return MetaObject();
}
const char* GYRXlatorInputError::ClassName() {
  return MetaObject()->GetName();
}
const char* GYRXlatorInputError::IsA() const {
  return MetaObject()->GetName();
}
const GUID& GYRXlatorInputError::ClassId() {
  return MetaObject()->GetClassId();
}
int GYRXlatorInputError::IsAKindOf(const char* name) const {
  return MetaObject()->IsAKindOf(name);
}
GYRBaseUnknown* GYRXlatorInputError::CreateItself() {
  return nullptr;
}

GYRError* GYRXlatorInputError::CloneSelf() {
  return Impl::CloneSelf(*this);
}
void GYRXlatorInputError::raise() {
  throw ThrowSmartPtr(this);
}
void GYRXlatorInputError::raise_ptr() {
  throw this;
}
void GYRXlatorInputError::GetErrorTable(unsigned int* count, const GYRErrDsc** table) {
  Impl::GetErrorTable(count, table);
}

void GYRXlatorInputError::SetDiagnosis(GYRRVDDiagnosis* diagnosis) {
  Impl::Set(_diagnoses, diagnosis);
}
void GYRXlatorInputError::GetDiagnosis(GYRRVDDiagnosis*& diagnosis) {
  Impl::Get(_diagnoses, diagnosis);
}
