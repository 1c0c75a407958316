# One CMake library per module folder. Every target gets the house warnings (as errors) and,
# in the sanitizer preset, ASan + UBSan.

add_library(hexhold_options INTERFACE)
target_compile_features(hexhold_options INTERFACE cxx_std_20)
if(NOT EMSCRIPTEN)
  target_compile_options(hexhold_options INTERFACE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 reports std::string concatenation inlined at -O3 as an overlapping memcpy (GCC bug 105329).
    target_compile_options(hexhold_options INTERFACE -Wno-restrict)
  endif()
else()
  # The browser's own exception handling: emscripten's JavaScript-based one sends every call that may unwind
  # through a JavaScript trampoline, which made the game's start (content parsing, the first frame) tens of
  # times slower than the same code on the desktop.
  target_compile_options(hexhold_options INTERFACE -Wall -Wextra -Werror -fwasm-exceptions)
  target_link_options(hexhold_options INTERFACE -fwasm-exceptions)
endif()
# Nothing reads errno after a maths call, so a square root can be the one instruction that gives the same bits
# instead of that instruction, a check and a library call kept for errno's sake.
target_compile_options(hexhold_options INTERFACE -fno-math-errno)
if(HEXHOLD_SANITIZE)
  target_compile_options(hexhold_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(hexhold_options INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz preset: every module is instrumented for libFuzzer's coverage; only the targets under tests/fuzz link
# libFuzzer's main (-fsanitize=fuzzer).
if(HEXHOLD_FUZZ)
  target_compile_options(hexhold_options INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(hexhold_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# hexhold_module(<target> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# The include root is the repository root, so headers are included as "engine/core/GameObject.h".
# Programs link our modules whole: classes register themselves with the type registry from static initialisers,
# and a class that only a content file names would otherwise be dropped by the linker. The libraries themselves
# link plainly; each program puts the whole closure of the modules it uses into one --whole-archive group, once,
# ahead of the ordinary library list (where the same archives then add nothing twice).
function(hexhold_is_module dep out)
  if(dep MATCHES "^(engine_|platform_|presentation|board|combat|economy|snippets|hexhold_demo|hexhold_level|hexhold_playtest)" OR
     dep MATCHES "^(render|framework|model)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(hexhold_module_closure out)
  set(closure)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue dep)
    hexhold_is_module(${dep} is_module)
    if(is_module AND NOT dep IN_LIST closure)
      list(APPEND closure ${dep})
      get_property(deps GLOBAL PROPERTY HEXHOLD_DEPS_${dep})
      list(APPEND queue ${deps})
    endif()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# hexhold_wrap_deps(<out> deps...): the link items for a program using `deps`.
function(hexhold_wrap_deps out)
  hexhold_module_closure(modules ${ARGN})
  set(items)
  if(modules)
    list(APPEND items "-Wl,--whole-archive")
    foreach(m IN LISTS modules)
      list(APPEND items "$<TARGET_FILE:${m}>")
    endforeach()
    list(APPEND items "-Wl,--no-whole-archive")
  endif()
  list(APPEND items ${ARGN} ${modules})
  set(${out} ${items} PARENT_SCOPE)
endfunction()

function(hexhold_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${target} STATIC ${M_SOURCES})
  set_property(GLOBAL PROPERTY HEXHOLD_DEPS_${target} ${M_PUBLIC_DEPS} ${M_DEPS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC hexhold_options ${M_PUBLIC_DEPS} PRIVATE ${M_DEPS})
endfunction()

# hexhold_test(<name> SOURCES ... DEPS ...): one GoogleTest program per module, registered with ctest.
function(hexhold_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  hexhold_wrap_deps(deps ${T_DEPS})
  target_link_libraries(${name} PRIVATE hexhold_options ${deps} hexhold_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HEXHOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             HEXHOLD_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# hexhold_bench(<name> SOURCES ... DEPS ...): a Google Benchmark program under bench/.
function(hexhold_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  hexhold_wrap_deps(deps ${B_DEPS})
  target_link_libraries(${name} PRIVATE hexhold_options ${deps} benchmark::benchmark benchmark::benchmark_main)
  # Benchmarks build their boards and folders with the tests' shared helpers (tests/support).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE HEXHOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# hexhold_game_modules(<out>): every library of the game's module folders that this build has (the programs
# and whole-game tests link them all, so a newly added system is part of every run without further edits).
function(hexhold_game_modules out)
  set(found)
  set(queue)
  foreach(folder board combat economy presentation snippets)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      list(APPEND queue ${PROJECT_SOURCE_DIR}/${folder})
    endif()
  endforeach()
  while(queue)
    list(POP_FRONT queue dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(kind ${t} TYPE)
      if(kind STREQUAL "STATIC_LIBRARY")
        list(APPEND found ${t})
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND queue ${subdirs})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
