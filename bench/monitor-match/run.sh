#!/usr/bin/env bash
# bench/monitor-match/run.sh <build-dir>: the monitor's map-name matcher in node (the build folder is not needed).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
node "$here/../bundle.mjs" "$here/bench-entry.tsx" "$out" monitor-match
node --no-warnings "$here/bench.mjs" "$out/monitor-match.js"
