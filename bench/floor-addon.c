/* The least a Node-API addon can be, built the same way as the deliverables:
 * it registers itself while it loads and hands back its exports. The load-time
 * benchmark measures the deliverables against it. */
#include <node_api.h>

static napi_value Init(napi_env env, napi_value exports) {
  (void)env;
  return exports;
}

static napi_module FloorModule = {1, 0, __FILE__, Init, "floor", NULL, {NULL, NULL, NULL, NULL}};

__attribute__((constructor)) static void RegisterFloorModule(void) {
  napi_module_register(&FloorModule);
}
