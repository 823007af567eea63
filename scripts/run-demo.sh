#!/usr/bin/env bash
# Starts the program built in the given folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
exec "$build/vorn-server-browser"
