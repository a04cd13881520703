# The hardening Debian builds its packages with (dpkg-buildflags): checked
# buffer functions, stack protection, position-independent executables and
# a read-only relocation table bound at start. Not in the sanitizer and
# fuzzing builds, which instrument the code in their own way; the checked
# functions only where the code is optimised (they need it).
if(NOT HOARDWICK_SANITIZE AND NOT HOARDWICK_BUILD_FUZZ AND NOT MSVC)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
