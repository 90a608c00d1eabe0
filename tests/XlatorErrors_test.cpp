// XlatorErrors_test.cpp - the library's two error classes, as a translator and
// the platform's error machinery use them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "GYRXlatorInputError.h"
#include "GYRXlatorInternalError.h"
#include "RVDTkCompatCtx.h"

namespace {

// Runs one typed test suite twice, once for each error class, with a kind struct supplying the
// class, its base, the unrelated pair and their names as text. The fixture notes the allocation
// and diagnosis counters before a body runs and compares them afterwards, so a reference lost or
// given back wrongly can fail a test whose own expectations hold. Bodies mostly own objects
// through a pointer that calls Release on destruction, and check exact reference counts to tell a
// lent pointer from a held one. Two helpers turn the raise tests into a yes or no for each handler
// type.
struct InputKind {
  using X = GYRXlatorInputError;
  using Base = GYRInputError;
  using Other = GYRXlatorInternalError;
  using OtherBase = GYRInternalError;
  static constexpr const char* name = "GYRXlatorInputError";
  static constexpr const char* baseName = "GYRInputError";
  static constexpr const char* otherName = "GYRXlatorInternalError";
  static constexpr const char* otherBaseName = "GYRInternalError";
};

// Mirror of the kind above: each names the other's class and base as its unrelated pair, so the
// negative checks run in both directions.
struct InternalKind {
  using X = GYRXlatorInternalError;
  using Base = GYRInternalError;
  using Other = GYRXlatorInputError;
  using OtherBase = GYRInputError;
  static constexpr const char* name = "GYRXlatorInternalError";
  static constexpr const char* baseName = "GYRInternalError";
  static constexpr const char* otherName = "GYRXlatorInputError";
  static constexpr const char* otherBaseName = "GYRInputError";
};

// GoogleTest calls GetName with the position of the type in the list. The position can be ignored
// because the two names differ, and failures then show the class name instead of 0 or 1.
struct KindName {
  template <class Kind>
  static std::string GetName(int) {
    return Kind::name;
  }
};

// Gives back the one reference it holds.
struct Releaser {
  // unique_ptr skips its deleter for a null pointer, so object is not null here. Taking IUnknown
  // lets one deleter serve errors and diagnoses.
  void operator()(IUnknown* object) const { object->Release(); }
};
// Adopts a reference and adds none. Wrap only a pointer whose reference the test owns, such as a
// new object or a clone; wrapping one lent by GetDiagnosis would release it once too often.
template <class T>
using Ref = std::unique_ptr<T, Releaser>;

// Every test must leave as many error and diagnosis objects alive as it found.
template <class Kind>
class XlatorErrors : public ::testing::Test {
protected:
  using X = typename Kind::X;

  // The counters are running totals that are not reset, so each test keeps a baseline and looks
  // only at the difference.
  void SetUp() override {
    _made = GYRBaseUnknown::AllocationsMade();
    _released = GYRBaseUnknown::AllocationsReleased();
    _diagnoses = GYRRVDDiagnosis::LiveCount();
  }
  void TearDown() override {
    // The body has returned by now and its local Refs are gone, so whatever is still counted as
    // alive was leaked. Making three objects and releasing three passes, whatever the totals were
    // before.
    EXPECT_EQ(GYRBaseUnknown::AllocationsMade() - _made, GYRBaseUnknown::AllocationsReleased() - _released)
        << "objects of the class allocator left alive";
    EXPECT_EQ(GYRRVDDiagnosis::LiveCount(), _diagnoses) << "diagnoses left alive";
  }

  // Counts from the baseline, so a body can expect exactly 1 or 0 whatever was alive before it
  // started.
  long LiveDiagnoses() const { return GYRRVDDiagnosis::LiveCount() - _diagnoses; }

