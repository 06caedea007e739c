# One static library per layer or module. The Qt headers are precompiled once, in the
# platform library, and reused by every other target.
function(zuvo_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  if(NOT name STREQUAL "platform")
    target_precompile_headers(${name} REUSE_FROM platform)
  endif()
endfunction()

function(zuvo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} testsupport GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM testsupport)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZUVO_TEST_BIN=$<TARGET_FILE_DIR:${name}>"
    DISCOVERY_TIMEOUT 60)
endfunction()
