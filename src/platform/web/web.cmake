# The browser build's half of the top CMakeLists: the libraries tools/web.sh built with emcc stand
# in for the system's, and the assets tools/web_assets.py laid out are packaged beside the page.
set(VELMORA_WEB_LIBS "" CACHE PATH "Where tools/web.sh put SDL and its helpers, built with emcc")
set(VELMORA_WEB_ASSETS "" CACHE PATH "The page's assets, as tools/web_assets.py lays them out")
if(NOT VELMORA_WEB_LIBS OR NOT VELMORA_WEB_ASSETS)
  message(FATAL_ERROR "The browser build is made by tools/web.sh")
endif()

# Debian's header-only libraries, seen through a folder of their own: the system's include folder
# would bring its C library's headers in over emscripten's.
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(h nlohmann CLI tweeny)
  file(CREATE_LINK /usr/include/${h} ${web_headers}/${h} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_headers})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${web_headers})
set(TWEENY_INCLUDE_DIR ${web_headers})

# By path: -lSDL2_mixer would pick emscripten's port, which downloads.
set(L ${VELMORA_WEB_LIBS}/lib)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${VELMORA_WEB_LIBS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${L}/libSDL2_ttf.a ${L}/libharfbuzz.a ${L}/libfreetype.a
  ${L}/libpng.a ${L}/libz.a ${L}/libSDL2_mixer.a ${L}/libSDL2_image.a ${L}/libSDL2.a)
add_library(PkgConfig::LZ4 INTERFACE IMPORTED)
target_include_directories(PkgConfig::LZ4 SYSTEM INTERFACE ${VELMORA_WEB_LIBS}/include)
target_link_libraries(PkgConfig::LZ4 INTERFACE ${L}/liblz4.a)

add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The palette header, written as the native build writes it.
set(VELMORA_GENERATED ${CMAKE_BINARY_DIR}/generated)
set(PALETTE_H ${VELMORA_GENERATED}/game/art/palette.h)
add_custom_command(
  OUTPUT ${PALETTE_H}
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_SOURCE_DIR}/assets/shell_art.json -DOUT=${PALETTE_H}
          -P ${CMAKE_SOURCE_DIR}/tools/palette.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/shell_art.json ${CMAKE_SOURCE_DIR}/tools/palette.cmake
  VERBATIM)
add_custom_target(velmora_palette DEPENDS ${PALETTE_H})

function(velmora_web_page target)
  target_include_directories(velmora_art PUBLIC ${VELMORA_GENERATED})
  add_dependencies(velmora_art velmora_palette)
  set(page ${CMAKE_BINARY_DIR}/page)
  # What the title needs is preloaded; the page fetches the rest into the same folder later.
  set(packed --preload-file ${VELMORA_WEB_ASSETS}/first@/assets)
  # SDL's audio calls these from JavaScript; a file keeps the dollar signs away from the shell.
  set(funcs ${CMAKE_BINARY_DIR}/library_funcs.json)
  file(WRITE ${funcs} "[\"$autoResumeAudioContext\",\"$dynCall\"]")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sENVIRONMENT=web -sMAX_WEBGL_VERSION=2
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}
    -sEXPORTED_RUNTIME_METHODS=ccall,FS ${packed})
  # The packaged data changes without any source doing so.
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page}
    LINK_DEPENDS ${VELMORA_WEB_ASSETS}/first.stamp)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${page}/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${page}/later
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VELMORA_WEB_ASSETS}/later ${page}/later
    VERBATIM)
endfunction()
