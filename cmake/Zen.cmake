# zen_library(<name> [FOLDERS <dirs>...] [FILES <files>...] [EXCLUDE <files>...] [DEPS <targets>...])
# A library of every .cpp of the calling folder, or of every .cpp of the FOLDERS given (relative
# to the project) and the single FILES, less the EXCLUDE files that another library builds. A
# library without sources yet gives an interface library, so dependants link it the same way.
function(zen_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;FILES;EXCLUDE;DEPS" ${ARGN})
    set(sources)
    if(NOT ARG_FOLDERS AND NOT ARG_FILES)
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    foreach(folder ${ARG_FOLDERS})
        file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
    foreach(single ${ARG_FILES})
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${single})
    endforeach()
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${excluded})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# zen_test(<name> [GAME_DIR] [SHARDS <n>] [DEPS <targets>...])
# One test program per test folder: every .cpp of the calling folder, with GoogleTest's main and
# the shared helpers of tests/support/. Each case is its own ctest test, so a parallel run is not
# held by one long program. GAME_DIR: the tests use the game folder the content builder makes
# (ZEN_GAME_DIR), so building them builds it. SHARDS: in the sanitizer tree the cases run in n
# processes instead.
# Balance tests: the cases of a `Seeds/<Suite>Balance` suite each play one seed and record its
# figures; the cases of a `<Suite>BalanceGoals` suite judge counts over those figures (playing
# any seed not recorded themselves). A zen_test given GOALS runs the goals after the seeds:
# each shard of the sanitizer tree leaves the goals out, and one more test runs them after all.
set(ZEN_SEED_CASES "Seeds/*Balance.*")
set(ZEN_GOAL_CASES "*BalanceGoals.*")

function(zen_test name)
    cmake_parse_arguments(ARG "GAME_DIR;GOALS" "SHARDS" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} zen_test_support GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    # The cases' own code is compiled lighter, for the build's time: the code they test keeps
    # the tree's optimisation.
    if(CMAKE_BUILD_TYPE STREQUAL "Release")
        target_compile_options(${name} PRIVATE -O1)
    endif()
    # The cases' files build four to a unit: each reads the project's and GoogleTest's headers
    # once for the four, which is half of what a test file costs to build.
    # A fixture in a file's unnamed namespace is that file's own; in a unit of four the compiler
    # would take it for a header's and warn.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 4)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    if(ARG_GAME_DIR)
        target_compile_definitions(${name} PRIVATE ZEN_GAME_DIR="${ZEN_GAME_DIR}")
        add_dependencies(${name} game_data)
    endif()
    if(ZEN_SANITIZE AND ARG_SHARDS)
        # Under the sanitizers a process takes a quarter of a second to start and to end: the
        # cases run in a few shards of the program, each a ctest test, instead of one each.
        set(shards "")
        set(filter "")
        if(ARG_GOALS)
            set(filter "--gtest_filter=-${ZEN_GOAL_CASES}")
        endif()
        foreach(shard RANGE 1 ${ARG_SHARDS})
            math(EXPR index "${shard} - 1")
            add_test(NAME ${name}.shard${shard}of${ARG_SHARDS} COMMAND ${name} --gtest_brief=1 ${filter}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
            set_tests_properties(${name}.shard${shard}of${ARG_SHARDS} PROPERTIES
                                 ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
            list(APPEND shards ${name}.shard${shard}of${ARG_SHARDS})
        endforeach()
        if(ARG_GOALS)
            add_test(NAME ${name}.goals COMMAND ${name} --gtest_brief=1 --gtest_filter=${ZEN_GOAL_CASES}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
            set_tests_properties(${name}.goals PROPERTIES DEPENDS "${shards}")
        endif()
    elseif(ARG_GOALS)
        # The seeds' cases set up the figures the goals' cases judge: with the goals asked for,
        # ctest runs the seeds first, and the goals only after them.
        gtest_discover_tests(${name} TEST_PREFIX ${name}. WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                             DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ZEN_SEED_CASES}:${ZEN_GOAL_CASES}")
        gtest_discover_tests(${name} TEST_PREFIX ${name}. WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                             DISCOVERY_TIMEOUT 60 TEST_FILTER "${ZEN_SEED_CASES}"
                             PROPERTIES FIXTURES_SETUP ${name}_seeds)
        gtest_discover_tests(${name} TEST_PREFIX ${name}. WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                             DISCOVERY_TIMEOUT 60 TEST_FILTER "${ZEN_GOAL_CASES}"
                             PROPERTIES FIXTURES_REQUIRED ${name}_seeds)
    else()
        # Listing the cases runs the program once; under the sanitizers that takes a few seconds.
        gtest_discover_tests(${name} TEST_PREFIX ${name}. WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                             DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
