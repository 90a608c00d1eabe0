// err_metaobject.cpp - concurrent first use of the error classes' meta-objects.
//
// Run in a process of its own: each class's meta-object must not exist yet when
// its test starts, so that every thread races to make it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "GYRXlatorInputError.h"
#include "GYRXlatorInternalError.h"

namespace {

constexpr int threadCount = 8;

// Starts threadCount threads that call X::MetaObject() together and returns what each one got.
template <class X>
std::vector<GYRMetaClass*> RaceFirstUse() {
  std::vector<GYRMetaClass*> seen(threadCount, nullptr);
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  threads.reserve(threadCount);
  for (int i = 0; i < threadCount; ++i)
    threads.emplace_back([&, i] {
      ready.fetch_add(1);
      while (!go.load())
        std::this_thread::yield();
      seen[static_cast<std::size_t>(i)] = X::MetaObject();
    });
  while (ready.load() < threadCount)
    std::this_thread::yield();
  go.store(true);
  for (std::thread& thread : threads)
    thread.join();
  return seen;
}

template <class X, class Base>
void ExpectOneMetaObjectMade(const char* name) {
  Base::MetaObject(); // the base chain exists before the race, so only X's own meta-object is counted
  const int before = mrv::internal::MetaObjectsMade();

  const std::vector<GYRMetaClass*> seen = RaceFirstUse<X>();

  EXPECT_EQ(mrv::internal::MetaObjectsMade(), before + 1);
  ASSERT_NE(seen[0], nullptr);
  EXPECT_STREQ(seen[0]->GetName(), name);
  for (GYRMetaClass* meta : seen)
    EXPECT_EQ(meta, seen[0]);
  EXPECT_EQ(X::MetaObject(), seen[0]);
  EXPECT_EQ(mrv::internal::MetaObjectsMade(), before + 1) << "later calls make nothing";
}

TEST(ErrMetaObject, ConcurrentFirstUseOfInputErrorMakesOne) {
  ExpectOneMetaObjectMade<GYRXlatorInputError, GYRInputError>("GYRXlatorInputError");
}

TEST(ErrMetaObject, ConcurrentFirstUseOfInternalErrorMakesOne) {
  ExpectOneMetaObjectMade<GYRXlatorInternalError, GYRInternalError>("GYRXlatorInternalError");
}

} // namespace
