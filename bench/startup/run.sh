#!/usr/bin/env bash
# Start-up to first paint and resident memory of the program against a minimal WebKitGTK window.
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")
exec xvfb-run -a -s "-screen 0 1360x800x24" node "$here/startup.mjs" "$build/vorn-server-browser" \
  "$build/bench/startup/vorn_bench_minimal_window"
