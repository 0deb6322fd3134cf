# One place for the language level, warnings and the strict Qt defines that every target shares.
# Standard C++20, without the compilers' extensions, for every target made after this file.
set(CMAKE_CXX_EXTENSIONS OFF)
add_library(morvint_common INTERFACE)
target_compile_features(morvint_common INTERFACE cxx_std_20)
target_compile_options(morvint_common INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wshadow>
  $<$<CXX_COMPILER_ID:MSVC>:/W4 /utf-8>)
if(MORVINT_WERROR)
  target_compile_options(morvint_common INTERFACE $<$<CXX_COMPILER_ID:GNU,Clang>:-Werror> $<$<CXX_COMPILER_ID:MSVC>:/WX>)
endif()
# AddressSanitizer and UndefinedBehaviorSanitizer for every target made after this file: our
# libraries, tarnwell, the program, the tests and the benchmarks (tools/sanitize.sh builds and runs
# the suite this way). Directory-wide rather than on morvint_common, so a target that does not link
# it is instrumented too. Undefined behaviour stops the program instead of printing and going on,
# so a finding fails its test. The frame pointers give whole stacks in the reports.
option(MORVINT_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(MORVINT_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "MORVINT_SANITIZE needs GCC or Clang")
  endif()
  set(morvint_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_compile_options(${morvint_sanitize_flags})
  add_link_options(${morvint_sanitize_flags})
endif()
target_compile_definitions(morvint_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER)

# Build cost. Every compile unit spends most of its time in Qt's headers: each library
# precompiles the ones its sources use most, and all tests share one precompiled header
# (morvint_test_pch). -DMORVINT_PCH=OFF checks that every file includes what it uses.
option(MORVINT_PCH "Precompile the Qt and standard headers" ON)
set(MORVINT_PCH_CORE <QString> <QStringList> <QList> <QHash> <QVariant> <QByteArray> <QDate>
  <QDateTime> <QDir> <QFile> <QFileInfo> <QTextStream> <QCoreApplication> <QTemporaryDir>
  <memory> <functional> <optional> <stdexcept> <vector>)
set(MORVINT_PCH_WIDGETS ${MORVINT_PCH_CORE} <QApplication> <QWidget> <QLabel> <QLineEdit>
  <QComboBox> <QPushButton> <QRadioButton> <QCheckBox> <QGroupBox> <QVBoxLayout> <QHBoxLayout>
  <QGridLayout> <QPainter> <QPointer> <QTimer> <QKeyEvent> <QDialog>)

# morvint_library_build(<target> CORE|WIDGETS): the precompiled headers of one of our libraries.
function(morvint_library_build target kind)
  if(MORVINT_PCH)
    target_precompile_headers(${target} PRIVATE ${MORVINT_PCH_${kind}})
  endif()
endfunction()

# The Qt modules every test program links, the same for all so that they can share one
# precompiled header (its macros, QT_WIDGETS_LIB and the like, must be the same everywhere).
set(MORVINT_TEST_QT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network Qt6::Test)
# Qt Test defines the test's build and source folder for QFINDTESTDATA, which differ from folder to
# folder and so would keep the tests from sharing the header. Our tests find their data through
# MORVINT_SOURCE_DIR and never use QFINDTESTDATA.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
if(MORVINT_PCH AND MORVINT_TESTS)
  # Written only when its text changes: a new time stamp would make every configure (each run of
  # the scripts) precompile the header again.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/morvint_test_pch.cpp
    CONTENT "// The tests' precompiled header is made here.\n")
  add_library(morvint_test_pch STATIC ${CMAKE_BINARY_DIR}/morvint_test_pch.cpp)
  target_link_libraries(morvint_test_pch PRIVATE morvint_common ${MORVINT_TEST_QT})
  target_precompile_headers(morvint_test_pch PRIVATE ${MORVINT_PCH_WIDGETS} <QTest> <QSignalSpy>)
  set_target_properties(morvint_test_pch PROPERTIES AUTOMOC OFF)
endif()

# One test of the suite: Command run with Home as its home (see morvint_add_test).
function(morvint_register_test test timeout home)
  add_test(NAME ${test} COMMAND ${ARGN})
  # The embedded engine's lock files go to a folder of the test's own, not the machine's shared
  # /tmp/firebird: runs of other build folders (or a wedged lock there) cannot stall this one.
  file(MAKE_DIRECTORY ${home}/firebird-lock)
  set_tests_properties(${test} PROPERTIES
    TIMEOUT ${timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=1500000;HOME=${home};XDG_DATA_HOME=${home}/.local/share;XDG_CONFIG_HOME=${home}/.config;XDG_RUNTIME_DIR=${home}/run;MORVINT_SOURCE_DIR=${PROJECT_SOURCE_DIR};FIREBIRD_LOCK=${home}/firebird-lock")
endfunction()

# morvint_add_test(<name> SOURCES ... LIBS ... [SHARDS <n>])
# One Qt Test executable per module; runs headless with a home of its own so that
# settings, per-user folders and the embedded engine's lock files never touch the developer's.
# SHARDS splits a long program's functions into n tests of their own, <name>_1 to <name>_n, run
# side by side (tools/test-shard.sh), each with a home of its own; together they run every function.
function(morvint_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT;SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE morvint_common ${MORVINT_TEST_QT} ${T_LIBS})
  if(MORVINT_PCH)
    target_precompile_headers(${name} REUSE_FROM morvint_test_pch)
    # A test includes its own moc output, which leaves this file empty: loading the header for
    # it would cost more than compiling it.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  # The bounds only tell a hang from a slow run: a test's answer must not depend on how busy the
  # machine is, and the suite shares it with the sanitizer build and other runs. CI's own limit
  # still ends a run that hangs.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 1800)
  endif()
  if(T_SHARDS)
    math(EXPR last "${T_SHARDS} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      morvint_register_test(${name}_${number} ${T_TIMEOUT} ${CMAKE_CURRENT_BINARY_DIR}/home-${name}_${number}
        bash ${PROJECT_SOURCE_DIR}/tools/test-shard.sh $<TARGET_FILE:${name}> ${T_SHARDS} ${index})
    endforeach()
  else()
    morvint_register_test(${name} ${T_TIMEOUT} ${CMAKE_CURRENT_BINARY_DIR}/home-${name} ${name})
  endif()
endfunction()

# morvint_add_subject_folders(): adds every folder below the current one that has a CMakeLists.txt,
# in name order, so that a new subject folder is built (and its tests run) without a list to keep.
# CONFIGURE_DEPENDS makes the build run CMake again when such a folder comes or goes.
macro(morvint_add_subject_folders)
  file(GLOB morvint_subject_lists CONFIGURE_DEPENDS LIST_DIRECTORIES false
    RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT morvint_subject_lists)
  foreach(morvint_subject_list IN LISTS morvint_subject_lists)
    get_filename_component(morvint_subject ${morvint_subject_list} DIRECTORY)
    add_subdirectory(${morvint_subject})
  endforeach()
endmacro()
