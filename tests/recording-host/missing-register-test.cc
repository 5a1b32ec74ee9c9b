// The addon loaded by a host whose executable lacks napi_module_register:
// the binding fails inside the library's process attach and the load fails.

#include <gtest/gtest.h>

#include "recording-host.h"

namespace recording_host {
namespace {

// The value that VcppException(ERROR_SEVERITY_ERROR, ERROR_PROC_NOT_FOUND) yields, one of the two
// codes the recorder accepts: its low byte 0x7F is error 127.
constexpr DWORD kDelayLoadProcedureNotFound = 0xC06D007F;

class MissingRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, which would otherwise load an addon whose
    // binding succeeds.
    ASSERT_EQ(GetProcAddress(GetModuleHandleA(nullptr), "napi_module_register"), nullptr)
        << "this host must not export napi_module_register";
  }

  const Record& seen() const { return recording_.seen(); }

 private:
  // Built with the fixture, so the exception handler is in place before a test body loads the
  // addon.
  Recording recording_;
};

TEST_F(MissingRegisterTest, LoadFailsWithProcedureNotFoundRaisedDuringTheLoad) {
  Library addon(TEST_ADDON_PATH);
  EXPECT_EQ(addon.get(), nullptr);
  // Asserted first, because the failure's fields stay zeroed until one has been recorded.
  ASSERT_EQ(seen().delay_load_failures, 1u);
  const DelayLoadFailure& failure = seen().first_delay_load_failure;
  EXPECT_EQ(failure.code, kDelayLoadProcedureNotFound);
  EXPECT_TRUE(failure.during_load);
  EXPECT_EQ(BaseName(failure.importer), BaseName(TEST_ADDON_PATH));
  EXPECT_EQ(seen().registrations, 0u);
}

TEST_F(MissingRegisterTest, ExceptionNamesNodeExeAndTheRegistrationBoundToTheHost) {
  Library addon(TEST_ADDON_PATH);
  ASSERT_EQ(seen().delay_load_failures, 1u);
  const DelayLoadFailure& failure = seen().first_delay_load_failure;
  EXPECT_EQ(failure.parameters, 1u);
  EXPECT_STREQ(failure.dll, "node.exe");
  EXPECT_STREQ(failure.function, "napi_module_register");
  // The DLL name says node.exe, yet the lookup that failed was made in this executable.
  EXPECT_EQ(failure.bound_to, GetModuleHandleA(nullptr));
}

}  // namespace
}  // namespace recording_host
