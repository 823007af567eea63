#!/usr/bin/env bash
# The HTTP service's fetches on loopback with an empty cookie jar, after one host set 10,000
# cookies, after a start with a jar of 10,000 kept from an earlier run, and with a full jar whose
# every answer sets a cookie; each as the time of 200 fetches and as a ratio to the empty jar.
# Before them, the time and memory of a start with a jar file of 200 MB of junk lines.
#
#   bash bench/http-cookies/run.sh build      # HTTP_COOKIES_BENCH_ROUNDS=3 rounds, the median counts
set -euo pipefail
build=$(realpath "${1:?usage: run.sh <build-dir>}")
bin="$build/bench/http-cookies/vorn_http_cookies_bench"
if [ ! -x "$bin" ]; then
  echo "no $bin: configure with VORN_BUILD_BENCH=ON" >&2
  exit 1
fi
no_proxy=127.0.0.1,localhost "$bin" "${HTTP_COOKIES_BENCH_ROUNDS:-3}"
