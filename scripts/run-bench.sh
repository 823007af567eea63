#!/usr/bin/env bash
# Runs every benchmark folder's run.sh with the build folder; each prints its own figures and ratios.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
status=0
for runner in bench/*/run.sh; do
  [ -f "$runner" ] || continue
  echo "=== $(dirname "$runner")"
  bash "$runner" "$build" || { echo "benchmark $runner failed"; status=1; }
done
exit $status
