# The browser's services behind the platform seams (files, settings, music,
# beep) and the link options they need. An edition's program that links
# velmo_web_services gets them: Asyncify for the calls that wait for the
# browser, with only those calls as its imports, and the JavaScript side.
# The site needs scripts/web-music-files.sh's music/ folder beside the page.
set(VELMO_WEB_ASYNC_IMPORTS "velmo_file_read,velmo_file_replace,velmo_lock_acquire")

if(NOT TARGET velmo_mididevice)
  add_subdirectory(${PROJECT_SOURCE_DIR}/src/mididevice ${PROJECT_BINARY_DIR}/src/mididevice)
endif()

add_library(velmo_web_services STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WebBeeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebFileSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebMci.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebSettings.cpp
)
target_include_directories(velmo_web_services PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(velmo_web_services PUBLIC velmo_platform velmo_mididevice PRIVATE velmo_warnings)
target_link_options(velmo_web_services INTERFACE
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
  "SHELL:-s ASYNCIFY_IMPORTS=[${VELMO_WEB_ASYNC_IMPORTS}]"
  "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/services.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/services-pre.js"
)
set_property(TARGET velmo_web_services APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/services.js ${CMAKE_CURRENT_LIST_DIR}/services-pre.js)
