# libgcc, libstdc++ and winpthread linked into the image itself, so that a
# Windows program or addon needs no mingw-w64 DLL beside it.
function(link_windows_runtime_statically target)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()
