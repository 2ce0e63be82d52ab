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
  set_target_properties(furrow PROPERTIES
    OUTPUT_NAME furrow SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${FURROW_WEB_OUT}"
    LINK_DEPENDS "${asset_files};${CMAKE_SOURCE_DIR}/web/index.html;${CMAKE_SOURCE_DIR}/web/pre.js")
  target_link_options(furrow PRIVATE
    ${page_files}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=_main,_furrow_frame,_furrow_scene_index,_furrow_frame_count,_furrow_object_position,_furrow_pref_int,_furrow_pref_string"
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString"
    -sEXIT_RUNTIME=0 --pre-js "${CMAKE_SOURCE_DIR}/web/pre.js")
  add_custom_command(TARGET furrow POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/index.html" "${FURROW_WEB_OUT}/index.html")
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL furrow_web_page)
