// SPDX-License-Identifier: MIT
// ESLint's recommended rules over the tree's JavaScript (scripts/lint.sh js runs it from the
// root). The web page's parts (frontends/web/*.js) are one script once the page is made, so
// each part sees the top-level names the others declare as globals, and top-level names that
// only another part uses are not unused.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import js from '@eslint/js';
import globals from 'globals';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const partsDir = path.join(root, 'frontends/web');
const parts = fs.readdirSync(partsDir).filter((f) => f.endsWith('.js')).sort();

// The names a part declares at its top level: class, function, const, let and var.
function topLevelNames(file) {
  const text = fs.readFileSync(path.join(partsDir, file), 'utf8');
  const names = [];
  for (const m of text.matchAll(/^(?:async\s+)?(?:class|function\*?|const|let|var)\s+([A-Za-z_$][\w$]*)/gm)) {
    names.push(m[1]);
  }
  return names;
}
const declared = Object.fromEntries(parts.map((f) => [f, topLevelNames(f)]));

export default [
  { ignores: ['**/node_modules/**', 'build*/**'] },
  js.configs.recommended,
  // A caught error may go unnamed only from ES2019 on; the feature check must parse in older
  // browsers to tell them what they lack, so an unused catch binding is no fault.
  { rules: { 'no-unused-vars': ['error', { caughtErrors: 'none' }] } },
  ...parts.map((file) => ({
    files: [`frontends/web/${file}`],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        ...Object.fromEntries(
          parts.filter((f) => f !== file).flatMap((f) => declared[f]).map((name) => [name, 'readonly'])),
      },
    },
    rules: { 'no-unused-vars': ['error', { vars: 'local', caughtErrors: 'none' }] },
  })),
  {
    // Node's scripts, with the browser's globals in what they hand the page to run.
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
];
