# One static library per layer or subsystem, each in its own folder below src/. DEPS names
# the layers and subsystems it may use, directly or through theirs (LIBS the outside
# libraries it links); the include check (scripts/check-includes.sh) reads the same lists,
# so a folder that includes from a layer above it, or from a subsystem it does not name,
# fails the tests.
#
# The Qt headers are precompiled once, by the lowest layer that uses widgets (services), and
# every library and program above it reuses that header. db, which may use Qt Core only,
# goes without.
set(ZUVO_PCH_OWNER services)

# Records a folder and what it may use, for the include check.
function(zuvo_declare_folder name folder)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${folder})
  list(JOIN ARGN " " deps)
  set_property(GLOBAL APPEND PROPERTY ZUVO_FOLDERS "${name} ${rel} ${deps}")
endfunction()

function(zuvo_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_LIBS})
  if(name STREQUAL ZUVO_PCH_OWNER)
    target_precompile_headers(${name} PRIVATE ${ZUVO_PCH_HEADERS})
  elseif(NOT name STREQUAL "db")
    target_precompile_headers(${name} REUSE_FROM ${ZUVO_PCH_OWNER})
  endif()
  zuvo_declare_folder(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${M_DEPS})
endfunction()

# Writes the folders and their declared uses for the include check: one line per folder,
# "<name> <folder below src> <uses...>".
function(zuvo_write_folder_table file)
  get_property(folders GLOBAL PROPERTY ZUVO_FOLDERS)
  list(JOIN folders "\n" text)
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}\n")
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
