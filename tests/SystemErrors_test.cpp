// SystemErrors_test.cpp - the error classes, their handles, the guard and the object model.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "GYRInputError.h"
#include "GYRInternalError.h"
#include "RVDTkCompatCtx.h"

namespace {

// Counts its destructions, so a test sees an error released exactly once.
class ProbeError : public GYRInputError {
public:
  using GYRInputError::GYRInputError;
  // Runs when the last reference is released, also through a GYRError pointer or handle. The
  // counter is shared by the whole class, so the fixture sets it back to 0 before each test.
  ~ProbeError() override { ++destroyed; }
  static inline int destroyed = 0;
};

// Objects made minus objects released. Only differences between two readings mean something, since
// meta-objects or other tests may leave a count behind.
long LiveObjects() {
  return GYRBaseUnknown::AllocationsMade() - GYRBaseUnknown::AllocationsReleased();
}

class SystemErrors : public ::testing::Test {
protected:
  void SetUp() override {
    ProbeError::destroyed = 0;
    _live = LiveObjects();
  }
  // Runs after the test body has returned, when its local handles are already destroyed. A
  // reference still held at this point therefore shows up as a leak.
  void TearDown() override { EXPECT_EQ(LiveObjects(), _live) << "an error object leaked"; }

private:
  long _live = 0;
};

TEST_F(SystemErrors, ConstructorsAndFields) {
  GYRError* byId = new GYRError(7u);
  GYRError* full = new GYRInputError(12, "BadFile", "XlatorMessages");
  GYRError* byMessage = new GYRInternalError("Broken", "XlatorMessages");
  // Null texts are accepted and read back as "", so callers can use the getters without a null
  // check.
  GYRError* nulls = new GYRError(3, nullptr, nullptr);
  EXPECT_EQ(byId->GetId(), 7u);
  EXPECT_STREQ(byId->GetMessageId(), "");
  EXPECT_EQ(full->GetId(), 12u);
  EXPECT_STREQ(full->GetMessageId(), "BadFile");
  EXPECT_STREQ(full->GetCatalog(), "XlatorMessages");
  // An error made from a message name alone has id 0.
  EXPECT_EQ(byMessage->GetId(), 0u);
  EXPECT_STREQ(byMessage->GetMessageId(), "Broken");
  EXPECT_STREQ(nulls->GetCatalog(), "");
  EXPECT_STREQ(full->IsA(), "GYRInputError");
  EXPECT_STREQ(byMessage->IsA(), "GYRInternalError");
  // Release returns the references that remain. A 0 on the first call shows that a new error
  // starts with exactly one, owned by its creator.
  for (GYRError* e : {byId, full, byMessage, nulls})
    EXPECT_EQ(e->Release(), 0u);
}

struct TextCase {
  const char* label;
  const char* text;
  const char* file;
  int line;
  const char* expected;
};

// Without a given text, the message is built from class name, id, catalog and message id. A given
// text replaces all of that, but the source suffix is still appended once a file was recorded.
const TextCase kTexts[] = {
    {"default", nullptr, nullptr, 0, "GYRInputError 12 XlatorMessages.BadFile"},
    {"default with source", nullptr, "reader.cpp", 40,
     "GYRInputError 12 XlatorMessages.BadFile (reader.cpp:40)"},
    {"given text", "the file cannot be read", nullptr, 0, "the file cannot be read"},
    {"given text with source", "the file cannot be read", "reader.cpp", 41,
     "the file cannot be read (reader.cpp:41)"},
};

TEST_F(SystemErrors, MessageText) {
  for (const auto& c : kTexts) {
    SCOPED_TRACE(c.label);
    GYRError* e = new GYRInputError(12, "BadFile", "XlatorMessages");
    // A null text leaves the built message in force, which the first two cases rely on.
    e->SetMessageText(c.text);
    if (c.file) {
      // Setup returns the error itself, so the call can be chained into a larger expression.
      EXPECT_EQ(e->Setup(c.file, c.line), e);
    }
    EXPECT_EQ(e->GetMessageText(), c.expected);
    e->Release();
  }
}

TEST_F(SystemErrors, ThrowRecordsSourceAndBaseHandlerCatchesDerived) {
  bool caught = false;
  try {
    (new ProbeError(12, "BadFile", "XlatorMessages"))->Throw("reader.cpp", 77);
  } catch (GYRError::ThrowSmartPtr& handle) {
    caught = true;
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_STREQ(handle->GetSourceFile(), "reader.cpp");
    EXPECT_EQ(handle->GetSourceLine(), 77);
    // The handle took over the creator's reference instead of adding one. With a count of 2 here,
    // the error would outlive the handler and leak.
    EXPECT_EQ(handle->GetRefCount(), 1u);
    EXPECT_EQ(ProbeError::destroyed, 0);
  }
  EXPECT_TRUE(caught);
  // Leaving the handler destroys the thrown handle, and with it the last reference.
  EXPECT_EQ(ProbeError::destroyed, 1);
}

TEST_F(SystemErrors, EachClassThrowsItsOwnHandle) {
  const auto raiseInternal = [] { (new GYRInternalError(1u))->raise(); };
  const auto raiseInput = [] { (new GYRInputError(2u))->raise(); };
  EXPECT_THROW(raiseInternal(), GYRInternalError::ThrowSmartPtr);
  EXPECT_THROW(raiseInput(), GYRInputError::ThrowSmartPtr);
  std::string which;
  try {
    // The handler for the sibling class stands first on purpose: it must be passed over, which
    // shows that the two handle types do not convert into one another.
    raiseInternal();
  } catch (GYRInputError::ThrowSmartPtr&) {
    which = "input";
  } catch (GYRInternalError::ThrowSmartPtr&) {
    which = "internal";
  }
  EXPECT_EQ(which, "internal");
}

TEST_F(SystemErrors, RaisePtrThrowsTheClassPointer) {
  GYRError* caught = nullptr;
  try {
    (new ProbeError(5u))->raise_ptr();
  } catch (GYRInputError* error) {
    // Only the pointer is kept. Ending the handler destroys no error, so the object is still valid
    // below and has to be released by hand.
    caught = error;
  }
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(caught->GetId(), 5u);
  EXPECT_EQ(ProbeError::destroyed, 0); // a thrown pointer holds no reference of its own
  caught->Release();
  EXPECT_EQ(ProbeError::destroyed, 1);
  try {
    (new GYRInternalError(6u))->raise_ptr();
  } catch (GYRError* error) {
    // A thrown pointer follows the language's derived-to-base conversion, so the base handler gets
    // the object while IsA still reports its real class.
    EXPECT_STREQ(error->IsA(), "GYRInternalError");
    error->Release();
  }
}

TEST_F(SystemErrors, HandleCopiesShareOneObject) {
  GYRError* e = new ProbeError(1u);
  {
    // Building a handle from a raw pointer takes over the existing reference, so the count stays
    // 1. Copying a handle adds one, as the next step shows.
    GYRError::ThrowSmartPtr first(e);
    EXPECT_EQ(e->GetRefCount(), 1u);
    GYRError::ThrowSmartPtr second(first);
    EXPECT_EQ(e->GetRefCount(), 2u);
    GYRError* other = new GYRError(2u);
    GYRError::ThrowSmartPtr third(other);
    // The count of e goes from 2 to 3, and other loses its only reference. If it were not released
    // here, TearDown would report it.
    third = second; // releases other
    EXPECT_EQ(e->GetRefCount(), 3u);
    GYRError::ThrowSmartPtr& alias = third;
    // Self-assignment through the alias must take and drop a reference in balance, leaving the
    // count at 3.
    third = alias;
    EXPECT_EQ(e->GetRefCount(), 3u);
    EXPECT_EQ(third.Get(), e);
  }
  // Three handles went out of scope, 3 to 0, yet the object was destroyed once.
  EXPECT_EQ(ProbeError::destroyed, 1);
  // A handle may be empty, and copying it must not touch an object.
  GYRError::ThrowSmartPtr empty(nullptr);
  GYRError::ThrowSmartPtr emptyCopy(empty);
  EXPECT_EQ(emptyCopy.Get(), nullptr);
}

TEST_F(SystemErrors, CopyAndAssignCopyFieldsNotReferences) {
  GYRInputError* e = new GYRInputError(12, "BadFile", "XlatorMessages");
  e->Setup("a.cpp", 3);
  e->SetMessageText("text");
  // Raises the count of the source to 2, so a count wrongly copied along with the fields would be
  // seen as 2 instead of 1 in the copy.
  e->AddRef();
  GYRInputError* copy = new GYRInputError(*e);
  EXPECT_EQ(copy->GetRefCount(), 1u);
  EXPECT_EQ(copy->GetMessageText(), "text (a.cpp:3)");
  // Starts with its own id and no message id, so the assignment has fields to replace. Its
  // reference count stays its own, through the self-assignment too.
  GYRInputError* target = new GYRInputError(1u);
  *target = *e;
  *target = *target;
  EXPECT_EQ(target->GetRefCount(), 1u);
  EXPECT_STREQ(target->GetMessageId(), "BadFile");
  // Gives back the extra reference, 2 to 1. All three errors then hold one reference each, which
  // the loop releases.
  EXPECT_EQ(e->Release(), 1u);
  for (GYRError* x :
       {static_cast<GYRError*>(e), static_cast<GYRError*>(copy), static_cast<GYRError*>(target)})
    x->Release();
}

TEST_F(SystemErrors, CloneSelfKeepsClassAndMayYieldNull) {
  GYRError* sources[] = {new GYRError(1u, "M", "C"), new GYRInputError(2u, "M", "C"),
                         new GYRInternalError(3u, "M", "C")};
  for (GYRError* source : sources) {
    SCOPED_TRACE(source->IsA());
    source->Setup("f.cpp", 9);
    GYRError* clone = source->CloneSelf();
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->IsA(), source->IsA());
    // Source file and line are part of this text, so the comparison also shows that the clone kept
    // what Setup recorded.
    EXPECT_EQ(clone->GetMessageText(), source->GetMessageText());
    EXPECT_EQ(clone->GetRefCount(), 1u);
    clone->Release();
    // Armed right before the call, so it is the clone's own allocation that fails. Callers of
    // CloneSelf must expect null; the source stays valid and is released as usual.
    GYRBaseUnknown::FailNextAllocation();
    EXPECT_EQ(source->CloneSelf(), nullptr);
    source->Release();
  }
}

