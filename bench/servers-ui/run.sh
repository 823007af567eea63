#!/usr/bin/env bash
# bench/servers-ui/run.sh <build-dir>: the servers tab's list code in node (the build folder is not needed).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ui="$here/../../ui"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# One module with React and the page code, so plain node can run it.
(cd "$ui" && node --input-type=module -e "
import { build } from 'vite';
await build({
  configFile: false, root: '$ui', logLevel: 'error',
  resolve: { alias: [{ find: /^(react|react-dom)(\/.*)?\$/, replacement: '$ui/node_modules/\$1\$2' }] },
  define: {
    __SITE_URL__: JSON.stringify('https://servers.vorn.example'),
    __FORUM_URL__: JSON.stringify('https://forum.vorn.example'),
    __UPDATE_URL__: JSON.stringify('https://update.vorn.example'),
    'process.env.NODE_ENV': JSON.stringify('production'),
  },
  build: { outDir: '$out', emptyOutDir: true, minify: false, lib: { entry: '$here/bench-entry.tsx', formats: ['es'], fileName: 'servers-ui' } },
});
")
node --no-warnings "$here/bench.mjs" "$out/servers-ui.js" "$ui"
