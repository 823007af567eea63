#!/usr/bin/env bash
# Each dialog's first and later openings, click to pixels on the X server's screen, beside a plain
# overlay opened the same way in the engine's floor (one web view, a static page).
# Sends traffic only to loopback (the sample site on the build's port).
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")
node "$here/dialogs.mjs" "$build/vorn-server-browser" "$build/bench/startup/vorn_bench_minimal_window" \
  "$build/bench/dialogs/vorn_bench_pointer" "file://$here/floor.html"
