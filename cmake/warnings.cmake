# Warnings for the project's own targets; third-party headers come in as SYSTEM.
function(vorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion -Werror=return-type)
endfunction()

# A unit-test binary beside its code: one per subsystem, discovered by CTest.
function(vorn_test name)
  add_executable(${name} ${ARGN})
  vorn_warnings(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} PROPERTIES LABELS unit DISCOVERY_TIMEOUT 30)
endfunction()

# A libFuzzer executable from fuzz/<name>.cpp over one library (only in a VORN_FUZZ build).
function(vorn_fuzz_target name library)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/fuzz/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# A page script printed by a small native program, run in jsdom under node's test runner;
# registered only when the page's packages (jsdom) are installed.
#   vorn_page_script_test(<test> <printer> <printer source> <library> <env var> <test .mjs>)
function(vorn_page_script_test name printer printer_source library env_var test_file)
  add_executable(${printer} ${printer_source})
  target_link_libraries(${printer} PRIVATE ${library})
  vorn_warnings(${printer})
  find_program(VORN_NODE node)
  set(jsdom_dir ${PROJECT_SOURCE_DIR}/ui/node_modules)
  if(VORN_NODE AND EXISTS ${jsdom_dir}/jsdom)
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -E env ${env_var}=$<TARGET_FILE:${printer}> VORN_JSDOM_DIR=${jsdom_dir}
        ${VORN_NODE} --test ${test_file})
    set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 60)
  endif()
endfunction()
