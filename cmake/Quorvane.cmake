# Helpers shared by every folder: one static library per folder, one test binary per folder.

# Script mode of qv_embed (below): writes one .cpp holding the bytes of one file.
# cmake -DQV_EMBED_INPUT=<file> -DQV_EMBED_OUTPUT=<file.cpp> -DQV_EMBED_SYMBOL=<name> -P Quorvane.cmake
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED QV_EMBED_OUTPUT)
  file(READ "${QV_EMBED_INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  # Sixteen bytes a line; a trailing 0 (not counted in the size) lets text be read as a C string.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n  " bytes "${bytes}")
  file(WRITE "${QV_EMBED_OUTPUT}.tmp"
    "// Generated from ${QV_EMBED_INPUT} by qv_embed; do not edit.\n"
    "#include <cstddef>\n"
    "extern \"C\" const unsigned char ${QV_EMBED_SYMBOL}[] = {\n  ${bytes}0x00};\n"
    "extern \"C\" const std::size_t ${QV_EMBED_SYMBOL}_size = ${size};\n")
  # Rewrite only on change, so an unchanged file does not recompile its array.
  file(COPY_FILE "${QV_EMBED_OUTPUT}.tmp" "${QV_EMBED_OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${QV_EMBED_OUTPUT}.tmp")
  return()
endif()

set(QV_CMAKE_HELPERS "${CMAKE_CURRENT_LIST_FILE}")

# qv_library(<name> [EXCLUDE <subfolders...>] [LIBS <libs...>])
# Builds every .cpp of the calling folder and its subfolders into the static library <name>,
# except those under the EXCLUDE subfolders (a program's own sources, for instance).
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(NOT sources)
    # A folder of headers only (or not yet begun) is an interface library.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  # Every library compiles with the same flags, so they all read the one precompiled header of
  # qv_std_headers instead of each making its own.
  qv_std_headers()
  qv_reuse_precompiled(${name} qv_std_headers)
endfunction()

