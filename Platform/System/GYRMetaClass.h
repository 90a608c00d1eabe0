// GYRMetaClass.h - the lasting description of a class of the object model.
//
// A meta-object holds a class's name, identifier, kind, framework and instance
// size, and its base's meta-object; IsAKindOf answers through the base chain.
// Meta-objects are made by mrv::internal::fct_RetrieveMetaObject and live until
// the process ends.
#pragma once
#include <cstddef>

#include "GUID.h"

enum ENUMTypeOfClass { TypeOfClassInterface = 0, TypeOfClassImplementation = 1, TypeOfClassExtension = 2 };

class GYRMetaClass {
public:
  GYRMetaClass(const char* name, ENUMTypeOfClass kind, GYRMetaClass* base, const char* text,
               const char* framework, std::size_t instanceSize);
  GYRMetaClass(const GYRMetaClass&) = delete;
  GYRMetaClass& operator=(const GYRMetaClass&) = delete;

  const char* GetName() const noexcept { return _name; }
  const GUID& GetClassId() const noexcept { return _id; }
  ENUMTypeOfClass GetKind() const noexcept { return _kind; }
  GYRMetaClass* GetBase() const noexcept { return _base; }
  const char* GetText() const noexcept { return _text; }
  const char* GetFramework() const noexcept { return _framework; }
  std::size_t GetInstanceSize() const noexcept { return _size; }

  // Nonzero when name is this class's name or that of a class on its base chain.
  int IsAKindOf(const char* name) const noexcept;

private:
  const char* _name;
  GUID _id;
  ENUMTypeOfClass _kind;
  GYRMetaClass* _base;
  const char* _text;
  const char* _framework;
  std::size_t _size;
};

namespace mrv {
namespace internal {

// The object model's guard: a process-wide recursive lock, held while an
// om_guard lives (a class's meta-object accessor may reach its base's under it).
class om_guard {
public:
  om_guard();
  ~om_guard();
  om_guard(const om_guard&) = delete;
  om_guard& operator=(const om_guard&) = delete;
};

// The class's lasting meta-object: made on the first call for a name, the same
// one for every later call with that name. The texts must be static.
GYRMetaClass* fct_RetrieveMetaObject(const char* className, ENUMTypeOfClass kind, GYRMetaClass* base,
                                     const char* text, const char* framework, std::size_t instanceSize);

// How many meta-objects fct_RetrieveMetaObject has made (for tests).
int MetaObjectsMade() noexcept;

} // namespace internal
} // namespace mrv
