# One interface target carries the language level, the warnings and the
# sanitizer switches; every target of the project links it.
add_library(gw_flags INTERFACE)
target_compile_features(gw_flags INTERFACE cxx_std_20)
target_compile_options(gw_flags INTERFACE -Wall -Wextra -Wpedantic)
if(GW_WERROR)
  target_compile_options(gw_flags INTERFACE -Werror)
endif()
if(GW_SANITIZE)
  target_compile_options(gw_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(gw_flags INTERFACE -fsanitize=address,undefined)
endif()
set(CMAKE_CXX_EXTENSIONS OFF)
