# Node-API declarations and node-addon-api, both from the root package's
# node_modules (npm ci), as the interface target node_addon_api.
set(NODE_MODULES_DIR "${PROJECT_SOURCE_DIR}/node_modules")
foreach(package IN ITEMS node-api-headers node-addon-api)
  if(NOT EXISTS "${NODE_MODULES_DIR}/${package}/package.json")
    message(FATAL_ERROR "${package} is missing: run 'npm ci' in ${PROJECT_SOURCE_DIR}")
  endif()
endforeach()

file(READ "${NODE_MODULES_DIR}/node-addon-api/package.json" package)
string(JSON NODE_ADDON_API_VERSION GET "${package}" version)

add_library(node_addon_api INTERFACE)
target_include_directories(node_addon_api SYSTEM INTERFACE
  "${NODE_MODULES_DIR}/node-api-headers/include"
  "${NODE_MODULES_DIR}/node-addon-api")
# Failing Node-API calls raise Napi::Error.
target_compile_definitions(node_addon_api INTERFACE NAPI_CPP_EXCEPTIONS NODE_ADDON_API_DISABLE_DEPRECATED)

if(WIN32)
  # Plain declarations, not dllimport: every call goes straight to the delay
  # thunk (on i686, ld 2.40 breaks __imp_ calls into a dlltool delay library).
  target_compile_definitions(node_addon_api INTERFACE NAPI_EXTERN=)

  # Delay-import library for "node.exe", made from the headers' own list of
  # Node-API functions. Its first call of each function goes through
  # __delayLoadHelper2, which the hook in common/ points at the host executable.
  set(node_delay_lib "${CMAKE_BINARY_DIR}/libnode_delay.a")
  add_custom_command(OUTPUT "${node_delay_lib}"
    COMMAND "${MINGW_DLLTOOL}" -d "${NODE_MODULES_DIR}/node-api-headers/def/node_api.def"
            -y "${node_delay_lib}" -D node.exe
    DEPENDS "${NODE_MODULES_DIR}/node-api-headers/def/node_api.def"
    COMMENT "Generating the delay-import library for node.exe")
  add_custom_target(node_delay_lib DEPENDS "${node_delay_lib}")
  add_library(node_delay STATIC IMPORTED GLOBAL)
  set_target_properties(node_delay PROPERTIES IMPORTED_LOCATION "${node_delay_lib}")
  add_dependencies(node_delay node_delay_lib)
endif()
