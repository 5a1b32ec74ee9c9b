// The placeholder members of QuilletObject: what they give back, whatever the
// call, and what they throw when the host fails them.

#include <napi.h>

#include <optional>
#include <ostream>
#include <string>

#include "bound-object.h"

namespace {

using fake_napi::Kind;
using Names = std::vector<std::string>;

// A bound object and calls of every shape a member may get: its own receiver
// or another, none, and no arguments or several.
class MemberTest : public BoundObjectTest {
 protected:
  // The base SetUp must run first, because it provides the host and the bound receiver used here.
  // Clearing the calls at the end keeps the creation of these values out of what the tests count.
  void SetUp() override {
    BoundObjectTest::SetUp();
    napi_value other;
    napi_value text;
    ASSERT_NAPI_OK(napi_create_object(host.env(), &other));
    ASSERT_NAPI_OK(napi_create_string_utf8(host.env(), "argument", NAPI_AUTO_LENGTH, &text));
    // In order: the bound receiver without arguments, a different object with three arguments, and
    // no receiver with one argument.
    frames = {{frame.receiver, {}}, {other, {text, other, host.undefined}}, {nullptr, {text}}};
    host.ClearCalls();
  }

  std::vector<fake_napi::CallbackFrame> frames;
};

struct ValueMember {
  const char* name;
  // A plain function pointer lets static and instance members share one table. A lambda converts
  // to it only if it captures nothing and returns exactly Napi::Value, hence the explicit return
  // type on the buffer entries.
  Napi::Value (*call)(QuilletObject&, const Napi::CallbackInfo&);
  // Used twice: as the calls of a successful run, and as the sequence of calls that fail one by
  // one in ThrowsWhenTheHostFailsIt. A repeated name therefore has to be listed each time it is
  // called.
  Names host_calls;    // what the host is asked for, in order
  bool new_each_call;  // a new value from every call
  void (*expect)(const fake_napi::Value&);

