# The third-party targets of the browser build, under the names the desktop's packages give them,
# made from what scripts/build-web.sh installed into TV_WEB_DEPS/prefix.
set(TV_WEB_PREFIX "${TV_WEB_DEPS}/prefix")
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype box2d)
  if(NOT EXISTS "${TV_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "${TV_WEB_PREFIX}/lib/lib${lib}.a is missing: build the libraries with scripts/build-web.sh")
  endif()
endforeach()

function(tv_web_target name)
  cmake_parse_arguments(ARG "NOT_SYSTEM" "LIB" "INCLUDES;LINKS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ARG_INCLUDES})
  endif()
  set(links "")
  if(ARG_LIB)
    list(APPEND links "${TV_WEB_PREFIX}/lib/lib${ARG_LIB}.a")
  endif()
  list(APPEND links ${ARG_LINKS})
  if(links)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${links})
  endif()
  if(ARG_DEFINES)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${ARG_DEFINES})
  endif()
  if(ARG_NOT_SYSTEM)
    # Plain -I, searched before the compiler's own paths, where emscripten keeps SDL 1's SDL.h.
    set_property(TARGET ${name} PROPERTY SYSTEM OFF)
  endif()
endfunction()

tv_web_target(SDL2::SDL2 NOT_SYSTEM LIB SDL2 INCLUDES "${TV_WEB_PREFIX}/include/SDL2")
tv_web_target(freetype LIB freetype)
tv_web_target(SDL2_image::SDL2_image NOT_SYSTEM LIB SDL2_image INCLUDES "${TV_WEB_PREFIX}/include/SDL2"
              LINKS SDL2::SDL2)
tv_web_target(SDL2_ttf::SDL2_ttf NOT_SYSTEM LIB SDL2_ttf INCLUDES "${TV_WEB_PREFIX}/include/SDL2"
              LINKS freetype SDL2::SDL2)
tv_web_target(SDL2_mixer::SDL2_mixer NOT_SYSTEM LIB SDL2_mixer INCLUDES "${TV_WEB_PREFIX}/include/SDL2"
              LINKS SDL2::SDL2)
tv_web_target(box2d::box2d LIB box2d INCLUDES "${TV_WEB_PREFIX}/include")
# Header-only, copied from the desktop's Debian packages.
tv_web_target(glm::glm INCLUDES "${TV_WEB_PREFIX}/include")
tv_web_target(nlohmann_json::nlohmann_json INCLUDES "${TV_WEB_PREFIX}/include")
tv_web_target(fmt::fmt INCLUDES "${TV_WEB_PREFIX}/include" DEFINES FMT_HEADER_ONLY=1)
tv_web_target(spdlog::spdlog INCLUDES "${TV_WEB_PREFIX}/include" LINKS fmt::fmt)
tv_web_target(CLI11::CLI11 INCLUDES "${TV_WEB_PREFIX}/include")

# The game catches exceptions (bad data files are reported, not fatal): compile and link with them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# emscripten 3.1's libc++ has the coroutine types only under std::experimental, which clang 14
# warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)
