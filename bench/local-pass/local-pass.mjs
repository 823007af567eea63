// Times the page's own pass (three live queries at a time) from switching to local favourites until
// every favourite has answered, and compares it with ceil(N/3) round trips of one query.
import { launchProgram, startFakeGameServer } from '../../tests/e2e/lib/harness.mjs';

const N = Number(process.env.VORN_BENCH_SERVERS ?? 300);
const servers = [];
for (let i = 0; i < N; i++) servers.push(await startFakeGameServer({ name: `Bench ${i}`, map: 'de_dust2', players: 1, 'max-players': 10 }));
const app = await launchProgram();
try {
  const addresses = servers.map((s) => `127.0.0.1:${s.port}`);
  // The page writes its own state once it has mounted; written earlier, ours would be overwritten.
  await app.waitFor('return localStorage.getItem("tamel-desktop-state") !== null');
  await app.execute(`localStorage.setItem('tamel-desktop-state', JSON.stringify({ favorites: arguments[0], perPage: 20 }));`, [addresses]);
  await app.execute('location.reload()');
  await app.waitFor('return document.readyState === "complete" && !!document.querySelector("#root > *")');
  await app.waitFor('return !!document.querySelector("button") && [...document.querySelectorAll("button")].some((b) => b.textContent.trim().startsWith("本地收藏"))');

  // One query's round trip through the bridge, the native pool and UDP, median of 30.
  const rtt = await app.executeAsync(`const [ip, port, done] = arguments;
    (async () => {
      const times = [];
      for (let i = 0; i < 30; i++) {
        const t0 = performance.now();
        await window.__VORN_IPC__.invoke('query_server_a2s', { ip, port });
        times.push(performance.now() - t0);
      }
      times.sort((a, b) => a - b);
      done(times[15]);
    })();`, ['127.0.0.1', String(servers[0].port)]);

  const wall = await app.executeAsync(`const [n, done] = arguments;
    const pattern = new RegExp('\\\\b' + n + '\\\\s+servers\\\\b');
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith('本地收藏'));
    const t0 = performance.now();
    const check = () => { if (pattern.test(document.body.innerText)) { observer.disconnect(); done(performance.now() - t0); } };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    button.click();
    setTimeout(() => { observer.disconnect(); done(-1); }, 50000);`, [N], 55_000);
  // The same three-at-a-time pass written straight against the bridge: what the page's code adds.
  const raw = await app.executeAsync(`const [addresses, done] = arguments;
    (async () => {
      let next = 0;
      const t0 = performance.now();
      const worker = async () => {
        while (next < addresses.length) {
          const [ip, port] = addresses[next++].split(':');
          await window.__VORN_IPC__.invoke('query_server_a2s', { ip, port });
        }
      };
      await Promise.all([worker(), worker(), worker()]);
      done(performance.now() - t0);
    })();`, [addresses]);
  const ideal = Math.ceil(N / 3) * rtt;
  console.log(`the same pass straight on the bridge: ${raw.toFixed(0)} ms (ratio to ideal ${(raw / ideal).toFixed(2)})`);
  if (wall < 0) console.log(`local pass over ${N} servers: did not finish within 50 s`, JSON.stringify((await app.execute('return document.body.innerText')).slice(0, 400)));
  else console.log(`local pass over ${N} servers: ${wall.toFixed(0)} ms; ideal ceil(N/3) x ${rtt.toFixed(2)} ms = ${ideal.toFixed(0)} ms; ratio ${(wall / ideal).toFixed(2)}`);
} finally {
  await app.quit();
  app.cleanUp();
  for (const s of servers) s.stop();
}