  // The clone and assignment tests compare against this id and these texts, so change them
  // together. The caller owns the one reference of the new error.
  static X* NewError() { return new X(12, "BadEntity", "XlatorMessages"); }
  static GYRRVDDiagnosis* NewDiagnosis() { return new GYRRVDDiagnosis("face 3 has an open loop"); }
  // A new diagnosis set on the error, the caller's reference given back: the error holds the only one.
  static GYRRVDDiagnosis* HeldOnlyBy(X& error) {
    // The count goes from 1 to 2 in SetDiagnosis and back to 1 at the Release. The returned
    // pointer is therefore only borrowed, and dangles once the last error holding the diagnosis
    // lets go of it.
    GYRRVDDiagnosis* diagnosis = NewDiagnosis();
    error.SetDiagnosis(diagnosis);
    diagnosis->Release();
    return diagnosis;
  }

private:
  long _made = 0;
  long _released = 0;
  long _diagnoses = 0;
};

using Kinds = ::testing::Types<InputKind, InternalKind>;
TYPED_TEST_SUITE(XlatorErrors, Kinds, KindName);

TYPED_TEST(XlatorErrors, ClassNameAndIsAGiveTheClassName) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  // Asking through the base pointer as well shows that the answer comes from the object's real
  // class and not from the pointer's type.
  const GYRError* asError = error.get();

  EXPECT_STREQ(X::ClassName(), TypeParam::name);
  EXPECT_STREQ(error->IsA(), TypeParam::name);
  EXPECT_STREQ(asError->IsA(), TypeParam::name);
  EXPECT_EQ(asError->GetMetaObject(), X::MetaObject());
}

TYPED_TEST(XlatorErrors, MetaObjectIsRegisteredUnderTheBase) {
  using X = typename TypeParam::X;
  GYRMetaClass* meta = X::MetaObject();
  // A fatal check, because the lines below read through the pointer.
  ASSERT_NE(meta, nullptr);

  EXPECT_STREQ(meta->GetName(), TypeParam::name);
  EXPECT_EQ(meta->GetKind(), TypeOfClassImplementation);
  EXPECT_EQ(meta->GetBase(), TypeParam::Base::MetaObject());
  EXPECT_STREQ(meta->GetText(), "GYRNull");
  EXPECT_STREQ(meta->GetFramework(), "XlatorRVDimp");
  EXPECT_EQ(meta->GetInstanceSize(), sizeof(X));
  // Compares addresses, not values: both calls must refer to the same stored id.
  EXPECT_EQ(&X::ClassId(), &meta->GetClassId());
  // A further call must give the same object, since other tests compare meta classes by pointer.
  EXPECT_EQ(X::MetaObject(), meta);
}

TYPED_TEST(XlatorErrors, IsAKindOfAnswersThroughTheBaseChain) {
  using X = typename TypeParam::X;
  // The false rows matter as much as the true ones: the sibling class and its base share GYRError
  // with this class, yet must not match, and neither may an empty name.
  const struct {
    const char* name;
    bool kind;
  } cases[] = {
      {TypeParam::name, true},
      {TypeParam::baseName, true},
      {"GYRError", true},
      {"GYRBaseUnknown", true},
      {TypeParam::otherName, false},
      {TypeParam::otherBaseName, false},
      {"GYRXlatorError", false},
      {"", false},
  };
  Ref<X> error(this->NewError());
  const GYRBaseUnknown* asObject = error.get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(error->IsAKindOf(c.name) != 0, c.kind);
    // Compares the raw results, without reducing them to true or false, so the object and its meta
    // class must return the very same value.
    EXPECT_EQ(asObject->IsAKindOf(c.name), X::MetaObject()->IsAKindOf(c.name));
  }
}

TYPED_TEST(XlatorErrors, CreateItselfIsNull) {
  EXPECT_EQ(TypeParam::X::CreateItself(), nullptr);
}

TYPED_TEST(XlatorErrors, ConstructorsKeepTheBaseStateAndStartWithoutDiagnosis) {
  using X = typename TypeParam::X;
  Ref<X> byId(new X(5));
  Ref<X> full(new X(6, "BadFile", "XlatorMessages"));
  Ref<X> byMessage(new X("NoFace", "XlatorMessages"));

  EXPECT_EQ(byId->GetId(), 5u);
  EXPECT_EQ(full->GetId(), 6u);
  EXPECT_STREQ(full->GetMessageId(), "BadFile");
  EXPECT_STREQ(full->GetCatalog(), "XlatorMessages");
  EXPECT_STREQ(byMessage->GetMessageId(), "NoFace");
  EXPECT_STREQ(byMessage->GetCatalog(), "XlatorMessages");
  for (X* error : {byId.get(), full.get(), byMessage.get()}) {
    // The output starts out non-null, so finding null afterwards proves that GetDiagnosis wrote to
    // it. Overwriting lent loses no reference, because decoy still owns the object.
    Ref<GYRRVDDiagnosis> decoy(this->NewDiagnosis());
    GYRRVDDiagnosis* lent = decoy.get();
    error->GetDiagnosis(lent);
    EXPECT_EQ(lent, nullptr);
  }
}

