# One static library per module folder; a layer is an interface library over its modules, so a
# module builds and tests on its own and the dependency direction is written down in one place.

set(JX_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)

# The layering the compiler enforces: jx_layer_root(<name> <folders...>) makes an include root under the
# build folder holding links to only those folders of src/, so a module built against it cannot even
# find a header of a layer above it ("engine/..." resolves, "game/..." does not).
function(jx_layer_root name)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(JX_LAYER_ROOT_${name} ${root} PARENT_SCOPE)
endfunction()

# Precompiled headers: the library headers nearly every file includes (nlohmann's json through the layout
# readers, googletest and SDL in the tests) are parsed once per build instead of once per file, a fifth
# of a build. Off by default under a compiler cache, which passes over a compile that reads one.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  option(JX_PCH "Precompile the headers every module or every test includes" OFF)
else()
  option(JX_PCH "Precompile the headers every module or every test includes" ON)
endif()

# jx_module(<target> <folder> [ROOT <include root>] [DEPS <targets...>] [INCLUDES <dirs...>])
# ROOT defaults to src/, where every layer is visible.
function(jx_module target folder)
  cmake_parse_arguments(M "" "ROOT" "DEPS;INCLUDES" ${ARGN})
  if(NOT M_ROOT)
    set(M_ROOT ${CMAKE_SOURCE_DIR}/src)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${M_ROOT} ${M_INCLUDES})
    target_compile_options(${target} PRIVATE ${JX_WARNINGS})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    if(JX_PCH)
      # The first module that links SDL makes it and the later ones reuse it: SDL's flags define
      # macros the C library's headers read, so the engine's core, which has none, goes without.
      get_property(pch GLOBAL PROPERTY JX_MODULE_PCH)
      if(pch)
        target_precompile_headers(${target} REUSE_FROM ${pch})
      elseif("PkgConfig::SDL2" IN_LIST M_DEPS)
        target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <algorithm> <functional> <memory>
                                  <string> <unordered_map> <vector>)
        set_property(GLOBAL PROPERTY JX_MODULE_PCH ${target})
      endif()
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${M_ROOT} ${M_INCLUDES})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# jx_tests(<folder> <libs...>): every sub-folder of tests/<folder> with .cpp files becomes one
# gtest executable test_<folder>_<sub>, linked against the given libraries.
function(jx_tests layer)
  set(libs ${ARGN})
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/${layer}/*)
  foreach(dir ${subdirs})
    if(IS_DIRECTORY ${dir})
      get_filename_component(sub ${dir} NAME)
      file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${dir}/*.cpp)
      if(tsrcs AND NOT "${layer}/${sub}" IN_LIST JX_SKIP_TEST_FOLDERS)
        set(t test_${layer}_${sub})
        add_executable(${t} ${tsrcs})
        target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
        target_compile_options(${t} PRIVATE ${JX_WARNINGS})
        target_link_libraries(${t} PRIVATE ${libs} jx_testsupport GTest::gtest GTest::gmock)
        if(JX_PCH)
          target_precompile_headers(${t} REUSE_FROM jx_testsupport)
        endif()
        # A folder's files compile in batches of eight, one translation unit each: the tests' headers
        # (the fixtures, the game's panels) are then parsed once a batch, which halves the tests'
        # compile time again. Names at file scope must be unique within a folder.
        set_target_properties(${t} PROPERTIES UNITY_BUILD ON)
        target_compile_definitions(${t} PRIVATE JX_ASSET_DIR="${JX_ASSET_DIR}"
                                               JX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        # Folders with the longest cases (JX_SLOW_TEST_FOLDERS) start first under ctest -j: on two cores
        # a long case left to the end runs alone.
        set(cost 0)
        if("${layer}/${sub}" IN_LIST JX_SLOW_TEST_FOLDERS)
          set(cost 100)
        endif()
        gtest_discover_tests(${t} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                             PROPERTIES COST ${cost} ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
      endif()
    endif()
  endforeach()
endfunction()
