#!/usr/bin/env bash
# Checks the C++ of src/ and tools/: clang-format (.clang-format) must leave every file as it is, and
# clang-tidy (.clang-tidy) must find nothing, using the build's compile_commands.json. Prints what
# differs and the findings by check, and fails when there is any.
#
#   bash scripts/check-native.sh            # the build in build/
#   bash scripts/check-native.sh build-x    # another build folder
#   JOBS=3 bash scripts/check-native.sh
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath "${1:-build}")
jobs=${JOBS:-3}
status=0

for tool in clang-format clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null || { echo "check-native: $tool is not installed" >&2; exit 2; }
done
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-native: no $build/compile_commands.json; configure the build first (cmake -S . -B $build)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.hpp' 'src/*.h' 'tools/*.cpp' 'tools/*.hpp' 'tools/*.h')

echo "=== clang-format (${#files[@]} files)"
unformatted=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf '  %s\n' "${unformatted[@]}"
  echo "FAILED: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format (clang-format -i <file> rewrites one)"
  status=1
else
  echo "every file is formatted"
fi

echo "=== clang-tidy"
log=$(mktemp)
# Only the project's own sources of the build; headers come in through HeaderFilterRegex.
run-clang-tidy -p "$build" -j "$jobs" -quiet "^$root/(src|tools)/" 2>&1 | sed -E 's/\x1b\[[0-9;]*m//g' >"$log"
tidy=${PIPESTATUS[0]}
findings=$(grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): .* \[[a-z0-9.,-]+\]$' "$log" | sort -u)
if [ -n "$findings" ]; then
  echo "$findings" | sed "s|^$root/|  |"
  echo "findings by check:"
  echo "$findings" | sed -E 's/.*\[([a-z0-9.,-]+)\]$/\1/' | tr ',' '\n' | grep -v '^-warnings-as-errors$' | sort | uniq -c | sort -rn
  echo "FAILED: $(echo "$findings" | wc -l) clang-tidy findings"
  status=1
elif [ $tidy -ne 0 ]; then
  tail -n 30 "$log"
  echo "FAILED: clang-tidy did not run through"
  status=1
else
  echo "no findings"
fi
rm -f "$log"
exit $status
