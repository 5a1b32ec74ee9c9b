// The brandle module: its descriptor, registered with the host while the
// library loads, the module entry and the module initialiser.

#include "export.h"

Napi::Object InitBrandle(Napi::Env, Napi::Object exports) {
  return exports;
}

namespace {

napi_value ModuleEntry(napi_env env, napi_value exports) {
  return Napi::RegisterModule(env, exports, InitBrandle);
}

napi_module BrandleModule = {
    1,            // nm_version
    0,            // nm_flags
    __FILE__,     // nm_filename
    ModuleEntry,  // nm_register_func
    "bindings",   // nm_modname
    nullptr,      // nm_priv
    {nullptr, nullptr, nullptr, nullptr},
};

// The library's only static initialiser. The host learns of the module only
// through this call, made while the library is being loaded.
__attribute__((constructor)) void RegisterModuleOnLoad() {
  napi_module_register(&BrandleModule);
}

}  // namespace
