// The same workload as vorn_query_bench, through the gamedig package from ui/node_modules.
//
//   node bench/query/gamedig-bench.mjs --port 27015 --levels 1,8,64,256 --queries 3000 --label direct
//
// Each concurrent worker owns one GameDig instance (so one socket, and replies never reach
// another worker's query) and runs its queries one after another. Only the information request
// is made: players and rules are off.

import { readFileSync } from 'node:fs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, value, index, all) => (index % 2 === 0 ? [...pairs, [value.replace(/^--/, ''), all[index + 1]]] : pairs), []),
);
const port = Number(args.port);
const levels = (args.levels ?? '1,8,64,256').split(',').map(Number);
const queries = Number(args.queries ?? 3000);
const label = args.label ?? 'direct';

const { GameDig } = await import(new URL('../../ui/node_modules/gamedig/lib/index.js', import.meta.url).href);

function threadCount() {
  const match = /^Threads:\s+(\d+)/m.exec(readFileSync('/proc/self/status', 'utf8'));
  return match ? Number(match[1]) : 0;
}

function percentile(sorted, fraction) {
  if (sorted.length === 0) return 0;
  return sorted[Math.min(sorted.length - 1, Math.round(fraction * (sorted.length - 1)))];
}

const options = {
  type: 'protocol-valve',
  host: '127.0.0.1',
  port,
  givenPortOnly: true,
  maxRetries: 1,
  socketTimeout: 5000,
  attemptTimeout: 10000,
  requestPlayers: false,
  requestRules: false,
};

for (const level of levels) {
  const instances = Array.from({ length: level }, () => new GameDig());
  const latencies = [];
  let next = 0;
  let failed = 0;
  let peak = threadCount();
  const sampler = setInterval(() => {
    peak = Math.max(peak, threadCount());
  }, 1);
  const started = process.hrtime.bigint();
  await Promise.all(
    instances.map(async (gamedig) => {
      while (next++ < queries) {
        const sent = process.hrtime.bigint();
        try {
          const state = await gamedig.query({ ...options });
          if (!state.name) failed++;
        } catch {
          failed++;
        }
        latencies.push(Number(process.hrtime.bigint() - sent) / 1000);
      }
    }),
  );
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  clearInterval(sampler);
  peak = Math.max(peak, threadCount());
  for (const gamedig of instances) gamedig.queryRunner.udpSocket.socket?.close();
  latencies.sort((a, b) => a - b);
  console.log(
    `side=gamedig mode=${label} concurrency=${level} queries=${queries} failed=${failed} qps=${(queries / seconds).toFixed(0)} ` +
      `p50_us=${percentile(latencies, 0.5).toFixed(1)} p99_us=${percentile(latencies, 0.99).toFixed(1)} peak_threads=${peak}`,
  );
}