# qv_compile_apart(<patterns...>)
# In a unity build, compiles the files of the calling folder that match the patterns (globs
# relative to the folder) each on its own instead of in a batch: for a file whose file-local
# names or macros would meet another file's in the same batch (X11's headers, for instance).
# Call it in the folder that builds the target, before or after qv_library/qv_test.
function(qv_compile_apart)
  foreach(pattern IN LISTS ARGN)
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    if(files)
      set_source_files_properties(${files} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# qv_precompile(<target> <headers...>)
# Precompiles the headers for every source of the target.
function(qv_precompile target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without its timestamp the precompiled header is the same file in every build, so the
    # compiler cache can serve the objects made with it.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# qv_reuse_precompiled(<target> <from>)
# The target reads the precompiled header of <from>, which must be compiled with the same flags
# and definitions (others may be added).
function(qv_reuse_precompiled target from)
  target_precompile_headers(${target} REUSE_FROM ${from})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# qv_std_headers()
# The target whose precompiled standard headers every library reuses; made on first call.
function(qv_std_headers)
  if(TARGET qv_std_headers)
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/qv_std_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Only here to make the libraries' precompiled header.\n")
  add_library(qv_std_headers OBJECT ${source})
  qv_precompile(qv_std_headers ${PROJECT_SOURCE_DIR}/cmake/PrecompiledStd.h)
endfunction()

# qv_test_headers()
# The target whose precompiled test headers every test program reuses; made on first call.
function(qv_test_headers)
  if(TARGET qv_test_headers)
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/qv_test_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Only here to make the test programs' precompiled header.\n")
  add_library(qv_test_headers OBJECT ${source})
  target_include_directories(qv_test_headers PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(qv_test_headers PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(qv_test_headers PRIVATE QV_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  qv_precompile(qv_test_headers ${PROJECT_SOURCE_DIR}/tests/PrecompiledTestHeaders.h)
endfunction()

# qv_test(<name> LIBS <libs...> [SHARDS <n>] [SUITE_SHARDS] [COST <seconds>])
# Builds every .cpp of the calling tests folder into one GoogleTest binary registered with CTest.
# A binary whose cases take long is registered as <n> shards (GoogleTest's own sharding: each
# shard runs every n-th case; with SUITE_SHARDS each shard runs whole suites instead, see
# tests/support/SuiteShards.h, so that a suite sharing one editor starts it once), so that
# CTest spreads its cases over the cores; COST is the
# binary's whole running time in seconds, which lets CTest start the longest shards first (a
# fresh clone has no times of an earlier run). The costs of all programs come from one run of the
# whole suite, so that they compare; shards of more than a minute or two call for more shards.
function(qv_test name)
  cmake_parse_arguments(ARG "SUITE_SHARDS" "SHARDS;COST" "LIBS;PCH" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 1)
  endif()
  add_executable(${name} ${sources})
  # The files compile in batches, as the libraries do; the batches are made once the folder has
  # added all its sources (see qv_test_batches).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_test_batches [[${name}]])")
  set(main GTest::gtest_main)
  if(ARG_SUITE_SHARDS)
    set(main qv_suite_shards_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qv_test_support ${main} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QV_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # A test program is started once per shard and by the tests that run it again: linked at a
  # fixed address it starts without the loader relocating its pointers (nearly two million in
  # the sanitizer build of the editor's tests, about half a CPU-second per start).
  target_link_options(${name} PRIVATE -no-pie)
  if(ARG_PCH)
    # A program whose files mostly read the same heavy headers of the tree (the frame, the
    # views) precompiles them with the test headers, once for all its files.
    list(TRANSFORM ARG_PCH PREPEND ${PROJECT_SOURCE_DIR}/)
    qv_precompile(${name} ${PROJECT_SOURCE_DIR}/tests/PrecompiledTestHeaders.h ${ARG_PCH})
  else()
    # Every other test program reads the one precompiled header of qv_test_headers (made
    # below, with the same definitions), instead of making its own.
    qv_test_headers()
    qv_reuse_precompiled(${name} qv_test_headers)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  math(EXPR cost "${ARG_COST} / ${ARG_SHARDS} + 1")
  foreach(index RANGE ${last})
    set(test ${name})
    if(ARG_SHARDS GREATER 1)
      set(test ${name}.${index})
    endif()
    add_test(NAME ${test} COMMAND ${name})
    # Each shard gets a home and a temporary folder of its own under the build folder, so
    # nothing a test writes (settings, documents, backups, scratch files) lands in the home of
    # the person running it or meets what a shard running beside it writes.
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${index})
    file(MAKE_DIRECTORY ${home}/tmp)
    set_tests_properties(${test} PROPERTIES COST ${cost} ENVIRONMENT
      "QUORVANE_DISPLAY=headless;HOME=${home};TMPDIR=${home}/tmp;XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache;XDG_DATA_HOME=${home}/.local/share;XDG_DOCUMENTS_DIR=${home}/Documents;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# qv_test_batches(<target>)
# Orders a test program's sources so that its unity batches hold QV_UNITY_BATCH files each in
# the order of its sources and link in that order. GoogleTest runs the cases in the order the
# objects are linked, and a shard takes every n-th case of that order, so the cases keep the
# order and the shards they have when the files compile one by one. CMake cuts the batches from
# the front of the list and links each new batch before the ones cut earlier: the list is given
# to it as its batches last first, the first one short. Files kept apart with qv_compile_apart
# link after the batches.
function(qv_test_batches target)
  get_target_property(unity ${target} UNITY_BUILD)
  if(NOT unity)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batched)
  set(others)
  foreach(source IN LISTS sources)
    get_source_file_property(apart ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(source MATCHES "\\.cpp$" AND NOT apart)
      list(APPEND batched ${source})
    else()
      list(APPEND others ${source})
    endif()
  endforeach()
  list(LENGTH batched count)
  math(EXPR first "${count} % ${QV_UNITY_BATCH}")
  if(first EQUAL 0)
    set(first ${QV_UNITY_BATCH})
  endif()
  set(ordered)
  set(begin 0)
  set(size ${first})
  while(begin LESS count)
    list(SUBLIST batched ${begin} ${size} batch)
    list(PREPEND ordered ${batch})
    math(EXPR begin "${begin} + ${size}")
    set(size ${QV_UNITY_BATCH})
  endwhile()
  set_property(TARGET ${target} PROPERTY SOURCES ${ordered} ${others})
  set_property(TARGET ${target} PROPERTY UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH})
endfunction()

# qv_bench(LIBS <libs...>)
# Builds each .cpp of the calling bench folder into its own Google Benchmark program.
function(qv_bench)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(bench_${name} ${source})
    target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    # The compiler cache rewrites source paths relative to the build, so a benchmark is told
    # where the sources and their fixture pages are.
    target_compile_definitions(bench_${name} PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                               QV_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  endforeach()
endfunction()

# qv_embed(<target> <files...>)
# Embeds each file (a PNG, an HTML page…), given relative to the calling folder, into <target>
# as a byte array generated at build time. The array's name is qv_embedded_ followed by the
# file's path from the project root with every character other than a letter or digit turned
# into "_": resources/main/Template130.html gives qv_embedded_resources_main_Template130_html
# (const unsigned char[], followed by a 0 byte) and qv_embedded_resources_main_Template130_html_size
# (std::size_t, without that 0). QV_EMBEDDED in resources/Resources.h declares them.
function(qv_embed target)
  foreach(file IN LISTS ARGN)
    get_filename_component(input "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${input}")
    string(MAKE_C_IDENTIFIER "${relative}" identifier)
    set(symbol "qv_embedded_${identifier}")
    set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${identifier}.cpp")
    add_custom_command(OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -DQV_EMBED_INPUT=${input} -DQV_EMBED_OUTPUT=${output}
              -DQV_EMBED_SYMBOL=${symbol} -P ${QV_CMAKE_HELPERS}
      DEPENDS "${input}" "${QV_CMAKE_HELPERS}"
      COMMENT "Embedding ${relative}"
      VERBATIM)
    target_sources(${target} PRIVATE "${output}")
  endforeach()
endfunction()
