# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix: the
# posix thread model, which GoogleTest needs) into static programs that need no DLL beyond
# Windows' own, and runs them under Wine (cmake/wine-run.sh) for the tests:
#   cmake -S . -B build-win -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DSIGNCALC_BACKEND=win32
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SIGNCALC_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SIGNCALC_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SIGNCALC_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SIGNCALC_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SIGNCALC_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static: the C and C++ run-times and winpthreads go into each program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")

# Release is built for size, which is what a download costs: -Os in place of -O3, and every
# function and object in a section of its own, which the linker drops unless something uses it.
# The pricing core's tests run on the same code.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--gc-sections")

# Tests and test discovery run the programs under Wine, in a prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
