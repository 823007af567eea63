#!/usr/bin/env bash
# Starts the program built in the given folder. Without a site address of its own, it first starts
# the demo world (tools/demo: game servers, sample site, forum and update host on the addresses the
# build was made with) and stops it when the program has ended, a restarted one included.
#
#   scripts/run-demo.sh BUILD [same|newer]      the demo; "newer": the update host announces 1.9.0
#   scripts/run-demo.sh BUILD https://site...   the program alone, against a real site
#   scripts/run-demo.sh --check-display         only says whether there is a display to start it on
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "make run needs a display; without one, try: xvfb-run -a make run (the README tells more)" >&2
  exit 1
fi
[ "${1:-}" != --check-display ] || exit 0
build=$(realpath "${1:-build}")
mode="${2:-same}"

if [[ "$mode" == http* ]]; then
  exec "$build/vorn-server-browser"
fi
echo "==> starting the demo servers"
exec node tools/demo/cli.mjs --build "$build" --update "$mode" --program "$build/vorn-server-browser"
