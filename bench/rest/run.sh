#!/usr/bin/env bash
# The program at rest on the servers tab, its processes' CPU beside the engine's floor (one web
# view showing one pulsing dot), as a ratio. Sends traffic only to loopback (the sample site on the
# build's port).
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")
node "$here/rest.mjs" "$build/vorn-server-browser" "$build/bench/startup/vorn_bench_minimal_window" "file://$here/floor.html"
