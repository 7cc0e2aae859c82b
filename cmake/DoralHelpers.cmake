# doral_add_test(<name> SOURCES <files...> LIBS <targets...> [DISPLAY] [LABELS <l...>])
#
# One Qt Test executable per unit, run by CTest. Widget tests run on the offscreen
# platform; a test that renders OpenGL or grabs X keys passes DISPLAY and then runs on the
# Xvfb display that scripts/test provides. Each test gets its own temporary working folder
# so that relative paths ("./log", "./cache") never collide between parallel tests.
# LABELS slow marks a test that takes more than 30 s on two cores: "ctest -LE slow" is the
# quick run, scripts/test still runs every test.
function(doral_add_test name)
    cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    set(workdir ${CMAKE_BINARY_DIR}/tests/work/${name})
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${workdir})
    set(env "DORAL_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT ARG_DISPLAY)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    # Sanitizer builds run several times slower; they scale every time-out.
    if(DORAL_TEST_TIMEOUT_FACTOR)
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${DORAL_TEST_TIMEOUT_FACTOR}")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# doral_add_bench(<name> SOURCES <files...> LIBS <targets...>)
# A benchmark prints its figures; it is built with the rest but never run by CTest.
function(doral_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order, so that a new
# folder needs no edit of its parent.
function(doral_add_subdirectories)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# doral_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# A libFuzzer target (DORAL_FUZZ builds only); it lands in <build>/fuzz.
function(doral_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# doral_add_catalogue(<sources_var> <ts file> <prefix>)
# A Chinese catalogue compiled from one .ts file below the current source folder and embedded
# as ":/<prefix>/language/<name>.qm" (the resource "<name>_language", for Q_INIT_RESOURCE in
# a static library); <sources_var> receives the sources to add to the library or program
# that owns the catalogue (the .qm file among them).
function(doral_add_catalogue sources_var ts prefix)
    get_filename_component(stem ${ts} NAME_WE)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/language)
    set_source_files_properties(${ts} PROPERTIES OUTPUT_LOCATION ${folder})
    qt5_add_translation(catalogue ${ts})
    set(qrc ${folder}/${stem}_language.qrc)
    file(WRITE ${qrc}.in
        "<RCC>\n    <qresource prefix=\"/${prefix}/language\">\n"
        "        <file>${stem}.qm</file>\n    </qresource>\n</RCC>\n")
    configure_file(${qrc}.in ${qrc} COPYONLY)
    set_source_files_properties(${qrc} PROPERTIES SKIP_AUTORCC ON)
    qt5_add_resources(sources ${qrc})
    set(${sources_var} ${sources} ${catalogue} PARENT_SCOPE)
endfunction()
