# Cross-builds the program for 64-bit Windows with MinGW-w64 on Debian:
#   cmake --preset windows      (or: cmake -S . -B build-windows --toolchain cmake/toolchain-mingw-w64-x86_64.cmake)
# The posix thread model, because the win32 one has no std::thread and GoogleTest needs it.
# Programs link statically, so an .exe needs no MinGW DLLs beside it. Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Wine runs the tests: wine64 where it is on PATH, else the `wine` launcher, which picks the 64-bit
# loader itself. It takes its prefix and debug channels from WINEPREFIX and WINEDEBUG
# (scripts/test-windows.sh). Set SHIPDRIFT_WINE to choose another.
find_program(SHIPDRIFT_WINE NAMES wine64 wine DOC "Wine, to run the Windows programs here")
if(SHIPDRIFT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SHIPDRIFT_WINE})
endif()
