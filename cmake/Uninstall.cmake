# Removes an installation of Velmo: the files and links that its install
# manifest lists, then the folders the manifest lists, deepest first, each
# only when it is empty. The install lists the folders it made
# (cmake/Install.cmake), so that none is left behind empty.
#
#   cmake -DVELMO_MANIFEST=<build>/install_manifest.txt -P cmake/Uninstall.cmake
# or: cmake --build <build> --target uninstall

if(NOT DEFINED VELMO_MANIFEST)
  message(FATAL_ERROR "Give the install manifest: -DVELMO_MANIFEST=<build>/install_manifest.txt")
endif()
if(NOT EXISTS "${VELMO_MANIFEST}")
  message(FATAL_ERROR "No install manifest at ${VELMO_MANIFEST}: nothing was installed from this build")
endif()

file(STRINGS "${VELMO_MANIFEST}" entries)
set(folders)
foreach(entry IN LISTS entries)
  if(IS_SYMLINK "${entry}" OR (EXISTS "${entry}" AND NOT IS_DIRECTORY "${entry}"))
    message(STATUS "Removing: ${entry}")
    file(REMOVE "${entry}")
  elseif(IS_DIRECTORY "${entry}")
    list(APPEND folders "${entry}")
  endif()
endforeach()

# A folder sorts after its parent, so in descending order every folder
# comes before the folder that holds it.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  file(GLOB children LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
  if(children)
    message(STATUS "Keeping: ${folder} (not empty)")
  else()
    message(STATUS "Removing: ${folder}/")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
