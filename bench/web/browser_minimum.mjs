// SPDX-License-Identifier: MIT
// The oldest browser versions that have everything the page uses, from MDN's compatibility data
// (@mdn/browser-compat-data, in tests/web's lock file): for each feature the page relies on, the
// version that added it; the minimum is the latest of them per browser. The README's minimum
// versions are this script's answer.
//
//   node bench/web/browser_minimum.mjs
import { readFileSync } from 'node:fs';

const data = JSON.parse(readFileSync(new URL('../../tests/web/node_modules/@mdn/browser-compat-data/data.json',
  import.meta.url), 'utf8'));

// What the page uses, as MDN's data names it.
const FEATURES = [
  // The module is WebAssembly 1.0 (wasm-opt validates it with no feature beyond it).
  'webassembly.api.compile_static',
  'webassembly.api.instantiate_static',
  'webassembly.api.Module.imports_static',
  'api.DecompressionStream',
  'javascript.builtins.Object.hasOwn',
  'http.headers.Content-Security-Policy.script-src.wasm-unsafe-eval',
  'javascript.operators.import',
  'javascript.operators.optional_chaining',
  'javascript.operators.nullish_coalescing',
  'api.ResizeObserver',
  'api.Element.replaceChildren',
  'api.Blob.stream',
  'api.InputEvent.inputType',
  'api.Element.compositionend_event',
  'api.HTMLElement.focus.options_preventScroll_parameter',
  'css.properties.aspect-ratio',
  'css.properties.inset',
  'css.types.min',
  'css.types.max',
  'css.properties.touch-action.pinch-zoom',
  'css.selectors.focus-visible',
];
const BROWSERS = { chrome: 'Chrome', edge: 'Edge', firefox: 'Firefox', safari: 'Safari' };

const version = (support) => {
  const entry = Array.isArray(support) ? support.find((s) => !s.prefix && !s.flags && !s.alternative_name) : support;
  const added = entry?.version_added;
  if (typeof added !== 'string') return null;
  return added.replace(/^≤/, '');
};
const newer = (a, b) => {
  const [x, y] = [a, b].map((v) => v.split('.').map(Number));
  for (let i = 0; i < Math.max(x.length, y.length); ++i) {
    if ((x[i] || 0) !== (y[i] || 0)) return (x[i] || 0) > (y[i] || 0) ? a : b;
  }
  return a;
};

const minimum = {};
const lines = [];
for (const path of FEATURES) {
  const node = path.split('.').reduce((n, key) => n?.[key], data);
  if (!node?.__compat) throw new Error(`MDN's data has no ${path}`);
  const versions = Object.keys(BROWSERS).map((b) => [b, version(node.__compat.support[b])]);
  for (const [b, v] of versions) {
    if (v === null) throw new Error(`${path}: no version for ${b}`);
    minimum[b] = minimum[b] ? newer(minimum[b], v) : v;
  }
  lines.push(`${path}: ${versions.map(([b, v]) => `${BROWSERS[b]} ${v}`).join(', ')}`);
}
console.log(lines.join('\n'));
console.log(`minimum: ${Object.entries(BROWSERS).map(([b, name]) => `${name} ${minimum[b]}`).join(', ')}`);
