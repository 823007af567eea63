// Refuses a page build that is not the eight files the program embeds: index.html, the main bundle,
// the style sheet and the five service modules, which only the bundle loads (each after a
// module-preload link) and which import nothing but the bundle.
//
//   node scripts/check-build.mjs [dist]     exit 1 and one line per problem when the shape is wrong

import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

// Each service module is known by the command keys only it may contain.
export const SERVICE_MODULES = [
  { service: 'dialog', prefix: 'plugin:dialog|', file: /^index-[\w-]+\.js$/ },
  { service: 'opener', prefix: 'plugin:opener|', file: /^index-[\w-]+\.js$/ },
  { service: 'http', prefix: 'plugin:http|', file: /^index-[\w-]+\.js$/ },
  { service: 'event', prefix: 'plugin:event|', file: /^event-[\w-]+\.js$/ },
  { service: 'notification', prefix: 'plugin:notification|', file: /^index-[\w-]+\.js$/ },
];

// The events core stays in the main bundle; this is the DOM event it listens to.
const EVENTS_CORE_MARK = 'vorn-shell-event';

function listFiles(root, dir = root) {
  const found = [];
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) found.push(...listFiles(root, path));
    else found.push(relative(root, path).split(sep).join('/'));
  }
  return found;
}

function tagsOf(html, tag) {
  return [...html.matchAll(new RegExp(`<${tag}\\b([^>]*)>`, 'gi'))].map((m) => ({ attrs: m[1], index: m.index }));
}

function attr(attrs, name) {
  const m = attrs.match(new RegExp(`(?:^|\\s)${name}(?:\\s*=\\s*(?:"([^"]*)"|'([^']*)'|([^\\s"'>]+)))?`, 'i'));
  if (!m) return undefined;
  return m[1] ?? m[2] ?? m[3] ?? '';
}