TYPED_TEST(XlatorErrors, SetupAndSelfReturnThisError) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());

  // The result is the same object with no reference for the caller, so it is not put in a Ref. An
  // extra reference taken inside Setup would show up as a leak in TearDown.
  X* setUp = error->Setup("GYRDxfReader.cpp", 214);

  EXPECT_EQ(setUp, error.get());
  EXPECT_EQ(error->Self(), error.get());
  EXPECT_STREQ(error->GetSourceFile(), "GYRDxfReader.cpp");
  EXPECT_EQ(error->GetSourceLine(), 214);
}

TYPED_TEST(XlatorErrors, CloneSelfCopiesTheBaseAndTheDiagnosis) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  error->Setup("GYRDxfReader.cpp", 214);
  error->SetMessageText("the layer has no entity");
  Ref<GYRRVDDiagnosis> held(this->NewDiagnosis());
  GYRRVDDiagnosis* diagnosis = held.get();
  error->SetDiagnosis(diagnosis);

  Ref<GYRError> clone(error->CloneSelf());

  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone.get(), error.get());
  EXPECT_STREQ(clone->IsA(), TypeParam::name);
  // The clone comes back as a GYRError, so it is cast to the class under test to read its
  // diagnosis; a null result would mean the copy lost its real class.
  X* typed = dynamic_cast<X*>(clone.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(clone->GetId(), 12u);
  EXPECT_STREQ(clone->GetMessageId(), "BadEntity");
  EXPECT_STREQ(clone->GetCatalog(), "XlatorMessages");
  EXPECT_STREQ(clone->GetSourceFile(), "GYRDxfReader.cpp");
  EXPECT_EQ(clone->GetSourceLine(), 214);
  EXPECT_EQ(clone->GetMessageText(), error->GetMessageText());
  EXPECT_EQ(clone->GetRefCount(), 1u);
  GYRRVDDiagnosis* cloned = nullptr;
  typed->GetDiagnosis(cloned);
  EXPECT_EQ(cloned, diagnosis);
  EXPECT_EQ(diagnosis->GetRefCount(), 3u) << "the caller's, the error's and the clone's";

  // Destroying the clone must give back its own share only, taking the count from 3 to 2.
  clone.reset();
  EXPECT_EQ(diagnosis->GetRefCount(), 2u);
}

TYPED_TEST(XlatorErrors, CloneSelfIsNullWhenTheAllocationYieldsNull) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  Ref<GYRRVDDiagnosis> diagnosis(this->NewDiagnosis());
  error->SetDiagnosis(diagnosis.get());

  // Must come after the error and the diagnosis are made, or one of those allocations would use up
  // the failure instead of the clone.
  GYRBaseUnknown::FailNextAllocation();
  GYRError* clone = error->CloneSelf();

  EXPECT_EQ(clone, nullptr);
  EXPECT_EQ(diagnosis->GetRefCount(), 2u) << "the caller's and the error's";
  // Also shows that the failed attempt left the error fit to be cloned again.
  Ref<GYRError> next(error->CloneSelf());
  EXPECT_NE(next, nullptr) << "only the next allocation fails";
}

// True when raise() was caught by a handler for Handle holding this error.
template <class Handle, class X>
bool RaiseCaughtAs(X* error) {
  // A handler for another type falls through to the catch-all, which still ends the exception. The
  // handle is then destroyed with its reference, so the false cases leak nothing either.
  try {
    error->raise();
  } catch (const Handle& handle) {
    // Only the address is compared. The error may be gone once the handler ends, so callers must
    // not use it afterwards.
    return handle.Get() == error;
  } catch (...) {
  }
  return false;
}

TYPED_TEST(XlatorErrors, RaiseIsCaughtByTheHandlesOfTheClassAndItsBases) {
  using X = typename TypeParam::X;
  using Base = typename TypeParam::Base;
  // raise() hands the error's one reference to the handle: the handle releases it.
  EXPECT_TRUE(RaiseCaughtAs<typename X::ThrowSmartPtr>(this->NewError()));
  // Each check needs a new error because the raise before it used up the previous one.
  EXPECT_TRUE(RaiseCaughtAs<typename Base::ThrowSmartPtr>(this->NewError()));
  EXPECT_TRUE(RaiseCaughtAs<GYRError::ThrowSmartPtr>(this->NewError()));
  EXPECT_FALSE(RaiseCaughtAs<typename TypeParam::Other::ThrowSmartPtr>(this->NewError()));
  EXPECT_FALSE(RaiseCaughtAs<typename TypeParam::OtherBase::ThrowSmartPtr>(this->NewError()));
}

