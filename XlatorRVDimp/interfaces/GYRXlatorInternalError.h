// GYRXlatorInternalError.h - the translators' error inside a translator.
//
// GYRXlatorInternalError is a GYRInternalError of its own class in the object model,
// to which a translator attaches modeler diagnoses. It is made on the heap,
// raised through the framework's error machinery and caught by a handler for
// its own ThrowSmartPtr or any base's; the guard's CatchBlockProlog and Flush
// take it as any GYRError.
//
//   GYRXlatorInternalError* error = new GYRXlatorInternalError(7, "NoResult", "XlatorMessages");
//   error->SetDiagnosis(diagnosis); // the error takes a reference of its own
//   diagnosis->Release();           // the caller gives back its own
//   error->Setup(__FILE__, __LINE__)->raise();
//
// Diagnoses: every holder owns one reference of its own to each diagnosis it
// holds. SetDiagnosis takes that reference (AddRef) before it releases what the
// error held; every copy (copy constructor, operator=, CloneSelf) takes one of
// its own per diagnosis; each holder releases its own when it drops them or is
// destroyed. The caller keeps its reference and releases it when it is done.
// GetDiagnosis lends the diagnosis without a reference: handing it to
// SetDiagnosis of this or another error is as safe as handing the same
// diagnosis twice. One error is used by one thread at a time.
#pragma once
#include "GYRErrDsc.h"
#include "GYRInternalError.h"
#include "GYRListPtrGYRRVDDiagnosis.h"
#include "GYRRVDDiagnosis.h"
#include "GYRXlatorToolsimp.h"

class ExportedByGYRXlatorToolsimp GYRXlatorInternalError : public GYRInternalError {
public:
  // The handle raise() throws: holds one reference to the error, as GYRError::ThrowSmartPtr does.
  class ExportedByGYRXlatorToolsimp ThrowSmartPtr : public GYRInternalError::ThrowSmartPtr {
  public:
    using GYRInternalError::ThrowSmartPtr::ThrowSmartPtr;
    ThrowSmartPtr(const ThrowSmartPtr& other) noexcept;
    ThrowSmartPtr& operator=(const ThrowSmartPtr& other) noexcept;
    ~ThrowSmartPtr() override;
  };

  explicit GYRXlatorInternalError(unsigned int identifier);
  GYRXlatorInternalError(unsigned int identifier, const char* messageId, const char* catalog);
  GYRXlatorInternalError(const char* messageId, const char* catalog);
  // Same base state and the same diagnoses, each with one more reference.
  GYRXlatorInternalError(const GYRXlatorInternalError& other);
  // Releases every diagnosis held.
  ~GYRXlatorInternalError() override;
  // Takes a reference to each of other's diagnoses, then releases the ones held
  // before; self-assignment changes nothing.
  GYRXlatorInternalError& operator=(const GYRXlatorInternalError& other);

  GYRXlatorInternalError* Self();
  // GYRError::Setup, returning this error with its own type.
  GYRXlatorInternalError* Setup(const char* sourceFile, int line);

  // Made once per process on first use, under the object model's guard.
  static GYRMetaClass* MetaObject();
  GYRMetaClass* GetMetaObject() const override;
  static const char* ClassName();
  const char* IsA() const override;
  static const GUID& ClassId();
  // Nonzero when name is "GYRXlatorInternalError" or the name of a base class.
  int IsAKindOf(const char* name) const override;
  // Always null: the class is not made through the object model's factory.
  static GYRBaseUnknown* CreateItself();

  // A copy made with the class allocator (see the copy constructor), or null
  // when the allocation yields null; the caller holds its one reference.
  GYRError* CloneSelf() override;
  // Throws a GYRXlatorInternalError::ThrowSmartPtr that adopts the caller's reference.
  [[noreturn]] void raise() override;
  // Throws this error's pointer as a GYRXlatorInternalError*.
  [[noreturn]] void raise_ptr() override;
  // count = 0, table = errorTable; a null output is left alone.
  void GetErrorTable(unsigned int* count, const GYRErrDsc** table) override;

  // Replaces the diagnoses by this one (null accepted: held as one null entry),
  // taking a reference of its own first and then releasing the replaced ones;
  // the caller's reference stays the caller's. Nothing changes when memory runs out.
  virtual void SetDiagnosis(GYRRVDDiagnosis* diagnosis);
  // The first diagnosis, or null when there is none; lent, no reference taken.
  virtual void GetDiagnosis(GYRRVDDiagnosis*& diagnosis);

  // The class's table of messages: no entry in use.
  static const GYRErrDsc errorTable[];
  static const unsigned int errorTableLength;

private:
  GYRListPtrGYRRVDDiagnosis _diagnoses;
};