// Relative module specifiers a script imports, statically or dynamically.
function importsOf(code) {
  const specs = new Set();
  for (const m of code.matchAll(/(?:\bfrom\s*|\bimport\s*\(?\s*)(["'`])(\.{1,2}\/[^"'`]+)\1/g)) specs.add(m[2]);
  return [...specs].map((spec) => spec.replace(/^\.\//, ''));
}

// Rules WebKit tries on every element in its slow path, each costing the cards' style about as much
// as the rest of the sheet: a universal rule for generated content, and a selector wholly inside
// :where() with a combinator (Tailwind's space-y-* and divide-*; flex or grid gaps do the same).
export function costlySelectors(css) {
  const found = [];
  const lists = css.replace(/\/\*[\s\S]*?\*\//g, '').matchAll(/(?:^|[{};])\s*([^{};@][^{};]*)\{/g);
  for (const [, list] of lists) {
    const selectors = list.split(/,(?![^(]*\))/).map((s) => s.trim());
    if (selectors.includes('*') && selectors.some((s) => /^::?(before|after)$/.test(s))) found.push(list.trim());
    else if (selectors.some((s) => /^:where\(.*[\s>+~].*\)$/.test(s) && balancedWhere(s))) found.push(list.trim());
  }
  return found;
}

// True when the :where( that opens the selector is the one that closes it.
function balancedWhere(selector) {
  let depth = 0;
  for (let i = ':where'.length; i < selector.length; i++) {
    if (selector[i] === '(') depth++;
    else if (selector[i] === ')' && --depth === 0) return i === selector.length - 1;
  }
  return false;
}

function checkPageShell(html, files, problems) {
  const order = [];
  const note = (what, index) => {
    if (index !== undefined) order.push({ what, index });
  };

  const metas = tagsOf(html, 'meta');
  const charset = metas.find((m) => attr(m.attrs, 'charset') !== undefined);
  if (attr(charset?.attrs ?? '', 'charset')?.toUpperCase() !== 'UTF-8') problems.push('index.html: no charset "UTF-8"');
  note('charset', charset?.index);

  const links = tagsOf(html, 'link');
  const icon = links.find((l) => attr(l.attrs, 'rel') === 'icon');
  const iconHref = icon ? (attr(icon.attrs, 'href') ?? '') : '';
  if (!icon || !iconHref.endsWith('.svg')) problems.push('index.html: no icon link to an SVG file');
  else if (files.includes(iconHref.replace(/^\//, '')))
    problems.push(`index.html: the icon ${iconHref} must not be an asset`);
  note('icon', icon?.index);

  const viewport = metas.find((m) => attr(m.attrs, 'name') === 'viewport');
  if (attr(viewport?.attrs ?? '', 'content') !== 'width=device-width, initial-scale=1.0') {
    problems.push('index.html: no viewport "width=device-width, initial-scale=1.0"');
  }
  note('viewport', viewport?.index);

  const title = html.match(/<title>([^<]*)<\/title>/i);
  if (title?.[1] !== 'desktop') problems.push('index.html: title is not "desktop"');
  note('title', title?.index);

  const scripts = tagsOf(html, 'script');
  if (scripts.length !== 1)
    problems.push(`index.html: ${scripts.length} script elements, expected the main bundle only`);
  const script = scripts[0];
  const src = script ? attr(script.attrs, 'src') : undefined;
  if (script && (attr(script.attrs, 'type') !== 'module' || attr(script.attrs, 'crossorigin') === undefined || !src)) {
    problems.push('index.html: the main bundle must be a module script with crossorigin and src');
  }
  if (/<script\b[^>]*>[^<]+<\/script>/i.test(html)) problems.push('index.html: inline script');
  if (/<style\b/i.test(html) || /\sstyle\s*=/i.test(html)) problems.push('index.html: inline style');
  note('script', script?.index);

  const sheets = links.filter((l) => attr(l.attrs, 'rel') === 'stylesheet');
  if (sheets.length !== 1) problems.push(`index.html: ${sheets.length} style sheets, expected one`);
  const sheet = sheets[0];
  const href = sheet ? attr(sheet.attrs, 'href') : undefined;
  if (sheet && (attr(sheet.attrs, 'crossorigin') === undefined || !href))
    problems.push('index.html: the style sheet must carry crossorigin and href');
  note('stylesheet', sheet?.index);

  const extraLinks = links.filter((l) => !['icon', 'stylesheet'].includes(attr(l.attrs, 'rel')));
  if (extraLinks.length > 0)
    problems.push(`index.html: unexpected link elements (${extraLinks.map((l) => attr(l.attrs, 'rel')).join(', ')})`);

  const body = html.match(/<body\b[^>]*>([\s\S]*?)<\/body>/i);
  if (!body || !/^\s*<div id="root"><\/div>\s*$/.test(body[1]))
    problems.push('index.html: the body must hold one empty div#root');
  note('body', body?.index);

  const expected = ['charset', 'icon', 'viewport', 'title', 'script', 'stylesheet', 'body'];
  const seen = order.sort((a, b) => a.index - b.index).map((o) => o.what);
  if (seen.length === expected.length && seen.join() !== expected.join())
    problems.push(`index.html: order is ${seen.join(', ')}`);

  return { bundle: src?.replace(/^\//, ''), sheet: href?.replace(/^\//, '') };
}

/** The problems of the build in `dist`, none when it has the embedded shape. */
export function checkBuild(dist) {
  const problems = [];
  let files;
  try {
    files = listFiles(dist).sort();
  } catch (error) {
    return [`cannot read ${dist}: ${error.message}`];
  }
  if (files.length !== 8) problems.push(`${files.length} files, expected 8: ${files.join(', ')}`);
  if (!files.includes('index.html')) return [...problems, 'no index.html'];
  const others = files.filter((f) => f !== 'index.html');
  for (const f of others) {
    if (!/^assets\/[\w-]+-[\w-]+\.(js|css)$/.test(f)) problems.push(`unexpected file ${f}`);
  }

  const html = readFileSync(join(dist, 'index.html'), 'utf8');
  const { bundle, sheet } = checkPageShell(html, files, problems);
  const scripts = others.filter((f) => f.endsWith('.js'));
  const sheets = others.filter((f) => f.endsWith('.css'));
  if (sheets.length !== 1) problems.push(`${sheets.length} style sheets, expected 1`);
  if (sheet && !sheets.includes(sheet)) problems.push(`index.html refers to a missing style sheet ${sheet}`);
  if (sheet && !/^assets\/index-[\w-]+\.css$/.test(sheet))
    problems.push(`style sheet ${sheet} is not named index-<hash>.css`);
  if (sheet && sheets.includes(sheet)) {
    for (const list of costlySelectors(readFileSync(join(dist, sheet), 'utf8')))
      problems.push(`the style sheet makes every element try "${list}"`);
  }
  if (!bundle || !scripts.includes(bundle))
    return [...problems, `index.html refers to a missing main bundle ${bundle}`];
  if (!/^assets\/index-[\w-]+\.js$/.test(bundle)) problems.push(`main bundle ${bundle} is not named index-<hash>.js`);

  const code = new Map(scripts.map((f) => [f, readFileSync(join(dist, f), 'utf8')]));
  const main = code.get(bundle);
  const bundleName = bundle.slice('assets/'.length);
  if (!main.includes(EVENTS_CORE_MARK)) problems.push('the events core is not in the main bundle');
  const mainImports = importsOf(main);

  const modules = scripts.filter((f) => f !== bundle);
  if (modules.length !== 5) problems.push(`${modules.length} script modules besides the bundle, expected 5`);
  for (const expected of SERVICE_MODULES) {
    if (main.includes(expected.prefix))
      problems.push(`the main bundle holds the ${expected.service} service; it must be loaded on demand`);
    const holders = modules.filter((f) => code.get(f).includes(expected.prefix));
    if (holders.length !== 1) {
      problems.push(`${holders.length} modules hold the ${expected.service} service, expected 1`);
      continue;
    }
    const file = holders[0];
    const name = file.slice('assets/'.length);
    if (!expected.file.test(name))
      problems.push(`the ${expected.service} module ${name} is not named like ${expected.file}`);
    if (!mainImports.includes(name))
      problems.push(`the main bundle does not import the ${expected.service} module ${name}`);
    if (!main.includes(`"${file}"`))
      problems.push(`the main bundle does not preload the ${expected.service} module ${name}`);
    const own = importsOf(code.get(file)).filter((spec) => spec !== bundleName);
    if (own.length > 0)
      problems.push(`the ${expected.service} module imports ${own.join(', ')} besides the main bundle`);
  }
  for (const f of modules) {
    if (!SERVICE_MODULES.some((m) => code.get(f).includes(m.prefix))) problems.push(`script ${f} is no service module`);
  }
  const stray = mainImports.filter((spec) => !modules.includes(`assets/${spec}`));
  if (stray.length > 0) problems.push(`the main bundle imports ${stray.join(', ')}`);
  return problems;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dist = process.argv[2] ?? join(fileURLToPath(new URL('..', import.meta.url)), 'dist');
  const problems = checkBuild(dist);
  if (problems.length > 0) {
    console.error(`The page build in ${dist} is not the embedded shape:`);
    for (const p of problems) console.error(`  - ${p}`);
    process.exit(1);
  }
  console.log(`The page build in ${dist} has the embedded shape (8 files).`);
}