TEST_F(SystemErrors, ErrorTableOfTheBaseIsEmpty) {
  GYRError* e = new GYRError(1u);
  static const GYRErrDsc stale = {1, "Stale", "stale"};
  // Both outputs start with values the call must replace. With 0 and null as starting values, a
  // call that wrote nothing would pass as well.
  unsigned int count = 99;
  const GYRErrDsc* table = &stale;
  e->GetErrorTable(&count, &table);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(table, nullptr);
  // Either output may be left out by passing null.
  e->GetErrorTable(nullptr, nullptr);
  e->Release();
}

// ------------------------------------------------------------------- guard

TEST_F(SystemErrors, GuardedRegionAbsorbsTheError) {
  int cleanedUp = 0;
  try {
    RVDTkCompatCtx ctx;
    // Not an exact value, because the thread may already be inside an outer guard.
    EXPECT_GE(RVDTkCompatCtx::Depth(), 1);
    (new ProbeError(4u))->Throw(__FILE__, __LINE__);
  } catch (GYRError::ThrowSmartPtr& handle) {
    // Returns the error held by the handle and adds a reference for the handler's code: one from
    // the handle plus this one makes 2. Flush below gives that second one back.
    GYRError* error = GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle);
    ASSERT_EQ(error, handle.Get());
    EXPECT_EQ(error->GetRefCount(), 2u);
    ++cleanedUp;
    Flush(error);
    EXPECT_EQ(ProbeError::destroyed, 0); // the handle still holds its reference
  }
  EXPECT_EQ(cleanedUp, 1);
  // The handle dropped its reference at the end of the handler, so the error is gone although
  // nothing here released it directly.
  EXPECT_EQ(ProbeError::destroyed, 1);
  // Null is accepted, so cleanup code can call Flush without knowing whether an error was caught.
  Flush(nullptr);
}

