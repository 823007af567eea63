#!/usr/bin/env bash
# Builds the page and the program against one set of addresses, quietly (logs in the build folder).
#
#   scripts/build.sh BUILD PAGE SITE FORUM UPDATE [TARGET...]
#
# BUILD: the CMake folder; PAGE: the page's folder under ui/ (dist, dist-test, ...); SITE, FORUM,
# UPDATE: the addresses both halves are built with; TARGETs: only these (default: everything).
# JOBS (environment) caps the parallel compile jobs; it defaults to the number of cores.
#
# On an unchanged tree it builds nothing: the page is built again only when what it is built from
# differs from the last build of it (BUILD/page-PAGE.stamp), and the program's folder is configured
# again only when its settings differ.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 page=$2 site=$3 forum=$4 update=$5
shift 5
jobs=${JOBS:-$(nproc)}
mkdir -p "$build"
log=$(realpath "$build")
stamp="$log/page-$page.stamp"

# Hashes of the files under the current folder, path by path, as one line.
tree_hash() {
  find . "$@" -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum | sha256sum | cut -d' ' -f1
}
# What the page is built from: every file of ui/ but the packages and the builds, the packages
# installed (npm's record of them) and the addresses built in.
page_inputs() {
  {
    printf '%s\n' "$page" "$site" "$forum" "$update"
    (cd ui && tree_hash \( -path ./node_modules -o -path "./$page" -o -path './dist' -o -path './dist-*' \
      -o -path ./test-results -o -path ./playwright-report -o -name .cache \) -prune -o)
    sha256sum ui/node_modules/.package-lock.json 2>/dev/null || true
  } | sha256sum | cut -d' ' -f1
}
# The page build as it stands, so that a build of it made elsewhere (another build folder, npm by
# hand) is noticed.
page_output() {
  if [ -d "ui/$page" ]; then (cd "ui/$page" && tree_hash); fi
}

inputs=$(page_inputs)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$inputs $(page_output)" ]; then
  echo "==> the page (ui/$page) is up to date"
else
  echo "==> building the page (ui/$page)"
  rm -f "$stamp"
  if ! (cd ui && VORN_SITE_URL=$site VORN_FORUM_URL=$forum VORN_UPDATE_URL=$update VORN_UI_OUT_DIR=$page npm run --silent build) \
    >"$log/page-build.log" 2>&1; then
    tail -n 40 "$log/page-build.log"
    echo "the page did not build; all of it is in $log/page-build.log"
    exit 1
  fi
  echo "$inputs $(page_output)" >"$stamp"
fi

# The value a setting has in the folder's CMake cache, if any.
cached() {
  sed -n "s|^$1:[A-Z]*=||p" "$build/CMakeCache.txt" 2>/dev/null
}
# Line tables and function names are what a backtrace needs; full debug information costs a third
# of a build on two cores.
settings=(CMAKE_BUILD_TYPE=RelWithDebInfo "CMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  "CMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "VORN_PAGE_DIST=$(pwd)/ui/$page"
  "VORN_SITE_URL=$site" "VORN_FORUM_URL=$forum" "VORN_UPDATE_URL=$update")
configure=(cmake -S . -B "$build")
reconfigure=false
for setting in "${settings[@]}"; do
  configure+=(-D"$setting")
  [ "$(cached "${setting%%=*}")" = "${setting#*=}" ] || reconfigure=true
done
# Ninja finds nothing to do in well under a second where make's checks of each target take several;
# a folder made before keeps its generator, as CMake cannot switch one.
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then configure+=(-G Ninja); fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done

configure_and_build() {
  if $reconfigure; then "${configure[@]}" || return 1; fi
  local quiet=()
  # make's directory lines only fill the log.
  [ "$(cached CMAKE_GENERATOR)" != "Unix Makefiles" ] || quiet=(-- --no-print-directory)
  cmake --build "$build" -j "$jobs" "${targets[@]}" "${quiet[@]}"
}

echo "==> building the program in $build/ ${*:+(only $*) }— the first time takes minutes, then seconds; log: $build/build.log"
if ! configure_and_build >"$log/build.log" 2>&1; then
  grep -E -m 20 'error|Error' "$log/build.log" || tail -n 40 "$log/build.log"
  echo "the program did not build; all of it is in $build/build.log"
  exit 1
fi
