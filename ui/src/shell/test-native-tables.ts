// Test helper: the native command table and permission table as their C++ sources declare them,
// read without a build. Throws when a source no longer has the shape it reads, so a reshaped
// table fails the contract test rather than passing it empty.
//
//   const commands = readNativeCommands(repoRoot);   // Map { 'query_server_a2s' => ['ip', 'port'], ... }
//   const granted = readGrantedServiceKeys(repoRoot); // Set { 'plugin:dialog|save', ... }
//   const http = readHttpServiceLimits(repoRoot);     // { defaultTimeoutMs: 60000, timedOutTexts: [...] }

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const COMMAND_TABLE = 'src/app/program_commands.cpp';
const PERMISSION_TABLE = 'src/permissions/program_permission_table.cpp';
const FETCH_TYPES = 'src/services/http/fetch_types.hpp';
const FETCH = 'src/services/http/curl_fetch.cpp';

// Comments go, strings (raw ones too) stay whole, so a "//" inside a text is kept.
const STRING_OR_COMMENT = /R"([^(\s]*)\([\s\S]*?\)\1"|"(?:\\.|[^"\\\n])*"|\/\/[^\n]*|\/\*[\s\S]*?\*\//g;

function withoutComments(code: string): string {
  return code.replace(STRING_OR_COMMENT, (token) => (token.startsWith('/') ? '' : token));
}

function programSources(root: string): Map<string, string> {
  const sources = new Map<string, string>();
  const walk = (dir: string) => {
    for (const entry of readdirSync(join(root, dir), { withFileTypes: true })) {
      const path = `${dir}/${entry.name}`;
      if (entry.isDirectory()) {
        if (entry.name !== 'test_support') walk(path);
      } else if (/\.(cpp|hpp)$/.test(entry.name) && !entry.name.endsWith('_test.cpp')) {
        sources.set(path, withoutComments(readFileSync(join(root, path), 'utf8')));
      }
    }
  };
  walk('src');
  return sources;
}

// Every match of `pattern` over the sources, with the file it is in.
function findAll(sources: Map<string, string>, pattern: RegExp): { path: string; match: RegExpExecArray }[] {
  const found: { path: string; match: RegExpExecArray }[] = [];
  for (const [path, code] of sources) {
    for (const match of code.matchAll(new RegExp(pattern.source, 'g'))) found.push({ path, match });
  }
  return found;
}

function the<T>(items: T[], what: string): T {
  if (items.length !== 1) throw new Error(`${items.length} definitions of ${what} in the native sources, expected 1`);
  return items[0];
}

const lastName = (qualified: string) => qualified.split('::').pop() ?? qualified;

// The JSON keys of an arguments struct, in the order of its keys().
function argumentKeys(sources: Map<string, string>, type: string): string[] {
  if (type === 'NoArguments') return [];
  const keys = findAll(sources, new RegExp(String.raw`Key<${type}>\s*\{\s*"([^"]*)"`));
  const files = new Set(keys.map((key) => key.path));
  if (files.size !== 1) throw new Error(`the keys of ${type} are in ${files.size} native files, expected 1`);
  return keys.map((key) => key.match[1]);
}

/** Each command of the program's table with its argument keys in order. */
export function readNativeCommands(root: string): Map<string, string[]> {
  const sources = programSources(root);
  const table = sources.get(COMMAND_TABLE);
  const lists = table
    ?.match(/make_command_table\(([^)]*)\)/)?.[1]
    .split(',')
    .map((list) => lastName(list.trim()));
  if (!lists?.length) throw new Error(`no make_command_table(...) in ${COMMAND_TABLE}`);

  const commands = new Map<string, string[]>();
  for (const list of lists) {
    const body = the(findAll(sources, new RegExp(String.raw`std::array\s+${list}\s*\{([\s\S]*?)\};`)), list).match[1];
    const entries = [...body.matchAll(/\b(?:worker|pool|window)_command<([\w:]+)>\(\s*"([^"]*)"/g)];
    if (entries.length === 0) throw new Error(`no command entries in ${list}`);
    for (const [, qualifiedFunction, name] of entries) {
      const fn = lastName(qualifiedFunction);
      const declared = findAll(sources, new RegExp(String.raw`CommandResult\s+${fn}\s*\(\s*([\w:]+)\s+const\s*&`));
      const types = new Set(declared.map((d) => lastName(d.match[1])));
      const type = the([...types], `the arguments of ${fn}`);
      if (commands.has(name)) throw new Error(`the native table lists ${name} twice`);
      commands.set(name, argumentKeys(sources, type));
    }
  }
  return commands;
}

/** The service keys ("plugin:<group>|<command>") the program's permission table grants. */
export function readGrantedServiceKeys(root: string): Set<string> {
  const code = withoutComments(readFileSync(join(root, PERMISSION_TABLE), 'utf8'));
  const lists = new Map<string, string[]>();
  for (const [, name, body] of code.matchAll(/std::string_view\s+(\w+)\[\]\s*=\s*\{([^}]*)\}/g)) {
    lists.set(
      name,
      [...body.matchAll(/"([^"]*)"/g)].map((m) => m[1]),
    );
  }
  const groups = code.match(/GrantedGroup\s+\w+\[\]\s*=\s*\{([\s\S]*?)\};/)?.[1];
  if (!groups) throw new Error(`no granted groups in ${PERMISSION_TABLE}`);
  const keys = new Set<string>();
  for (const [, group, list] of groups.matchAll(/\{\s*"([^"]+)"\s*,\s*(\w+)\s*\}/g)) {
    const names = lists.get(list);
    if (!names) throw new Error(`the group ${group} names a list ${list} that ${PERMISSION_TABLE} does not hold`);
    for (const name of names) keys.add(`plugin:${group}|${name}`);
  }
  for (const [, key] of code.matchAll(/SecondGrant\s*\{\s*"([^"]+)"/g)) keys.add(key);
  if (keys.size === 0) throw new Error(`no granted keys in ${PERMISSION_TABLE}`);
  return keys;
}

/**
 * The HTTP service's own limit for a caller that sends none, and every text it refuses an exchange
 * with at a limit: the time-out errors it makes and the one it words curl's time-out as.
 */
export function readHttpServiceLimits(root: string): { defaultTimeoutMs: number; timedOutTexts: string[] } {
  const types = withoutComments(readFileSync(join(root, FETCH_TYPES), 'utf8'));
  const request = types.match(/struct\s+FetchRequest\s*\{([\s\S]*?)\n\};/)?.[1];
  const timeout = request?.match(/std::chrono::milliseconds\s+timeout\s*\{\s*([\d']+)\s*\}/)?.[1];
  if (!timeout) throw new Error(`no FetchRequest with a timeout in milliseconds in ${FETCH_TYPES}`);

  const fetch = withoutComments(readFileSync(join(root, FETCH), 'utf8'));
  const made = [...fetch.matchAll(/make_error\(\s*ErrorCode::Timeout\s*,\s*"([^"]*)"\s*\)/g)].map((m) => m[1]);
  const worded = [...fetch.matchAll(/case\s+CURLE_OPERATION_TIMEDOUT\s*:\s*return\s+"([^"]*)"/g)].map((m) => m[1]);
  if (made.length === 0 || worded.length !== 1) throw new Error(`no time-out texts of the shape expected in ${FETCH}`);
  return { defaultTimeoutMs: Number(timeout.replaceAll("'", '')), timedOutTexts: [...made, ...worded] };
}
