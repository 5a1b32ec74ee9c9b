// Constructing a QuilletObject binds it to the call's receiver with one
// napi_wrap, or throws what the host reports.

#include <napi.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <type_traits>

#include "fake-napi.h"
#include "napi-status.h"
#include "quillet/src/object.h"

namespace {

// Made only from a call's information: never copied or moved.
static_assert(std::is_constructible_v<QuilletObject, const Napi::CallbackInfo&>);
static_assert(!std::is_copy_constructible_v<QuilletObject>);
static_assert(!std::is_move_constructible_v<QuilletObject>);
static_assert(!std::is_copy_assignable_v<QuilletObject>);
static_assert(!std::is_move_assignable_v<QuilletObject>);

// The frame starts without a receiver; a test that wants one creates it before building its
// CallbackInfo.
class ConstructionTest : public ::testing::Test {
 protected:
  fake_napi::Host host;
  fake_napi::CallbackFrame frame;
};

TEST_F(ConstructionTest, BindsToTheReceiverWithOneWrapAndNothingElse) {
  ASSERT_NAPI_OK(napi_create_object(host.env(), &frame.receiver));
  Napi::CallbackInfo info(host.env(), frame.info());
  // Cleared after the CallbackInfo is built, so that only the constructor's own calls are left to
  // compare.
  host.ClearCalls();

  QuilletObject* object = new QuilletObject(info);
  // Asserted, because the lines below read the first call and index its arguments.
  ASSERT_EQ(host.CallNames(), std::vector<std::string>{"napi_wrap"});
  const fake_napi::Call& wrap = host.Calls().front();
  ASSERT_EQ(wrap.args.size(), 4u);
  EXPECT_EQ(wrap.args[0], frame.receiver);
  EXPECT_EQ(wrap.args[1], object);
  EXPECT_EQ(wrap.args[2], nullptr);  // the hint
  EXPECT_EQ(napi_env(object->Env()), host.env());
  // The reference that napi_wrap handed out is the one the object keeps.
  EXPECT_EQ(wrap.args[3], napi_ref(*object));
  EXPECT_EQ(host.ValueOf(frame.receiver).wrap->native, object);

  // The object belongs to its receiver once bound, so collecting the receiver disposes of it; the
  // test does not delete it.
  host.Collect(frame.receiver);
}

TEST_F(ConstructionTest, WithoutAReceiverWrapsUndefined) {
  Napi::CallbackInfo info(host.env(), frame.info());
  host.ClearCalls();

  // The fake host, like Node, refuses to wrap undefined.
  EXPECT_THROW(new QuilletObject(info), Napi::Error);
  std::vector<std::string> names = host.CallNames();
  // At least two, not exactly two: turning the refusal into an Napi::Error may make further host
  // calls.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "napi_get_undefined");
  EXPECT_EQ(names[1], "napi_wrap");
  EXPECT_EQ(host.Calls()[1].args[0], host.undefined);
}

TEST_F(ConstructionTest, WithoutAReceiverAFailedUndefinedThrowsBeforeAnyWrap) {
  Napi::CallbackInfo info(host.env(), frame.info());
  host.ClearCalls();
  host.FailCall("napi_get_undefined", 1);

  EXPECT_THROW(new QuilletObject(info), Napi::Error);
  std::vector<std::string> names = host.CallNames();
  // Searches the whole list, since building the error can add calls of its own after the failed
  // one.
  EXPECT_EQ(std::count(names.begin(), names.end(), "napi_wrap"), 0);
}

// One way for napi_wrap to fail, with the message and the kind of error value that the constructor
// should throw for it.
struct Refusal {
  const char* name;
  fake_napi::Fault fault;
  const char* message;
  fake_napi::Kind kind;

  // Names the case in test names.
  friend std::ostream& operator<<(std::ostream& os, const Refusal& param) { return os << param.name; }
};

// Uses WithParamInterface because ConstructionTest already derives from Test, and TestWithParam
// would bring in a second copy of that base.
class RefusedWrapTest : public ConstructionTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedWrapTest, ThrowsTheHostsLastErrorAndKeepsNothing) {
  ASSERT_NAPI_OK(napi_create_object(host.env(), &frame.receiver));
  Napi::CallbackInfo info(host.env(), frame.info());
  host.ClearCalls();
  host.FailCall("napi_wrap", 1, GetParam().fault);

  try {
    new QuilletObject(info);
    // Reached only if the constructor returns normally.
    ADD_FAILURE() << "the refused wrap threw nothing";
  } catch (const Napi::Error& error) {
    std::vector<std::string> names = host.CallNames();
    EXPECT_EQ(names.front(), "napi_wrap");
    // A refused wrap hands out no reference, so there is none to delete.
    EXPECT_EQ(std::count(names.begin(), names.end(), "napi_delete_reference"), 0);
    EXPECT_EQ(error.Message(), GetParam().message);
    EXPECT_EQ(host.ValueOf(error.Value()).kind, GetParam().kind);
  }
  EXPECT_FALSE(host.ValueOf(frame.receiver).wrap);
  // Checked outside the catch block, where the caught error has been destroyed and no longer holds
  // a reference of its own.
  EXPECT_EQ(host.LiveReferences(), 0u);
}

// A status without a message falls back to the wrapper's default text, and napi_object_expected
// gives a TypeError where the other two give a plain Error.
INSTANTIATE_TEST_SUITE_P(
    Statuses,
    RefusedWrapTest,
    ::testing::Values(
        Refusal{"NoMessage", {napi_generic_failure}, "Error in native callback", fake_napi::Kind::kError},
        Refusal{"Message", {napi_invalid_arg, "Invalid argument"}, "Invalid argument", fake_napi::Kind::kError},
        Refusal{"ObjectExpected",
                {napi_object_expected, "An object was expected"},
                "An object was expected",
                fake_napi::Kind::kTypeError}));

TEST_F(ConstructionTest, RefusedWrapTakesOverThePendingException) {
  napi_value exception;
  ASSERT_NAPI_OK(napi_create_object(host.env(), &frame.receiver));
  // A plain object serves as the exception, so the test can recognise it by its handle rather than
  // by a message.
  ASSERT_NAPI_OK(napi_create_object(host.env(), &exception));
  Napi::CallbackInfo info(host.env(), frame.info());
  host.ClearCalls();
  host.FailCall("napi_wrap", 1, {napi_pending_exception, nullptr, exception});

  try {
    new QuilletObject(info);
    ADD_FAILURE() << "the refused wrap threw nothing";
  } catch (const Napi::Error& error) {
    // The very value that was pending is thrown, not a new error that describes it.
    EXPECT_EQ(napi_value(error.Value()), exception);
    // Taking the exception over also clears it in the host, so it is not reported a second time.
    EXPECT_EQ(host.pending_exception, nullptr);
  }
  EXPECT_FALSE(host.ValueOf(frame.receiver).wrap);
}

}  // namespace
