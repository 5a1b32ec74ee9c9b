# add_node_addon(<target> [C_ONLY] OUTPUT_DIRECTORY <dir> LIBRARIES <object libraries>...)
#
# A Node-API addon, <dir>/<target>.node, made of the given object libraries;
# C_ONLY for one written in C, which needs none of the C++ runtime.
#
# For Windows hosts it binds Node-API to whatever executable hosts it: the
# functions are delay-imported from "node.exe" and the hook in common/ answers
# that name with the main executable. The runtime is linked in statically, so
# the ordinary imports are Windows system DLLs only; nothing is exported. The
# image is stripped; a copy with its symbols, <target>.symbols.node, stays in
# the build directory for the checks that name what the image holds. Both are
# reproducible: the time stamps in the image are left zero, where ld and strip
# would put the time of the build.
function(add_node_addon target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "C_ONLY" "OUTPUT_DIRECTORY" "LIBRARIES")
  add_library(${target} MODULE)
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} node_addon_api)
  # Node opens addons by path; the ecosystem's loaders look for <name>.node.
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".node"
    LIBRARY_OUTPUT_DIRECTORY "${arg_OUTPUT_DIRECTORY}")

  if(WIN32)
    target_link_libraries(${target} PRIVATE node_host_binding node_delay)
    if(NOT arg_C_ONLY)
      target_link_libraries(${target} PRIVATE lean_libstdcxx)
    endif()
    link_windows_runtime_statically(${target})
    target_link_options(${target} PRIVATE
      -Wl,--exclude-all-symbols
      -Wl,--dynamicbase
      -Wl,--nxcompat
      $<$<EQUAL:${CMAKE_SIZEOF_VOID_P},8>:-Wl,--high-entropy-va>
      -Wl,--no-insert-timestamp)
    # strip writes the header again, stamped with SOURCE_DATE_EPOCH if set,
    # else with the time.
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:${target}>"
              "${CMAKE_CURRENT_BINARY_DIR}/${target}.symbols.node"
      COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=0
              "${MINGW_STRIP}" --strip-all "$<TARGET_FILE:${target}>")
  endif()
endfunction()
