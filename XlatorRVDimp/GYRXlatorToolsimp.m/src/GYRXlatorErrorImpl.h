// GYRXlatorErrorImpl.h - the one implementation behind the library's two error classes; not exported.
//
// GYRXlatorInputError and GYRXlatorInternalError differ only in name and base:
// their members are defined once, in GYRXlatorErrorMembers.inc, as one-line
// calls into GYRXlatorErrorImpl<X, Base>.
//
// Diagnoses: every holder owns one reference of its own to each diagnosis it
// holds. SetDiagnosis takes that reference (AddRef) before it releases what it
// held; copies take one each; each holder releases its own when it drops them
// or is destroyed. The caller keeps its reference and releases it itself, so no
// sequence of calls (the same diagnosis twice, a diagnosis lent by
// GetDiagnosis of this or another error, copies in between) can release a
// diagnosis more often than it was acquired.
#pragma once
#include <atomic>
#include <utility>

#include "GYRCollec.h"
#include "GYRErrDsc.h"
#include "GYRError.h"
#include "GYRListPtrGYRRVDDiagnosis.h"
#include "GYRMetaClass.h"
#include "GYRRVDDiagnosis.h"

template <class X, class Base>
class GYRXlatorErrorImpl {
public:
  using List = GYRListPtrGYRRVDDiagnosis;

  // The class's meta-object, made once: the unguarded first test keeps later
  // calls lock-free, the second test under the guard lets one creator through.
  static GYRMetaClass* MetaObject(const char* className) {
    GYRMetaClass* meta = _meta.load(std::memory_order_acquire);
    if (meta) return meta;
    mrv::internal::om_guard guard;
    meta = _meta.load(std::memory_order_relaxed);
    if (!meta) {
      meta = mrv::internal::fct_RetrieveMetaObject(className, TypeOfClassImplementation, Base::MetaObject(),
                                                   "GYRNull", "XlatorRVDimp", sizeof(X));
      _meta.store(meta, std::memory_order_release);
    }
    return meta;
  }

  // The class allocator yields null without constructing when it fails.
  static GYRError* CloneSelf(const X& error) { return new X(error); }

  static void GetErrorTable(unsigned int* count, const GYRErrDsc** table) {
    if (count) *count = X::errorTableLength;
    if (table) *table = X::errorTable;
  }

  // The copy constructor's list: the same pointers, one more reference each.
  static List Copy(const List& from) {
    List copy = from;
    AcquireAll(copy);
    return copy;
  }

  // Nothing changes when copying the list throws; references are taken before
  // the old entries are released, so self-assignment is harmless.
  static void Assign(List& to, const List& from) {
    List copy = Copy(from);
    List dropped = std::move(to);
    to = std::move(copy);
    ReleaseAll(dropped);
  }

  // The list then holds the diagnosis alone (null too), with a reference of its
  // own, taken before the entries held so far are released. Nothing changes
  // when memory runs out.
  static void Set(List& list, GYRRVDDiagnosis* diagnosis) {
    List dropped = list;
    list.RemoveAll(GYRCollec::KeepMemory);
    list.Append(diagnosis); // into the room kept; only an empty list (nothing dropped) allocates
    if (diagnosis) diagnosis->AddRef();
    ReleaseAll(dropped);
  }

  static void Get(const List& list, GYRRVDDiagnosis*& diagnosis) {
    diagnosis = list.Size() == 0 ? nullptr : list[1];
  }

  static void ReleaseAll(List& list) noexcept {
    for (int i = 1; i <= list.Size(); ++i)
      if (GYRRVDDiagnosis* diagnosis = list[i]) diagnosis->Release();
  }

private:
  static void AcquireAll(List& list) noexcept {
    for (int i = 1; i <= list.Size(); ++i)
      if (GYRRVDDiagnosis* diagnosis = list[i]) diagnosis->AddRef();
  }

  static inline std::atomic<GYRMetaClass*> _meta{nullptr};
};