// True when raise_ptr() was caught by a handler for Pointer (giving this error, when it can).
template <class Pointer, class X>
bool RaisePtrCaughtAs(X* error) {
  try {
    error->raise_ptr();
  } catch (Pointer caught) {
    // The unrelated pointer types cannot be converted from X*, so the comparison would not compile
    // for them. Returning true there makes the caller's EXPECT_FALSE fail if such a handler ever
    // matches.
    if constexpr (std::is_convertible_v<X*, Pointer>)
      return caught == static_cast<Pointer>(error);
    else
      return true;
  } catch (...) {
  }
  return false;
}

TYPED_TEST(XlatorErrors, RaisePtrIsCaughtByPointersToTheClassAndItsBases) {
  using X = typename TypeParam::X;
  // The Ref stays the owner throughout, so one error can serve all the raises below.
  Ref<X> error(this->NewError());
  X* e = error.get();
  EXPECT_TRUE(RaisePtrCaughtAs<X*>(e));
  EXPECT_TRUE(RaisePtrCaughtAs<typename TypeParam::Base*>(e));
  EXPECT_TRUE(RaisePtrCaughtAs<GYRError*>(e));
  // A thrown pointer matches handlers for pointers to its public, unambiguous bases and for void*.
  // These lines would fail if an interface were inherited twice or not publicly.
  EXPECT_TRUE(RaisePtrCaughtAs<GYRBaseUnknown*>(e));
  EXPECT_TRUE(RaisePtrCaughtAs<IDispatch*>(e));
  EXPECT_TRUE(RaisePtrCaughtAs<IUnknown*>(e));
  EXPECT_TRUE(RaisePtrCaughtAs<void*>(e));
  EXPECT_FALSE(RaisePtrCaughtAs<typename TypeParam::Other*>(e));
  EXPECT_FALSE(RaisePtrCaughtAs<typename TypeParam::OtherBase*>(e));
  EXPECT_EQ(error->GetRefCount(), 1u) << "raise_ptr takes no reference";
}

TYPED_TEST(XlatorErrors, GuardTakesTheRaisedErrorAndFlushesIt) {
  using X = typename TypeParam::X;
  // Kept as a raw pointer because raising gives its reference away; a Ref would release it a
  // second time.
  X* raised = this->NewError();
  Ref<GYRRVDDiagnosis> diagnosis(this->NewDiagnosis());
  raised->SetDiagnosis(diagnosis.get());
  bool caught = false;
  try {
    // Declared inside the try block, so it is destroyed during unwinding, before the handler runs.
    RVDTkCompatCtx ctx;
    raised->Throw("GYRDxfReader.cpp", 88); // the platform's entry, which raises through the class
  } catch (GYRError::ThrowSmartPtr& handle) {
    GYRError* error = GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle);
    // The handler names the base handle but catches by reference, so the handle keeps its real
    // type and the cast can find it. Catching by value would slice it.
    caught = error == raised && dynamic_cast<typename X::ThrowSmartPtr*>(&handle) != nullptr;
    EXPECT_STREQ(error->IsA(), TypeParam::name);
    EXPECT_EQ(error->GetSourceLine(), 88);
    // The error is not touched after this; the checks below use only the saved flag and the
    // diagnosis, which the test still owns.
    Flush(error);
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(diagnosis->GetRefCount(), 1u) << "the flushed error released its diagnosis";
}

TYPED_TEST(XlatorErrors, GuardRethrowKeepsTheClassHandle) {
  using X = typename TypeParam::X;
  X* raised = this->NewError();
  bool caught = false;
  try {
    // The inner handler sees only the base handle. If the rethrow threw a handle of that base
    // type, the outer handler would not match and the exception would escape the test.
    try {
      raised->raise();
    } catch (const GYRError::ThrowSmartPtr& handle) {
      RVDTkCompatCtx::Rethrow(handle);
    }
  } catch (const typename X::ThrowSmartPtr& handle) {
    caught = handle.Get() == raised;
  }
  EXPECT_TRUE(caught);
}

