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
