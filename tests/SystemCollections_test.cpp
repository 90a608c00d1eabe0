// SystemCollections_test.cpp - the framework's lists: 1-based access, RemoveAll, index errors.
#include <gtest/gtest.h>

#include <string>

#include "GYRInternalError.h"
#include "GYRListValGYRUnicodeString.h"
#include "GYRRawCollPV.h"
#include "GYRRawCollint.h"

namespace {

// Runs an access expected to raise and returns the message of the caught error.
template <class F>
std::string IndexErrorOf(F&& access) {
  // Only the internal error's own handle type is caught here, so an error of another class leaves
  // this helper and fails the calling test.
  try {
    access();
  } catch (GYRInternalError::ThrowSmartPtr& handle) {
    EXPECT_TRUE(handle->IsAKindOf("GYRInternalError"));
    return handle->GetMessageText();
  }
  // Reached only when the access returned normally. The failure is recorded without stopping the
  // test, and the empty text then also differs from the message the caller expects.
  ADD_FAILURE() << "no error raised";
  return {};
}

TEST(SystemCollectionsList, IndexedFromOne) {
  GYRListValGYRUnicodeString names;
  names.Append("first");
  names.Append("second");
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(names[1], "first");
  EXPECT_EQ(names[2], "second");
  names[2] = "changed";
  const GYRListValGYRUnicodeString& view = names;
  EXPECT_EQ(view[2], "changed");

  // The constructor argument is no element count: a list built with 4 still has size 0, and its
  // first Append lands at index 1.
  GYRRawCollint ints(4);
  EXPECT_EQ(ints.Size(), 0);
  ints.Append(7);
  EXPECT_EQ(ints[1], 7);

  int a = 0;
  GYRRawCollPV pointers;
  pointers.Append(&a);
  // A null pointer is an ordinary element: it takes position 2 and reads back as null.
  pointers.Append(nullptr);
  EXPECT_EQ(pointers[1], &a);
  EXPECT_EQ(pointers[2], nullptr);
}

TEST(SystemCollectionsList, RemoveAllInBothModes) {
  // Whichever mode is used, the list must come out empty and usable, with the next Append at index
  // 1 again.
  for (auto mode : {GYRCollec::ReleaseMemory, GYRCollec::KeepMemory}) {
    SCOPED_TRACE(static_cast<int>(mode));
    GYRRawCollint ints;
    for (int i = 0; i < 10; ++i)
      ints.Append(i);
    ints.RemoveAll(mode);
    EXPECT_EQ(ints.Size(), 0);
    ints.Append(3);
    EXPECT_EQ(ints[1], 3);
  }
}

TEST(SystemCollectionsList, PointerListsDoNotOwn) {
  int value = 5;
  {
    // The inner scope destroys the list before value is read. The element is the address of a
    // local variable, so neither RemoveAll nor the destructor may free it.
    GYRListPtr<int> list;
    list.Append(&value);
    list.RemoveAll(GYRCollec::KeepMemory);
  }
  EXPECT_EQ(value, 5);
}

struct IndexCase {
  int size;
  int index;
  const char* message;
};

// For three elements, 0 and 4 are the nearest misses on either side of 1..3. An empty list has no
// valid range to print, hence its separate wording.
const IndexCase kBadIndexes[] = {
    {3, 0, "list index 0 is outside 1..3"},
    {3, 4, "list index 4 is outside 1..3"},
    {3, -1, "list index -1 is outside 1..3"},
    {0, 1, "list index 1 is outside the empty list"},
};

TEST(SystemCollectionsIndexError, RaisesInternalErrorNamingIndexAndSize) {
  for (const auto& c : kBadIndexes) {
    SCOPED_TRACE(c.message);
    GYRRawCollint ints;
    for (int i = 0; i < c.size; ++i)
      ints.Append(i);
    EXPECT_EQ(IndexErrorOf([&] { (void)ints[c.index]; }), c.message);
    // The const reference selects the const subscript operator, which has to make the same check.
    const GYRRawCollint& view = ints;
    EXPECT_EQ(IndexErrorOf([&] { (void)view[c.index]; }), c.message);
  }
}

TEST(SystemCollectionsIndexError, BaseHandlerCatchesAndNothingLeaks) {
  // Taken as a baseline because other objects may already be alive. The second reading comes after
  // the handler has ended and its handle is gone.
  const long live = GYRBaseUnknown::AllocationsMade() - GYRBaseUnknown::AllocationsReleased();
  GYRListValGYRUnicodeString names;
  bool caught = false;
  try {
    (void)names[1];
  } catch (GYRError::ThrowSmartPtr& handle) {
    caught = handle.Get() != nullptr;
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(GYRBaseUnknown::AllocationsMade() - GYRBaseUnknown::AllocationsReleased(), live);
}

TEST(SystemCollectionsIndexError, RaisedEvenWhenNextAllocationFails) {
  GYRRawCollPV pointers;
  // Armed directly before the access, so the failure is still pending when the error is raised.
  // The full message must come out all the same.
  GYRBaseUnknown::FailNextAllocation();
  EXPECT_EQ(IndexErrorOf([&] { (void)pointers[2]; }), "list index 2 is outside the empty list");
}

} // namespace
