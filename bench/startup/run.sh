#!/usr/bin/env bash
# What the user sees at start-up, and the memory it costs, for the program and two floors of this
# engine (a static page, and React 19 with 100 rows), timed alike by pixels reaching the X server.
# Sends traffic only to loopback (the sample site on the test build's port).
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")
floor=$(mktemp -d)
trap 'rm -rf "$floor"' EXIT
# The React floor as one classic script beside its page, so file:// loads it without CORS.
node "$here/../bundle.mjs" "$here/react-floor/floor.tsx" "$floor" floor iife
printf '<!doctype html><meta charset="utf-8"><title>floor</title><body><script src="floor.js"></script>\n' > "$floor/index.html"
node "$here/startup.mjs" "$build/vorn-server-browser" "$build/bench/startup/vorn_bench_minimal_window" "file://$floor/index.html"
