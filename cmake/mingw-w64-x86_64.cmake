# Cross build for 64-bit Windows with Debian's mingw-w64, posix threads variant (the one whose
# libstdc++ has std::thread and std::mutex, which GoogleTest uses).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VG_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VG_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VG_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VG_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VG_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static: the executables need no mingw runtime DLL (libstdc++, libgcc, winpthread)
# beside them, on Windows or under Wine. No link time in the PE header either (this ld writes one
# by default), so that the same source links to the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
