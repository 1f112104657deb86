# The files the game needs beside its executable in the build tree: the
# images in assets/, the shipped tune, the manual readme.txt and the launcher
# that starts the game in the player's own game folder. So the game runs from
# the build folder as it does installed. Also the manual pages, with this
# build's version and data folder written in.
#
# Included by the top-level CMakeLists.txt after the velmo executable is
# defined.

set(velmo_asset_images bomb.png kigouka.png pointer.png time.png velmo.png velmo.svg)
set(velmo_tune velmo-theme.mid)
set(velmo_assets_dir ${PROJECT_SOURCE_DIR}/assets)
# The icon at the icon theme's sizes, in pixels (64 is velmo.png itself).
set(velmo_icon_sizes 16 32 48 64 128 256)

set(velmo_build_copies)
function(velmo_copy_to_build source destination)
  add_custom_command(
    OUTPUT ${destination}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${destination}
    DEPENDS ${source}
    COMMENT "Copying ${source} into the build tree"
    VERBATIM)
  set(velmo_build_copies ${velmo_build_copies} ${destination} PARENT_SCOPE)
endfunction()

foreach(name ${velmo_asset_images})
  velmo_copy_to_build(${velmo_assets_dir}/${name} ${CMAKE_BINARY_DIR}/assets/${name})
endforeach()
velmo_copy_to_build(${velmo_assets_dir}/readme.txt ${CMAKE_BINARY_DIR}/readme.txt)
velmo_copy_to_build(${velmo_assets_dir}/${velmo_tune} ${CMAKE_BINARY_DIR}/assets/${velmo_tune})

configure_file(${PROJECT_SOURCE_DIR}/src/qt/velmo-launch.in ${CMAKE_BINARY_DIR}/velmo-launch
  @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)

set(VELMO_MAN_DATA_DIR ${VELMO_DATA_INSTALLED})
configure_file(${PROJECT_SOURCE_DIR}/man/velmo.6.in ${CMAKE_BINARY_DIR}/man/velmo.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/man/ja/velmo.6.in ${CMAKE_BINARY_DIR}/man/ja/velmo.6 @ONLY)

add_custom_target(velmo_runtime_files ALL DEPENDS ${velmo_build_copies})
if(TARGET velmo)
  add_dependencies(velmo velmo_runtime_files)
endif()
