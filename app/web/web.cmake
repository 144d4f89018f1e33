# The browser page: emcc writes updraft.js, updraft.wasm and updraft.data (the font and the
# level files) into UPDRAFT_WEB_OUT; our own index.html goes beside them.
set(UPDRAFT_WEB_OUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "Folder the browser page is written to")
set(UPDRAFT_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    CACHE FILEPATH "The bold face packed into the page")
set(WEB_DIR ${CMAKE_SOURCE_DIR}/app/web)

target_sources(updraft PRIVATE ${WEB_DIR}/browser.cpp ${WEB_DIR}/replay_share.cpp
  ${WEB_DIR}/measure_run.cpp)
# Every current phone browser has WebAssembly's 128-bit vectors: the drawing's blending loops
# take four pixels at a time (engine/render/blend.h).
target_compile_options(updraft_engine PRIVATE -msimd128)
set_target_properties(updraft PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${UPDRAFT_WEB_OUT} SUFFIX ".js")

# Packed at /data/... in the page's file system (text.h's kDefaultFont, the level loader).
# SHELL: keeps each flag with its file (CMake folds repeated options together otherwise).
set(WEB_PRELOAD "SHELL:--preload-file ${UPDRAFT_FONT_FILE}@/data/DejaVuSans-Bold.ttf")
if(EXISTS ${CMAKE_SOURCE_DIR}/game/levels/data)
  list(APPEND WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/game/levels/data@/data/levels")
  # The authors' guide stays out of the download.
  list(APPEND WEB_PRELOAD "SHELL:--exclude-file *.md")
  file(GLOB WEB_LEVEL_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/levels/data/*)
  set_property(TARGET updraft APPEND PROPERTY LINK_DEPENDS ${WEB_LEVEL_FILES})
endif()

target_link_options(updraft PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  # SDL resumes the page's audio context with these.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_DIR}/library_funcs.json"
  -lidbfs.js
  --pre-js ${WEB_DIR}/pre.js
  "SHELL:--pre-js ${WEB_DIR}/replay_link.js"
  ${WEB_PRELOAD})
set_property(TARGET updraft APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/pre.js ${WEB_DIR}/replay_link.js ${WEB_DIR}/library_funcs.json ${UPDRAFT_FONT_FILE})

add_custom_command(OUTPUT ${UPDRAFT_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/index.html ${UPDRAFT_WEB_OUT}/index.html
  DEPENDS ${WEB_DIR}/index.html)
add_custom_target(updraft_page ALL DEPENDS ${UPDRAFT_WEB_OUT}/index.html)
