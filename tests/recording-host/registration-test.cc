// The addon loaded by a host that exports napi_module_register: what it
// registers, when, and that it calls nothing else in the host.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "recording-host.h"

namespace recording_host {
namespace {

// Names the Windows call that failed, with its error.
::testing::AssertionResult Succeeded(const char* call, bool succeeded) {
  if (succeeded) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << call << " failed with error " << GetLastError();
}

// Members outlive the test body, so a Library local to a body is freed while the recording still
// watches, and TearDown also sees bindings that failed during the unload.
class RegistrationTest : public ::testing::Test {
 protected:
  // Any napi_* call other than the registration fails to bind in this host.
  void TearDown() override {
    // The names in the message come from the first failure only; later ones just raise the count.
    EXPECT_EQ(recording_.seen().delay_load_failures, 0u)
        << "binding " << recording_.seen().first_delay_load_failure.dll << "!"
        << recording_.seen().first_delay_load_failure.function << " failed";
  }

  const Record& seen() const { return recording_.seen(); }

 private:
  Recording recording_;
};

TEST_F(RegistrationTest, RegistersItsStaticDescriptorOnceWhileLoading) {
  Library addon(TEST_ADDON_PATH);
  ASSERT_TRUE(Succeeded("LoadLibraryA", addon.get() != nullptr));
  // Asserted rather than expected, since first_registration holds only zeros until a registration
  // arrives.
  ASSERT_EQ(seen().registrations, 1u);
  EXPECT_TRUE(seen().first_registration.during_load);
  // An address inside the addon's image rules out a descriptor on the stack or the heap.
  EXPECT_TRUE(IsInImage(addon.get(), seen().first_registration.descriptor));
}

TEST_F(RegistrationTest, DescriptorHoldsTheModuleFields) {
  Library addon(TEST_ADDON_PATH);
  ASSERT_TRUE(Succeeded("LoadLibraryA", addon.get() != nullptr));
  ASSERT_EQ(seen().registrations, 1u);
  // These are the values copied when the call arrived. The strings they point to are not copied,
  // so they have to be read while the addon is still loaded.
  const napi_module& fields = seen().first_registration.fields;
  EXPECT_EQ(fields.nm_version, 1);
  EXPECT_EQ(fields.nm_flags, 0u);
  EXPECT_STREQ(fields.nm_filename, TEST_ADDON_SOURCE);
  EXPECT_STREQ(fields.nm_modname, TEST_ADDON_MODNAME);
  EXPECT_EQ(fields.nm_priv, nullptr);
  for (void* reserved : fields.reserved) {
    EXPECT_EQ(reserved, nullptr);
  }
  // The register function has to be the addon's own code, not an address in the host or in another
  // library.
  EXPECT_TRUE(IsInImage(addon.get(), reinterpret_cast<const void*>(fields.nm_register_func)));
}

TEST_F(RegistrationTest, RegisterFunctionReturnsTheExportsHandleUnchanged) {
  Library addon(TEST_ADDON_PATH);
  ASSERT_TRUE(Succeeded("LoadLibraryA", addon.get() != nullptr));
  ASSERT_EQ(seen().registrations, 1u);
  // Two distinct addresses serve as opaque handles. Nothing here gives them a meaning, so the
  // register function can only pass them along, and returning env instead of exports would show.
  int env_storage = 0;
  int exports_storage = 0;
  const auto env = reinterpret_cast<napi_env>(&env_storage);
  const auto exports = reinterpret_cast<napi_value>(&exports_storage);
  // Starts at a value the test rejects, so the 0 expected below has to come from the call.
  ptrdiff_t stack_drift = -1;
  napi_value result = CallRegisterFunction(seen().first_registration.fields.nm_register_func,
                                           env, exports, &stack_drift);
  EXPECT_EQ(result, exports);
  EXPECT_EQ(stack_drift, 0) << "the register function must leave its arguments to the caller";
}

// The thread does no work: its start and its end are what matter, as Windows notifies loaded
// libraries of both.
DWORD WINAPI EndAtOnce(LPVOID) {
  return 0;
}

TEST_F(RegistrationTest, ThreadsStartedAndEndedAfterTheLoadRegisterNothing) {
  Library addon(TEST_ADDON_PATH);
  ASSERT_TRUE(Succeeded("LoadLibraryA", addon.get() != nullptr));
  HANDLE threads[4];
  for (HANDLE& thread : threads) {
    thread = CreateThread(nullptr, 0, EndAtOnce, nullptr, 0, nullptr);
    // Stops at the first failure, because the wait below needs every slot of the array to hold a
    // valid handle.
    ASSERT_TRUE(Succeeded("CreateThread", thread != nullptr));
  }
  // TRUE waits for all the threads, not just one, so their ends have been announced to the addon
  // before the count is checked.
  EXPECT_EQ(WaitForMultipleObjects(std::size(threads), threads, TRUE, INFINITE), WAIT_OBJECT_0);
  for (HANDLE thread : threads) {
    CloseHandle(thread);
  }
  // The one registration is from the load itself.
  EXPECT_EQ(seen().registrations, 1u);
}

TEST_F(RegistrationTest, SecondLoadWhileMappedRegistersNothing) {
  Library first(TEST_ADDON_PATH);
  ASSERT_TRUE(Succeeded("LoadLibraryA", first.get() != nullptr));
  // Loading a mapped library again only raises its reference count and returns the same handle,
  // without another process attach. Each Library gives back its own reference.
  Library second(TEST_ADDON_PATH);
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(seen().registrations, 1u);
}

TEST_F(RegistrationTest, UnloadCallsNothingInTheHost) {
  Library addon(TEST_ADDON_PATH);
  ASSERT_TRUE(Succeeded("LoadLibraryA", addon.get() != nullptr));
  // Kept only as an address to look up: once the library is freed it must not be dereferenced.
  const napi_module* descriptor = seen().first_registration.descriptor;
  // This is the sole reference, so releasing it unmaps the addon. The destructor then finds
  // nothing left to free.
  ASSERT_TRUE(Succeeded("FreeLibrary", addon.Free()));
  // Unmapped, so its detach has run.
  HMODULE still_mapped;
  EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                      GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                  reinterpret_cast<LPCSTR>(descriptor), &still_mapped));
  EXPECT_EQ(seen().registrations, 1u);
}

