# Finishes the page's folder after every build of the page (cmake -DSRC=web -DOUT=build/web -P):
# copies the page's own files beside the game's, stamps the service worker with a hash of this
# build's files (so a new build is a new offline copy), and writes a .gz and a .br beside every
# large file for servers that send precompressed files (see the README). Each step only
# rewrites what changed, so an unchanged page costs a few hashes.
foreach(f index.html manifest.webmanifest)
  file(COPY_FILE "${SRC}/${f}" "${OUT}/${f}" ONLY_IF_DIFFERENT)
endforeach()

# Every file the service worker keeps; its stamp changes when any of them does.
set(kept index.html furrow.js furrow.wasm furrow.data manifest.webmanifest favicon.ico
  icon-180.png icon-192.png icon-512.png icon-maskable-512.png)
set(hashes "")
foreach(f ${kept})
  if(NOT EXISTS "${OUT}/${f}")
    message(FATAL_ERROR "${OUT}/${f} is missing: the page's build is incomplete")
  endif()
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND hashes "${f}:${h};")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 build)
file(READ "${SRC}/sw.js" worker)
string(REPLACE "@FURROW_BUILD@" "${build}" worker "${worker}")
file(WRITE "${OUT}/sw.js.new" "${worker}")
file(COPY_FILE "${OUT}/sw.js.new" "${OUT}/sw.js" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}/sw.js.new")

# Precompressed copies of the files worth it (pictures are compressed already). Debian's gzip
# and brotli (scripts/web_deps.sh installs both); without one, its copies are left out.
find_program(GZIP_EXE gzip)
find_program(BROTLI_EXE brotli)
file(GLOB stale "${OUT}/*.gz" "${OUT}/*.br")
foreach(f index.html furrow.js furrow.wasm furrow.data sw.js manifest.webmanifest)
  set(in "${OUT}/${f}")
  file(SIZE "${in}" size)
  if(size LESS 1024)
    continue()
  endif()
  if(GZIP_EXE)
    list(REMOVE_ITEM stale "${in}.gz")
    if(NOT EXISTS "${in}.gz" OR "${in}" IS_NEWER_THAN "${in}.gz")
      execute_process(COMMAND "${GZIP_EXE}" -9 -n -k -f "${in}" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${in}")
      endif()
    endif()
  endif()
  if(BROTLI_EXE)
    list(REMOVE_ITEM stale "${in}.br")
    if(NOT EXISTS "${in}.br" OR "${in}" IS_NEWER_THAN "${in}.br")
      execute_process(COMMAND "${BROTLI_EXE}" -q 11 -f -o "${in}.br" "${in}" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "brotli failed on ${in}")
      endif()
    endif()
  endif()
endforeach()
# A copy whose file is gone (or whose tool is) would be served in its place: remove it.
if(stale)
  file(REMOVE ${stale})
endif()
