#!/usr/bin/env bash
# Checks the project's C++: clang-format (.clang-format) must leave every C++ file of the tree as it
# is, and clang-tidy (.clang-tidy) must find nothing in the sources of src/ and tools/ (their unit
# tests aside), using the build's compile_commands.json. Prints what differs and the findings by
# check, and fails when there is any.
#
#   bash scripts/check-native.sh                  # both, with the build in build/
#   bash scripts/check-native.sh build-x          # another build folder
#   bash scripts/check-native.sh build tidy       # only one of the two: format or tidy
#   JOBS=8 bash scripts/check-native.sh
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath "${1:-build}")
only=${2:-}
jobs=${JOBS:-3}
case "$only" in
  "" | format | tidy) ;;
  *) echo "check-native: unknown check '$only' (format or tidy)" >&2; exit 2 ;;
esac

for tool in clang-format clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null || { echo "check-native: $tool is not installed" >&2; exit 2; }
done
if [ "$only" != format ] && [ ! -f "$build/compile_commands.json" ]; then
  echo "check-native: no $build/compile_commands.json; configure the build first (cmake -S . -B $build)" >&2
  exit 2
fi

check_format() {
  local files unformatted=() f
  mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
  echo "=== clang-format (${#files[@]} files)"
  for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
  done
  if [ ${#unformatted[@]} -gt 0 ]; then
    printf '  %s\n' "${unformatted[@]}"
    echo "FAILED: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format (clang-format -i <file> rewrites one)"
    return 1
  fi
  echo "every file is formatted"
}

check_tidy() {
  local log tidy findings
  echo "=== clang-tidy ($jobs jobs)"
  log=$(mktemp)
  # Only the project's own sources of the build, not their unit tests; headers come in through
  # HeaderFilterRegex. clang-tidy 14 runs every check through the system headers too, so a test's
  # gtest macros cost it as much as a source file, and the static analyzer's deep mode as much
  # again: the tests are left to the compiler's warnings, and the analyzer runs in its shallow mode.
  run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Xclang -extra-arg=-analyzer-config -extra-arg=-Xclang \
    -extra-arg=mode=shallow "^$root/(src|tools)/(?!.*_test\.cpp$)" 2>&1 | sed -E 's/\x1b\[[0-9;]*m//g' >"$log"
  tidy=${PIPESTATUS[0]}
  # A finding inside a system header (a source that does not compile, say) is named by the first
  # project line of its notes, so that two such findings do not fold into one.
  findings=$(awk -v root="$root/" '
    /^\/.*:[0-9]+:[0-9]+: (warning|error): .* \[[a-z0-9.,-]+\]$/ {
      if (pending != "") print pending
      pending = ""
      if (index($0, root) == 1) print; else pending = $0
      next
    }
    pending != "" && index($0, root) == 1 && / note: / {
      split($0, at, ": note: "); print pending " (from " at[1] ")"; pending = ""
    }
    END { if (pending != "") print pending }' "$log" | sort -u)
  if [ -n "$findings" ]; then
    echo "$findings" | sed "s|$root/||g; s|^|  |"
    echo "findings by check:"
    echo "$findings" | sed -E 's/.*\[([a-z0-9.,-]+)\]( \(from .*\))?$/\1/' | tr ',' '\n' | grep -v '^-warnings-as-errors$' \
      | sort | uniq -c | sort -rn
    echo "FAILED: $(echo "$findings" | wc -l) clang-tidy findings"
  elif [ "$tidy" -ne 0 ]; then
    tail -n 30 "$log"
    echo "FAILED: clang-tidy did not run through (exit $tidy)"
  else
    echo "no findings"
  fi
  rm -f "$log"
  [ -z "$findings" ] && [ "$tidy" -eq 0 ]
}

status=0
if [ "$only" != tidy ]; then check_format || status=1; fi
if [ "$only" != format ]; then check_tidy || status=1; fi
exit $status
