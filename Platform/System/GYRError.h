// GYRError.h - the framework's error machinery.
//
// An error is an object of the object model, allocated on the heap with the
// class allocator and reference counted. It carries an identifier, a message
// identifier and a catalog, the source file and line set by Setup, and a
// readable message text. An error travels as a thrown ThrowSmartPtr handle:
// raise() throws one (each class throws its own handle type, derived from its
// base's, so a handler for a base handle catches a derived one), raise_ptr()
// throws the error's pointer. A handle holds one reference: raise() and Throw()
// hand the caller's reference to the handle, so a raised error is released when
// the last handle is gone.
//
//   GYRError* e = new GYRInputError(12, "BadFile", "XlatorMessages");
//   e->SetMessageText("the file cannot be read");
//   e->Throw(__FILE__, __LINE__); // does not return
#pragma once
#include <string>

#include "GYRBaseUnknown.h"
#include "GYRErrDsc.h"

class GYRError : public GYRBaseUnknown {
public:
  // The thrown handle: owns one reference to its error.
  class ThrowSmartPtr {
  public:
    explicit ThrowSmartPtr(GYRError* error) noexcept : _error(error) {} // adopts one reference
    ThrowSmartPtr(const ThrowSmartPtr& other) noexcept;
    ThrowSmartPtr& operator=(const ThrowSmartPtr& other) noexcept;
    virtual ~ThrowSmartPtr();
    GYRError* operator->() const noexcept { return _error; }
    GYRError* Get() const noexcept { return _error; }

  private:
    GYRError* _error;
  };

  explicit GYRError(unsigned int id);
  GYRError(unsigned int id, const char* messageId, const char* catalog);
  GYRError(const char* messageId, const char* catalog);
  GYRError(const GYRError& other);
  GYRError& operator=(const GYRError& other);
  ~GYRError() override;

  static GYRMetaClass* MetaObject();
  GYRMetaClass* GetMetaObject() const override { return MetaObject(); }
  static const char* ClassName() { return MetaObject()->GetName(); }
  static const GUID& ClassId() { return MetaObject()->GetClassId(); }

  // Records where the error is raised; returns this error.
  GYRError* Setup(const char* file, int line);
  // Setup(file, line), then raise(): hands the caller's reference to the thrown handle.
  [[noreturn]] void Throw(const char* file, int line);

  // A new copy made with the class allocator, or null when the allocation yields null.
  virtual GYRError* CloneSelf();
  [[noreturn]] virtual void raise();
  [[noreturn]] virtual void raise_ptr();
  virtual void GetErrorTable(unsigned int* count, const GYRErrDsc** table);

  unsigned int GetId() const noexcept { return _id; }
  const char* GetMessageId() const noexcept { return _messageId.c_str(); }
  const char* GetCatalog() const noexcept { return _catalog.c_str(); }
  const char* GetSourceFile() const noexcept { return _file.c_str(); }
  int GetSourceLine() const noexcept { return _line; }

  // The readable message: the text given with SetMessageText, else
  // "<class> <id> <catalog>.<message id>"; followed by " (<file>:<line>)" once Setup was made.
  void SetMessageText(const char* text);
  std::string GetMessageText() const;
  // The message alone, without the source location: what a trace that is diffed
  // between runs and machines should show.
  std::string GetText() const;

private:
  unsigned int _id = 0;
  std::string _messageId;
  std::string _catalog;
  std::string _file;
  int _line = 0;
  std::string _text;
};

class GYRInputError : public GYRError {
public:
  class ThrowSmartPtr : public GYRError::ThrowSmartPtr {
  public:
    using GYRError::ThrowSmartPtr::ThrowSmartPtr;
  };
  using GYRError::GYRError;
  GYRInputError(const GYRInputError&) = default;
  GYRInputError& operator=(const GYRInputError&) = default;

  static GYRMetaClass* MetaObject();
  GYRMetaClass* GetMetaObject() const override { return MetaObject(); }
  static const char* ClassName() { return MetaObject()->GetName(); }
  GYRError* CloneSelf() override;
  [[noreturn]] void raise() override;
  [[noreturn]] void raise_ptr() override;
};

class GYRInternalError : public GYRError {
public:
  class ThrowSmartPtr : public GYRError::ThrowSmartPtr {
  public:
    using GYRError::ThrowSmartPtr::ThrowSmartPtr;
  };
  using GYRError::GYRError;
  GYRInternalError(const GYRInternalError&) = default;
  GYRInternalError& operator=(const GYRInternalError&) = default;

  static GYRMetaClass* MetaObject();
  GYRMetaClass* GetMetaObject() const override { return MetaObject(); }
  static const char* ClassName() { return MetaObject()->GetName(); }
  GYRError* CloneSelf() override;
  [[noreturn]] void raise() override;
  [[noreturn]] void raise_ptr() override;
};