  // Names the case in test names.
  friend std::ostream& operator<<(std::ostream& os, const ValueMember& param) { return os << param.name; }
};

// Must stay above kValueMembers, which copies it during static initialization; within one source
// file that runs in order of definition.
const Names kBufferCalls = {"napi_create_buffer", "napi_get_typedarray_info", "napi_get_typedarray_info"};

void ExpectEmptyBuffer(const fake_napi::Value& value) {
  EXPECT_EQ(value.kind, Kind::kBuffer);
  EXPECT_EQ(value.bytes.size(), 0u);
}

const ValueMember kValueMembers[] = {
    {"ReturnEmptyBuffer1",
     [](QuilletObject&, const Napi::CallbackInfo& info) -> Napi::Value {
       return QuilletObject::ReturnEmptyBuffer1(info);
     },
     kBufferCalls,
     true,
     ExpectEmptyBuffer},
    {"ReturnEmptyBuffer2",
     [](QuilletObject&, const Napi::CallbackInfo& info) -> Napi::Value {
       return QuilletObject::ReturnEmptyBuffer2(info);
     },
     kBufferCalls,
     true,
     ExpectEmptyBuffer},
    {"ReturnEmptyObject",
     [](QuilletObject& object, const Napi::CallbackInfo& info) { return object.ReturnEmptyObject(info); },
     {"napi_create_object"},
     true,
     [](const fake_napi::Value& value) {
       EXPECT_EQ(value.kind, Kind::kObject);
       EXPECT_TRUE(value.properties.empty());
     }},
    {"ReturnTrue",
     [](QuilletObject& object, const Napi::CallbackInfo& info) { return object.ReturnTrue(info); },
     {"napi_get_boolean"},
     false,
     [](const fake_napi::Value& value) {
       EXPECT_EQ(value.kind, Kind::kBoolean);
       EXPECT_TRUE(value.boolean);
     }},
};

class ValueMemberTest : public MemberTest, public ::testing::WithParamInterface<ValueMember> {};

TEST_P(ValueMemberTest, GivesItsResultWhateverTheCall) {
  for (fake_napi::CallbackFrame& call : frames) {
    Napi::CallbackInfo call_info(host.env(), call.info());
    // Constructing the CallbackInfo asks the host for the call's details, so the list is cleared
    // after it and holds just what the member itself asks for.
    host.ClearCalls();

    Napi::Value result = GetParam().call(*instance, call_info);
    EXPECT_EQ(host.CallNames(), GetParam().host_calls);
    EXPECT_EQ(napi_env(result.Env()), host.env());
    GetParam().expect(host.ValueOf(result));
  }
}

// Nothing is kept from one call to the next: each asks the host again.
// Whether two handles of the one value true are the same is the host's affair.
TEST_P(ValueMemberTest, EachCallAsksTheHostAgain) {
  napi_value results[2];
  for (napi_value& result : results) {
    host.ClearCalls();
    result = GetParam().call(*instance, *info);
    EXPECT_EQ(host.CallNames(), GetParam().host_calls);
    GetParam().expect(host.ValueOf(result));
  }
  if (GetParam().new_each_call) {
    EXPECT_NE(results[0], results[1]);
  }
}

// Fails the 1st, 2nd, ... call that the member makes until a run makes no
// call that fails; every failure must reach the caller as Napi::Error.
TEST_P(ValueMemberTest, ThrowsWhenTheHostFailsIt) {
  Names failed;
  // For a buffer member, rounds 1 to 3 fail napi_create_buffer and then each
  // napi_get_typedarray_info in turn; round 4 finds no fourth call to fail and ends the loop.
  // ReturnTrue ends in round 2.
  for (size_t n = 1;; ++n) {
    host.FailNthCall(n, {napi_generic_failure, "injected failure"});
    // Stays empty when nothing is thrown, which keeps that case apart from an error with an empty
    // message.
    std::optional<std::string> thrown;
    try {
      GetParam().call(*instance, *info);
    } catch (const Napi::Error& error) {
      thrown = error.Message();
    }
    // Read before disarming. Disarming comes before the break because the last round leaves its
    // failure unused, and it could otherwise strike a later host call.
    std::optional<std::string> hit = host.FailedCall();
    host.Disarm();
    if (!hit) {
      EXPECT_EQ(thrown, std::nullopt) << "no call failed in round " << n;
      break;
    }
    SCOPED_TRACE("round " + std::to_string(n) + " failing " + *hit);
    EXPECT_EQ(thrown, "injected failure");
    failed.push_back(*hit);
  }
  // Equality shows that a failure was injected into every expected call, in order, so no call was
  // skipped and no extra one was made.
  EXPECT_EQ(failed, GetParam().host_calls);
}

INSTANTIATE_TEST_SUITE_P(Members,
                         ValueMemberTest,
                         ::testing::ValuesIn(kValueMembers));

struct EmptyMember {
  const char* name;
  void (QuilletObject::*call)(const Napi::CallbackInfo&);

  // Names the case in test names.
  friend std::ostream& operator<<(std::ostream& os, const EmptyMember& param) { return os << param.name; }
};

class EmptyMemberTest : public MemberTest, public ::testing::WithParamInterface<EmptyMember> {};

TEST_P(EmptyMemberTest, DoesNothingWhateverTheCall) {
  for (fake_napi::CallbackFrame& call : frames) {
    Napi::CallbackInfo call_info(host.env(), call.info());
    host.ClearCalls();

    // The reference gives the .* operator a QuilletObject to bind to. The outer parentheses in the
    // call are required, since a function call binds tighter than .* does.
    QuilletObject& object = *instance;
    (object.*GetParam().call)(call_info);
    // An empty list means that the member did not even read its arguments' types or create a
    // result through the host.
    EXPECT_EQ(host.CallNames(), Names{});
  }
}

INSTANTIATE_TEST_SUITE_P(Members,
                         EmptyMemberTest,
                         ::testing::Values(EmptyMember{"DoNothing1", &QuilletObject::DoNothing1},
                                           EmptyMember{"DoNothing2", &QuilletObject::DoNothing2},
                                           EmptyMember{"DoNothing3", &QuilletObject::DoNothing3},
                                           EmptyMember{"DoNothing4", &QuilletObject::DoNothing4},
                                           EmptyMember{"DoNothing5", &QuilletObject::DoNothing5},
                                           EmptyMember{"DoNothing6", &QuilletObject::DoNothing6}));

}  // namespace
