# Installation (cmake --install), in the layout of cmake/InstallLayout.cmake:
#
#   <bindir>/velmo, <bindir>/velmo-launch          the game and its launcher
#   <libdir>/velmo/                                the music and beep modules
#   <datadir>/readme.txt, <datadir>/assets/        the manual, images and tune
#   share/applications/org.velmo.Velmo.desktop     the desktop entry
#   share/metainfo/org.velmo.Velmo.metainfo.xml    the AppStream entry
#   share/icons/hicolor/<size>/apps/velmo.*        the icon, 16 to 256 px and SVG
#   share/man/man6/, share/man/ja/man6/            the manual pages
#   share/doc/velmo/                               a link to the manual, the licences
#
# The manual is installed once, in the data folder, where the game opens it:
# the documentation folder may be left out of an installation, so it only
# links to it. Every rule is in the component "velmo".
#
# Uninstall: cmake --build <build> --target uninstall removes what
# install_manifest.txt lists (cmake/Uninstall.cmake). The manifest also
# lists the folders the install made, so that none is left behind empty.
#
# Included by the top-level CMakeLists.txt after the velmo executable is
# defined.

set(velmo_app_id org.velmo.Velmo)
set(velmo_icon_dir ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
set(velmo_man_dir ${CMAKE_INSTALL_MANDIR}/man6)
set(velmo_man_ja_dir ${CMAKE_INSTALL_MANDIR}/ja/man6)

# Every folder that receives a file, and those the game alone owns (recorded
# for the uninstall even when an earlier install already made them).
set(velmo_install_dirs
  ${VELMO_INSTALL_BINDIR}
  ${VELMO_INSTALL_MODULEDIR}
  ${VELMO_INSTALL_DATADIR}/assets
  ${CMAKE_INSTALL_DATAROOTDIR}/applications
  ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
  ${velmo_icon_dir}/scalable/apps
  ${velmo_man_dir}
  ${velmo_man_ja_dir}
  ${VELMO_INSTALL_DOCDIR}/LICENSES)
foreach(size ${velmo_icon_sizes})
  list(APPEND velmo_install_dirs ${velmo_icon_dir}/${size}x${size}/apps)
endforeach()
set(velmo_owned_dirs
  ${VELMO_INSTALL_MODULEDIR}
  ${VELMO_INSTALL_DATADIR} ${VELMO_INSTALL_DATADIR}/assets
  ${VELMO_INSTALL_DOCDIR} ${VELMO_INSTALL_DOCDIR}/LICENSES)

# Runs first: lists in the manifest each folder that the install is about
# to make (a missing destination folder and its missing parents), and the
# game's own folders.
install(CODE "
  function(velmo_destination variable dir)
    if(IS_ABSOLUTE \"\${dir}\")
      set(\${variable} \"\$ENV{DESTDIR}\${dir}\" PARENT_SCOPE)
    else()
      set(\${variable} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dir}\" PARENT_SCOPE)
    endif()
  endfunction()
  set(velmo_made_dirs)
  foreach(dir ${velmo_install_dirs})
    velmo_destination(folder \"\${dir}\")
    while(NOT EXISTS \"\${folder}\")
      list(APPEND velmo_made_dirs \"\${folder}\")
      get_filename_component(folder \"\${folder}\" DIRECTORY)
    endwhile()
  endforeach()
  foreach(dir ${velmo_owned_dirs})
    velmo_destination(folder \"\${dir}\")
    list(APPEND velmo_made_dirs \"\${folder}\")
  endforeach()
  list(REMOVE_DUPLICATES velmo_made_dirs)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \${velmo_made_dirs})
" COMPONENT velmo)

if(TARGET velmo)
  install(TARGETS velmo RUNTIME DESTINATION ${VELMO_INSTALL_BINDIR} COMPONENT velmo)
  install(TARGETS velmo_fluidsynth_engine velmo_qt_tone
    LIBRARY DESTINATION ${VELMO_INSTALL_MODULEDIR} COMPONENT velmo)
endif()
install(PROGRAMS ${CMAKE_BINARY_DIR}/velmo-launch DESTINATION ${VELMO_INSTALL_BINDIR}
  COMPONENT velmo)

list(TRANSFORM velmo_asset_images PREPEND ${velmo_assets_dir}/ OUTPUT_VARIABLE velmo_image_files)
install(FILES ${velmo_image_files} ${velmo_assets_dir}/${velmo_tune}
  DESTINATION ${VELMO_INSTALL_DATADIR}/assets COMPONENT velmo)
install(FILES ${velmo_assets_dir}/readme.txt DESTINATION ${VELMO_INSTALL_DATADIR}
  COMPONENT velmo)

install(FILES ${velmo_assets_dir}/${velmo_app_id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT velmo)
install(FILES ${velmo_assets_dir}/${velmo_app_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT velmo)

foreach(size ${velmo_icon_sizes})
  if(size EQUAL 64)
    set(icon ${velmo_assets_dir}/velmo.png)
  else()
    set(icon ${velmo_assets_dir}/icons/velmo-${size}.png)
  endif()
  install(FILES ${icon} DESTINATION ${velmo_icon_dir}/${size}x${size}/apps RENAME velmo.png
    COMPONENT velmo)
endforeach()
install(FILES ${velmo_assets_dir}/velmo.svg DESTINATION ${velmo_icon_dir}/scalable/apps
  COMPONENT velmo)

# velmo-launch.6 is a one-line page that sources velmo.6, in either language.
install(FILES ${CMAKE_BINARY_DIR}/man/velmo.6 ${PROJECT_SOURCE_DIR}/man/velmo-launch.6
  DESTINATION ${velmo_man_dir} COMPONENT velmo)
install(FILES ${CMAKE_BINARY_DIR}/man/ja/velmo.6 ${PROJECT_SOURCE_DIR}/man/velmo-launch.6
  DESTINATION ${velmo_man_ja_dir} COMPONENT velmo)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${VELMO_INSTALL_DOCDIR} COMPONENT velmo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/LICENSES/ DESTINATION ${VELMO_INSTALL_DOCDIR}/LICENSES
  COMPONENT velmo)
velmo_full_path(velmo_full_docdir ${VELMO_INSTALL_DOCDIR})
file(RELATIVE_PATH velmo_manual_link ${velmo_full_docdir} ${VELMO_DATA_INSTALLED}/readme.txt)
install(CODE "
  velmo_destination(docdir \"${VELMO_INSTALL_DOCDIR}\")
  set(link \"\${docdir}/readme.txt\")
  message(STATUS \"Installing: \${link} -> ${velmo_manual_link}\")
  file(MAKE_DIRECTORY \"\${docdir}\")
  file(CREATE_LINK \"${velmo_manual_link}\" \"\${link}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
" COMPONENT velmo)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DVELMO_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing what install_manifest.txt lists"
  VERBATIM)
