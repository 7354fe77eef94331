# Precompiled headers: the heavy third-party headers (the standard library, fmt, glm, and where a
# target links them GoogleTest and Bullet) are parsed once per kind of target instead of once
# per source file. A target only gets the headers of libraries it links, and project headers
# never go in, so the include check still sees every project include. nlohmann-json stays out:
# merely including it costs every file two seconds of template work and half a megabyte of
# object, and most files of the libraries that link it never include it.
#
# Two small libraries own the shared headers; every other target reuses one of them, which holds
# because all targets of a build share the compile options and the macros that these headers
# read (CMake adds -Winvalid-pch, so a target that cannot use its header says so). MOWLAND_PCH=OFF builds without them.

option(MOWLAND_PCH "Precompile the heavy third-party headers" ON)

set(_mowland_pch_base
  <algorithm> <any> <array> <atomic> <cassert> <charconv> <chrono> <climits> <cmath> <condition_variable>
  <coroutine> <cstddef> <cstdint> <cstdlib> <cstring> <deque> <exception> <filesystem> <fstream>
  <functional> <iomanip> <iosfwd> <iostream> <iterator> <limits> <map> <memory> <mutex> <numeric>
  <optional> <ostream> <set> <span> <sstream> <stdexcept> <string> <string_view> <tuple>
  <type_traits> <typeindex> <unordered_map> <unordered_set> <utility> <variant> <vector>
  <fmt/format.h>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/type_ptr.hpp>)
set(_mowland_pch_test <gtest/gtest.h>)
set(_mowland_pch_bullet <btBulletDynamicsCommon.h>)

if(MOWLAND_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Without a timestamp in it the same header precompiles to the same file, which ccache needs.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# The libraries a target links, directly and through the ones it links (targets only).
function(_mowland_link_closure out target)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(l ${t} LINK_LIBRARIES)
      if(l)
        list(APPEND links ${l})
      endif()
    endif()
    get_target_property(l ${t} INTERFACE_LINK_LIBRARIES)
    if(l)
      list(APPEND links ${l})
    endif()
    foreach(x ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" x "${x}")
      if(TARGET ${x})
        get_target_property(alias ${x} ALIASED_TARGET)
        if(alias)
          set(x ${alias})
        endif()
        list(APPEND todo ${x})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_mowland_pch_owner name)
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Owns a precompiled header that other targets reuse.\n")
  endif()
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${src})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# Every C++ target under dir (recursively).
function(_mowland_targets_in out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s ${subdirs})
    _mowland_targets_in(more ${s})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every library and program of the build the precompiled headers that fit what it links.
# Called once at the end of the top-level CMakeLists, when every target exists.
function(mowland_precompile_headers)
  if(NOT MOWLAND_PCH)
    return()
  endif()
  set(core fmt::fmt spdlog::spdlog glm::glm)
  set(_mowland_pch_base_headers ${_mowland_pch_base})
  set(_mowland_pch_test_headers ${_mowland_pch_base} ${_mowland_pch_test})
  _mowland_pch_owner(mowland_pch_base ${core})
  if(TARGET GTest::gtest)
    _mowland_pch_owner(mowland_pch_test ${core} GTest::gtest)
  endif()
  foreach(kind base test)
    if(TARGET mowland_pch_${kind})
      target_precompile_headers(mowland_pch_${kind} PRIVATE ${_mowland_pch_${kind}_headers})
    endif()
  endforeach()

  get_property(shared_opts DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
  _mowland_targets_in(targets ${PROJECT_SOURCE_DIR})
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR t MATCHES "^mowland_pch_")
      continue()
    endif()
    # A target with compile options of its own (the libFuzzer programs) could not use them.
    get_property(opts TARGET ${t} PROPERTY COMPILE_OPTIONS)
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reused ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT "${opts}" STREQUAL "${shared_opts}" OR own OR reused)
      continue()
    endif()
    _mowland_link_closure(links ${t})
    if(NOT "fmt::fmt" IN_LIST links OR NOT "glm::glm" IN_LIST links)
      continue()
    endif()
    set(kind base)
    if(TARGET mowland_pch_test AND "GTest::gtest" IN_LIST links)
      set(kind test)
    endif()
    get_target_property(direct ${t} LINK_LIBRARIES)
    if("mowland_bullet" IN_LIST direct)
      # The physics library alone includes Bullet: a header of its own.
      target_precompile_headers(${t} PRIVATE ${_mowland_pch_${kind}_headers} ${_mowland_pch_bullet})
    else()
      target_precompile_headers(${t} REUSE_FROM mowland_pch_${kind})
    endif()
  endforeach()
endfunction()
