# Cross toolchain for the Windows build: Debian's mingw-w64 compilers with POSIX threads, linked
# statically, so each .exe imports only Windows' own DLLs. Tests and test discovery run the .exe
# files under Wine, in a Wine prefix of the build folder's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LD_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LD_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LD_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LD_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LD_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libstdc++, libgcc or libwinpthread DLLs beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run;${CMAKE_BINARY_DIR}/wine-prefix")
