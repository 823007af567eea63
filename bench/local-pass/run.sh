#!/usr/bin/env bash
# The servers tab's local-favourites pass in the real program, over 300 fake game servers on
# loopback, against the ideal of ceil(N/3) query round trips.
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")
VORN_BINARY="$build/vorn-server-browser" VORN_FAKE_GAME_SERVER="$build/tools/fake-game-server/vorn-fake-game-server" \
  exec xvfb-run -a -s "-screen 0 1360x800x24" node "$here/local-pass.mjs"
