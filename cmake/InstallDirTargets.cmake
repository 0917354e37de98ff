# A test or benchmark that reads the built install dir: it is told where it is and builds after
# the content that fills it.
function(talvani_needs_install_dir target)
  target_compile_definitions(${target} PRIVATE TALVANI_APP_DIR="${TALVANI_APP_DIR}")
  foreach(t art books music talvani_fonts)
    if(TARGET ${t})
      add_dependencies(${target} ${t})
    endif()
  endforeach()
endfunction()

# A GoogleTest program of the main module, run on the virtual-time runtime.
function(talvani_app_test target)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE talvani_app talvani_test_support ${T_LIBS} GTest::gtest_main)
  talvani_needs_install_dir(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
