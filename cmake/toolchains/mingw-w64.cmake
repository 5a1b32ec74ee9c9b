# Shared part of the mingw-w64 toolchain files; MINGW_TRIPLET names the target.
# The posix-thread compilers are required: the win32-thread ones lack std::mutex,
# which node-addon-api's headers use.
set(CMAKE_SYSTEM_NAME Windows)

find_program(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres REQUIRED)
find_program(MINGW_DLLTOOL ${MINGW_TRIPLET}-dlltool REQUIRED)
find_program(MINGW_STRIP ${MINGW_TRIPLET}-strip REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
