# One interface target carries the language level, the warnings and the
# sanitizer switches; every target of the project links it.
add_library(gw_flags INTERFACE)
target_compile_features(gw_flags INTERFACE cxx_std_20)
target_compile_options(gw_flags INTERFACE -Wall -Wextra -Wpedantic)
if(GW_WERROR)
  target_compile_options(gw_flags INTERFACE -Werror)
endif()
if(GW_FUZZ)
  # Every library is instrumented for the fuzzers' coverage; the fuzz
  # targets themselves link the fuzzer's main.
  target_compile_options(gw_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(gw_flags INTERFACE -fsanitize=address,undefined)
endif()
if(GW_SANITIZE)
  target_compile_options(gw_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(gw_flags INTERFACE -fsanitize=address,undefined)
endif()
# Debian's hardening (dpkg-buildflags with hardening=+all): fortified libc
# calls where the compiler can check sizes (needs optimisation, so not in
# Debug), a stack protector, and relocations made read-only and bound at start.
# The sanitizer and fuzz builds have their own checks, which fortify confuses.
if(NOT GW_SANITIZE AND NOT GW_FUZZ)
  target_compile_definitions(gw_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_compile_options(gw_flags INTERFACE -fstack-protector-strong)
  target_link_options(gw_flags INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
set(CMAKE_CXX_EXTENSIONS OFF)

# Guards for every target that uses Qt: no silent conversions between
# QString and 8-bit strings or URLs, no narrowing in signal connections.
add_library(gw_qt_flags INTERFACE)
target_compile_definitions(gw_qt_flags INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
target_link_libraries(gw_qt_flags INTERFACE gw_flags)
# Linked PRIVATE: the guards hold for the station's own sources, not for its tests.
