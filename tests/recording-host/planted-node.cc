// Planted as node.exe beside the addon and in the working directory. Were the
// addon ever to load a module by that name, its registration would land here
// instead of in the host executable.

#include <node_api.h>

extern "C" __declspec(dllexport) void NAPI_CDECL napi_module_register(napi_module*) {}
