// The hook answers only the notification sent before a module is loaded, and
// only for node.exe in any case, with the executable that hosts the process.

#include <windows.h>

#include <delayimp.h>
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Notification {
  const char* dll;
  unsigned kind;
  bool answered;  // with the host executable; null otherwise

  // Names the case in test names.
  friend std::ostream& operator<<(std::ostream& os, const Notification& param) {
    return os << param.dll << ", notification " << param.kind;
  }
};

class DelayLoadHookTest : public ::testing::TestWithParam<Notification> {};

TEST_P(DelayLoadHookTest, AnswersWithTheHostExecutableOrNothing) {
  DelayLoadInfo info{};
  info.cb = sizeof info;
  info.szDll = GetParam().dll;
  info.dlp.fImportByName = TRUE;
  info.dlp.szProcName = "napi_module_register";

  FARPROC answer = __pfnDliNotifyHook2(GetParam().kind, &info);
  EXPECT_EQ(answer, GetParam().answered ? reinterpret_cast<FARPROC>(GetModuleHandleA(nullptr)) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Notifications,
                         DelayLoadHookTest,
                         ::testing::Values(Notification{"node.exe", dliNotePreLoadLibrary, true},
                                           Notification{"NODE.EXE", dliNotePreLoadLibrary, true},
                                           Notification{"Node.Exe", dliNotePreLoadLibrary, true},
                                           Notification{"node.dll", dliNotePreLoadLibrary, false},
                                           Notification{"xnode.exe", dliNotePreLoadLibrary, false},
                                           Notification{"node.exe", dliStartProcessing, false},
                                           Notification{"node.exe", dliNotePreGetProcAddress, false},
                                           Notification{"node.exe", dliNoteEndProcessing, false}));

}  // namespace
