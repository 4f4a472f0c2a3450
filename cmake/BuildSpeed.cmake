# Cold-build speed: debug information only where it helps, a faster linker,
# precompiled headers and unity batches. The helpers here are used by the
# top-level CMakeLists.txt and by tests/ and bench/.

option(QZ_UNITY "Unity build of the stable lower layers and the test programs" ON)
# A batch compiles the headers a folder's files share (the game, the
# toolkit) and the inline code they all instantiate (JSON access, strings,
# containers, the toolkit's functions) once instead of once a file: the 63
# files of game/, hud/, inventory/ and battle/ui/ cost 174 CPU-s batched
# against 341 one by one, side by side on the same machine.
option(QZ_UNITY_FOLDERS "Unity batches also for app/shell, game/ and the feature folders, each batch within one folder" ON)
# Folders of that library compiled one file at a time even then (none by
# default). Files batched together share one translation unit: a file-local
# name a neighbour also has is a compile error, or, with other parameter
# types, an overload a call may quietly resolve to the neighbour's. So
# file-local names carry their feature's name (`heraldryLabel`, not `label`),
# and a helper several files need has one home in a header.
set(QZ_UNITY_SKIP_FOLDERS "" CACHE STRING "Folders (relative to the checkout, ';'-separated) of the feature library kept out of the unity batches, with everything below them")
option(QZ_PCH "Precompiled headers (standard library, SDL, JSON; GoogleTest for tests)" ON)
set(QZ_DEBUG_INFO "lines" CACHE STRING
    "Debug information of the libraries and programs: none, lines (enough for backtraces and sanitizer reports) or full")
set_property(CACHE QZ_DEBUG_INFO PROPERTY STRINGS none lines full)

# RelWithDebInfo would put full -g on every object, tests included; the
# choice above replaces it. Tests and benchmarks get none: their failures
# name the file and line themselves.
string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " " CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " " CMAKE_C_FLAGS_RELWITHDEBINFO "${CMAKE_C_FLAGS_RELWITHDEBINFO}")
if(QZ_DEBUG_INFO STREQUAL "full")
  set(QZ_DEBUG_FLAGS -g)
elseif(QZ_DEBUG_INFO STREQUAL "lines")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(QZ_DEBUG_FLAGS -gline-tables-only)
  else()
    set(QZ_DEBUG_FLAGS -g1)
  endif()
else()
  set(QZ_DEBUG_FLAGS)
endif()

# lld links the large test programs several times faster than GNU ld.
find_program(QZ_LLD ld.lld)
if(QZ_LLD)
  add_link_options(-fuse-ld=lld)
endif()

set(QZ_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <thread> <unordered_map> <unordered_set> <utility> <vector>
  <SDL.h> <nlohmann/json.hpp>)

# One precompiled header shared by every library (same flags everywhere), so
# it is compiled once per tree. Its owner is a one-file object library, so a
# program that links only the lower layers does not build anything else.
# The compiler cache hashes a precompiled header's ".sum" file in place of
# the header itself (CCACHE_PCH_EXTSUM). The binary header records the
# checkout's absolute paths, so hashing it would tie every object to one
# folder; the sum names what the header is made of instead: the compiler,
# the flags, the headers and the versions of the packages that ship them.
# Packages beyond the shared ones whose headers it holds follow the list.
function(qz_pch_checksum pch headers)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} --version OUTPUT_VARIABLE cc_version)
  execute_process(COMMAND dpkg-query -W [=[-f=${Package}=${Version}\n]=]
                  libstdc++-12-dev libsdl2-dev nlohmann-json3-dev libgtest-dev libgmock-dev ${ARGN}
                  OUTPUT_VARIABLE pkg_versions ERROR_QUIET)
  get_directory_property(opts COMPILE_OPTIONS)
  # Options that name the checkout (the test tree's file-name mapping) enter
  # the sum without its path, so every clone computes the same sum.
  string(REPLACE "${CMAKE_SOURCE_DIR}" "<checkout>" opts "${opts}")
  # The header forced in front of every file (CMakeLists.txt, qz_deps) is
  # part of the binary header too.
  file(SHA256 "${CMAKE_SOURCE_DIR}/util/JsonConfig.h" json_config)
  string(SHA256 sum "${json_config}|${cc_version}|${CMAKE_CXX_FLAGS}|${CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE}}|${CMAKE_BUILD_TYPE}|${opts}|${QZ_SANITIZE}|${QZ_FUZZ}|${headers}|${pkg_versions}")
  file(WRITE "${pch}.sum" "${sum}\n")
endfunction()

