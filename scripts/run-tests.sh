#!/usr/bin/env bash
# Runs every test: the C++ format and static checks first, then C++ unit tests, page unit tests,
# page tests in Chromium, the real program under Xvfb, and a bounded fuzz run. Ends with one line
# "N passed, N failed". JOBS (default: every core) is how many files clang-tidy checks at once.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath "${1:-build}")
results=$(mktemp -d)
export VORN_BINARY="$build/vorn-server-browser"
export JOBS=${JOBS:-$(nproc)}

passed=0
failed=0
failures=()
count() { # name passed failed [what failed, in place of "N failed"]
  passed=$((passed + $2))
  failed=$((failed + $3))
  [ "$3" -eq 0 ] || failures+=("$1: ${4:-$3 failed}")
}

# Each of the two is one result; its own FAILED line says what it found.
native_check() { # name check
  local log="$results/$2.log" start=$SECONDS
  if bash scripts/check-native.sh "$build" "$2" >"$log" 2>&1; then
    tail -n 1 "$log"
    count "$1" 1 0
  else
    tail -n 40 "$log"
    count "$1" 0 1 "$(grep -m1 '^FAILED: \|^check-native: ' "$log" | sed 's/^FAILED: //')"
  fi
  echo "($1 took $((SECONDS - start)) s)"
}

echo "=== C++ format (clang-format)"
native_check clang-format format

echo "=== C++ static checks (clang-tidy, $JOBS jobs)"
native_check clang-tidy tidy

echo "=== C++ tests (ctest)"
ctest --test-dir "$build" --output-on-failure --timeout 120 -j 2 --output-junit "$results/ctest.xml" >"$results/ctest.log" 2>&1
tail -n 25 "$results/ctest.log"
read -r p f < <(node scripts/count-results.mjs junit "$results/ctest.xml")
count ctest "$p" "$f"

echo "=== page unit tests (vitest)"
(cd ui && npx vitest run --reporter=default --reporter=json --outputFile.json="$results/vitest.json") 2>&1 | tail -n 25
read -r p f < <(node scripts/count-results.mjs vitest "$results/vitest.json")
count vitest "$p" "$f"

echo "=== test servers (node --test)"
node --test --test-reporter=spec --test-reporter=tap --test-reporter-destination=stdout \
  --test-reporter-destination="$results/tools.tap" tools/ ui/scripts/ 2>&1 | tail -n 15
read -r p f < <(node scripts/count-results.mjs tap "$results/tools.tap")
count tools "$p" "$f"

echo "=== page in Chromium (playwright)"
(cd ui && PLAYWRIGHT_JSON_OUTPUT_NAME="$results/playwright.json" npx playwright test --reporter=list,json) 2>&1 | tail -n 25
read -r p f < <(node scripts/count-results.mjs playwright "$results/playwright.json")
count playwright "$p" "$f"

echo "=== the real program under Xvfb"
xvfb-run -a -s "-screen 0 1360x800x24" node --test --test-concurrency=1 --test-reporter=spec \
  --test-reporter=tap --test-reporter-destination=stdout --test-reporter-destination="$results/e2e.tap" \
  tests/e2e/*.test.mjs 2>&1 | tail -n 40
read -r p f < <(node scripts/count-results.mjs tap "$results/e2e.tap")
count e2e "$p" "$f"

if [ -x scripts/run-fuzz.sh ]; then
  echo "=== fuzzing (bounded)"
  if bash scripts/run-fuzz.sh 30 >"$results/fuzz.log" 2>&1; then count fuzz 1 0; else tail -n 30 "$results/fuzz.log"; count fuzz 0 1; fi
fi

for line in "${failures[@]}"; do echo "FAILED: $line"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