TYPED_TEST(XlatorErrors, ErrorTableIsEmpty) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  GYRError* asError = error.get();
  // Starts at a value the call must overwrite, so a count of 0 cannot come from an output left
  // unwritten.
  unsigned int count = 99;
  const GYRErrDsc* table = nullptr;

  asError->GetErrorTable(&count, &table);

  EXPECT_EQ(count, 0u);
  EXPECT_EQ(table, X::errorTable);
  EXPECT_EQ(X::errorTableLength, 0u);
  asError->GetErrorTable(nullptr, nullptr); // null outputs are left alone
}

TYPED_TEST(XlatorErrors, SetDiagnosisTakesAReferenceOfItsOwn) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  GYRRVDDiagnosis* diagnosis = this->NewDiagnosis();

  error->SetDiagnosis(diagnosis);

  GYRRVDDiagnosis* lent = nullptr;
  error->GetDiagnosis(lent);
  EXPECT_EQ(lent, diagnosis);
  EXPECT_EQ(diagnosis->GetRefCount(), 2u) << "SetDiagnosis takes one, GetDiagnosis none";
  diagnosis->Release(); // the caller is done with it: the error keeps it alive
  EXPECT_EQ(this->LiveDiagnoses(), 1L);
  error->GetDiagnosis(lent);
  EXPECT_STREQ(lent->GetText(), "face 3 has an open loop");
  // The error held the last reference, so the diagnosis goes with it and lent dangles from here
  // on.
  error.reset();
  EXPECT_EQ(this->LiveDiagnoses(), 0L);
}

TYPED_TEST(XlatorErrors, SetDiagnosisReplacesAndReleasesTheEarlierOne) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  GYRRVDDiagnosis* first = this->NewDiagnosis();
  Ref<GYRRVDDiagnosis> second(this->NewDiagnosis());

  error->SetDiagnosis(first);
  // Leaves the error as the sole holder, so replacing the diagnosis must destroy it. Without this
  // the live count below would be 2.
  first->Release();
  error->SetDiagnosis(second.get());

  EXPECT_EQ(this->LiveDiagnoses(), 1L) << "the first diagnosis was released";
  GYRRVDDiagnosis* lent = nullptr;
  error->GetDiagnosis(lent);
  EXPECT_EQ(lent, second.get());
  EXPECT_EQ(second->GetRefCount(), 2u);
}

TYPED_TEST(XlatorErrors, SetDiagnosisAgainWithTheSameDiagnosisIsHarmless) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  Ref<GYRRVDDiagnosis> diagnosis(this->NewDiagnosis());
  error->SetDiagnosis(diagnosis.get());

  error->SetDiagnosis(diagnosis.get());

  EXPECT_EQ(this->LiveDiagnoses(), 1L);
  // One for the test and one for the error. A count of 3 would mean the second call took a
  // reference without giving back the first.
  EXPECT_EQ(diagnosis->GetRefCount(), 2u);
  GYRRVDDiagnosis* lent = nullptr;
  error->GetDiagnosis(lent);
  EXPECT_EQ(lent, diagnosis.get());
}

TYPED_TEST(XlatorErrors, SetDiagnosisNullHoldsOneNullEntry) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  // The temporary Ref lives until the end of the full statement, so the diagnosis is valid during
  // the call and is then held by the error alone.
  error->SetDiagnosis(Ref<GYRRVDDiagnosis>(this->NewDiagnosis()).get());

  error->SetDiagnosis(nullptr);

  EXPECT_EQ(this->LiveDiagnoses(), 0L);
  // Made only after the live count is checked, since it would be counted too.
  Ref<GYRRVDDiagnosis> decoy(this->NewDiagnosis());
  GYRRVDDiagnosis* lent = decoy.get();
  error->GetDiagnosis(lent);
  EXPECT_EQ(lent, nullptr);
  Ref<GYRError> clone(error->CloneSelf()); // copies and later destroys the null entry too
  ASSERT_NE(clone, nullptr);
}

