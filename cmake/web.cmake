# The browser build's libraries, under the same target names the desktop gets from Debian's
# packages, so the rest of the build is one and the same. scripts/web.sh compiles the C
# libraries into FURROW_WEB_PREFIX; the header-only ones come from the host's /usr/include,
# linked one folder at a time so no host system header can leak into the wasm build.
if(NOT FURROW_WEB_PREFIX)
  message(FATAL_ERROR "FURROW_WEB_PREFIX is not set: build the page with scripts/web.sh")
endif()
set(FURROW_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page goes")

set(_host "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${_host}")
foreach(dir nlohmann glm stb fmt spdlog)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps.sh")
  endif()
  if(NOT EXISTS "${_host}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${_host}/${dir}" SYMBOLIC)
  endif()
endforeach()
set(STB_INCLUDE_DIR "${_host}")

function(furrow_web_lib name)
  cmake_parse_arguments(PARSE_ARGV 1 A "" "" "INCLUDE;LINK;DEFINES;OPTIONS")
  add_library(${name} INTERFACE IMPORTED)
  if(A_INCLUDE)
    target_include_directories(${name} SYSTEM INTERFACE ${A_INCLUDE})
  endif()
  if(A_LINK)
    target_link_libraries(${name} INTERFACE ${A_LINK})
  endif()
  if(A_DEFINES)
    target_compile_definitions(${name} INTERFACE ${A_DEFINES})
  endif()
  if(A_OPTIONS)
    target_link_options(${name} INTERFACE ${A_OPTIONS})
  endif()
endfunction()
set(_inc "${FURROW_WEB_PREFIX}/include")
set(_lib "${FURROW_WEB_PREFIX}/lib")
furrow_web_lib(nlohmann_json::nlohmann_json INCLUDE "${_host}")
furrow_web_lib(glm::glm INCLUDE "${_host}")
# fmt and spdlog as header-only libraries: nothing to cross-compile.
furrow_web_lib(fmt::fmt INCLUDE "${_host}" DEFINES FMT_HEADER_ONLY=1)
furrow_web_lib(spdlog::spdlog INCLUDE "${_host}" DEFINES SPDLOG_FMT_EXTERNAL=1 SPDLOG_NO_THREAD_ID=1)
furrow_web_lib(SQLite::SQLite3 INCLUDE "${_inc}" LINK "${_lib}/libsqlite3.a")
# SDL's audio and main-loop code call two of emscripten's JavaScript helpers.
furrow_web_lib(SDL2::SDL2 INCLUDE "${_inc}" "${_inc}/SDL2" LINK "${_lib}/libSDL2.a"
  OPTIONS "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_sdl_helpers.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=furrow_sdl_helpers)
furrow_web_lib(PkgConfig::EPOXY INCLUDE "${CMAKE_CURRENT_LIST_DIR}/web/include"
  OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
furrow_web_lib(PkgConfig::BULLET INCLUDE "${_inc}/bullet"
  LINK "${_lib}/libBulletDynamics.a" "${_lib}/libBulletCollision.a" "${_lib}/libLinearMath.a")
furrow_web_lib(Threads::Threads)

# The same flags as the libraries (scripts/web.sh): C++ exceptions carry asset errors to main.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# What only exists once the top-level file has made its targets: the page itself.
function(furrow_web_page)
  # The assets are packed at /assets in the page's file system.
  foreach(prop COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(defs furrow_platform ${prop})
    string(REPLACE "FURROW_ASSETS_DIR=\"${FURROW_ASSETS_DIR}\"" "FURROW_ASSETS_DIR=\"/assets\""
      defs "${defs}")
    set_target_properties(furrow_platform PROPERTIES ${prop} "${defs}")
  endforeach()
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  # SHELL: keeps each flag with its file (CMake folds repeated options otherwise).
  set(page_files "SHELL:--preload-file ${FURROW_ASSETS_DIR}@/assets")
  if(EXISTS "${font}")
    list(APPEND page_files "SHELL:--preload-file ${font}@/assets/fonts/DejaVuSans.ttf")
  endif()
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${FURROW_ASSETS_DIR}/*")
  # A change to any of the page's own files makes a new page (and a new service worker stamp).
  file(GLOB page_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
  list(APPEND page_sources "${CMAKE_SOURCE_DIR}/cmake/web_page_files.cmake")
  set_target_properties(furrow PROPERTIES
    OUTPUT_NAME furrow SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${FURROW_WEB_OUT}"
    LINK_DEPENDS "${asset_files};${page_sources}")
  target_link_options(furrow PRIVATE
    ${page_files}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=_main,_furrow_frame,_furrow_scene_index,_furrow_frame_count,_furrow_object_position,_furrow_pref_int,_furrow_pref_string,_furrow_game_time,_furrow_object_text"
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString"
    -sEXIT_RUNTIME=0 --pre-js "${CMAKE_SOURCE_DIR}/web/pre.js")
  # The icon painter runs under node at build time, writing straight into the page's folder.
  # Plain node: the toolchain's own runner asks for a flag current node no longer has, and a
  # synchronous start, as this emscripten would fetch() a file path under current node.
  find_program(FURROW_NODE NAMES node nodejs REQUIRED)
  target_link_options(furrow_web_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  set(icons favicon.ico icon-180.png icon-192.png icon-512.png icon-maskable-512.png)
  list(TRANSFORM icons PREPEND "${FURROW_WEB_OUT}/" OUTPUT_VARIABLE icon_files)
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${FURROW_WEB_OUT}"
    COMMAND "${FURROW_NODE}" "$<TARGET_FILE:furrow_web_icons>" "${FURROW_WEB_OUT}"
    DEPENDS furrow_web_icons VERBATIM)
  add_custom_target(furrow_web_icon_files ALL DEPENDS ${icon_files})
  # The page's own files beside the game's, then the service worker stamped with this build
  # and the large files precompressed (cmake/web_page_files.cmake); run after every build,
  # it rewrites only what changed.
  add_custom_target(furrow_web_page_files ALL
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web -DOUT=${FURROW_WEB_OUT}
      -P "${CMAKE_SOURCE_DIR}/cmake/web_page_files.cmake" VERBATIM)
  add_dependencies(furrow_web_page_files furrow furrow_web_icon_files)
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL furrow_web_page)
