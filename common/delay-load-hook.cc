// Binds the delay-imported "node.exe" to the executable that hosts this
// library, whatever its file name, so that no module is ever loaded by name.

#include <windows.h>

#include <delayimp.h>
#include <string.h>

namespace {

FARPROC WINAPI BindNodeToHostExecutable(unsigned notification, PDelayLoadInfo info) {
  if (notification == dliNotePreLoadLibrary && _stricmp(info->szDll, "node.exe") == 0) {
    return reinterpret_cast<FARPROC>(GetModuleHandleA(nullptr));
  }
  return nullptr;
}

}  // namespace

// Replaces the runtime's null default (declared extern "C" by <delayimp.h>).
// No failure hook is installed, so a function missing from the host raises the
// standard delay-load exception.
PfnDliHook __pfnDliNotifyHook2 = BindNodeToHostExecutable;
