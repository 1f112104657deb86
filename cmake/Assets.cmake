# The files the game needs beside its executable, in the build tree and in
# an installation: the images in assets/, the shipped tune, the manual
# readme.txt (opened from the executable's folder), and the launcher that
# starts the game in the player's own game folder.
#
# Included by the top-level CMakeLists.txt after the velmo executable is
# defined.

set(velmo_asset_images bomb.png kigouka.png pointer.png time.png velmo.png velmo.svg)
set(velmo_tune velmo-theme.mid)
set(velmo_assets_dir ${PROJECT_SOURCE_DIR}/assets)

# Build tree: ${CMAKE_BINARY_DIR}/velmo beside assets/, readme.txt and
# velmo-launch, so that the game runs from the build folder as installed.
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

# The launcher finds the game beside itself (the build tree's velmo, or the
# link in bindir); failing that, by the path from bindir to the game.
set(velmo_game_dir ${CMAKE_INSTALL_LIBDIR}/velmo)
file(RELATIVE_PATH VELMO_LAUNCH_RELATIVE_GAME
  /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${velmo_game_dir}/velmo)
configure_file(${PROJECT_SOURCE_DIR}/scripts/velmo-launch ${CMAKE_BINARY_DIR}/velmo-launch
  @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)

add_custom_target(velmo_runtime_files ALL DEPENDS ${velmo_build_copies})
if(TARGET velmo)
  add_dependencies(velmo velmo_runtime_files)
endif()

# Installation (cmake --install): the real binary in <libdir>/velmo with the
# manual and assets/ beside it, a link <bindir>/velmo to it, the launcher in
# <bindir>, the desktop entry, the icons and the manual in the doc folder.
if(TARGET velmo)
  install(TARGETS velmo RUNTIME DESTINATION ${velmo_game_dir})
  file(RELATIVE_PATH velmo_link_target
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${velmo_game_dir}/velmo)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velmo\")
    message(STATUS \"Installing: \${link} -> ${velmo_link_target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"${velmo_link_target}\" \"\${link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
  ")
endif()
list(TRANSFORM velmo_asset_images PREPEND ${velmo_assets_dir}/ OUTPUT_VARIABLE velmo_image_files)
install(FILES ${velmo_image_files} ${velmo_assets_dir}/${velmo_tune}
  DESTINATION ${velmo_game_dir}/assets)
install(FILES ${velmo_assets_dir}/readme.txt DESTINATION ${velmo_game_dir})
install(PROGRAMS ${CMAKE_BINARY_DIR}/velmo-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${velmo_assets_dir}/velmo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${velmo_assets_dir}/velmo.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${velmo_assets_dir}/velmo.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${velmo_assets_dir}/readme.txt DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmo)