TEST_F(RegistrationTest, LoadAfterUnloadRegistersAgain) {
  {
    // The inner scope ends this Library before the second load, so the addon is unmapped and
    // attaches afresh: one registration from each load makes 2.
    Library first(TEST_ADDON_PATH);
    ASSERT_TRUE(Succeeded("LoadLibraryA", first.get() != nullptr));
  }
  Library second(TEST_ADDON_PATH);
  ASSERT_TRUE(Succeeded("LoadLibraryA", second.get() != nullptr));
  EXPECT_EQ(seen().registrations, 2u);
}

// The addon and a file named node.exe in a directory of their own, which is
// also the working directory.
class PlantedNodeExeTest : public RegistrationTest {
 protected:
  void SetUp() override {
    // A directory left by an earlier run is accepted, and the copies below overwrite the files in
    // it.
    ASSERT_TRUE(Succeeded("CreateDirectoryA", CreateDirectoryA(SCRATCH_DIR, nullptr) ||
                                                  GetLastError() == ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(Succeeded("CopyFileA", CopyFileA(TEST_ADDON_PATH, addon_.c_str(), FALSE)));
    ASSERT_TRUE(Succeeded("CopyFileA", CopyFileA(PLANTED_NODE_PATH, SCRATCH_DIR "/node.exe", FALSE)));
    // Saved before the change below, so that TearDown can go back to it.
    ASSERT_TRUE(Succeeded("GetCurrentDirectoryA",
                          GetCurrentDirectoryA(sizeof working_directory_, working_directory_) != 0));
    ASSERT_TRUE(Succeeded("SetCurrentDirectoryA", SetCurrentDirectoryA(SCRATCH_DIR)));
  }

  void TearDown() override {
    // The working directory belongs to the whole process, so later tests would otherwise run in
    // the scratch directory.
    SetCurrentDirectoryA(working_directory_);
    RegistrationTest::TearDown();
  }

  // The addon is loaded from this copy rather than its build location, so that the planted file
  // sits right beside it.
  const std::string addon_ = SCRATCH_DIR "/" + BaseName(TEST_ADDON_PATH);

 private:
  char working_directory_[MAX_PATH] = "";
};

TEST_F(PlantedNodeExeTest, BindsToTheHostExecutableNeverToThePlantedFile) {
  char found[MAX_PATH];
  // A load of node.exe by name would find the planted file.
  ASSERT_TRUE(Succeeded("SearchPathA",
                        SearchPathA(nullptr, "node.exe", nullptr, MAX_PATH, found, nullptr) != 0));
  Library addon(addon_.c_str());
  ASSERT_TRUE(Succeeded("LoadLibraryA", addon.get() != nullptr));
  // Looks only among loaded modules, so null means that the planted file, although it can be
  // found, was never mapped.
  EXPECT_EQ(GetModuleHandleA("node.exe"), nullptr);
  // The planted function counts nothing, so a count of 1 shows that the registration reached this
  // host.
  EXPECT_EQ(seen().registrations, 1u);
}

}  // namespace
}  // namespace recording_host