TEST_F(SystemErrors, RethrowKeepsTheDerivedHandle) {
  int outer = 0;
  try {
    try {
      (new ProbeError(8u))->raise();
    } catch (GYRError::ThrowSmartPtr& handle) {
      // The argument is typed as the base handle, yet the outer handler for the derived handle
      // must still match. Throwing a copy made from the base type would lose the derived type and
      // slip past it.
      RVDTkCompatCtx::Rethrow(handle);
    }
  } catch (GYRInputError::ThrowSmartPtr& handle) {
    outer = static_cast<int>(handle->GetId());
    // The inner handler must leave no reference behind, otherwise the error would outlive this
    // one.
    EXPECT_EQ(handle->GetRefCount(), 1u);
  }
  EXPECT_EQ(outer, 8);
  EXPECT_EQ(ProbeError::destroyed, 1);
}

TEST_F(SystemErrors, GuardDepthIsPerThread) {
  const int base = RVDTkCompatCtx::Depth();
  {
    RVDTkCompatCtx a;
    RVDTkCompatCtx b;
    EXPECT_EQ(RVDTkCompatCtx::Depth(), base + 2);
    // Starts at -1 so that the 0 checked below can only have come from the thread. The join makes
    // sure it was written before it is read.
    int other = -1;
    std::thread([&] { other = RVDTkCompatCtx::Depth(); }).join();
    // A new thread starts at depth 0 even while this one is two guards deeper than its base.
    EXPECT_EQ(other, 0);
  }
  EXPECT_EQ(RVDTkCompatCtx::Depth(), base);
}