TYPED_TEST(XlatorErrors, EachCopyHoldsItsOwnReference) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  GYRRVDDiagnosis* diagnosis = this->HeldOnlyBy(*error);

  Ref<X> copy(new X(*error));
  Ref<GYRError> clone(error->CloneSelf());
  Ref<X> assigned(new X(3));
  *assigned = *error;
  // One each for the original, the copy, the clone and the assigned error; the caller gave its own
  // back in HeldOnlyBy.
  EXPECT_EQ(diagnosis->GetRefCount(), 4u);

  error.reset();
  copy.reset();
  clone.reset();
  EXPECT_EQ(this->LiveDiagnoses(), 1L) << "the last holder keeps it alive";
  GYRRVDDiagnosis* lent = nullptr;
  assigned->GetDiagnosis(lent);
  EXPECT_EQ(lent, diagnosis);
  assigned.reset();
  EXPECT_EQ(this->LiveDiagnoses(), 0L);
}

TYPED_TEST(XlatorErrors, AssignmentReleasesTheDroppedDiagnosesAndTakesTheNewOnes) {
  using X = typename TypeParam::X;
  Ref<X> target(new X(3, "Old", "XlatorMessages"));
  Ref<X> source(this->NewError());
  GYRRVDDiagnosis* dropped = this->NewDiagnosis();
  GYRRVDDiagnosis* taken = this->NewDiagnosis();
  target->SetDiagnosis(dropped);
  source->SetDiagnosis(taken);
  dropped->Release(); // the caller's references: the errors hold their own
  taken->Release();

  X& result = (*target = *source);

  EXPECT_EQ(&result, target.get());
  // Both diagnoses are held only by the errors at this point, so the one left is taken, shared by
  // source and target with a count of 2.
  EXPECT_EQ(this->LiveDiagnoses(), 1L) << "the dropped diagnosis was released";
  EXPECT_EQ(taken->GetRefCount(), 2u);
  EXPECT_EQ(target->GetId(), 12u);
  EXPECT_STREQ(target->GetMessageId(), "BadEntity");
  EXPECT_EQ(target->GetRefCount(), 1u) << "the assignment keeps the target's own references";
  GYRRVDDiagnosis* lent = nullptr;
  target->GetDiagnosis(lent);
  EXPECT_EQ(lent, taken);
}

TYPED_TEST(XlatorErrors, SelfAssignmentIsHarmless) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  // The error holds the only reference, so an assignment that released its old diagnosis before
  // taking the new one would destroy the very object it is about to keep.
  GYRRVDDiagnosis* diagnosis = this->HeldOnlyBy(*error);
  const X& same = *error;

  *error = same;

  EXPECT_EQ(diagnosis->GetRefCount(), 1u);
  EXPECT_EQ(error->GetId(), 12u);
  GYRRVDDiagnosis* lent = nullptr;
  error->GetDiagnosis(lent);
  EXPECT_EQ(lent, diagnosis);
}

// What a holder of diagnoses d and e holds: none, d or e.
enum class Holds { kNone, kD, kE };

