#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz and runs each for a bounded time (default 30 s each): the server reply parser, seeded
# with the recorded real datagrams, and the URL and form parsers, seeded with typical addresses.
# Any finding (crash, sanitizer report, leak, time-out) fails.
#
#   bash scripts/run-fuzz.sh        # 30 seconds
#   bash scripts/run-fuzz.sh 300
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build-fuzz
jobs=${JOBS:-2}

# Only the folders the fuzz targets need; the rest of the program is not built here.
cmake -S . -B "$build" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  -DVORN_FUZZ=ON -DVORN_BUILD_GUI=OFF -DVORN_BUILD_BENCH=OFF -DBUILD_TESTING=OFF \
  -DVORN_SKIP_DIRS="src/runtime;src/assets;src/permissions;src/services;src/app;src/shell;src/shell/webkitgtk;tools;bench" \
  >/dev/null
cmake --build "$build" --target vorn_query_parser_fuzz vorn_url_fuzz -j "$jobs"

seeds="$build/seeds/query_parser"
corpus="$build/corpus/query_parser"
artifacts="$build/artifacts/"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
while read -r id hex; do
  case "$id" in ''|'#'*) continue ;; esac
  printf '%b' "$(printf '%s' "$hex" | sed 's/../\\x&/g')" > "$seeds/$id"
done < src/query/testdata/a2s_datagrams.txt

echo "fuzzing the reply parser for ${seconds}s"
"$build/src/query/vorn_query_parser_fuzz" -max_total_time="$seconds" -max_len=1400 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$seeds"

seeds="$build/seeds/url"
corpus="$build/corpus/url"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus"
n=0
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  printf '%s' "$line" > "$seeds/seed$n"
  n=$((n + 1))
done < fuzz/url_seeds.txt

echo "fuzzing the URL and form parsers for ${seconds}s"
"$build/src/common/url/vorn_url_fuzz" -max_total_time="$seconds" -max_len=512 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$seeds"
