// @vitest-environment node
// The page's table of commands and services against the native tables, read from both sources:
// a command renamed, a key renamed, added, dropped or moved on either side fails here. So does a
// native value the page keeps a copy of.
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';
import { SERVICE_DEFAULT_TIMEOUT_MS, SERVICE_TIMED_OUT_TEXT } from './http/service-limits';
import { readGrantedServiceKeys, readHttpServiceLimits, readNativeCommands } from './test-native-tables';

const REPO = fileURLToPath(new URL('../../../', import.meta.url));
const TABLE = fileURLToPath(new URL('./commands.ts', import.meta.url));

interface PageEntry {
  name: string;
  args: { key: string; type: string }[];
}

// The entries of one interface of commands.ts as the compiler sees them, aliases resolved.
let program: ts.Program | undefined;

function readPageTable(name: 'Commands' | 'Services'): PageEntry[] {
  program ??= ts.createProgram([TABLE], {
    target: ts.ScriptTarget.ES2022,
    lib: ['lib.es2023.d.ts', 'lib.dom.d.ts'],
    types: [],
    strict: true,
    noEmit: true,
    skipLibCheck: true,
  });
  const checker = program.getTypeChecker();
  const source = program.getSourceFile(TABLE)!;
  const table = source.statements.find(
    (statement): statement is ts.InterfaceDeclaration =>
      ts.isInterfaceDeclaration(statement) && statement.name.text === name,
  );
  if (!table) throw new Error(`commands.ts has no interface ${name}`);
  const typeOf = (symbol: ts.Symbol) => checker.getTypeOfSymbolAtLocation(symbol, table);
  return checker.getPropertiesOfType(checker.getTypeAtLocation(table)).map((entry) => {
    const args = typeOf(entry).getProperty('args');
    if (!args) throw new Error(`${name}.${entry.name} has no args`);
    return {
      name: entry.name,
      args: checker
        .getPropertiesOfType(typeOf(args))
        .map((key) => ({ key: key.name, type: checker.typeToString(typeOf(key)) })),
    };
  });
}

describe('the page table of commands', () => {
  it('names every native command with its keys in order', () => {
    const native = readNativeCommands(REPO);
    const pageKeys = Object.fromEntries(
      readPageTable('Commands').map((entry) => [entry.name, entry.args.map((arg) => arg.key)]),
    );
    expect(pageKeys).toEqual(Object.fromEntries(native));
  });

  it('sends every argument as a text, as the native side takes them', () => {
    const notText = readPageTable('Commands').flatMap((entry) =>
      entry.args.filter((arg) => arg.type !== 'string').map((arg) => `${entry.name}.${arg.key}: ${arg.type}`),
    );
    expect(notText).toEqual([]);
  });
});

describe('the page table of services', () => {
  it('calls only keys the permission table grants', () => {
    const granted = readGrantedServiceKeys(REPO);
    const page = readPageTable('Services').map((entry) => entry.name);
    expect(page.length).toBeGreaterThan(0);
    expect(page.filter((key) => !granted.has(key))).toEqual([]);
  });
});

describe("the page's copies of the HTTP service's own values", () => {
  it('has its bound for a caller that sends none, and the text it ends an exchange with there', () => {
    const native = readHttpServiceLimits(REPO);
    expect(SERVICE_DEFAULT_TIMEOUT_MS).toBe(native.defaultTimeoutMs);
    expect(new Set(native.timedOutTexts)).toEqual(new Set([SERVICE_TIMED_OUT_TEXT]));
  });
});