if(QZ_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Without it the precompiled header carries its build time and every
  # object that uses it would miss the compiler cache.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  # CMake's default also passes the header itself after -Xclang, where the
  # compiler cache cannot make its absolute path relative to the checkout,
  # so every object of another clone would miss. Loading the binary header
  # includes it already; the objects depend on it in the build graph.
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()
if(QZ_PCH)
  set(pch_src "${CMAKE_BINARY_DIR}/generated/qz_pch.cpp")
  file(WRITE "${pch_src}.in" "// Owner of the shared precompiled header.\n")
  configure_file("${pch_src}.in" "${pch_src}" COPYONLY)
  add_library(qz_pch OBJECT "${pch_src}")
  target_compile_options(qz_pch PRIVATE ${QZ_WARNINGS} ${QZ_DEBUG_FLAGS})
  target_link_libraries(qz_pch PRIVATE qz_deps)
  target_precompile_headers(qz_pch PRIVATE ${QZ_PCH_HEADERS})
  qz_pch_checksum("${CMAKE_BINARY_DIR}/CMakeFiles/qz_pch.dir/cmake_pch.hxx.pch" "${QZ_PCH_HEADERS}")
endif()

# Files per unity batch of a feature folder. Sixteen, not the lower layers'
# eight: the feature library's 102 compiles became 66 and its cold compile
# took 1177 CPU-s against 1340 (and 1338 against 1569 in a busier hour),
# side by side in the same tree; its largest compile grew from 0.45 to
# 0.55 GB. Touching one file recompiles its batch: 20-32 CPU-s instead of
# 9-19 for the files tried. A batch's files must keep distinct file-local
# names (see QZ_UNITY_SKIP_FOLDERS above).
set(QZ_FEATURE_UNITY_BATCH 16 CACHE STRING "Files per unity batch of a feature folder (a large number puts each folder in one batch, which shows every clash of file-local names)")

# Puts the sources of a feature library into unity batches that never span
# two folders: the sorted files of each folder, QZ_FEATURE_UNITY_BATCH at a
# time. A file-local name can then clash only with a neighbour in its own
# folder, where the build shows it at once. A folder's lone file is
# compiled by itself.
function(qz_feature_unity_groups target srcs)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(dirs)
  foreach(s ${srcs})
    get_filename_component(d "${s}" DIRECTORY)
    list(APPEND dirs "${d}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${d}")
    set(skip OFF)
    foreach(k ${QZ_UNITY_SKIP_FOLDERS})
      if(rel STREQUAL k OR rel MATCHES "^${k}/")
        set(skip ON)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    set(in_dir ${srcs})
    list(FILTER in_dir INCLUDE REGEX "^${d}/[^/]+$")
    list(SORT in_dir)
    list(LENGTH in_dir n)
    if(n LESS 2)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${rel}" group)
    set(i 0)
    foreach(s ${in_dir})
      math(EXPR batch "${i} / ${QZ_FEATURE_UNITY_BATCH}")
      set_source_files_properties("${s}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${group}_${batch}")
      math(EXPR i "${i} + 1")
    endforeach()
  endforeach()
endfunction()

# Layers whose comparison tracing (fuzz tree) is limited to the files
# matching this expression.
set(QZ_FUZZ_CMP_SOURCES_qz_rml "/rml/(dom/[^/]*|style/(Selector|StyleSheet|Value|ValueParser)|text/Utf8)\\.cpp$")
# The assets layer's one reader a fuzz target feeds is the update manifest;
# its image decoding and premultiplication run over every pixel the client
# loads, and no fuzzer reaches them.
set(QZ_FUZZ_CMP_SOURCES_qz_assets "/assets/UpdateManifest\\.cpp$")

# qz_layer(<name> [RECURSE dirs...] [FLAT dirs...] [DEPS libs...] [EXTRA files...] [FEATURES])
# A static library from every .cpp under the RECURSE folders and directly in
# the FLAT folders (app/main.cpp excluded). FEATURES marks the library that
# holds the moving folders: batched per folder with QZ_UNITY_FOLDERS.
function(qz_layer name)
  cmake_parse_arguments(L "FEATURES" "" "RECURSE;FLAT;DEPS;EXTRA" ${ARGN})
  set(globs)
  foreach(d ${L_RECURSE})
    list(APPEND globs "${CMAKE_SOURCE_DIR}/${d}/*.cpp")
  endforeach()
  set(srcs)
  if(globs)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${globs})
  endif()
  foreach(d ${L_FLAT})
    file(GLOB flat CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${flat})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX ".*/app/main\\.cpp$")
  list(APPEND srcs ${L_EXTRA})
  if(NOT srcs)
    # An empty layer (util/ before its first file) is a header-only target.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE qz_deps ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_compile_options(${name} PRIVATE ${QZ_WARNINGS} ${QZ_DEBUG_FLAGS})
  target_link_libraries(${name} PUBLIC qz_deps ${L_DEPS})
  if(QZ_PCH)
    target_precompile_headers(${name} REUSE_FROM qz_pch)
  endif()
  # In the fuzz tree the helpers of util/ are compiled one object per file,
  # so a target links only those it calls: every object linked adds
  # coverage counters that libFuzzer scans after each run.
  if(QZ_UNITY AND L_FEATURES)
    if(QZ_UNITY_FOLDERS)
      qz_feature_unity_groups(${name} "${srcs}")
    endif()
  elseif(QZ_UNITY AND NOT (QZ_FUZZ AND name STREQUAL "qz_util"))
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  # The generated CA bundle is one large array: compiled alone.
  foreach(e ${L_EXTRA})
    set_source_files_properties(${e} TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()

# qz_fuzz_coverage(<layer>): compiles the coverage feedback of the fuzz tree
# into a layer library. fuzz/CMakeLists.txt calls it for the layers its
# targets link, and only those: a layer no fuzz target links (the renderer,
# say) would carry the counters and a call at every comparison into the
# game and the tests that run it, for no fuzzer to read.
# These are the instrumentation flags -fsanitize=fuzzer-no-link stands
# for, spelled out because that form also marks the translation unit and
# would refuse the shared precompiled header.
# Comparison tracing lets the fuzzer solve the byte comparisons of
# readers; in the document layer only its readers get it (markup, style
# text, selectors, UTF-8), as tracing every comparison of styling, layout
# and painting slows each run by a sixth and finds no more. Those files
# are compiled on their own, outside the unity batches.
function(qz_fuzz_coverage name)
  set(cmp_only "${QZ_FUZZ_CMP_SOURCES_${name}}")
  if(cmp_only)
    target_compile_options(${name} PRIVATE -fsanitize-coverage=inline-8bit-counters,indirect-calls,pc-table)
    get_target_property(srcs ${name} SOURCES)
    set(readers ${srcs})
    list(FILTER readers INCLUDE REGEX "${cmp_only}")
    set_source_files_properties(${readers} TARGET_DIRECTORY ${name} PROPERTIES
      COMPILE_OPTIONS -fsanitize-coverage=trace-cmp SKIP_UNITY_BUILD_INCLUSION ON)
  else()
    target_compile_options(${name} PRIVATE -fsanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table)
  endif()
endfunction()

# CMake writes its unity batches with each source's absolute path, so a
# fresh clone elsewhere on the machine writes other batch files, and the
# compiler cache finds their objects only by preprocessing every batch again
# (a third of a second or more each: most of a warm build). The batches below
# name their sources from the checkout, found through its include path, so
# every clone writes the same files and their objects are found directly.
# They are CMake's own batches: by UNITY_GROUP in GROUP mode, otherwise
# UNITY_BUILD_BATCH_SIZE files at a time in the target's order; a source
# CMake would leave out (SKIP_UNITY_BUILD_INCLUSION, options of its own, a
# generated or C file, one outside the checkout) is compiled by itself.
# Called once all targets exist (a deferred call of the top directory).
function(qz_checkout_unity target)
  get_target_property(type ${target} TYPE)
  get_target_property(unity ${target} UNITY_BUILD)
  if(NOT unity OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(mode ${target} UNITY_BUILD_MODE)
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT size)
    set(size 8)
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(own_includes ${target} INCLUDE_DIRECTORIES)
  set(kept)
  set(keys)
  set(i 0)
  foreach(s ${srcs})
    if(s MATCHES "^\\$<")
      list(APPEND kept "${s}")
      continue()
    endif()
    get_filename_component(abs "${s}" ABSOLUTE BASE_DIR "${dir}")
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${abs}")
    set(alone OFF)
    foreach(p SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(v "${abs}" TARGET_DIRECTORY ${target} ${p})
      if(v)
        set(alone ON)
      endif()
    endforeach()
    if(alone OR NOT abs MATCHES "\\.(cpp|cc|cxx)$" OR rel MATCHES "^\\.\\./")
      list(APPEND kept "${s}")
      continue()
    endif()
    if(mode STREQUAL "GROUP")
      get_source_file_property(key "${abs}" TARGET_DIRECTORY ${target} UNITY_GROUP)
      if(NOT key)
        list(APPEND kept "${s}")
        continue()
      endif()
    else()
      math(EXPR key "${i} / ${size}")
      math(EXPR i "${i} + 1")
    endif()
    # A quoted include is looked for in the target's own folders before the
    # checkout: none may hold a file of the same relative path.
    foreach(inc ${own_includes})
      if(NOT inc MATCHES "^\\$<" AND NOT inc STREQUAL CMAKE_SOURCE_DIR AND EXISTS "${inc}/${rel}")
        message(FATAL_ERROR "${target}: \"${rel}\" would be found as ${inc}/${rel}")
      endif()
    endforeach()
    string(MAKE_C_IDENTIFIER "${key}" key)
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
      set(body_${key} "// One translation unit of ${target}: its sources by their path in the checkout.\n")
    endif()
    string(APPEND body_${key} "#include \"${rel}\"\n")
  endforeach()
  set(batches)
  foreach(key ${keys})
    set(f "${CMAKE_BINARY_DIR}/qz_unity/${target}/unity_${key}.cxx")
    # Rewritten only when its text changes: its object stays up to date.
    file(CONFIGURE OUTPUT "${f}" CONTENT "${body_${key}}" @ONLY)
    list(APPEND batches "${f}")
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
  set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
endfunction()

function(qz_checkout_unity_in dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    qz_checkout_unity(${t})
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    qz_checkout_unity_in("${d}")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL qz_checkout_unity_in "${CMAKE_SOURCE_DIR}")
