find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

orvane_add_precompiled_headers(test_core LINK Qt6::Core GTest::gmock
    HEADERS ${ORVANE_CORE_HEADERS} <gmock/gmock.h>)
orvane_add_precompiled_headers(test_widgets LINK Qt6::Network Qt6::Widgets Qt6::Test GTest::gmock
    HEADERS ${ORVANE_WIDGET_HEADERS} <gmock/gmock.h> <QTest>)

# orvane_add_test(<label> [WIDGETS] [NAME <name>] [TIMEOUT <seconds>] [NEEDS <programs>...]
#                 [FIXTURES <fixtures>...] ...)
#
# Builds test_<name> (by default test_<label>). Each of its tests runs in a process and a home
# folder of its own; with WIDGETS it has a QApplication on the off-screen platform. The remaining
# arguments are those of orvane_set_up_target. Its tests run after the set-up of the FIXTURES.
function(orvane_add_test label)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS" "NAME;TIMEOUT"
        "NEEDS;FIXTURES;FOLDERS;SOURCES;LINK")
    if(NOT arg_NAME)
        set(arg_NAME ${label})
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 180)
    endif()
    set(kind core)
    if(arg_WIDGETS)
        set(kind widgets)
    endif()

    orvane_add_program(test_${arg_NAME} PCH test_${kind}
        FOLDERS ${arg_FOLDERS} SOURCES ${arg_SOURCES} LINK TestMain_${kind} ${arg_LINK})
    if(arg_NEEDS)
        add_dependencies(test_${arg_NAME} ${arg_NEEDS})
    endif()
    set(fixtures)
    if(arg_FIXTURES)
        set(fixtures FIXTURES_REQUIRED "${arg_FIXTURES}")
    endif()
    gtest_discover_tests(test_${arg_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES PROPERTIES LABELS ${label} TIMEOUT ${arg_TIMEOUT} ${fixtures})
endfunction()

# orvane_add_kernel_test(<name> ...) builds test_<name> and runs it, as one test, in the virtual
# machine of tools/kernel-rig. The remaining arguments are those of orvane_set_up_target.
function(orvane_add_kernel_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;SOURCES;LINK")
    orvane_add_program(test_${name} PCH test_core
        FOLDERS ${arg_FOLDERS} SOURCES ${arg_SOURCES} LINK TestMain_core ${arg_LINK})
    add_test(NAME KernelRig.${name}
        COMMAND ${PROJECT_SOURCE_DIR}/tools/kernel-rig $<TARGET_FILE:test_${name}> --gtest_color=no)
    set_tests_properties(KernelRig.${name} PROPERTIES LABELS kernel TIMEOUT 900 SKIP_RETURN_CODE 77)
endfunction()

# orvane_add_benchmark(<name> [NEEDS <programs>...] ...) builds bench_<name> for tools/bench.
function(orvane_add_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PCH" "NEEDS;FOLDERS;SOURCES;LINK")
    if(NOT arg_PCH)
        set(arg_PCH core)
    endif()
    orvane_add_program(bench_${name} PCH ${arg_PCH}
        FOLDERS ${arg_FOLDERS} SOURCES ${arg_SOURCES} LINK BenchmarkSupport ${arg_LINK})
    if(arg_NEEDS)
        add_dependencies(bench_${name} ${arg_NEEDS})
    endif()
endfunction()
