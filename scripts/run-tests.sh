#!/usr/bin/env bash
# Checks the page's types, lint and format and builds the benchmarks' page entries and scripts
# (not run), builds everything into the test build folder (the C++ benchmarks too) and runs every
# test: the C++ format check first, then C++ unit tests, page unit tests, the test servers' tests,
# page tests in Chromium, the real program under Xvfb (with clang-tidy's static checks running
# beside them at the lowest priority), and a bounded fuzz run. Ends
# with one line "N passed, N failed". JOBS (default: every core) is how many files clang-tidy
# checks at once.
#
# The test build's site, forum and update addresses are loopback ports picked for this folder
# (scripts/test-ports.mjs, kept in <folder>/test-ports.json while they stay free) and held from
# here until the real-program tests start them, so this runs beside `make run` and beside the
# tests of other checkouts. VORN_TEST_TIMEOUT_FACTOR stretches the time-outs of the page,
# real-program and Chromium tests on a slow machine; it defaults to 1, and to 2 on fewer than four
# cores, where two browsers, their pages and the program under test share two.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mkdir -p "${1:-build-test}"
build=$(realpath "${1:-build-test}")
results=$(mktemp -d)
export VORN_BINARY="$build/vorn-server-browser"
if [ "$(nproc)" -lt 4 ]; then default_factor=2; else default_factor=1; fi
export VORN_TEST_TIMEOUT_FACTOR="${VORN_TEST_TIMEOUT_FACTOR:-$default_factor}"
echo "=== time-outs stretched by $VORN_TEST_TIMEOUT_FACTOR on $(nproc) cores"
export JOBS=${JOBS:-$(nproc)}

passed=0
failed=0
failures=()
count() { # name passed failed [what failed, in place of "N failed"]
  passed=$((passed + $2))
  failed=$((failed + $3))
  [ "$3" -eq 0 ] || failures+=("$1: ${4:-$3 failed}")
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

# Built, not run: a benchmark whose page code or helpers moved fails here, not at the next make bench.
echo "=== benchmark entries (built, not run)"
if node bench/check-entries.mjs >"$results/bench-entries.log" 2>&1; then
  tail -n 1 "$results/bench-entries.log"
  count bench-entries 1 0
else
  grep "^FAILED" "$results/bench-entries.log" || tail -n 20 "$results/bench-entries.log"
  count bench-entries 0 1 "$(grep -m1 '^FAILED: ' "$results/bench-entries.log" | sed 's/^FAILED: //')"
fi

ports_file="$build/test-ports.json"
read -r site_port forum_port update_port < <(node scripts/test-ports.mjs pick "$ports_file")
node scripts/test-ports.mjs hold "$ports_file" >"$results/holder.out" &
holder=$!
release_ports() {
  [ -n "${holder:-}" ] || return 0
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  holder=
}
trap release_ports EXIT
until grep -q held "$results/holder.out" 2>/dev/null || ! kill -0 "$holder" 2>/dev/null; do sleep 0.1; done
echo "=== the test build in $build: site, forum and update host on 127.0.0.1 ports $site_port, $forum_port, $update_port"
if ! bash scripts/build.sh "$build" dist-test "http://127.0.0.1:$site_port" "http://127.0.0.1:$forum_port" "http://127.0.0.1:$update_port"; then
  count build 0 1
  for line in "${failures[@]}"; do echo "FAILED: $line"; done
  echo "$passed passed, $failed failed"
  exit 1
fi

# Each of the two is one result; its own FAILED line says what it found.
native_result() { # name log status seconds
  if [ "$3" -eq 0 ]; then
    tail -n 1 "$2"
    count "$1" 1 0
  else
    tail -n 40 "$2"
    count "$1" 0 1 "$(grep -m1 '^FAILED: \|^check-native: ' "$2" | sed 's/^FAILED: //')"
  fi
  echo "($1 took $4 s)"
}

echo "=== C++ format (clang-format)"
start=$SECONDS
bash scripts/check-native.sh "$build" format >"$results/format.log" 2>&1
native_result clang-format "$results/format.log" $? $((SECONDS - start))

# clang-tidy takes a large share of a run's CPU time on a small machine (10 minutes on two cores),
# while the real-program tests mostly wait on their own clocks: it runs beside the tests at the
# lowest priority, and its result comes at the end.
echo "=== C++ static checks (clang-tidy, $JOBS jobs, beside the tests; its result at the end)"
tidy_start=$SECONDS
# Its own session, so that an interrupted run ends all of it; where the kernel groups a session's
# processes for the scheduler, the group itself gets the lowest priority too, or nice would count
# only inside it.
setsid bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null; exec nice -n 19 bash scripts/check-native.sh "$1" tidy' \
  _ "$build" >"$results/tidy.log" 2>&1 &
tidy_pid=$!
trap 'release_ports; kill -- -"$tidy_pid" 2>/dev/null' EXIT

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
  --test-reporter-destination="$results/tools.tap" tools/ ui/scripts/ scripts/build.test.mjs bench/ 2>&1 | tail -n 15
read -r p f < <(node scripts/count-results.mjs tap "$results/tools.tap")
count tools "$p" "$f"

echo "=== page in Chromium (playwright)"
preview_port=$(node -e "const s = require('node:net').createServer().listen(0, '127.0.0.1', () => { console.log(s.address().port); s.close(); })")
(cd ui && VORN_UI_OUT_DIR=dist-test VORN_PREVIEW_PORT="$preview_port" PLAYWRIGHT_JSON_OUTPUT_NAME="$results/playwright.json" \
  npx playwright test --reporter=list,json) 2>&1 | tail -n 25
read -r p f < <(node scripts/count-results.mjs playwright "$results/playwright.json")
count playwright "$p" "$f"

echo "=== the real program under Xvfb"
release_ports
if taken=$(node scripts/test-ports.mjs check "$ports_file"); then
  # xvfb-run -a counts up from one number; starting from a random one keeps two runs that start
  # together from racing for the same display.
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1360x800x24" node --test --test-concurrency=1 --test-reporter=spec \
    --test-reporter=tap --test-reporter-destination=stdout --test-reporter-destination="$results/e2e.tap" \
    tests/e2e/*.test.mjs 2>&1 | tail -n 40
  read -r p f < <(node scripts/count-results.mjs tap "$results/e2e.tap")
  count e2e "$p" "$f"
else
  # Someone took a port while the build and the other tests ran: one line, not a failure per test.
  echo "$taken; the real-program tests were not run (the next make test picks other ports)"
  count e2e 0 1
fi

echo "=== C++ static checks (clang-tidy): the result"
wait "$tidy_pid"
native_result clang-tidy "$results/tidy.log" $? $((SECONDS - tidy_start))
trap release_ports EXIT

if [ -x scripts/run-fuzz.sh ]; then
  echo "=== fuzzing (bounded)"
  if bash scripts/run-fuzz.sh 30 >"$results/fuzz.log" 2>&1; then count fuzz 1 0; else tail -n 30 "$results/fuzz.log"; count fuzz 0 1; fi
fi

for line in "${failures[@]}"; do echo "FAILED: $line"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
