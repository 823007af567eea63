#!/usr/bin/env bash
# Serving the embedded page: stored and served sizes of the eight assets, the time to serve the
# main bundle per request from the held bytes and decompressed anew, each against a plain copy.
#
#   bash bench/assets/run.sh build
set -euo pipefail
build=$(realpath "${1:?usage: run.sh <build-dir>}")
bin="$build/bench/assets/vorn_assets_bench"
if [ ! -x "$bin" ]; then
  echo "no $bin: build the page (ui/dist) and configure with VORN_BUILD_BENCH=ON" >&2
  exit 1
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bin" --benchmark_min_time=0.5 --benchmark_out="$out" --benchmark_out_format=json
node -e '
const runs = Object.fromEntries(JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).benchmarks.map((b) => [b.name, b]));
const us = (b) => (b.real_time * { ns: 1e-3, us: 1, ms: 1e3 }[b.time_unit]);
const serve = runs.serve_main_bundle, unheld = runs.serve_main_bundle_unheld, copy = runs.copy_main_bundle;
console.log(`\nmain bundle per request: ${us(serve).toFixed(1)} us served from the held bytes, ${us(copy).toFixed(1)} us as a plain copy: ${(us(serve) / us(copy)).toFixed(1)}x`);
console.log(`main bundle decompressed anew per request: ${us(unheld).toFixed(1)} us: ${(us(unheld) / us(copy)).toFixed(1)}x the copy, ${(us(unheld) / us(serve)).toFixed(1)}x the held answer`);
console.log(`page shell per request (with its policy): ${us(runs.serve_page_shell).toFixed(1)} us; lookup alone ${us(runs.find_main_bundle).toFixed(3)} us`);
' "$out"
