// err_metaobject.cpp - concurrent first use of the error classes' meta-objects.
//
// Run in a process of its own: each class's meta-object must not exist yet when
// its test starts, so that every thread races to make it.
#include <gtest/gtest.h>

#include <vector>

#include "GYRTestSupport.h"
#include "GYRXlatorInputError.h"
#include "GYRXlatorInternalError.h"

namespace {

constexpr int threadCount = 8;

// Starts threadCount threads that call X::MetaObject() together and returns what each one got.
template <class X>
std::vector<GYRMetaClass*> RaceFirstUse() {
  std::vector<GYRMetaClass*> seen(threadCount, nullptr);
  gyrtest::RunTogether(threadCount, [&](int t) { seen[static_cast<std::size_t>(t)] = X::MetaObject(); });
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
