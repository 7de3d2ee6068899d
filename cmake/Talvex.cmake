# Precompiled headers: built once per set of flags and reused by every target
# compiled with those flags (REUSE_FROM), instead of once per target.  One
# holder serves the libraries, one the test programs.  GCC checks at each use
# that the header is valid for the target (-Winvalid-pch warns otherwise).
set(TALVEX_PCH_LIB <QString> <QByteArray> <QStringList> <QVariant> <vector> <memory> <functional>)
set(TALVEX_PCH_TEST <gtest/gtest.h> <QString> <QByteArray> <QStringList> <vector> <memory> <functional>)
function(talvex_pch_holder name)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp CONTENT "// Holds the precompiled header of ${name}.\n")
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/${name}.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# talvex_library(NAME DEPS <libs...> [SUBDIRS <folders...>] [PCH <headers...>] [NO_UNITY <files...>])
# One static library per source folder; every .cpp/.h in the folder (and in
# the sub-folders by concern it names) belongs to it.
function(talvex_library name)
  cmake_parse_arguments(L "" "" "DEPS;SUBDIRS;PCH;NO_UNITY" ${ARGN})
  set(_patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(_d ${L_SUBDIRS})
    list(APPEND _patterns ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*.h
                          ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*.qrc)
  endforeach()
  file(GLOB _srcs CONFIGURE_DEPENDS ${_patterns})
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
  # The Qt core headers are in nearly every file; a library may add more and
  # then builds its own.
  if(L_PCH)
    target_precompile_headers(${name} PRIVATE ${TALVEX_PCH_LIB} ${L_PCH})
  else()
    target_precompile_headers(${name} REUSE_FROM talvex_pch_lib)
  endif()
endfunction()

# talvex_tests(NAME LIBS <libs...> [SUBDIRS <folders...>] [GUI | PAINT])
# One test program per tests/ folder built from every *_test.cpp in it (and in
# the sub-folders that mirror its library's, named with SUBDIRS); each
# GoogleTest case becomes a CTest test.  GUI tests (widgets) get the program's
# QApplication on the offscreen platform, PAINT tests (fonts, images, painting
# without widgets) a QGuiApplication, the others a QCoreApplication.
function(talvex_tests name)
  cmake_parse_arguments(T "GUI;PAINT" "" "LIBS;SUBDIRS" ${ARGN})
  set(_patterns ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                ${CMAKE_CURRENT_SOURCE_DIR}/*_helpers.cpp)
  foreach(_d ${T_SUBDIRS})
    list(APPEND _patterns ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*.h
                          ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*_helpers.cpp)
  endforeach()
  file(GLOB _srcs CONFIGURE_DEPENDS ${_patterns})
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  if(TALVEX_TEST_UNITY_BATCH)
    set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TALVEX_TEST_UNITY_BATCH})
  endif()
  if(T_GUI)
    # Widget tests bring many namespaces into file scope: compile them one by one.
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    target_link_libraries(${name} PRIVATE talvex_test_gui_main)
  elseif(T_PAINT)
    target_link_libraries(${name} PRIVATE talvex_test_paint_main)
  else()
    target_link_libraries(${name} PRIVATE talvex_test_core_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Qt6::Test)
  # The folder's support headers, for the tests in its sub-folders.
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # gtest and the Qt core headers are in every test file.
  target_precompile_headers(${name} REUSE_FROM talvex_pch_test)
  target_compile_definitions(${name} PRIVATE
      TALVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TALVEX_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
endfunction()

# talvex_check_no_widgets(<libs...>)
# Fails the configure step when one of the libraries reaches Qt6::Widgets
# through its link closure (Qt6::PrintSupport, for one, brings it in).
function(talvex_check_no_widgets)
  foreach(_lib ${ARGN})
    set(_seen "")
    set(_todo ${_lib})
    string(MAKE_C_IDENTIFIER "${_lib}" _k)
    set(_via_${_k} ${_lib})
    while(_todo)
      list(POP_FRONT _todo _t)
      if(_t IN_LIST _seen OR NOT TARGET ${_t})
        continue()
      endif()
      list(APPEND _seen ${_t})
      string(MAKE_C_IDENTIFIER "${_t}" _k)
      if(_t MATCHES "^Qt6?::Widgets$")
        message(FATAL_ERROR "${_lib} is a model library and must not link Qt Widgets "
                            "(${_via_${_k}}); see docs/architecture.md")
      endif()
      set(_deps "")
      foreach(_prop INTERFACE_LINK_LIBRARIES LINK_LIBRARIES)
        get_target_property(_v ${_t} ${_prop})
        if(_v)
          list(APPEND _deps ${_v})
        endif()
      endforeach()
      foreach(_d ${_deps})
        # $<LINK_ONLY:x> and similar wrappers around a target name.
        string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" _d "${_d}")
        if(TARGET ${_d} AND NOT _d IN_LIST _seen)
          list(APPEND _todo ${_d})
          string(MAKE_C_IDENTIFIER "${_d}" _kd)
          if(NOT DEFINED _via_${_kd})
            set(_via_${_kd} "${_via_${_k}} -> ${_d}")
          endif()
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()
