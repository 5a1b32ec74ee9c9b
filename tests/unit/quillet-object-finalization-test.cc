// The binding's finalizer releases a QuilletObject in a handle scope of its
// own, and ends the process where a host call fails that nothing can report.

#include <ostream>
#include <string>

#include "bound-object.h"

namespace {

using Names = std::vector<std::string>;

using FinalizationTest = BoundObjectTest;

// After Collect the wrapper's reference no longer yields an object, so ObjectWrap's destructor has
// nothing to unwrap and goes straight to deleting the reference. That is why napi_remove_wrap is
// absent from the list.
TEST_F(FinalizationTest, CollectedObjectIsReleasedWithoutDetaching) {
  host.Collect(frame.receiver);

  // Fatal on a mismatch, because the checks below index into the calls by position and a shorter
  // list would be read out of range.
  ASSERT_EQ(host.CallNames(), (Names{"napi_open_handle_scope", "napi_get_reference_value",
                                     "napi_delete_reference", "napi_close_handle_scope"}));
  const std::vector<fake_napi::Call>& calls = host.Calls();
  EXPECT_EQ(calls[1].args, std::vector<const void*>{reference});
  EXPECT_EQ(calls[2].args, std::vector<const void*>{reference});
  EXPECT_EQ(calls[3].args, calls[0].args);  // closes the scope it opened
  EXPECT_EQ(host.open_scopes.size(), 0u);
  EXPECT_EQ(host.LiveReferences(), 0u);
}

// Here the object is still alive when the finalizer runs, so the destructor also removes the wrap.
// That extra step moves the reference deletion from position 2 to position 3.
TEST_F(FinalizationTest, LiveObjectIsDetachedBeforeItsReferenceIsDeleted) {
  host.RunFinalizer(frame.receiver);

  ASSERT_EQ(host.CallNames(), (Names{"napi_open_handle_scope", "napi_get_reference_value", "napi_remove_wrap",
                                     "napi_delete_reference", "napi_close_handle_scope"}));
  const std::vector<fake_napi::Call>& calls = host.Calls();
  EXPECT_EQ(calls[2].args, std::vector<const void*>{frame.receiver});
  EXPECT_EQ(calls[2].status, napi_ok);
  EXPECT_EQ(calls[3].args, std::vector<const void*>{reference});
  EXPECT_EQ(host.open_scopes.size(), 0u);
  EXPECT_EQ(host.LiveReferences(), 0u);
}

class IgnoredFailureTest : public BoundObjectTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IgnoredFailureTest, ChangesNothing) {
  // RunFinalizer keeps the object alive, which the napi_remove_wrap case needs: after Collect that
  // call is never made and the armed failure would not be reached.
  host.FailCall(GetParam(), 1);
  host.RunFinalizer(frame.receiver);

  // Proves that the injected failure was hit; without this the test would also pass on a run where
  // nothing failed. The full call list then shows that the destructor carries on after either
  // failure.
  EXPECT_EQ(host.FailedCall(), GetParam());
  EXPECT_EQ(host.CallNames(), (Names{"napi_open_handle_scope", "napi_get_reference_value", "napi_remove_wrap",
                                     "napi_delete_reference", "napi_close_handle_scope"}));
  EXPECT_EQ(host.open_scopes.size(), 0u);
  EXPECT_EQ(host.pending_exception, nullptr);
}

INSTANTIATE_TEST_SUITE_P(DestructorCalls,
                         IgnoredFailureTest,
                         ::testing::Values("napi_remove_wrap", "napi_delete_reference"));

struct FatalFailure {
  const char* function;
  // Printed ahead of the function name in the fatal message, as in "FATAL ERROR:
  // HandleScope::~HandleScope napi_close_handle_scope".
  const char* location;

  // Names the case in test names.
  friend std::ostream& operator<<(std::ostream& os, const FatalFailure& param) { return os << param.function; }
};

class FinalizerDeathTest : public BoundObjectTest, public ::testing::WithParamInterface<FatalFailure> {};

TEST_P(FinalizerDeathTest, EndsTheProcessThroughNapiFatalError) {
  std::string expected = std::string("FATAL ERROR: ") + GetParam().location + " " + GetParam().function;
  // The statement runs in a child process, so arming the failure inside it leaves this process's
  // host untouched. The expected text is matched as a regular expression against the child's
  // stderr, so a location with characters such as parentheses would need escaping.
  EXPECT_DEATH(
      {
        host.FailCall(GetParam().function, 1);
        host.Collect(frame.receiver);
      },
      expected);
}

INSTANTIATE_TEST_SUITE_P(
    FailingCalls,
    FinalizerDeathTest,
    ::testing::Values(FatalFailure{"napi_close_handle_scope", "HandleScope::~HandleScope"},
                      FatalFailure{"napi_open_handle_scope", "ObjectWrap<QuilletObject>::FinalizeCallback"},
                      FatalFailure{"napi_get_reference_value", "ObjectWrap<QuilletObject>::~ObjectWrap"}));

}  // namespace
