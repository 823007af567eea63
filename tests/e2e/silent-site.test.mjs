// The servers tab in the real program when the site takes each connection and never answers: the
// list's failure shows within two minutes, whatever the refresh count does meanwhile, and the list
// loads by itself once the site answers again.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { SITE_PORT, launchProgram, scaled, until } from './lib/harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';

const INTERVAL_S = 10;
const FAILURE_LIMIT_MS = 120_000;

let app;
let site;
before(async () => {
  site = await startSampleSite({ port: SITE_PORT, count: 60, seed: 29, lifetimeMs: scaled(600_000) });
  app = await launchProgram();
});
after(async () => {
  await app?.quit();
  await site?.close();
});

// A probe script: `condition`, over what the user sees of the list in one look, answers it when true.
const whenLook = (condition) => `
  const refresh = document.querySelector('button[aria-label="Refresh server list"]');
  const alert = document.querySelector('[role="alert"]');
  const look = {
    cards: document.querySelectorAll('[data-testid="server-card"]').length,
    veil: document.body.innerText.includes('Loading servers...'),
    refreshDisabled: refresh ? refresh.disabled : null,
    count: document.querySelector('[role="timer"]')?.textContent ?? null,
    alert: alert ? alert.textContent : null,
  };
  return (${condition}) && look;`;

const listRequests = () => site.control.requests().filter((r) => r.path.startsWith('/api/servers'));

test('a site that never answers: the failure shows within two minutes, then the list comes back by itself', async (t) => {
  await app.execute(`localStorage.setItem('autoRefreshInterval', '${INTERVAL_S}')`);
  await app.reload();
  // Well before the count runs out, so that the refresh is what starts the load.
  await app.waitFor(whenLook('look.cards === 20 && /^\\d+s$/.test(look.count) && parseInt(look.count) >= 5'), {
    timeoutMs: 30_000,
  });

  site.control.setRules([{ path: '/api/*', hold: true }]);
  const start = Date.now();
  await app.click(await app.find("//button[@aria-label='Refresh server list']"));
  const loading = await app.waitFor(whenLook('look.veil'));
  assert.equal(loading.refreshDisabled, true);
  assert.equal(loading.count, '...');

  const failed = await until(() => app.execute(whenLook('look.alert')), "the list's failure", FAILURE_LIMIT_MS);
  const seenAt = Date.now();
  t.diagnostic(`the failure showed ${((seenAt - start) / 1000).toFixed(1)} s after the refresh`);
  assert.equal(failed.veil, false);
  assert.equal(failed.refreshDisabled, false);
  assert.match(failed.count, /^\d+s$/);
  assert.equal(failed.cards, 20, 'the servers shown before stay');
  // One load's three attempts; a refresh count running out meanwhile started no other.
  const during = listRequests().filter((r) => r.time >= start && r.time < seenAt - 1_000);
  assert.equal(during.length, 3, JSON.stringify(during.map((r) => r.path)));

  // Answering again, slowly: a site that takes its time still loads.
  site.control.setRules([{ path: '/api/servers*', delayMs: 3_000 }]);
  const back = Date.now();
  // No error and no load running: the load after the failure has come through.
  await until(
    () => app.execute(whenLook('!look.alert && look.cards === 20 && look.refreshDisabled === false')),
    'the list loaded again by itself',
    45_000,
  );
  t.diagnostic(`the list came back ${((Date.now() - back) / 1000).toFixed(1)} s after the site answered again`);
  const answered = listRequests().filter((r) => r.time >= back);
  assert.ok(answered.length >= 1, 'the list was asked for again without the user');
});
