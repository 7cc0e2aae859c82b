# Every dependency comes from Debian 12's packages (scripts/install-deps installs them).
find_package(Qt5 5.15 REQUIRED COMPONENTS
    Core Gui Widgets Network Sql Xml Concurrent Test Charts OpenGL PrintSupport DBus
    X11Extras LinguistTools)

# Qt Test stamps the absolute build folder into every test object; no test looks up data by it,
# and with it the compiler cache can't share test objects between checkouts.
get_target_property(_doral_test_defs Qt5::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _doral_test_defs EXCLUDE REGEX "^QT_TESTCASE_BUILDDIR=")
set_target_properties(Qt5::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_doral_test_defs}")
find_package(QCustomPlot REQUIRED CONFIG)
find_package(QuaZip-Qt5 1.0 REQUIRED CONFIG)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(X11 REQUIRED)

# OpenSceneGraph's find module gives variables only: wrap them in one interface target.
find_package(OpenSceneGraph 3.6 REQUIRED COMPONENTS osgDB osgGA osgViewer osgUtil)
if(NOT TARGET Doral::OpenSceneGraph)
    add_library(Doral::OpenSceneGraph INTERFACE IMPORTED GLOBAL)
    set_target_properties(Doral::OpenSceneGraph PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${OPENSCENEGRAPH_INCLUDE_DIRS}"
        INTERFACE_LINK_LIBRARIES "${OPENSCENEGRAPH_LIBRARIES}")
endif()

# QScintilla ships neither a CMake nor a pkg-config file on Debian.
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt5 REQUIRED)
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h HINTS ${Qt5Core_INCLUDE_DIRS} REQUIRED)
if(NOT TARGET Doral::QScintilla)
    add_library(Doral::QScintilla UNKNOWN IMPORTED GLOBAL)
    set_target_properties(Doral::QScintilla PROPERTIES
        IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
        INTERFACE_LINK_LIBRARIES "Qt5::Widgets;Qt5::PrintSupport")
endif()

find_package(benchmark QUIET)

# The crash report: libunwind walks the stack, libdw names functions, files and lines.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LIBUNWIND REQUIRED libunwind)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
