# Warnings for the project's own targets; third-party headers come in as SYSTEM.
function(vorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion -Werror=return-type)
endfunction()

# A unit-test binary beside its code: one per subsystem, discovered by CTest.
function(vorn_test name)
  add_executable(${name} ${ARGN})
  vorn_warnings(${name})
  # The tests' own code unoptimized: they run for seconds in all, and their files, gtest's macros
  # and all, take half of a build's compile time, a third less at -O0. The code under test keeps
  # the build's flags.
  target_compile_options(${name} PRIVATE -O0)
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

# Scripts and styles that the native side injects into pages, kept as files of their own and
# compiled into <target> as string constants of a generated header <header> (under the target's
# generated include folder), each checked for syntax by ctest like the page's own code.
#   vorn_embed_page_sources(<target> <header> <namespace> NAME=file.js NAME=file.css ...)
function(vorn_embed_page_sources target header namespace)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(out ${out_dir}/${header})
  set(entries "")
  set(files "")
  foreach(entry ${ARGN})
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} name)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${entry}" ${from} -1 file)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    list(APPEND entries "${name}=${path}")
    list(APPEND files ${path})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNAMESPACE=${namespace} "-DENTRIES=${entries}" -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding the page sources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${out_dir})
  if(BUILD_TESTING)
    find_program(VORN_NODE node)
    if(VORN_NODE)
      add_test(NAME ${target}_page_sources_syntax
        COMMAND ${VORN_NODE} ${PROJECT_SOURCE_DIR}/cmake/check_page_sources.mjs ${files})
      set_tests_properties(${target}_page_sources_syntax PROPERTIES LABELS unit TIMEOUT 60
        ENVIRONMENT "VORN_PAGE_MODULES=${PROJECT_SOURCE_DIR}/ui/node_modules")
    endif()
  endif()
endfunction()
