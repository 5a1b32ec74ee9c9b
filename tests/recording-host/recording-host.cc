/*
 * Collects what an addon does to its host while it is loaded, run and unloaded. A Recording clears
 * one shared record and installs an exception handler; from then on the handler and the exported
 * registration function write to that record, and tests read it through seen(). Library raises a
 * shared flag around LoadLibraryA, which is how both writers can tell an event during a load from
 * a later one. A Recording therefore has to exist before the Library whose load it is to observe.
 */
#include "recording-host.h"

#include <delayimp.h>

#include <cstdio>

namespace recording_host {
namespace {

// Global because neither the exception handler nor the exported function is passed a context
// pointer.
Record record;
bool loading;

// Cuts a long name to fit and still terminates it; null becomes an empty string.
void CopyName(char* to, size_t size, const char* from) {
  std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

bool IsDelayLoadFailure(DWORD code) {
  return code == DWORD(VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND)) ||
         code == DWORD(VcppException(ERROR_SEVERITY_ERROR, ERROR_PROC_NOT_FOUND));
}

// Runs first, while the failing binding is still on the stack: the delay-load
// information it points to lives only that long.
LONG CALLBACK RecordDelayLoadFailure(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& exception = *pointers->ExceptionRecord;
  // Unrelated exceptions leave before the count is touched. The first failure finds 0 and goes on;
  // a second finds 1, is counted, and leaves the first one's details as they are.
  if (!IsDelayLoadFailure(exception.ExceptionCode) || record.delay_load_failures++ != 0) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  DelayLoadFailure& failure = record.first_delay_load_failure;
  failure.code = exception.ExceptionCode;
  failure.during_load = loading;
  failure.parameters = exception.NumberParameters;
  if (exception.NumberParameters >= 1) {
    const auto& info = *reinterpret_cast<const DelayLoadInfo*>(exception.ExceptionInformation[0]);
    CopyName(failure.dll, sizeof failure.dll, info.szDll);
    // An import by ordinal holds a number in place of the name pointer, so the function name then
    // stays empty.
    if (info.dlp.fImportByName) {
      CopyName(failure.function, sizeof failure.function, info.dlp.szProcName);
    }
    failure.bound_to = info.hmodCur;
    HMODULE importer;
    // The import slot lies inside the importing module, so its address identifies that module. The
    // reference count is left unchanged, so nothing has to be released.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(info.ppfn), &importer)) {
      GetModuleFileNameA(importer, failure.importer, sizeof failure.importer);
    }
  }
  // The handler only observes: the exception goes on to whatever would have handled it.
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

Recording::Recording() {
  record = Record{};
  loading = false;
  handler_ = AddVectoredExceptionHandler(1, RecordDelayLoadFailure);
}

Recording::~Recording() {
  RemoveVectoredExceptionHandler(handler_);
}

const Record& Recording::seen() const {
  return record;
}

Library::Library(const char* path) {
  loading = true;
  module_ = LoadLibraryA(path);
  loading = false;
}

Library::~Library() {
  Free();
}

bool Library::Free() {
  // The member is cleared first, so the destructor after an explicit Free() does not release the
  // library twice.
  HMODULE module = module_;
  module_ = nullptr;
  return module != nullptr && FreeLibrary(module);
}

std::string BaseName(const std::string& path) {
  // Without a separator, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
  // string.
  return path.substr(path.find_last_of("/\\") + 1);
}

bool IsInImage(HMODULE module, const void* address) {
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto& nt = *reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos.e_lfanew);
  const auto* at = static_cast<const unsigned char*>(address);
  return at >= base && at < base + nt.OptionalHeader.SizeOfImage;
}

napi_value CallRegisterFunction(napi_addon_register_func function, napi_env env,
                                napi_value exports, ptrdiff_t* stack_drift) {
#if defined(__i386__)
  // The stack pointer is kept in ESI (preserved by the callee) and restored,
  // so that a callee that popped its own arguments cannot break this frame.
  napi_value result;
  ptrdiff_t drift;
  // Exports is pushed first, so env becomes the first argument. A cdecl callee leaves both, the
  // addl removes 8 bytes and the drift is 0; a callee that popped them itself ends with a drift of
  // 8.
  asm volatile(
      "movl %%esp, %%esi\n\t"
      "pushl %[exports]\n\t"
      "pushl %[env]\n\t"
      "call *%[function]\n\t"
      "addl $8, %%esp\n\t"
      "movl %%esp, %%edx\n\t"
      "subl %%esi, %%edx\n\t"
      "movl %%esi, %%esp"
      : "=a"(result), "=d"(drift)
      : [function] "r"(function), [env] "r"(env), [exports] "r"(exports)
      : "ecx", "esi", "memory", "cc");
  *stack_drift = drift;
  return result;
#else
  *stack_drift = 0;
  return function(env, exports);
#endif
}

}  // namespace recording_host

#ifndef RECORDING_HOST_WITHOUT_NAPI_MODULE_REGISTER
// The one Node-API function this host offers.
extern "C" __declspec(dllexport) void NAPI_CDECL napi_module_register(napi_module* descriptor) {
  using recording_host::record;
  if (record.registrations++ == 0) {
    // The descriptor is copied at once, but shallowly: its strings stay wherever the addon keeps
    // them.
    record.first_registration = {descriptor, *descriptor, recording_host::loading};
  }
}
#endif
