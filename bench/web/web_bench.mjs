// SPDX-License-Identifier: MIT
// The web pages' figures, as rows of scripts/bench.sh's table (tab-separated: "row", figure,
// ours, peer, ratio, target, verdict): the size of each program's page without a document, and
// in headless Chromium the time from a page's navigation to its first complete frame and from
// a key to the frame it makes.
//
//   node bench/web/web_bench.mjs BUILD_DIR
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launch, readerContext, settle } from '../../tests/web/browser.mjs';

const build = process.argv[2] || 'build';
const PAGE_LIMIT = 100 * 1024;
const LOADS = 30;
const ROUNDS = 10; // of 21 page flips each, as the terminal figures flip pageview-info
const rows = [];
const row = (figure, ours, target, verdict) => rows.push(['row', figure, ours, '—', '—', target, verdict].join('\t'));

function quartiles(values) {
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => {
    const i = (v.length - 1) * q;
    const lo = Math.floor(i);
    return v[lo] + (v[Math.ceil(i)] - v[lo]) * (i - lo);
  };
  return [at(0.25), at(0.5), at(0.75)];
}
const ms = (values, digits = 1) => {
  const [q1, median, q3] = quartiles(values).map((x) => x.toFixed(digits));
  return `${median} (${q1}–${q3})`;
};

// ---- sizes: the page runtimes (no document) and what the module takes of them
for (const program of ['pageview', 'listview', 'listprint']) {
  const file = join(build, 'lib', 'lesomatik', 'web', `${program}.html`);
  const bytes = statSync(file).size;
  const text = readFileSync(file, 'latin1');
  const module = /id="lesomatik-module"[^>]*>([^<]*)</.exec(text)[1].length;
  const wasm = statSync(join(build, 'web', `${program}.wasm`)).size;
  row(`web page of ${program} without a document, bytes (of it the module: ${wasm} bytes of WebAssembly, gzip and base64 ${module})`,
    `${bytes}`, `<= ${PAGE_LIMIT}`, bytes <= PAGE_LIMIT ? 'met' : 'MISSED');
}
for (const delivery of ['pageview-info', 'listview']) {
  row(`web page ${delivery}.html with its document, bytes`, `${statSync(join(build, 'web', `${delivery}.html`)).size}`,
    'report', 'reported');
}

// ---- times in Chromium
const browser = await launch();
try {
  const context = await readerContext(browser);
  const page = await context.newPage();
  const url = `file://${join(process.cwd(), build, 'web', 'pageview-info.html')}`;
  const drawn = [];
  const presented = [];
  for (let i = 0; i <= LOADS; ++i) {
    await page.goto(url);
    await settle(page);
    await page.waitForFunction(() => window.lesomatik.timing.firstPresented !== null);
    const t = await page.evaluate(() => window.lesomatik.timing);
    if (i === 0) continue; // the first load warms the browser's caches
    drawn.push(t.firstFrame);
    presented.push(t.firstPresented);
  }
  row(`web start-up: navigation of pageview-info.html to its first complete frame drawn, ms (${LOADS} loads)`,
    ms(drawn), 'report', 'reported');
  row(`web start-up: navigation to the animation frame after it, ms (${LOADS} loads)`, ms(presented), 'report',
    'reported');

  const keyDrawn = [];
  const keyPresented = [];
  for (let round = 0; round < ROUNDS; ++round) {
    await page.keyboard.press('Home');
    await settle(page);
    for (let flip = 0; flip < 21; ++flip) {
      await page.evaluate(() => (window.lesomatik.timing.keyToPresented = null));
      await page.keyboard.press('PageDown');
      await page.waitForFunction(() => window.lesomatik.timing.keyToPresented !== null);
      const t = await page.evaluate(() => window.lesomatik.timing);
      keyDrawn.push(t.keyToFrame);
      keyPresented.push(t.keyToPresented);
    }
  }
  row(`web key to frame: PgDn (its event) to the new page drawn, ms (${keyDrawn.length} keys)`, ms(keyDrawn, 2),
    'report', 'reported');
  row(`web key to frame: PgDn to the animation frame after it, ms (${keyPresented.length} keys)`,
    ms(keyPresented, 2), 'report', 'reported');
  rows.push(`note\tWeb figures: ${browser.version()} headless (Playwright's core), a 960x760 window; a frame is drawn when the program waits for its next key.`);
} finally {
  await browser.close();
}
console.log(rows.join('\n'));
