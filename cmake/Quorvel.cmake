# Helpers shared by every package.
#
#   quorvel_package(NAME <name> [DEPENDS <packages>... [PRIVATE <packages>...]] [LIBS <libraries>...])
#
# builds packages/<name> as one static library: public headers under include/<name>/,
# sources under src/. Only the packages named in DEPENDS are linked (and so includable);
# those after PRIVATE are the sources' own, which no public header includes, and
# are not passed on to what links the package.
# When the package has a tests/ folder, its *_test.cpp files become one test
# executable, <name>_tests, registered with CTest.

set(QUORVEL_PCH_HEADERS <QObject> <QString> <QList> <QHash> <QByteArray> <nlohmann/json.hpp>)

# A package's sources compile in batches of eight, one translation unit each:
# a cold build parses the Qt and standard headers an eighth as often. Names in
# anonymous namespaces must therefore be unique within a package.
# QUORVEL_UNITY=OFF compiles file by file (quicker after a one-file change).
option(QUORVEL_UNITY "Compile each package's sources in batches" ON)
function(quorvel_unity_build target)
  if(QUORVEL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

option(QUORVEL_OPTIMISE_TESTS "Optimise the test programs' own sources as the libraries" OFF)

function(quorvel_package)
  cmake_parse_arguments(PKG "" "NAME" "DEPENDS;LIBS;TEST_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h)
  set(public_depends ${PKG_DEPENDS})
  set(private_depends "")
  list(FIND PKG_DEPENDS PRIVATE private_at)
  if(NOT private_at EQUAL -1)
    list(SUBLIST PKG_DEPENDS 0 ${private_at} public_depends)
    math(EXPR after "${private_at} + 1")
    list(SUBLIST PKG_DEPENDS ${after} -1 private_depends)
  endif()
  add_library(${PKG_NAME} STATIC ${sources})
  target_include_directories(${PKG_NAME}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${PKG_NAME} PUBLIC ${public_depends} ${PKG_LIBS} PRIVATE ${private_depends})
  target_precompile_headers(${PKG_NAME} PRIVATE ${QUORVEL_PCH_HEADERS})
  quorvel_unity_build(${PKG_NAME})

  if(QUORVEL_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    add_executable(${PKG_NAME}_tests ${test_sources})
    target_include_directories(${PKG_NAME}_tests PRIVATE
      ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/src)
    # The tests may include every package the package depends on.
    target_link_libraries(${PKG_NAME}_tests PRIVATE ${PKG_NAME} ${private_depends} quorvel_testing ${PKG_TEST_LIBS})
    target_precompile_headers(${PKG_NAME}_tests PRIVATE ${QUORVEL_PCH_HEADERS} <gtest/gtest.h>)
    # The tests' own code is built unoptimised: it mostly waits on the event
    # loop, and optimising gtest's and the coroutines' templates in every test
    # file was two thirds of a cold build. The code under test keeps its flags.
    if(NOT QUORVEL_OPTIMISE_TESTS)
      target_compile_options(${PKG_NAME}_tests PRIVATE -O0)
    endif()
    # The version the tests expect the program to report, from the project's one source.
    target_compile_definitions(${PKG_NAME}_tests PRIVATE
      QUORVEL_VERSION="${QUORVEL_VERSION}" QUORVEL_BUILD_NUMBER="${QUORVEL_BUILD_NUMBER}")
    add_test(NAME ${PKG_NAME} COMMAND ${PKG_NAME}_tests)
    # The widget tests of the larger packages take minutes in a sanitizer
    # build, beside the other programs running at once.
    set(package_test_timeout 600)
    if(QUORVEL_SANITIZE)
      set(package_test_timeout 1800)
    endif()
    set_tests_properties(${PKG_NAME} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUORVEL_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots"
      TIMEOUT ${package_test_timeout})
  endif()
endfunction()

#   quorvel_on_demand_library(NAME <name> PACKAGE <package> SOURCES <files>... [INCLUDES <folders>...] LIBS <libraries>...)
#
# builds data/modules/<name>.so: the part of a feature that only some screens
# use, opened
# by common::OnDemandLibrary the first time it is used, so that the libraries it
# links (LIBS) are not loaded at start-up. The package that opens it depends on
# it, so that everything linking the package finds the module built.
function(quorvel_on_demand_library)
  cmake_parse_arguments(MOD "" "NAME;PACKAGE" "SOURCES;INCLUDES;LIBS" ${ARGN})
  add_library(${MOD_NAME}_module MODULE ${MOD_SOURCES})
  target_include_directories(${MOD_NAME}_module PRIVATE ${MOD_INCLUDES})
  target_link_libraries(${MOD_NAME}_module PRIVATE ${MOD_LIBS})
  # What it takes from static libraries stays its own: only the entries are exported.
  target_link_options(${MOD_NAME}_module PRIVATE -Wl,--exclude-libs,ALL)
  set_target_properties(${MOD_NAME}_module PROPERTIES
    PREFIX "" OUTPUT_NAME ${MOD_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/data/modules
    CXX_VISIBILITY_PRESET hidden)
  add_dependencies(${MOD_PACKAGE} ${MOD_NAME}_module)
endfunction()
