# Builds for 32-bit x86 Linux (i386) on a 64-bit Debian machine, with
# Debian's cross compiler (g++-i686-linux-gnu) and the i386 libraries that
# multiarch installs beside the amd64 ones (dpkg --add-architecture i386):
# the libraries and pkg-config files under /usr/lib/i386-linux-gnu, and that
# folder's own wx-config, since /usr/bin/wx-config stays the amd64 one. A
# 64-bit kernel runs the result, so the tests run here as they do for amd64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(wxWidgets_CONFIG_EXECUTABLE /usr/lib/i386-linux-gnu/wx/config/gtk3-unicode-3.2 CACHE FILEPATH
  "wx-config of the i386 wxWidgets")
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# The Debian package's architecture (dpkg names the machine's own otherwise).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
