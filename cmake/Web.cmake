# The browser build: the same modules compiled by emscripten. The C libraries come from
# scripts/web-deps.sh (Debian's sources built for wasm), the header-only ones from the host's Debian
# packages, and the pictures, sounds and fonts from a native build (the generators run on the host).
# Defines the same targets the native find_package calls do, so the module files need no web branch.

set(JX_WEB_DEPS "" CACHE PATH "prefix of the libraries built by scripts/web-deps.sh")
set(JX_NATIVE_ASSETS "" CACHE PATH "asset folder of a native build")
if(NOT EXISTS "${JX_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${JX_NATIVE_ASSETS}/UIRoot.prefab")
  message(FATAL_ERROR "the web build needs JX_WEB_DEPS and JX_NATIVE_ASSETS: build it with scripts/web-build.sh")
endif()

# Only the header folders we use: /usr/include itself holds the host's C library.
set(jx_host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${jx_host_headers})
foreach(d nlohmann spdlog fmt tweeny)
  if(NOT EXISTS ${jx_host_headers}/${d})
    file(CREATE_LINK /usr/include/${d} ${jx_host_headers}/${d} SYMBOLIC)
  endif()
endforeach()

# Debian's libc++ for emscripten (13) keeps the coroutine types in std::experimental; our shim header
# gives them their standard names. Exceptions are off by default in emscripten; the game catches them.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-fexceptions "$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

function(jx_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                        INTERFACE_LINK_LIBRARIES "${L_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}"
                        INTERFACE_LINK_OPTIONS "${L_LINK_OPTIONS}")
endfunction()

set(L ${JX_WEB_DEPS}/lib)
jx_web_library(PkgConfig::SDL2 INCLUDES ${JX_WEB_DEPS}/include/SDL2 ${JX_WEB_DEPS}/include
  LIBS ${L}/libSDL2_ttf.a ${L}/libharfbuzz.a ${L}/libSDL2_image.a ${L}/libSDL2_mixer.a ${L}/libfreetype.a ${L}/libpng.a
       ${L}/libz.a ${L}/libSDL2.a
  # SDL's audio and timer code calls these JavaScript helpers of emscripten's runtime.
  # (Named in a file: their "$" does not survive the build tool's quoting.)
  LINK_OPTIONS -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-runtime-funcs.json)
jx_web_library(SQLite::SQLite3 INCLUDES ${JX_WEB_DEPS}/include LIBS ${L}/libsqlite3.a)
jx_web_library(OpenSSL::Crypto INCLUDES ${JX_WEB_DEPS}/include LIBS ${L}/libcrypto.a)
jx_web_library(nlohmann_json::nlohmann_json INCLUDES ${jx_host_headers})
# Debian's spdlog is configured for an external fmt; both are used header-only here.
jx_web_library(spdlog::spdlog INCLUDES ${jx_host_headers} DEFINES FMT_HEADER_ONLY)
set(TWEENY_INCLUDE_DIR ${jx_host_headers}/tweeny)

if(JX_BUILD_TESTS)
  set(INSTALL_GTEST OFF)
  # googletest from Debian's libgtest-dev sources (it defines the GTest:: names), built for wasm.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Tests run under node and read the real files of the build tree; node 20's fetch breaks emscripten's
  # loader, so it is turned off.
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch CACHE STRING "" FORCE)
  # The tests' own code is compiled without optimisation (googletest's too): it is a third of what the
  # web job compiles, and it runs a few times, against the game's libraries, which keep the page's -Os.
  set(JX_UNOPTIMISED_EXTRA_DIRS /usr/src/googletest/googletest /usr/src/googletest/googlemock)
  include(${CMAKE_SOURCE_DIR}/cmake/UnoptimisedTests.cmake)
  # Every test links the test support library: give it what a test process needs under node (the real
  # file system, the exit code, the environment, a process id of its own), once its target exists.
  function(jx_web_test_support)
    target_sources(jx_testsupport INTERFACE ${CMAKE_SOURCE_DIR}/web/compat/NodeProcess.cpp)
    # -O0 at link: the code is already optimised, and binaryen's passes would cost a minute a test.
    target_link_options(jx_testsupport INTERFACE -O0 -sNODERAWFS=1 -sEXIT_RUNTIME=1
                        --pre-js ${CMAKE_SOURCE_DIR}/web/compat/node-env.js)
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jx_web_test_support)
  # What needs a second process or the real binary cannot run in a wasm module: the start-up screens
  # are tested through forked processes, the asset tests run the generators, the simulator's tests run
  # the host tool. The screens' own folders stay native too: the page itself is driven in a browser, and
  # what the two builds could disagree on is in the engine, the framework and the rules, tested here.
  # Drawing in part is compared with drawing whole through OpenGL, which node has not; the window loop's
  # waits are the desktop loop's; the picture store's decoder is a thread; a due reward is checked across
  # a restart of the real binary.
  set(JX_SKIP_TEST_FOLDERS game/startup game/assets tools/balance
      game/play game/items game/swords game/shop game/extras game/forge game/manager game/monkey game/events
      game/redraw game/startperf game/breakthrough engine/redraw engine/idle)
endif()
