#!/usr/bin/env bash
# What the user sees at start-up, and the memory it costs, for the program and two floors of this
# engine (a static page, and React 19 with 100 rows), timed alike by pixels reaching the X server.
# Sends traffic only to loopback (the sample site on the test build's port).
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")
ui="$here/../../ui"
floor=$(mktemp -d)
trap 'rm -rf "$floor"' EXIT
# The React floor as one classic script beside its page, so file:// loads it without CORS.
(cd "$ui" && node --input-type=module -e "
import { build } from 'vite';
await build({
  configFile: false, root: '$ui', logLevel: 'error',
  resolve: { alias: [{ find: /^(react|react-dom)(\/.*)?\$/, replacement: '$ui/node_modules/\$1\$2' }] },
  define: { 'process.env.NODE_ENV': JSON.stringify('production') },
  build: { outDir: '$floor', emptyOutDir: true, lib: { entry: '$here/react-floor/floor.tsx', formats: ['iife'], name: 'floor', fileName: () => 'floor.js' } },
});
")
printf '<!doctype html><meta charset="utf-8"><title>floor</title><body><script src="floor.js"></script>\n' > "$floor/index.html"
node "$here/startup.mjs" "$build/vorn-server-browser" "$build/bench/startup/vorn_bench_minimal_window" "file://$floor/index.html"
