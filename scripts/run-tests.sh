#!/usr/bin/env bash
# Runs every test: the page's type, lint and format checks, C++ unit tests, page unit tests, page tests
# in Chromium, the real program under Xvfb, and a bounded fuzz run. Ends with one line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath "${1:-build}")
results=$(mktemp -d)
export VORN_BINARY="$build/vorn-server-browser"

passed=0
failed=0
failures=()
count() { # name passed failed
  passed=$((passed + $2))
  failed=$((failed + $3))
  [ "$3" -eq 0 ] || failures+=("$1: $3 failed")
}

# Types, lint and format first: each check counts as one test, and a failing one prints its findings.
echo "=== page checks (tsc, eslint, prettier)"
for check in typecheck lint format:check; do
  if (cd ui && npm run --silent "$check") >"$results/$check.log" 2>&1; then
    echo "ok: $check"
    count "$check" 1 0
  else
    echo "FAILED: $check"
    tail -n 40 "$results/$check.log"
    count "$check" 0 1
  fi
done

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
