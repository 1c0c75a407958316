# One CMake library per module folder. Every target gets the house warnings (as errors) and,
# in the sanitizer preset, ASan + UBSan.

add_library(hexhold_options INTERFACE)
target_compile_features(hexhold_options INTERFACE cxx_std_20)
if(NOT EMSCRIPTEN)
  target_compile_options(hexhold_options INTERFACE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
else()
  target_compile_options(hexhold_options INTERFACE -Wall -Wextra -Werror -fexceptions)
  target_link_options(hexhold_options INTERFACE -fexceptions)
endif()
if(HEXHOLD_SANITIZE)
  target_compile_options(hexhold_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(hexhold_options INTERFACE -fsanitize=address,undefined)
endif()

# hexhold_module(<target> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# The include root is the repository root, so headers are included as "engine/core/GameObject.h".
# Our modules are linked whole: classes register themselves with the type registry from static initialisers,
# and a class that only a scene file names would otherwise be dropped by the linker.
if(NOT DEFINED CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED)
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()

function(hexhold_wrap_deps out)
  set(wrapped)
  foreach(dep IN LISTS ARGN)
    # By name, so a module listed before its own folder was added is still linked whole.
    if(dep MATCHES "^(engine_|platform_|presentation|board|combat|economy|snippets|hexhold_demo)" OR
       dep MATCHES "^(render|framework|model)$")
      list(APPEND wrapped "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      list(APPEND wrapped ${dep})
    endif()
  endforeach()
  set(${out} ${wrapped} PARENT_SCOPE)
endfunction()

function(hexhold_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${target} STATIC ${M_SOURCES})
  set_property(GLOBAL PROPERTY HEXHOLD_MODULE_${target} TRUE)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  hexhold_wrap_deps(public_deps ${M_PUBLIC_DEPS})
  hexhold_wrap_deps(private_deps ${M_DEPS})
  target_link_libraries(${target} PUBLIC hexhold_options ${public_deps} PRIVATE ${private_deps})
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
  target_compile_definitions(${name} PRIVATE HEXHOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