// ------------------------------------------------------------ object model

TEST_F(SystemErrors, AllocatorMayYieldNull) {
  // A failed allocation must not raise this counter: it stays at made after the first new and
  // becomes made + 1 after the second.
  const long made = GYRBaseUnknown::AllocationsMade();
  GYRBaseUnknown::FailNextAllocation();
  GYRError* none = new GYRInputError(1u);
  // Here new yields null instead of throwing, so code that creates errors has to check the pointer
  // before using it.
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(GYRBaseUnknown::AllocationsMade(), made);
  // The forced failure applies to one allocation only, so this one succeeds.
  GYRError* next = new GYRInputError(1u);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(GYRBaseUnknown::AllocationsMade(), made + 1);
  next->Release();
}

TEST_F(SystemErrors, ReferenceCounting) {
  GYRError* e = new ProbeError(1u);
  // AddRef and Release both return the count after the change: 1 to 2, back to 1, then 0 with the
  // destruction.
  EXPECT_EQ(e->AddRef(), 2u);
  EXPECT_EQ(e->Release(), 1u);
  EXPECT_EQ(ProbeError::destroyed, 0);
  EXPECT_EQ(e->Release(), 0u);
  EXPECT_EQ(ProbeError::destroyed, 1);
}

TEST_F(SystemErrors, ConcurrentReferencesReleaseOnce) {
  // The creator's reference is held throughout, so the count moves between 1 and at most 9 and no
  // thread can destroy the object. After 40,000 balanced pairs, a lost update would leave
  // something other than 1 or release it too early.
  GYRError* e = new ProbeError(1u);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([e] {
      for (int i = 0; i < 5000; ++i) {
        e->AddRef();
        e->Release();
      }
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(e->GetRefCount(), 1u);
  e->Release();
  EXPECT_EQ(ProbeError::destroyed, 1);
}

// Holds the accessor and not its result, so the loop can call it twice and see that both calls
// give the same meta-object. A null base marks the root of the chain.
struct MetaCase {
  GYRMetaClass* (*meta)();
  const char* name;
  const char* base;
};

TEST(SystemObjectModel, MetaObjectsAndBaseChain) {
  const MetaCase cases[] = {
      {&GYRBaseUnknown::MetaObject, "GYRBaseUnknown", nullptr},
      {&GYRError::MetaObject, "GYRError", "GYRBaseUnknown"},
      {&GYRInputError::MetaObject, "GYRInputError", "GYRError"},
      {&GYRInternalError::MetaObject, "GYRInternalError", "GYRError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GYRMetaClass* meta = c.meta();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(c.meta(), meta);
    EXPECT_STREQ(meta->GetName(), c.name);
    if (c.base) {
      EXPECT_STREQ(meta->GetBase()->GetName(), c.base);
    } else {
      EXPECT_EQ(meta->GetBase(), nullptr);
    }
    // A class counts as a kind of itself and of the root. Unknown names and null give false, not
    // an error.
    EXPECT_TRUE(meta->IsAKindOf(c.name));
    EXPECT_TRUE(meta->IsAKindOf("GYRBaseUnknown"));
    EXPECT_FALSE(meta->IsAKindOf("GYRSomethingElse"));
    EXPECT_FALSE(meta->IsAKindOf(nullptr));
  }
  // The test follows the base chain only: two classes with the same base are not kinds of each
  // other.
  EXPECT_FALSE(GYRInputError::MetaObject()->IsAKindOf("GYRInternalError"));
  EXPECT_STREQ(GYRInputError::ClassName(), "GYRInputError");
  EXPECT_NE(GYRError::ClassId(), GYRBaseUnknown::ClassId());
}

TEST(SystemObjectModel, ClassIdDerivesFromName) {
  // The first two differ in kind, framework and size but share a name, and must get the same id.
  // One extra character in the third name has to change it.
  const GYRMetaClass a("SysTestClass", TypeOfClassImplementation, nullptr, "", "Test", 8);
  const GYRMetaClass b("SysTestClass", TypeOfClassInterface, nullptr, "", "Other", 16);
  const GYRMetaClass c("SysTestClass2", TypeOfClassImplementation, nullptr, "", "Test", 8);
  EXPECT_EQ(a.GetClassId(), b.GetClassId());
  EXPECT_NE(a.GetClassId(), c.GetClassId());
  EXPECT_EQ(b.GetKind(), TypeOfClassInterface);
  EXPECT_STREQ(b.GetFramework(), "Other");
  EXPECT_EQ(b.GetInstanceSize(), 16u);
}

TEST(SystemObjectModel, RetrieveMakesOneMetaObjectPerName) {
  GYRMetaClass* base = GYRError::MetaObject();
  // Meta-objects last as long as the process and keep their name's address: a
  // lasting name of its own for each run of the test.
  static std::deque<std::string> names;
  // The number grows with each run in the same process: first SysTestConcurrent1, then
  // SysTestConcurrent2. Reusing a name would find the existing meta-object, and the check for
  // before + 1 would fail.
  names.push_back("SysTestConcurrent" + std::to_string(names.size() + 1));
  const char* name = names.back().c_str();
  const int before = mrv::internal::MetaObjectsMade();
  std::atomic<GYRMetaClass*> seen[8] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // All eight threads ask for the same unknown name at about the same time. One of them
      // creates the meta-object and the others must get that same one.
      seen[t] = mrv::internal::fct_RetrieveMetaObject(name, TypeOfClassImplementation, base, "test class",
                                                      "Test", 32);
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(mrv::internal::MetaObjectsMade(), before + 1);
  for (auto& s : seen)
    EXPECT_EQ(s.load(), seen[0].load());
  GYRMetaClass* meta = seen[0];
  EXPECT_TRUE(meta->IsAKindOf("GYRError"));
  EXPECT_EQ(meta->GetInstanceSize(), 32u);
  // Once a name exists, the remaining arguments have no effect: another kind, no base and size 1
  // still return the first object, and nothing new is made.
  EXPECT_EQ(mrv::internal::fct_RetrieveMetaObject(name, TypeOfClassInterface, nullptr, "", "", 1), meta);
  EXPECT_EQ(mrv::internal::MetaObjectsMade(), before + 1);
}

TEST(SystemObjectModel, GuardIsRecursive) {
  mrv::internal::om_guard outer;
  // Taken a second time by the same thread. A lock that is not recursive would block here, so a
  // fault would appear as a hang and not as a failed check.
  mrv::internal::om_guard inner;
  EXPECT_NE(GYRInternalError::MetaObject(), nullptr); // takes the guard again
}

} // namespace
