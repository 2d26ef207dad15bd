# The tests' own code without optimisation, the game's libraries as configured. Brought in through
# CMAKE_PROJECT_INCLUDE by scripts/reliability.sh for its sanitized build and by scripts/test.sh for CI's
# native build, and included by cmake/Web.cmake (which adds googletest's folders, built from source there):
# the test files are over half of what a build compiles, while the fuzzers, the monkey and the tests
# themselves spend their time in the game's code.
function(jx_unoptimised_tests)
  foreach(dir ${CMAKE_SOURCE_DIR}/tests ${JX_UNOPTIMISED_EXTRA_DIRS})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type MATCHES "EXECUTABLE|STATIC_LIBRARY")
        target_compile_options(${t} PRIVATE -O0)
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jx_unoptimised_tests)
