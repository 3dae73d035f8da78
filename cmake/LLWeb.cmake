# The browser build (emscripten; preset "web", driven by tools/web.sh).
#
# The libraries come from build/web-deps/prefix, where tools/web.sh builds them from Debian's
# source packages; here they become the same targets the native build finds, so the module
# files stay as they are. The game links twice: `lassoland` for the page (WebGL2, the
# resources and fonts preloaded, the store on IndexedDB through the page's web/store.js) and
# `lassoland_node`, the same game as a node program with the native command line (headless,
# the real file system).
set(LL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for the browser")
set(LL_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of the DejaVuSans(-Bold).ttf to preload")
if(NOT EXISTS ${LL_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries in ${LL_WEB_DEPS}: run bash tools/web.sh --deps")
endif()

function(ll_web_import name)
  cmake_parse_arguments(I "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(I_INCLUDES)
    target_include_directories(${name} INTERFACE ${I_INCLUDES})
  endif()
  foreach(l IN LISTS I_LIBS)
    target_link_libraries(${name} INTERFACE ${LL_WEB_DEPS}/lib/lib${l}.a)
  endforeach()
endfunction()

ll_web_import(SQLite::SQLite3 INCLUDES ${LL_WEB_DEPS}/include LIBS sqlite3)
ll_web_import(nlohmann_json::nlohmann_json INCLUDES ${LL_WEB_DEPS}/include)
ll_web_import(glm::glm INCLUDES ${LL_WEB_DEPS}/include)
ll_web_import(Threads::Threads)  # one thread: nothing to link
ll_web_import(PkgConfig::BULLET INCLUDES ${LL_WEB_DEPS}/include/bullet LIBS BulletDynamics BulletCollision LinearMath)
ll_web_import(PkgConfig::SDL2 INCLUDES ${LL_WEB_DEPS}/include/SDL2 LIBS SDL2)
ll_web_import(PkgConfig::EPOXY)  # WebGL2 comes with emscripten (platform/render/GlApi.h)
set(RECAST_INCLUDE_DIR ${LL_WEB_DEPS}/include/recastnavigation)
set(RECAST_LIB ${LL_WEB_DEPS}/lib/libRecast.a)
set(DETOUR_LIB ${LL_WEB_DEPS}/lib/libDetour.a)
set(DETOURCROWD_LIB ${LL_WEB_DEPS}/lib/libDetourCrowd.a)
set(STB_INCLUDE_DIR ${LL_WEB_DEPS}/include/stb)

# ll_link_whole's feature, which CMake defines for the usual platforms only (wasm-ld has it).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# No return_call in the module: browsers without wasm tail calls refuse it (the routines'
# resume loop stands in for symmetric transfer, platform/routine/Routine.h). tools/web.sh
# checks the linked module.
add_compile_options(-mno-tail-call)

# SDL's audio calls emscripten's dynCall and autoResumeAudioContext; a file, since a '$' does not survive the generators' quoting.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$dynCall\", \"$autoResumeAudioContext\"]\n")

# ll_web_link(TARGET): the page's link.
function(ll_web_link target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME lassoland RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,ccall,dynCall,addRunDependency,removeRunDependency]"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/res"
    "SHELL:--preload-file ${LL_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${LL_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
endfunction()

# ll_web_node_link(TARGET): the node program's link.
function(ll_web_node_link target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME lassoland RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
                      -sINITIAL_MEMORY=67108864)
endfunction()
