#!/usr/bin/env bash
# Starts the program built in the given folder. Without a site address of its own, it first starts
# the sample site on loopback and a handful of fake game servers that the site lists, and stops
# them when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
site_url="${2:-}"
demo_port=18480 # the loopback site address the build was given (Makefile)

if [ -n "$site_url" ]; then
  exec "$build/vorn-server-browser"
fi

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT INT TERM

fake="$build/tools/fake-game-server/vorn-fake-game-server"
servers=()
start_fake() { # name map players max bots
  local out
  out=$(mktemp)
  "$fake" --name "$1" --map "$2" --players "$3" --max-players "$4" --bots "$5" --challenge required \
    --game "Counter-Strike: Source" --folder cstrike --app-id 240 --lifetime-seconds 0 >"$out" &
  pids+=($!)
  for _ in $(seq 50); do grep -q '^port=' "$out" && break; sleep 0.1; done
  servers+=("127.0.0.1:$(sed -n 's/^port=//p' "$out")")
  rm -f "$out"
}
start_fake "Vorn Demo | Dust II 24/7" de_dust2 18 24 2
start_fake "Vorn Demo | Office Hostage" cs_office 9 20 0
start_fake "Vorn Demo | Surf Beginner" surf_kitsune 31 32 4
start_fake "Vorn Demo | Aim Arena" aim_map 0 12 0
start_fake "Vorn Demo | Inferno Competitive" de_inferno 10 10 0

node tools/sample-site/cli.mjs --port "$demo_port" --lifetime 0 --servers "$(IFS=,; echo "${servers[*]}")" >/dev/null &
pids+=($!)
# The forum and update hosts of the loopback build (Makefile).
node tools/sample-forum/cli.mjs --port 18481 --lifetime 0 >/dev/null 2>&1 &
pids+=($!)
node tools/sample-update/cli.mjs --port 18482 --mode same --lifetime 0 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  curl -fsS -o /dev/null "http://127.0.0.1:$demo_port/api/servers" 2>/dev/null && break
  sleep 0.1
done
echo "sample site on http://127.0.0.1:$demo_port with game servers ${servers[*]}"
"$build/vorn-server-browser"
