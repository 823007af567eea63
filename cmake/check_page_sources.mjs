// Parses each injected script and style sheet the way a page would, and fails on the first that
// does not parse: scripts as classic scripts (so `node --check` rules), styles with lightningcss
// from the page's packages, when they are installed.
//   node cmake/check_page_sources.mjs src/browser/tab_manager.js src/browser/tab_manager.css
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import vm from 'node:vm';

const modules = process.env.VORN_PAGE_MODULES;
let lightningcss = null;
if (modules) {
  try {
    lightningcss = createRequire(path.join(modules, 'noop.js'))('lightningcss');
  } catch {
    lightningcss = null;
  }
}

let failed = 0;
for (const file of process.argv.slice(2)) {
  const text = readFileSync(file, 'utf8');
  try {
    if (file.endsWith('.js')) {
      new vm.Script(text, { filename: file });
    } else if (file.endsWith('.css')) {
      if (!lightningcss) {
        console.log(`skipped ${file}: lightningcss is not installed`);
        continue;
      }
      const { warnings } = lightningcss.transform({ filename: file, code: Buffer.from(text), errorRecovery: false });
      if (warnings.length > 0) throw new Error(warnings.map((w) => w.message).join('; '));
    } else {
      throw new Error('neither a script nor a style sheet');
    }
    console.log(`ok ${file}`);
  } catch (error) {
    failed += 1;
    console.error(`${file}: ${error.message}`);
  }
}
process.exit(failed === 0 ? 0 : 1);
