# Where an installation puts the game, in one of two layouts:
#
#   plain (the default)       games (VELMO_GAMES_LAYOUT=ON, Debian's for games)
#   bin/velmo, velmo-launch   games/velmo, velmo-launch
#   lib/velmo/                lib/velmo/                the modules loaded on
#                                                       demand (music, beep)
#   share/velmo/              share/games/velmo/        the data folder:
#                                                       readme.txt, assets/
#
# and in both: share/applications, share/metainfo, share/icons/hicolor,
# share/man (English and Japanese) and share/doc/velmo.
#
# The game finds its data folder by the path from its own folder to it, so
# that an installed tree can be moved, and else by its installed path;
# velmo-launch does the same. Included before the libraries, whose sources
# take these paths.

option(VELMO_GAMES_LAYOUT
  "Install in the layout for games: the programs in games/, the data in share/games/velmo" OFF)

if(VELMO_GAMES_LAYOUT)
  set(VELMO_INSTALL_BINDIR games)
  set(VELMO_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/velmo)
else()
  set(VELMO_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(VELMO_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/velmo)
endif()
# The modules that the game loads when it needs them (the music engine, the
# beep's sound output): a private folder of the game's own.
set(VELMO_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/velmo)
# Lower case, as the package is named (GNUInstallDirs' docdir takes the
# project's name, Velmo).
set(VELMO_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmo)

# velmo_full_path(VAR DIR): DIR as an absolute path under the prefix.
function(velmo_full_path variable dir)
  if(IS_ABSOLUTE "${dir}")
    set(${variable} "${dir}" PARENT_SCOPE)
  else()
    set(${variable} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

velmo_full_path(velmo_full_bindir ${VELMO_INSTALL_BINDIR})
velmo_full_path(VELMO_DATA_INSTALLED ${VELMO_INSTALL_DATADIR})
file(RELATIVE_PATH VELMO_DATA_FROM_PROGRAM ${velmo_full_bindir} ${VELMO_DATA_INSTALLED})
velmo_full_path(VELMO_MODULES_INSTALLED ${VELMO_INSTALL_MODULEDIR})
file(RELATIVE_PATH VELMO_MODULES_FROM_PROGRAM ${velmo_full_bindir} ${VELMO_MODULES_INSTALLED})
message(STATUS "Velmo installs its programs in ${velmo_full_bindir}, its data in ${VELMO_DATA_INSTALLED}")
