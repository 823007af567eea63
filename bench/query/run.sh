#!/usr/bin/env bash
# The live query against the fake game server on loopback, ours beside gamedig, with and without
# a challenge, at 1, 8, 64 and 256 concurrent queries; then the floor, a bare UDP echo round trip.
#
#   bash bench/query/run.sh build            # QUERY_BENCH_QUERIES=4000 queries per level by default
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:?usage: run.sh <build-dir>}")
server_bin="$build/tools/fake-game-server/vorn-fake-game-server"
bench_bin="$build/bench/query/vorn_query_bench"
queries=${QUERY_BENCH_QUERIES:-4000}
levels=1,8,64,256
for bin in "$server_bin" "$bench_bin"; do
  [ -x "$bin" ] || { echo "missing $bin (build with -DVORN_BUILD_BENCH=ON)"; exit 1; }
done

work=$(mktemp -d)
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
  fi
}
trap 'stop_server; rm -rf "$work"' EXIT

# Starts the server with the given flags and sets $port once it has printed it.
start_server() {
  "$server_bin" --lifetime-seconds 120 "$@" >"$work/server.out" &
  server_pid=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/^port=//p' "$work/server.out")
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  echo "fake game server did not start"; exit 1
}

results="$work/results"
# Keeps each measurement for the table and shows it at once, as it ends.
measured() {
  "$@" | tee -a "$results" | awk '
    { delete f; for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
      what = f["side"] == "echo" ? "bare UDP echo, one at a time" : f["side"] ", challenge " f["mode"] ", " f["concurrency"] " at a time"
      printf "  %s: %s q/s, p50/p99 %s/%s us, %s failed\n", what, f["qps"], f["p50_us"], f["p99_us"], f["failed"]; fflush() }'
}
for challenge in off required; do
  start_server --challenge "$challenge"
  measured "$bench_bin" queries --port "$port" --levels "$levels" --queries "$queries" --label "$challenge"
  measured node "$here/gamedig-bench.mjs" --port "$port" --levels "$levels" --queries "$queries" --label "$challenge"
  stop_server
done
start_server --reply echo
measured "$bench_bin" echo --port "$port" --round-trips "$queries"
stop_server

echo "A2S_INFO against the fake game server on 127.0.0.1, $queries queries per level, every query on its own socket"
echo "ratios are ours/gamedig: above 1 for q/s and below 1 for latency mean ours is better"
awk '
  { delete f; for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] } key = f["mode"] SUBSEP f["concurrency"]
    if (f["side"] == "echo") { echo = f["p50_us"] " / " f["p99_us"] " us p50/p99, " f["qps"] " round trips/s"; next }
    if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    for (name in f) v[f["side"], key, name] = f[name] }
  function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
  END {
    printf "%-9s %5s | %9s %9s %6s | %17s %19s %6s %6s | %13s | %13s\n", "challenge", "conc", "ours q/s", "gd q/s", "ratio",
      "ours p50/p99 us", "gd p50/p99 us", "p50 r", "p99 r", "fail ours/gd", "threads o/gd"
    for (i = 1; i <= n; i++) {
      k = order[i]; split(k, parts, SUBSEP)
      printf "%-9s %5s | %9s %9s %6s | %17s %19s %6s %6s | %13s | %13s\n", parts[1], parts[2],
        v["ours", k, "qps"], v["gamedig", k, "qps"], ratio(v["ours", k, "qps"], v["gamedig", k, "qps"]),
        v["ours", k, "p50_us"] "/" v["ours", k, "p99_us"], v["gamedig", k, "p50_us"] "/" v["gamedig", k, "p99_us"],
        ratio(v["ours", k, "p50_us"], v["gamedig", k, "p50_us"]), ratio(v["ours", k, "p99_us"], v["gamedig", k, "p99_us"]),
        v["ours", k, "failed"] "/" v["gamedig", k, "failed"], v["ours", k, "peak_threads"] "/" v["gamedig", k, "peak_threads"]
    }
    print "floor, bare UDP echo round trip on loopback (25-byte datagram, one at a time): " echo
  }' "$results"
