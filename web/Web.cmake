# The browser build (emscripten, CMake preset `web`, driven by scripts/web). The libraries come
# from the prefix VOLLEY_WEB_DEPS that scripts/web builds from Debian's source packages.
set(VOLLEY_WEB_DEPS "" CACHE PATH "Prefix holding SDL2, SDL2_ttf, SDL2_image, freetype and OpenSSL built for the web")
if(NOT IS_DIRECTORY "${VOLLEY_WEB_DEPS}")
  message(FATAL_ERROR "VOLLEY_WEB_DEPS (\"${VOLLEY_WEB_DEPS}\") is not a folder: build the web libraries with scripts/web")
endif()
# The emscripten toolchain searches only below the root path, its own sysroot first, which has a
# config file for emcc's SDL2 port (unusable: the port cache is frozen). Ours go first.
list(PREPEND CMAKE_PREFIX_PATH "${VOLLEY_WEB_DEPS}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${VOLLEY_WEB_DEPS}")
set(SDL2_DIR "${VOLLEY_WEB_DEPS}/lib/cmake/SDL2")
set(OPENSSL_ROOT_DIR "${VOLLEY_WEB_DEPS}")
set(OPENSSL_USE_STATIC_LIBS ON)

# SDL2_image's package still asks for JPEG and PNG, which its stb backend does not use.
foreach(stub JPEG::JPEG PNG::PNG)
  if(NOT TARGET ${stub})
    add_library(${stub} INTERFACE IMPORTED)
  endif()
endforeach()

# Static-only builds of SDL2_ttf and SDL2_image export just their -static targets: found here
# first, under the names the native build uses (the later find_package calls find them again).
foreach(lib SDL2_ttf SDL2_image)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# Compiled 16 sources at a time (see CMakeLists.txt): under emcc parsing the headers is most of
# the build, which drops from about nine minutes to under two on two cores.

# -sUSE_SDL=0 keeps emcc's own SDL1 headers off the include path; -fexceptions because the game
# catches what it throws (without it a throw aborts).
add_compile_options(-fexceptions -sUSE_SDL=0)
add_link_options(-fexceptions -sUSE_SDL=0)

# The game's page: volley.js, volley.wasm and volley.data (assets/ and the fonts, preloaded).
function(volley_web_page)
  # clang 14 warns where g++ is silent: on its experimental coroutine header (the only one its
  # libc++ has, see engine/routine/Coroutine.h) and on typeid of a call's result (the component
  # getters compared by type have no side effects). After the project's -Wall, or it wins.
  target_compile_options(volley_options INTERFACE -Wno-deprecated-experimental-coroutine
    -Wno-potentially-evaluated-expression)
  set(fontDir /usr/share/fonts/truetype/dejavu)
  # SHELL: keeps each --preload-file with its file (CMake folds repeated options).
  set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  foreach(font DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique)
    if(NOT EXISTS "${fontDir}/${font}.ttf")
      message(FATAL_ERROR "${fontDir}/${font}.ttf is missing (install fonts-dejavu-core)")
    endif()
    list(APPEND preload "SHELL:--preload-file ${fontDir}/${font}.ttf@${fontDir}/${font}.ttf")
  endforeach()
  set_target_properties(volley PROPERTIES SUFFIX ".js")
  # IDBFS and web/storage.js: the data folder in the browser's persistent storage.
  # SDL2's audio calls emscripten's autoResumeAudioContext (the sound starts at the first touch or
  # key, as browsers require) and dynCall, which emcc links only when asked to (a file: the
  # names start with a dollar sign, which no shell quoting survives here).
  target_link_options(volley PRIVATE ${preload} -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -lidbfs.js
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/storage.js"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-audio-funcs.json")
  set_property(TARGET volley APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/storage.js)
  # The data package is rebuilt when a data file changes.
  file(GLOB_RECURSE assetFiles CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
  set_property(TARGET volley APPEND PROPERTY LINK_DEPENDS ${assetFiles})
  configure_file("${PROJECT_SOURCE_DIR}/web/index.html" "${PROJECT_BINARY_DIR}/app/index.html" COPYONLY)
endfunction()
# Once app/ has made the target.
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL volley_web_page)
