// The Quillet module: its descriptor, registered with the host while the
// library loads, the module entry and the module initialiser.

#include <napi.h>

#include "object.h"

namespace {

// Adds nothing: the host gets its own exports object back.
Napi::Object InitQuillet(Napi::Env env, Napi::Object exports) {
  InitQuilletStage1(env, exports);
  InitQuilletStage2(env, exports);
  InitQuilletStage3(env, exports);
  return exports;
}

napi_value ModuleEntry(napi_env env, napi_value exports) {
  return Napi::RegisterModule(env, exports, InitQuillet);
}

napi_module QuilletModule = {
    1,            // nm_version
    0,            // nm_flags
    __FILE__,     // nm_filename
    ModuleEntry,  // nm_register_func
    "Quillet",    // nm_modname
    nullptr,      // nm_priv
    {nullptr, nullptr, nullptr, nullptr},
};

// The library's only static initialiser. The host learns of the module only
// through this call, made while the library is being loaded.
__attribute__((constructor)) void RegisterModuleOnLoad() {
  napi_module_register(&QuilletModule);
}

}  // namespace
