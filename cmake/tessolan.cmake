# ts_add_library(<name> [DEPS <targets...>] [TEST_DEPS <targets...>]
#                [PCH <headers...>] [UNITY_SKIP <files...>])
#   Builds libs/<name> (or ui/) as the static library ts_<name> from every .cpp
#   below the folder except *_test.cpp, and one test program ts_<name>_tests
#   from the *_test.cpp files, registered with CTest. Adding a module or a test
#   file is therefore just adding the file. Includes name the folder:
#   "cos/object.hpp", "ui/i18n/catalog.hpp".
#   The library and its tests are unity builds: batches of files compiled as
#   one, so the headers they share are parsed and their templates compiled
#   once per batch. UNITY_SKIP names files (relative to the folder) compiled
#   on their own: a name they define for themselves alone (in an anonymous
#   namespace) is also defined by another file of the library or its headers.
#   Giving such a name a clearer, unique one takes the file off the list.
#   PCH names headers so heavy and so common that they are precompiled once
#   for the library and once for its tests.
function(ts_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;PCH;UNITY_SKIP" ${ARGN})
  get_filename_component(include_root ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  foreach(file ${ARG_UNITY_SKIP})
    set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()

  if(sources)
    add_library(ts_${name} STATIC ${sources})
    target_include_directories(ts_${name} PUBLIC ${include_root})
    target_link_libraries(ts_${name} PUBLIC ${ARG_DEPS})
    set_target_properties(ts_${name} PROPERTIES UNITY_BUILD ${TS_UNITY_BUILD})
    if(TS_PCH AND ARG_PCH)
      target_precompile_headers(ts_${name} PRIVATE ${ARG_PCH})
    endif()
  else()
    # A library whose modules are all header-only (or not written yet).
    add_library(ts_${name} INTERFACE)
    target_include_directories(ts_${name} INTERFACE ${include_root})
    target_link_libraries(ts_${name} INTERFACE ${ARG_DEPS})
  endif()

  if(tests AND NOT TS_FUZZ)
    add_executable(ts_${name}_tests ${tests})
    target_link_libraries(ts_${name}_tests PRIVATE ts_${name} ${ARG_TEST_DEPS}
                          GTest::gtest GTest::gtest_main Threads::Threads)
    target_compile_definitions(ts_${name}_tests PRIVATE
                               TS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_target_properties(ts_${name}_tests PROPERTIES UNITY_BUILD ${TS_UNITY_BUILD})
    # The code under test is the library, built as configured; the tests' own
    # code needs no more than -O1, which compiles a seventh faster than -O2.
    target_compile_options(ts_${name}_tests PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
    if(TS_PCH AND ARG_PCH)
      target_precompile_headers(ts_${name}_tests PRIVATE <gtest/gtest.h> ${ARG_PCH})
    endif()
    gtest_discover_tests(ts_${name}_tests DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# ts_add_fuzzer(<name> <source> LIBS <targets...>)
#   With TS_FUZZ (clang) this is a libFuzzer binary. Otherwise the same entry
#   point is linked with a replay driver, and CTest runs it once over the
#   committed seed corpus fuzz/corpus/<name>, so a crash found once stays fixed.
function(ts_add_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(TS_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    # The replay driver is compiled once and shared by every replay program.
    if(NOT TARGET ts_fuzz_replay_main)
      add_library(ts_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    endif()
    add_executable(fuzz_${name} ${source} $<TARGET_OBJECTS:ts_fuzz_replay_main>)
    add_test(NAME fuzz_replay.${name}
             COMMAND fuzz_${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  if(NOT TS_FUZZ)
    ts_strip_debug_info(fuzz_${name})
  endif()
endfunction()

# Every benchmark and replay program carries MuPDF and all our libraries; with
# their line tables each ran to over 200 MB, and the build of all of them did
# not fit the disk of a fresh checkout beside the working one. Function names
# stay in the symbol table, so profiles still read; a crash found by a replay
# is looked into with the libFuzzer build, which keeps its line tables.
function(ts_strip_debug_info target)
  # After the link, not by the linker: mold's --strip-debug drops the symbol
  # table too.
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_OBJCOPY} --strip-debug $<TARGET_FILE:${target}>
                     VERBATIM)
endfunction()

# ts_add_benchmark(<name> <source> LIBS <targets...>)
function(ts_add_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
  ts_strip_debug_info(bench_${name})
endfunction()

# ts_embed_bytes(<target> <namespace> <symbol> <file>)
#   Compiles the bytes of <file> into <target> as <namespace>::<symbol>_data
#   and <symbol>_size (see embed_bytes.cmake).
function(ts_embed_bytes target namespace symbol file)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}_data.cpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DNAMESPACE=${namespace}
            -DSYMBOL=${symbol} -P ${script}
    DEPENDS ${file} ${script} VERBATIM)
  # An array of bytes needs none of the precompiled headers.
  set_source_files_properties(${out} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_sources(${target} PRIVATE ${out})
endfunction()
