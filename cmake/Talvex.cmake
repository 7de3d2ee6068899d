# talvex_library(NAME DIR DEPS <libs...> [PCH <headers...>])
# One static library per source folder; every .cpp/.h in the folder belongs to it.
function(talvex_library name)
  cmake_parse_arguments(L "" "" "DEPS;PCH" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _srcs)
    # A folder whose code has not been written yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  if(L_PCH)
    target_precompile_headers(${name} PRIVATE ${L_PCH})
  endif()
endfunction()

# talvex_tests(NAME LIBS <libs...> [GUI])
# One test program per tests/ folder built from every *_test.cpp in it; each
# GoogleTest case becomes a CTest test.  GUI tests get a QApplication on the
# offscreen platform, the others a QCoreApplication.
function(talvex_tests name)
  cmake_parse_arguments(T "GUI" "" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*_helpers.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE talvex_test_gui_main)
  else()
    target_link_libraries(${name} PRIVATE talvex_test_core_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Qt6::Test)
  target_compile_definitions(${name} PRIVATE
      TALVEX_SHARED_DIR="${TALVEX_SHARED_DIR}"
      TALVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TALVEX_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
endfunction()
