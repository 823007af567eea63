// Builds every benchmark's entry without running it, so that `make test` notices at once when code a
// benchmark uses moves away: each page entry (.tsx) is bundled as its run.sh bundles it, and each
// node script (.mjs) has its imports resolved. The C++ benchmarks are built with the test build.
//
//   node bench/check-entries.mjs      prints one "ok:" line, or a FAILED line per entry; exit 1 then
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { bundleEntry, uiPackage } from './bundle.mjs';

const benchDir = fileURLToPath(new URL('.', import.meta.url));
const projectDir = join(benchDir, '..');

const files = readdirSync(benchDir, { recursive: true, withFileTypes: true })
  .filter((entry) => entry.isFile())
  .map((entry) => join(entry.parentPath ?? entry.path, entry.name))
  .sort();
const pages = files.filter((file) => file.endsWith('.tsx'));
const scripts = files.filter((file) => file.endsWith('.mjs'));

const { rolldown } = await uiPackage('rolldown');
/** Resolves every relative import of `file`, and theirs; packages and node's own modules stay outside. */
async function resolveImports(file) {
  const bundle = await rolldown({ input: file, platform: 'node', logLevel: 'silent', external: (id) => !/^[./]/.test(id) });
  try {
    await bundle.generate({ format: 'es' });
  } finally {
    await bundle.close();
  }
}

const out = mkdtempSync(join(tmpdir(), 'vorn-bench-entries-'));
const failures = [];
try {
  for (const [index, page] of pages.entries()) {
    try {
      await bundleEntry({ entry: page, outDir: join(out, String(index)), fileName: 'entry' });
    } catch (error) {
      failures.push([page, error]);
    }
  }
  for (const script of scripts) {
    try {
      await resolveImports(script);
    } catch (error) {
      failures.push([script, error]);
    }
  }
} finally {
  rmSync(out, { recursive: true, force: true });
}

// The bundler's message opens with a count; its first finding says what broke.
const finding = (message) => {
  const lines = message.split('\n').map((line) => line.trim()).filter(Boolean);
  return lines.find((line) => line.startsWith('[')) ?? lines[0] ?? 'failed';
};
for (const [file, error] of failures) {
  process.stdout.write(`FAILED: ${relative(projectDir, file)}: ${finding(String(error?.message ?? error))}\n`);
}
if (failures.length > 0) process.exit(1);
process.stdout.write(`ok: the benchmarks' entries build (${pages.length} page bundles, ${scripts.length} node scripts)\n`);
