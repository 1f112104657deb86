# One interface target carries the warning and sanitizer flags; every
# first-party target links it.
add_library(velmo_warnings INTERFACE)
target_compile_options(velmo_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Wold-style-cast -Wsuggest-override -Wundef -Wmissing-declarations -Wcast-qual)
if(VELMO_WERROR)
  target_compile_options(velmo_warnings INTERFACE -Werror)
endif()
if(VELMO_SANITIZE)
  target_compile_options(velmo_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(velmo_warnings INTERFACE -fsanitize=address,undefined)
endif()
