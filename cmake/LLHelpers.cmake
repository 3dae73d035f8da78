# Shared build settings for every target of the project.
#
# Include folders: no target sees the repository root. Each module gets a folder in the build
# tree, include/<target>/, holding only links to its own source folders (so the spelling stays
# "platform/core/Log.h"), exported PUBLIC. A target therefore reaches the headers of itself and
# of the modules it links, and an include across a layer it does not depend on fails to build.
# tools/check_layers.py checks the same graph at the level of single include lines.

# Warnings and the language level; no include folders.
function(ll_target_settings target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports std::string copies inlined at -O3 as overlapping (a known false positive).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(LL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ll_include_folder(TARGET VISIBILITY dir...): gives TARGET a generated include folder that
# links the source folders `dir...` (relative to the repository root) under their own names.
function(ll_include_folder target visibility)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(d IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${d})
      continue()
    endif()
    get_filename_component(parent ${root}/${d} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${d})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${d} ${root}/${d} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${visibility} ${root})
endfunction()

# ll_module(NAME "dir1;dir2" DEPS ...): a static library of every .cpp under the dirs
# (an interface library while a module has no sources yet), seeing its own headers and those
# of DEPS. INCLUDES: third-party include folders, as system folders.
function(ll_module name dirs)
  cmake_parse_arguments(M "" "" "DEPS;INCLUDES" ${ARGN})
  set(srcs)
  foreach(d IN LISTS dirs)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(srcs)
    set(vis PUBLIC)
    add_library(${name} STATIC ${srcs})
  else()
    set(vis INTERFACE)
    add_library(${name} INTERFACE)
  endif()
  target_link_libraries(${name} ${vis} ${M_DEPS})
  if(M_INCLUDES)
    target_include_directories(${name} SYSTEM ${vis} ${M_INCLUDES})
  endif()
  ll_include_folder(${name} ${vis} ${dirs})
  ll_target_settings(${name})
endfunction()

# ll_test_dir(NAME dir DEPS ...): one GoogleTest binary of every .cpp under dir. A test sees
# the tests/ folder (shared test helpers) and the modules in DEPS, nothing else.
function(ll_test_dir name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  ll_target_settings(${name})
  ll_include_folder(${name} PRIVATE tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(lassoland_game IN_LIST T_DEPS)
    ll_link_whole(${name} lassoland_game sdkbundle)
  endif()
  target_compile_definitions(${name} PRIVATE LL_TEST_RESOURCES="${LL_RESOURCES_DIR}"
                                             LL_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
                                             LL_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                             LL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "LL_RESOURCES=${LL_RESOURCES_DIR}")
endfunction()

# ll_link_whole(TARGET lib...): links every object of the static libraries `lib...` into
# TARGET, also those nothing calls. The stored values' declarations (platform/prefs/StoredKey.h)
# register themselves from their owners' files; a binary that reads the catalogue (the game,
# the tests of the command line) must hold every owner, called or not.
# The toolchains of the browser build define no WHOLE_ARCHIVE feature; their linker takes the
# usual flags.
if(NOT CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED)
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()
function(ll_link_whole target)
  foreach(lib IN LISTS ARGN)
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()
