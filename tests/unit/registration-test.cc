// What each addon registers while it loads, and its register function.

#include <node_api.h>

#include <cstring>
#include <ostream>
#include <string>

#include "fake-napi.h"
#include "napi-status.h"

namespace {

struct Addon {
  const char* modname;
  const char* source;

  // Names the case in test names.
  friend std::ostream& operator<<(std::ostream& os, const Addon& param) { return os << param.modname; }
};

// Both addons are linked into this one test program, so their descriptors share a single list and
// each test picks out its own by module name.
class AddonTest : public ::testing::TestWithParam<Addon> {
 protected:
  // The descriptors registered under this addon's module name.
  static std::vector<const napi_module*> Registered() {
    std::vector<const napi_module*> registered;
    for (const napi_module* module : fake_napi::Registrations()) {
      // Compares the text, since equal names in separately compiled sources need not share an
      // address.
      if (std::strcmp(module->nm_modname, GetParam().modname) == 0) {
        registered.push_back(module);
      }
    }
    return registered;
  }
};

TEST_P(AddonTest, RegistersOneDescriptorWhileLoading) {
  std::vector<const napi_module*> registered = Registered();
  // Fatal because front() on an empty list is undefined. The exact count also catches an addon
  // that registers twice.
  ASSERT_EQ(registered.size(), 1u);
  const napi_module& module = *registered.front();
  EXPECT_EQ(module.nm_version, 1);
  EXPECT_EQ(module.nm_flags, 0u);
  EXPECT_STREQ(module.nm_filename, GetParam().source);
  EXPECT_NE(module.nm_register_func, nullptr);
  EXPECT_EQ(module.nm_priv, nullptr);
  for (void* reserved : module.reserved) {
    EXPECT_EQ(reserved, nullptr);
  }
}

TEST_P(AddonTest, RegisterFunctionHandsBackTheExportsItIsGiven) {
  fake_napi::Host host;
  napi_value object;
  napi_value string;
  ASSERT_NAPI_OK(napi_create_object(host.env(), &object));
  ASSERT_NAPI_OK(napi_create_string_utf8(host.env(), "exports", NAPI_AUTO_LENGTH, &string));
  ASSERT_EQ(Registered().size(), 1u);
  napi_addon_register_func register_function = Registered().front()->nm_register_func;
  // Drops the creation of the two values above, so that the final check sees just the calls made
  // by the register function.
  host.ClearCalls();

  // The string and the null handle show that the exports value is passed through without being
  // inspected or replaced, even where properties could not be set on it.
  const struct {
    const char* kind;
    napi_value exports;
  } cases[] = {{"object", object}, {"not an object", string}, {"null", nullptr}};
  for (const auto& exports : cases) {
    SCOPED_TRACE(exports.kind);
    EXPECT_EQ(register_function(host.env(), exports.exports), exports.exports);
    EXPECT_EQ(host.pending_exception, nullptr);
  }
  // Checked once after the loop, so it covers all three register calls together.
  EXPECT_EQ(host.CallNames(), std::vector<std::string>{});
  EXPECT_TRUE(host.ValueOf(object).properties.empty());
}

// Both hosts are alive at once and the same function pointer serves both. An environment or
// exports value kept from the first call would show up as a wrong result or as a call on the wrong
// host.
TEST_P(AddonTest, EachCallOfTheRegisterFunctionStandsAlone) {
  fake_napi::Host first_host;
  fake_napi::Host second_host;
  napi_value first;
  napi_value second;
  ASSERT_NAPI_OK(napi_create_object(first_host.env(), &first));
  ASSERT_NAPI_OK(napi_create_object(second_host.env(), &second));
  ASSERT_EQ(Registered().size(), 1u);
  napi_addon_register_func register_function = Registered().front()->nm_register_func;
  first_host.ClearCalls();
  second_host.ClearCalls();

  EXPECT_EQ(register_function(first_host.env(), first), first);
  EXPECT_EQ(register_function(second_host.env(), second), second);
  EXPECT_EQ(first_host.CallNames(), std::vector<std::string>{});
  EXPECT_EQ(second_host.CallNames(), std::vector<std::string>{});
}

// The module names must differ: if two entries shared one, Registered would return both
// descriptors for each and the count of one would fail.
INSTANTIATE_TEST_SUITE_P(Addons,
                         AddonTest,
                         ::testing::Values(Addon{"Quillet", QUILLET_EXPORT_SOURCE},
                                           Addon{"bindings", BRANDLE_EXPORT_SOURCE}));

}  // namespace
