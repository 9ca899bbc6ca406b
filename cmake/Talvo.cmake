set(TALVO_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::Xml
    Qt6::PrintSupport Qt6::SerialPort Qt6::Charts)

function(talvo_use_pch target)
  target_precompile_headers(${target} REUSE_FROM talvo_pch)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Test code is compiled without optimisation: what it checks is the
# libraries' code, which keeps the program's flags, and optimising the
# assertions' expansions was a third of a test unit's compile time.
function(talvo_test_code target)
  target_compile_options(${target} PRIVATE -O0)
  target_precompile_headers(${target} REUSE_FROM talvo_test_pch)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# One static library per folder: every .cpp of the listed folders (relative to
# the calling CMakeLists) belongs to it, so adding a unit needs no CMake edit.
function(talvo_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    # A folder whose first unit has not been written yet still links.
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${TALVO_QT_LIBS} ${ARG_DEPS})
  talvo_use_pch(${name})
endfunction()

# One GoogleTest program per test folder, each test listed in ctest by name.
# The tests' company databases are copies of templates kept in the build tree,
# which the first test that needs one makes (tests/support/TestDatabase.cpp).
function(talvo_add_test_folder name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE talvo_test_support ${ARG_DEPS} GTest::gtest)
  talvo_test_code(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "TALVO_TEST_TEMPLATES=set:${CMAKE_BINARY_DIR}/test-templates")
endfunction()
