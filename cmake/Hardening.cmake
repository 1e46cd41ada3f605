# Hardens every target the way distributions build their packages (Debian's
# dpkg-buildflags with hardening=+all): a strong stack protector, fortified
# libc calls where the code is optimised, stack-clash protection,
# control-flow protection on x86 (64- and 32-bit), a position-independent
# executable and, at link time, read-only relocations bound at start-up. Each flag is used
# only if this compiler or linker accepts it (Apple's linker, for one, has no
# -z options). The sanitizer and fuzz builds are left as they are: their
# instrumentation replaces the libc calls that fortification would wrap.

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

function(redodiraduv_harden)
  foreach(flag -fstack-protector-strong -fstack-clash-protection)
    string(MAKE_C_IDENTIFIER "REDODIRADUV_CXX_HAS${flag}" var)
    check_cxx_compiler_flag(${flag} ${var})
    if(${var})
      add_compile_options(${flag})
    endif()
  endforeach()

  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    check_cxx_compiler_flag(-fcf-protection REDODIRADUV_CXX_HAS_CF_PROTECTION)
    if(REDODIRADUV_CXX_HAS_CF_PROTECTION)
      add_compile_options(-fcf-protection)
    endif()
  endif()

  # glibc fortifies only optimised code (and warns otherwise). A compiler
  # that defines _FORTIFY_SOURCE itself when optimising (Ubuntu's GCC, at a
  # higher level) is left to it: defining it again would only warn.
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles([[
    #ifdef _FORTIFY_SOURCE
    #error the compiler fortifies by itself
    #endif
    int main() { return 0; }
  ]] REDODIRADUV_CXX_LEAVES_FORTIFY)
  unset(CMAKE_REQUIRED_FLAGS)
  if(REDODIRADUV_CXX_LEAVES_FORTIFY)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()

  foreach(flag LINKER:-z,relro LINKER:-z,now)
    string(MAKE_C_IDENTIFIER "REDODIRADUV_LD_HAS${flag}" var)
    check_linker_flag(CXX ${flag} ${var})
    if(${var})
      add_link_options(${flag})
    endif()
  endforeach()

  # Position-independent code throughout, and executables linked with -pie
  # where the toolchain can (policy CMP0083, set by cmake_minimum_required).
  check_pie_supported(OUTPUT_VARIABLE pie_message LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)
endfunction()

if(NOT REDODIRADUV_SANITIZE AND NOT REDODIRADUV_FUZZ)
  redodiraduv_harden()
endif()