// The sequences a translator writes. Each ends with a and b holding what the
// case says, every holder with exactly one reference of its own (the caller
// keeps its own to d and e throughout); ASan and memcheck see any read of a
// released diagnosis, TearDown any diagnosis left alive.
TYPED_TEST(XlatorErrors, SetDiagnosisSequencesAreHarmless) {
  using X = typename TypeParam::X;
  using Steps = std::function<void(X & a, X & b, GYRRVDDiagnosis * d, GYRRVDDiagnosis * e)>;
  // Returns a borrowed pointer, valid only while some holder keeps the diagnosis.
  const auto lentBy = [](X& error) {
    GYRRVDDiagnosis* lent = nullptr;
    error.GetDiagnosis(lent);
    return lent;
  };
  const struct {
    const char* name;
    // std::function gives every row the same type, so lambdas that capture lentBy and lambdas that
    // capture nothing fit in one table.
    Steps steps;
    Holds a;
    Holds b;
  } cases[] = {
      {"a fresh diagnosis per call",
       [](X& a, X&, auto d, auto e) {
         a.SetDiagnosis(d);
         a.SetDiagnosis(e);
       },
       Holds::kE, Holds::kNone},
      {"the same diagnosis twice",
       [](X& a, X&, auto d, auto) {
         a.SetDiagnosis(d);
         a.SetDiagnosis(d);
       },
       Holds::kD, Holds::kNone},
      {"the diagnosis it lends",
       [&](X& a, X&, auto d, auto) {
         a.SetDiagnosis(d);
         a.SetDiagnosis(lentBy(a));
       },
       Holds::kD, Holds::kNone},
      {"a diagnosis lent by another error",
       [&](X& a, X& b, auto d, auto) {
         a.SetDiagnosis(d);
         b.SetDiagnosis(lentBy(a));
       },
       Holds::kD, Holds::kD},
      {"a lent diagnosis outliving its lender's hold",
       [&](X& a, X& b, auto d, auto e) {
         a.SetDiagnosis(d);
         b.SetDiagnosis(lentBy(a));
         // Here a gives up d while b keeps the reference it took for itself, so d ends at 2, the
         // caller's and b's.
         a.SetDiagnosis(e);
       },
       Holds::kE, Holds::kD},
      {"copies in between",
       [&](X& a, X& b, auto d, auto e) {
         a.SetDiagnosis(d);
         b = a;
         b.SetDiagnosis(d);
         {
           // A stack object, ended by its destructor at the closing brace and not by Release. By
           // then b has taken its own reference to e, so nothing depends on the copy any longer.
           X copy(b);
           a.SetDiagnosis(e);
           // From here the diagnosis e travels from a to copy, from copy to b, and back to a by
           // the assignment, so both end on e and d is left to the caller.
           copy.SetDiagnosis(lentBy(a));
           b.SetDiagnosis(lentBy(copy));
         }
         a = b;
       },
       Holds::kE, Holds::kE},
      {"a diagnosis lent by a clone",
       [&](X& a, X&, auto d, auto) {
         a.SetDiagnosis(d);
         Ref<GYRError> clone(a.CloneSelf());
         a.SetDiagnosis(nullptr);
         // The clone must still be alive here, as it is the lender; it is destroyed when the
         // lambda returns, after a has taken its own reference.
         a.SetDiagnosis(lentBy(*static_cast<X*>(clone.get())));
       },
       Holds::kD, Holds::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New objects for every row, so the counts of one sequence cannot carry over into the next.
    Ref<GYRRVDDiagnosis> d(this->NewDiagnosis());
    Ref<GYRRVDDiagnosis> e(this->NewDiagnosis());
    Ref<X> a(this->NewError());
    Ref<X> b(this->NewError());

    c.steps(*a, *b, d.get(), e.get());

    const auto held = [&](Holds holds) {
      return holds == Holds::kD ? d.get() : holds == Holds::kE ? e.get() : nullptr;
    };
    EXPECT_EQ(lentBy(*a), held(c.a));
    EXPECT_EQ(lentBy(*b), held(c.b));
    // The caller's reference plus one for each error expected to hold it. For the row with copies
    // in between, e gives 1 + 1 + 1 = 3 and d gives 1.
    const auto holders = [&](Holds holds) { return 1u + (c.a == holds) + (c.b == holds); };
    EXPECT_EQ(d->GetRefCount(), holders(Holds::kD));
    EXPECT_EQ(e->GetRefCount(), holders(Holds::kE));
    // With both errors gone only the caller's references may remain, which catches a surplus or a
    // missing release on either diagnosis.
    a.reset();
    b.reset();
    EXPECT_EQ(d->GetRefCount(), 1u);
    EXPECT_EQ(e->GetRefCount(), 1u);
  }
}

// The error holds the only reference, and the caller hands the lent diagnosis
// back: it stays alive (it was released and then read under the rule that
// SetDiagnosis adopts the caller's reference).
TYPED_TEST(XlatorErrors, SetDiagnosisWithTheOnlyReferenceLentBackKeepsItAlive) {
  using X = typename TypeParam::X;
  Ref<X> error(this->NewError());
  GYRRVDDiagnosis* diagnosis = this->HeldOnlyBy(*error);

  GYRRVDDiagnosis* lent = nullptr;
  error->GetDiagnosis(lent);
  // The pointer passed in is kept alive only by the error itself, so the new reference must be
  // taken before the old one is dropped. The second call repeats this on the state left by the
  // first.
  error->SetDiagnosis(lent);
  error->SetDiagnosis(lent);

  EXPECT_EQ(this->LiveDiagnoses(), 1L);
  error->GetDiagnosis(lent);
  // A fatal check, so the text and count below are not read through a wrong pointer.
  ASSERT_EQ(lent, diagnosis);
  EXPECT_STREQ(lent->GetText(), "face 3 has an open loop");
  EXPECT_EQ(lent->GetRefCount(), 1u);
}

} // namespace
