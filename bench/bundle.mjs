// A page benchmark's entry, bundled with React into one module that plain node imports (format
// "es"), or into one classic script a file:// page loads (format "iife", exposed as `name`).
// Every page benchmark's run.sh bundles its entry this way, and `make test` builds each entry alike
// (check-entries.mjs), so that page code moving away breaks the build there.
//
//   node bench/bundle.mjs ENTRY OUT_DIR FILE_NAME [es|iife]
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const uiDir = fileURLToPath(new URL('../ui/', import.meta.url));

/** The page's own tools, from its node_modules (this folder has none). */
export function uiPackage(name) {
  return import(pathToFileURL(createRequire(resolve(uiDir, 'package.json')).resolve(name)).href);
}

/** Bundles `entry` into `outDir`/`fileName` (".js" added), as the benchmarks run it. */
export async function bundleEntry({ entry, outDir, fileName, format = 'es' }) {
  const { build } = await uiPackage('vite');
  const ui = uiDir.replace(/\/$/, '');
  await build({
    configFile: false,
    root: ui,
    logLevel: 'error',
    // One React for the page code and the entry, whichever folder imports it.
    resolve: { alias: [{ find: /^(react|react-dom)(\/.*)?$/, replacement: `${ui}/node_modules/$1$2` }] },
    define: {
      __SITE_URL__: JSON.stringify('https://servers.vorn.example'),
      __FORUM_URL__: JSON.stringify('https://forum.vorn.example'),
      __UPDATE_URL__: JSON.stringify('https://update.vorn.example'),
      'process.env.NODE_ENV': JSON.stringify('production'),
    },
    build: {
      outDir,
      emptyOutDir: true,
      minify: format === 'iife',
      lib: { entry: resolve(entry), formats: [format], name: fileName, fileName: () => `${fileName}.js` },
    },
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [entry, outDir, fileName, format = 'es'] = process.argv.slice(2);
  if (!entry || !outDir || !fileName || !['es', 'iife'].includes(format)) {
    process.stderr.write('usage: node bench/bundle.mjs ENTRY OUT_DIR FILE_NAME [es|iife]\n');
    process.exit(2);
  }
  await bundleEntry({ entry, outDir, fileName, format });
}
