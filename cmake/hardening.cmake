# The hardening Debian builds its packages with, in every build: the stack
# protector on functions with arrays or addresses taken, probes that keep a
# large stack frame from jumping over the guard page, a position-independent
# program, and the relocations made read-only before the program runs (full
# RELRO: -z relro with -z now). The checked variants of the C library's
# string and memory functions (_FORTIFY_SOURCE) need the optimiser, so the
# optimised build types alone get them (the C library warns without it), and
# the sanitizer builds do not, whose own checks they would hide. Each flag is
# asked of the compiler first, so that none can fail a build or bring a
# warning that -Werror would turn into one.
#
# WebAssembly (the web build) has none of these: its stack is not the
# program's memory and its code cannot be written, so they are left out.
if(EMSCRIPTEN)
  return()
endif()
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

foreach(flag -fstack-protector-strong -fstack-clash-protection)
  string(MAKE_C_IDENTIFIER "vornak_has${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
endforeach()

check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  message(WARNING "The linker cannot make a position-independent program: ${pie_output}")
endif()

add_link_options(LINKER:-z,relro LINKER:-z,now)

if(NOT VORNAK_SANITIZE)
  # Undefined first: a compiler or CXXFLAGS that defines it already would
  # otherwise be told of a redefinition.
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
endif()
