# The libFuzzer targets' build (QV_FUZZ), read by the top folder after the sanitizer flags.
#
# Every library is built with the address and undefined behaviour sanitizers but without the
# coverage counters libFuzzer steers by. A target links a second build of the library it tests
# with those counters, and that library's dependencies as they are. After every run libFuzzer
# clears and scans every counter of the program and weighs each one the run touched against
# its list of rare ones, which grows with all the coverage seen: counters in code a target
# only passes through (the platform under a parser, the whole engine under the CSS window's
# parser) made that weighing most of a run without pointing the search anywhere. That code
# is still checked by the sanitizers.

# The coverage flags; the ignore list leaves out the standard library's templates.
set(QV_FUZZ_COVERAGE -fsanitize=fuzzer-no-link
    -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/FuzzCoverageIgnore.txt)

# qv_fuzz_covered(<library>)
# Makes <library>_covered (once): the library's own sources compiled with the coverage flags,
# file by file rather than in batches, so that a target links only the files it calls and
# scans no counters of the rest. It links the library itself after it, for the library's
# dependencies and their headers (some are imported targets only the library's folder sees):
# the linker takes each symbol from the first archive that has it, the covered one, and so
# never needs a member of the uncovered library.
function(qv_fuzz_covered library)
  if(TARGET ${library}_covered)
    return()
  endif()
  if(NOT TARGET qv_fuzz_headers)
    # The standard headers precompiled with the coverage flags: the libraries' own precompiled
    # header was made without them and cannot be read with them.
    set(source ${PROJECT_BINARY_DIR}/qv_fuzz_headers.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Only here to make the covered libraries' precompiled header.\n")
    add_library(qv_fuzz_headers OBJECT ${source})
    target_compile_options(qv_fuzz_headers PRIVATE ${QV_FUZZ_COVERAGE})
    qv_precompile(qv_fuzz_headers ${PROJECT_SOURCE_DIR}/cmake/PrecompiledStd.h)
  endif()
  get_target_property(sources ${library} SOURCES)
  add_library(${library}_covered STATIC ${sources})
  set_target_properties(${library}_covered PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${library}_covered PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${library}_covered PUBLIC ${library})
  target_compile_options(${library}_covered PRIVATE ${QV_FUZZ_COVERAGE})
  qv_reuse_precompiled(${library}_covered qv_fuzz_headers)
endfunction()

# qv_fuzz(COVER <library>)
# Builds each .cpp of the calling fuzz folder into its own libFuzzer program testing
# <library>, with the sanitizer settings all targets share; scripts/fuzz builds them all
# through the target qv_fuzz_targets.
function(qv_fuzz)
  cmake_parse_arguments(ARG "" "COVER" "" ${ARGN})
  qv_fuzz_covered(${ARG_COVER})
  if(NOT TARGET qv_fuzz_targets)
    add_custom_target(qv_fuzz_targets)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(fuzz_${name} ${source} ${PROJECT_SOURCE_DIR}/fuzz/SanitizerOptions.cpp)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_COVER}_covered)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(qv_fuzz_targets fuzz_${name})
  endforeach()
endfunction()
