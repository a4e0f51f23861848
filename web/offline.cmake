# The browser build's page, made installable and playable offline: the web app manifest and the
# icons beside the game's files, then sw.js listing every file with a version hashed from them
# (web/make_sw.py). Runs after each build of the game, its asset package and its page.
get_target_property(tv_site tarvek-front RUNTIME_OUTPUT_DIRECTORY)
if(NOT tv_site)
  set(tv_site "${CMAKE_BINARY_DIR}/src/app")
endif()
file(GLOB tv_icons CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/icons/*.png" "${PROJECT_SOURCE_DIR}/web/icons/*.svg")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_target(tarvek-front-offline ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${tv_site}/icons"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tv_icons} "${tv_site}/icons/"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/web/manifest.webmanifest" "${tv_site}/"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/web/make_sw.py" "${tv_site}"
  COMMENT "The page's manifest, icons and service worker"
  VERBATIM)
add_dependencies(tarvek-front-offline tarvek-front)
if(TARGET tarvek-front-page)
  add_dependencies(tarvek-front-offline tarvek-front-page)
endif()
