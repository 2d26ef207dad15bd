# One static library per module folder; a layer is an interface library over its modules, so a
# module builds and tests on its own and the dependency direction is written down in one place.

set(JX_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)

# jx_module(<target> <folder> [DEPS <targets...>] [INCLUDES <dirs...>])
function(jx_module target folder)
  cmake_parse_arguments(M "" "" "DEPS;INCLUDES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src ${M_INCLUDES})
    target_compile_options(${target} PRIVATE ${JX_WARNINGS})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src ${M_INCLUDES})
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
        target_compile_definitions(${t} PRIVATE JX_ASSET_DIR="${JX_ASSET_DIR}"
                                               JX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        gtest_discover_tests(${t} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                             PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
      endif()
    endif()
  endforeach()
endfunction()
