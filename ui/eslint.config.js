// Lint for the page. Besides the usual TypeScript and hook rules it keeps the folders apart:
// core and shell import no feature, and a feature reaches another only through its index.ts.
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import { importX } from 'eslint-plugin-import-x';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import globals from 'globals';

// The lower layers: they serve every feature and may import none.
const LAYERS = ['core', 'shell'];
// The features, and the page root that composes them.
const FEATURES = ['accounts', 'app', 'favorites', 'forum', 'monitor', 'servers', 'settings', 'update'];

const src = (folder) => `./src/${folder}`;

const boundaryZones = [
  ...LAYERS.map((layer) => ({
    target: src(layer),
    from: FEATURES.map(src),
    message: 'core and shell serve the features and import none of them.',
  })),
  { target: src('shell'), from: src('core'), message: 'shell is the bridge below core.' },
  ...FEATURES.map((feature) => ({
    target: FEATURES.filter((other) => other !== feature).map(src),
    from: src(feature),
    except: ['./index.ts', './testing.ts'],
    message: `Import ${feature} through its index.ts (its testing.ts from tests).`,
  })),
];

export default tseslint.config(
  { ignores: ['dist/**', 'dist-*/**', 'node_modules/**', 'test-results/**', 'playwright-report/**'] },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    files: ['**/*.{js,mjs,ts,tsx}'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
  {
    files: ['src/**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks, 'import-x': importX },
    settings: {
      // Without these no-cycle reads no TypeScript module and reports nothing.
      'import-x/extensions': ['.ts', '.tsx', '.js', '.mjs'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import-x/resolver-next': [createTypeScriptImportResolver({ project: './tsconfig.json' })],
    },
    rules: {
      ...reactHooks.configs.recommended.rules,
      // Compiler-oriented checks that flag the page's deliberate effect and ref patterns; left off
      // until those components are reworked.
      'react-hooks/set-state-in-effect': 'off',
      'react-hooks/refs': 'off',
      'react-hooks/exhaustive-deps': 'error',
      'import-x/no-cycle': 'error',
      'import-x/no-restricted-paths': ['error', { zones: boundaryZones }],
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
      // Settings go through the registry of core/settings, whole records through core/storage;
      // neither throws, and a read falls back to its default.
      'no-restricted-properties': [
        'error',
        ...['getItem', 'setItem', 'removeItem'].map((property) => ({
          object: 'localStorage',
          property,
          message: 'Declare a setting in core/settings/registry.ts; records use core/storage.',
        })),
      ],
      'no-restricted-imports': [
        'error',
        {
          patterns: [{ group: ['**/testing', '**/test-*', '**/core/test/*'], message: 'Test helpers are for tests.' }],
        },
      ],
    },
  },
  {
    // Tests and their helpers: `useSample…` helpers register test hooks, not React hooks, and
    // fakes stand in for globals and keep the element a stub was called on.
    files: [
      'src/**/*.test.{ts,tsx}',
      'src/**/test-*.{ts,tsx}',
      'src/**/testing.ts',
      'src/core/test/**',
      'src/test-setup.ts',
    ],
    rules: {
      'react-hooks/rules-of-hooks': 'off',
      'react-hooks/globals': 'off',
      'no-restricted-properties': 'off',
      '@typescript-eslint/no-this-alias': 'off',
      'no-restricted-imports': 'off',
    },
  },
);
