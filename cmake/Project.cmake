# Compiler settings shared by every target of the project's own code.

option(LUMIVO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# A native build run by hand (build/tsan, see the README), not by tools/test: the portable code and
# its tests under ThreadSanitizer, which cannot share a build with AddressSanitizer.
option(LUMIVO_TSAN "Build with ThreadSanitizer" OFF)
# Only tools/fuzz turns this on, with clang: the fuzz targets of fuzz/ and every library built
# for libFuzzer's coverage, under AddressSanitizer and UndefinedBehaviorSanitizer.
option(LUMIVO_FUZZ "Build the fuzz targets (clang, libFuzzer)" OFF)

# GoogleTest is third-party code: keep its own flags, and link the same runtime as ours.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)

if(WIN32)
  # Static runtime: the programs must start on a machine without MinGW's DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
endif()

if(LUMIVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(LUMIVO_TSAN)
  if(LUMIVO_SANITIZE OR LUMIVO_FUZZ OR WIN32)
    message(FATAL_ERROR "LUMIVO_TSAN is a native build of its own, without LUMIVO_SANITIZE or LUMIVO_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(LUMIVO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings as errors for the project's own targets only.
function(lumivo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # The fuzz build is clang's; its further warnings show there but do not stop a fuzz run.
  if(NOT LUMIVO_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One test program = one CTest entry; the XML report feeds the case count of tools/test.
# SERVICES: the program runs inside the loopback web services stand-in, which starts before it,
# hands it its ports file (FAKE_SERVICES_PORTS) and ends with it, also when it fails or is killed.
# lumivo_test(<program> [SERVICES] SOURCES ... LIBS ... [PARTS <entry>=<filter>...])
# One CTest entry runs the program; with PARTS, each part is an entry of its own that runs the
# tests its GoogleTest filter selects, and the program's entry runs the rest, so that a large
# program runs side by side with itself and a new test lands somewhere without being listed.
function(lumivo_test name)
  cmake_parse_arguments(ARG "SERVICES" "" "SOURCES;LIBS;PARTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  lumivo_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  if(WIN32)
    target_link_libraries(${name} PRIVATE lumivo_manifest)
  endif()
  set(rest "")
  foreach(part IN LISTS ARG_PARTS)
    string(REPLACE "=" ";" part "${part}")
    list(GET part 0 entry)
    list(GET part 1 filter)
    lumivo_test_entry(${name} ${entry} "${filter}" ${ARG_SERVICES})
    string(APPEND rest ":${filter}")
  endforeach()
  if(rest)
    string(SUBSTRING "${rest}" 1 -1 rest)
    lumivo_test_entry(${name} ${name} "-${rest}" ${ARG_SERVICES})
  else()
    lumivo_test_entry(${name} ${name} "*" ${ARG_SERVICES})
  endif()
endfunction()

function(lumivo_test_entry program entry filter)
  set(command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${program}>)
  if(ARGN STREQUAL "TRUE")
    set(command ${PROJECT_SOURCE_DIR}/fixtures/services/fake_services.py
        --ports-file test-services/${entry}.ports.json --log test-services/${entry}.jsonl -- ${command})
  endif()
  # Relative report path: the same text serves the native run and the Windows program under Wine.
  add_test(NAME ${entry} COMMAND ${command} --gtest_filter=${filter} --gtest_output=xml:test-reports/${entry}.xml
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${entry} PROPERTIES TIMEOUT 300)
  if(WIN32)
    # Under Wine each entry runs in a lane of its own (tools/wine-run): its windows, focus and
    # processes never meet those of an entry running beside it.
    set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT LUMIVO_WINE_LANE=${entry})
  endif()
  if(LUMIVO_TSAN)
    set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT
                 TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan-suppressions.txt)
  endif()
endfunction()

# nlohmann/json is header-only; expose just its folder, since the cross build must not see the
# host's /usr/include.
set(LUMIVO_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${LUMIVO_THIRD_PARTY_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${LUMIVO_THIRD_PARTY_INCLUDE}/nlohmann SYMBOLIC)
