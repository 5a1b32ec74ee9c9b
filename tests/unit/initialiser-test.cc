// The module initialisers called directly: they hand back their exports and
// call nothing in the host.

#include <napi.h>

#include <ostream>
#include <string>

#include "brandle/src/export.h"
#include "fake-napi.h"
#include "napi-status.h"
#include "quillet/src/object.h"

namespace {

// Pairs an initialiser that returns its exports with a name; the stages that return void need a
// type of their own below.
struct ReturningInitialiser {
  const char* name;
  Napi::Object (*initialise)(Napi::Env, Napi::Object);

  // Names the case in test names.
  friend std::ostream& operator<<(std::ostream& os, const ReturningInitialiser& param) { return os << param.name; }
};

class ReturningInitialiserTest : public ::testing::TestWithParam<ReturningInitialiser> {};

TEST_P(ReturningInitialiserTest, ReturnsItsExportsArgumentWhateverTheEnv) {
  fake_napi::Host host;
  // A second host makes it visible if an initialiser used the env it was given instead of the one
  // its exports carry.
  fake_napi::Host other_host;
  napi_value exports;
  ASSERT_NAPI_OK(napi_create_object(host.env(), &exports));
  // Drops the record of the object's creation, so the empty lists expected at the end cover the
  // initialisers alone.
  host.ClearCalls();

  // The env that matches the exports, one that does not, and none at all.
  for (napi_env env : {host.env(), other_host.env(), static_cast<napi_env>(nullptr)}) {
    Napi::Object result = GetParam().initialise(Napi::Env(env), Napi::Object(host.env(), exports));
    // The env comes back with the exports handle, so it is the first host's in all three rounds,
    // even when null was passed.
    EXPECT_EQ(napi_env(result.Env()), host.env());
    EXPECT_EQ(napi_value(result), exports);
  }
  // Checked after the loop, so a call made in any round would show up.
  EXPECT_EQ(host.CallNames(), std::vector<std::string>{});
  EXPECT_EQ(other_host.CallNames(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Initialisers,
                         ReturningInitialiserTest,
                         ::testing::Values(ReturningInitialiser{"InitBrandle", InitBrandle},
                                           ReturningInitialiser{"InitQuilletStage1", InitQuilletStage1}));

struct EmptyStage {
  const char* name;
  void (*initialise)(Napi::Env, Napi::Object);

  // Names the case in test names.
  friend std::ostream& operator<<(std::ostream& os, const EmptyStage& param) { return os << param.name; }
};

class EmptyStageTest : public ::testing::TestWithParam<EmptyStage> {};

TEST_P(EmptyStageTest, HasNoEffect) {
  fake_napi::Host host;
  napi_value exports;
  ASSERT_NAPI_OK(napi_create_object(host.env(), &exports));
  host.ClearCalls();

  GetParam().initialise(Napi::Env(host.env()), Napi::Object(host.env(), exports));
  EXPECT_EQ(host.CallNames(), std::vector<std::string>{});
  // An empty call list alone would not show the state of the exports, so the object itself is
  // inspected too.
  EXPECT_TRUE(host.ValueOf(exports).properties.empty());
}

INSTANTIATE_TEST_SUITE_P(Stages,
                         EmptyStageTest,
                         ::testing::Values(EmptyStage{"InitQuilletStage2", InitQuilletStage2},
                                           EmptyStage{"InitQuilletStage3", InitQuilletStage3}));

}  // namespace
