// A Windows test host that stands in for Node-API: the executable itself
// exports napi_module_register (the addons bind Node-API to whatever
// executable hosts them) and records each registration, and a vectored
// exception handler records each failed delay-load binding, which is how a
// call of any napi_* function that the host does not export shows up.
#pragma once

#include <windows.h>

#include <node_api.h>

#include <cstddef>
#include <string>

namespace recording_host {

struct Registration {
  const napi_module* descriptor;
  napi_module fields;  // as they were when the call arrived
  bool during_load;    // made while a Library was being loaded
};

struct DelayLoadFailure {
  DWORD code;
  bool during_load;
  DWORD parameters;
  char dll[32];
  char function[64];
  HMODULE bound_to;         // the module the notification hook handed back
  char importer[MAX_PATH];  // file of the module whose import slot failed
};

struct Record {
  size_t registrations;
  Registration first_registration;
  size_t delay_load_failures;
  DelayLoadFailure first_delay_load_failure;
};

// Starts from an empty record and watches for failed delay-load bindings for
// as long as it lives. One at a time.
class Recording {
 public:
  Recording();
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  const Record& seen() const;

 private:
  void* handler_;
};

// A library loaded with LoadLibraryA, freed at the end of its scope unless
// freed before.
class Library {
 public:
  explicit Library(const char* path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  HMODULE get() const { return module_; }
  bool Free();

 private:
  HMODULE module_;
};

// The file name of a path, Windows or Unix.
std::string BaseName(const std::string& path);

// Whether the address lies within the mapped image of the module.
bool IsInImage(HMODULE module, const void* address);

// Calls a register function as Node does: cdecl, both handles on the stack,
// removed by the caller. Sets stack_drift to how far the stack pointer moved
// across the call (always 0 where the convention leaves no choice).
napi_value CallRegisterFunction(napi_addon_register_func function, napi_env env,
                                napi_value exports, ptrdiff_t* stack_drift);

}  // namespace recording_host
