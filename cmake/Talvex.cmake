# talvex_library(NAME DEPS <libs...> [PCH <headers...>] [NO_UNITY <files...>])
# One static library per source folder; every .cpp/.h in the folder belongs to it.
function(talvex_library name)
  cmake_parse_arguments(L "" "" "DEPS;PCH;NO_UNITY" ${ARGN})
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
  # Files whose file-local names clash with a neighbour's compile on their own.
  foreach(_f ${L_NO_UNITY})
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  # The Qt core headers are in nearly every file; a library may add more.
  target_precompile_headers(${name} PRIVATE <QString> <QByteArray> <QStringList> <QVariant>
                            <vector> <memory> <functional> ${L_PCH})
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
    # Widget tests bring many namespaces into file scope: compile them one by one.
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    target_link_libraries(${name} PRIVATE talvex_test_gui_main)
  else()
    target_link_libraries(${name} PRIVATE talvex_test_core_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Qt6::Test)
  # gtest and the Qt core headers are in every test file.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QString> <QByteArray> <QStringList>
                            <vector> <memory> <functional>)
  target_compile_definitions(${name} PRIVATE
      TALVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TALVEX_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
endfunction()
