# ormandel_library(NAME
#                  [SOURCES file...]       the library's sources
#                  [DEPS target...]        libraries its users link too
#                  [PRIVATE_DEPS target...] libraries only it links
#                  [DEFINES def...]        its private compile definitions
#                  [TESTS file...]         the sources of its test program
#                  [TEST_DEPS target...]   further libraries the test program links
#                  [TEST_DEFINES def...])  the test program's compile definitions
#
# One subsystem's static library NAME, with the repository root on its
# include path, and its test program NAME_test, registered test by test with
# ctest. Without SOURCES the library is every .cpp of the calling directory
# that is not a *_test.cpp; without TESTS the test program is every
# *_test.cpp there. No test sources, no test program.
function(ormandel_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""  ""
                        "SOURCES;DEPS;PRIVATE_DEPS;DEFINES;TESTS;TEST_DEPS;TEST_DEFINES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ormandel_library(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT DEFINED arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(tests)
      list(REMOVE_ITEM arg_SOURCES ${tests})
    endif()
  endif()
  if(NOT DEFINED arg_TESTS)
    set(arg_TESTS ${tests})
  endif()

  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_DEPS} PRIVATE ${arg_PRIVATE_DEPS})
  if(arg_DEFINES)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  endif()

  if(arg_TESTS)
    add_executable(${name}_test ${arg_TESTS})
    target_link_libraries(${name}_test PRIVATE ${name} ${arg_TEST_DEPS} GTest::gmock
                          GTest::gtest_main)
    if(arg_TEST_DEFINES)
      target_compile_definitions(${name}_test PRIVATE ${arg_TEST_DEFINES})
    endif()
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
