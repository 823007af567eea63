#!/usr/bin/env bash
# Builds the page and the program against one set of addresses, quietly (logs in the build folder).
#
#   scripts/build.sh BUILD PAGE SITE FORUM UPDATE [TARGET...]
#
# BUILD: the CMake folder; PAGE: the page's folder under ui/ (dist, dist-test, ...); SITE, FORUM,
# UPDATE: the addresses both halves are built with; TARGETs: only these (default: everything).
# JOBS (environment) caps the parallel compile jobs; it defaults to the number of cores.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 page=$2 site=$3 forum=$4 update=$5
shift 5
jobs=${JOBS:-$(nproc)}
mkdir -p "$build"
log=$(realpath "$build")

echo "==> building the page (ui/$page)"
if ! (cd ui && VORN_SITE_URL=$site VORN_FORUM_URL=$forum VORN_UPDATE_URL=$update VORN_UI_OUT_DIR=$page npm run --silent build) \
  >"$log/page-build.log" 2>&1; then
  tail -n 40 "$log/page-build.log"
  echo "the page did not build; all of it is in $log/page-build.log"
  exit 1
fi

echo "==> building the program in $build/ ${*:+(only $*) }— the first time takes minutes, then seconds; log: $build/build.log"
targets=()
for target in "$@"; do targets+=(--target "$target"); done
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_PAGE_DIST="$(pwd)/ui/$page" \
         -DVORN_SITE_URL="$site" -DVORN_FORUM_URL="$forum" -DVORN_UPDATE_URL="$update" &&
       cmake --build "$build" -j "$jobs" "${targets[@]}" -- --no-print-directory; } >"$log/build.log" 2>&1; then
  grep -E -m 20 'error|Error' "$log/build.log" || tail -n 40 "$log/build.log"
  echo "the program did not build; all of it is in $build/build.log"
  exit 1
fi
