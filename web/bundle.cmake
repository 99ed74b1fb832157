# One page's script, as make web bundles it (web/CMakeLists.txt): the
# page's modules and the program's own module, from ENTRY, into
# SITE/PROGRAM.js with esbuild, minified, the wasm's size written into it
# for the page's progress bar; and the wasm, WASM, beside it.
#   cmake -DESBUILD=... -DENTRY=... -DWASM=... -DSITE=... -DPROGRAM=... -P bundle.cmake
file(SIZE ${WASM} wasm_bytes)
execute_process(COMMAND ${ESBUILD} ${ENTRY} --bundle --format=esm --minify --target=es2020
                        --define:VGAPOLY_WASM_BYTES=${wasm_bytes} --outfile=${SITE}/${PROGRAM}.js --log-level=warning
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "esbuild could not bundle ${PROGRAM}.js")
endif()
file(COPY_FILE ${WASM} ${SITE}/${PROGRAM}.wasm ONLY_IF_DIFFERENT)
