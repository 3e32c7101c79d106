# Compiles a set of headers once, for every target that names it as its PCH.
function(orvane_add_precompiled_headers name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINK")
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/${name}.cpp CONTENT "")
    add_library(pch_${name} OBJECT ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
    target_link_libraries(pch_${name} PRIVATE ${arg_LINK})
    target_precompile_headers(pch_${name} PRIVATE ${arg_HEADERS})
endfunction()

# Our own header for tl::expected stands in for the library's, so that its types stay [[nodiscard]].
set(ORVANE_CORE_HEADERS
    <algorithm> <atomic> <chrono> <condition_variable> <deque> <functional> <map> <memory> <mutex>
    <optional> <span> <string> <thread> <unordered_map> <vector>
    ${PROJECT_SOURCE_DIR}/platform/Expected.h
    <QCoreApplication> <QDateTime> <QJsonArray> <QJsonDocument> <QJsonObject> <QObject> <QPointer>
    <QRegularExpression> <QTimer> <QUrl> <QVariantMap>)
set(ORVANE_WIDGET_HEADERS
    ${ORVANE_CORE_HEADERS} <QApplication> <QBoxLayout> <QDialog> <QLabel> <QMenu> <QMouseEvent>
    <QPainter> <QPainterPath> <QPushButton>)
orvane_add_precompiled_headers(core HEADERS ${ORVANE_CORE_HEADERS} LINK Qt6::Core)
orvane_add_precompiled_headers(widgets HEADERS ${ORVANE_WIDGET_HEADERS} LINK Qt6::Widgets)

# The arguments that all our targets share:
#   FOLDERS  every .cpp below these folders; without FOLDERS and SOURCES, below the current one
#   SOURCES  single files, or patterns such as *.cpp
#   LINK     libraries
#   PCH      core (the default), widgets or none
function(orvane_set_up_target target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PCH" "FOLDERS;SOURCES;LINK")
    if(NOT arg_FOLDERS AND NOT arg_SOURCES)
        set(arg_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    foreach(folder ${arg_FOLDERS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
        target_sources(${target} PRIVATE ${found})
    endforeach()
    foreach(pattern ${arg_SOURCES})
        file(GLOB found CONFIGURE_DEPENDS ${pattern})
        target_sources(${target} PRIVATE ${found})
    endforeach()
    target_link_libraries(${target} PUBLIC ${arg_LINK})

    if(NOT arg_PCH)
        set(arg_PCH core)
    endif()
    if(NOT arg_PCH STREQUAL none)
        target_link_libraries(${target} PUBLIC Qt6::Core)
        target_precompile_headers(${target} REUSE_FROM pch_${arg_PCH})
        set_target_properties(${target} PROPERTIES
            AUTOMOC ON AUTORCC ON AUTOGEN_ORIGIN_DEPENDS OFF DEFINE_SYMBOL "")
    endif()
endfunction()

# orvane_add_library(<name> SHARED|STATIC|OBJECT ...)
function(orvane_add_library name kind)
    add_library(${name} ${kind})
    orvane_set_up_target(${name} ${ARGN})
endfunction()

# orvane_add_program(<name> ...)
function(orvane_add_program name)
    add_executable(${name})
    orvane_set_up_target(${name} ${ARGN})
endfunction()

# Adds each folder directly below `parent` that has a CMakeLists.txt.
function(orvane_add_subdirectories parent)
    file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
    foreach(list ${lists})
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()
