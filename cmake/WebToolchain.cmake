# The browser build: emscripten's own toolchain, with the libraries scripts/build-web.sh compiled
# into TV_WEB_DEPS/prefix found there and nowhere else (never the desktop's /usr).
#
#   cmake -S . -B build-web/game -DCMAKE_TOOLCHAIN_FILE=cmake/WebToolchain.cmake -DTV_WEB_DEPS=...
if(NOT TV_WEB_DEPS)
  if(DEFINED ENV{TV_WEB_DEPS})
    set(TV_WEB_DEPS "$ENV{TV_WEB_DEPS}")
  else()
    get_filename_component(TV_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-web/deps" ABSOLUTE)
  endif()
endif()
set(TV_WEB_DEPS "${TV_WEB_DEPS}" CACHE PATH "Libraries built for the browser by scripts/build-web.sh")
# try_compile projects read the toolchain again and need the same value.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TV_WEB_DEPS)

set(_tv_emscripten_toolchain "")
foreach(dir "$ENV{EMSCRIPTEN}" /usr/share/emscripten /usr/lib/emscripten)
  if(dir AND EXISTS "${dir}/cmake/Modules/Platform/Emscripten.cmake")
    set(_tv_emscripten_toolchain "${dir}/cmake/Modules/Platform/Emscripten.cmake")
    break()
  endif()
endforeach()
if(NOT _tv_emscripten_toolchain)
  message(FATAL_ERROR "emscripten's CMake toolchain not found: run scripts/setup-web.sh")
endif()
include("${_tv_emscripten_toolchain}")

list(APPEND CMAKE_FIND_ROOT_PATH "${TV_WEB_DEPS}/prefix")
