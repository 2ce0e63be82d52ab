# The browser test of the page (tests/web): builds it with scripts/web.sh and plays it in
# headless Chromium. FURROW_WEB_TEST decides whether CTest runs it; it defaults to on when
# both emscripten and Chromium are installed (scripts/web_deps.sh installs them).
find_program(FURROW_EMCC emcc)
find_program(FURROW_CHROMIUM NAMES chromium chromium-browser)
if(FURROW_EMCC AND FURROW_CHROMIUM)
  set(_furrow_web_default ON)
else()
  set(_furrow_web_default OFF)
endif()
option(FURROW_WEB_TEST "Build the browser page and play it in headless Chromium as a test"
  ${_furrow_web_default})

function(furrow_web_test)
  if(NOT FURROW_TESTS)
    return()
  endif()
  if(FURROW_WEB_TEST)
    add_test(NAME web.browser COMMAND "${CMAKE_SOURCE_DIR}/tests/web/run.sh")
    set_tests_properties(web.browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1200 RUN_SERIAL ON)
  elseif(NOT FURROW_EMCC)
    # Said once per run, so a missing compiler is visible rather than silent.
    add_test(NAME web.browser COMMAND sh -c
      "echo 'SKIPPED: emscripten is not installed (scripts/web_deps.sh installs it)'; exit 77")
    set_tests_properties(web.browser PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL furrow_web_test)
