#!/usr/bin/env bash
# bench/servers-ui/run.sh <build-dir>: the servers tab's list code in node (the build folder is not needed).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ui="$here/../../ui"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# One module with React and the page code, so plain node can run it.
node "$here/../bundle.mjs" "$here/bench-entry.tsx" "$out" servers-ui
node --no-warnings "$here/bench.mjs" "$out/servers-ui.js" "$ui"
