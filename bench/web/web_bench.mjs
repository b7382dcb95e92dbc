// SPDX-License-Identifier: MIT
// The web pages' figures, as rows of scripts/bench.sh's table (tab-separated: "row", figure,
// ours, peer, ratio, target, verdict). Each delivered page is measured with its document, and
// pageview-info.html beside a plain <pre> page of the same document (its lines as the screen
// shows them), in the same headless Chromium run: the bytes and the gzipped bytes, the first
// contentful paint, and the time from a PgDn key event to the next animation frame.
//
//   node bench/web/web_bench.mjs BUILD_DIR
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, readerContext, settle } from '../../tests/web/browser.mjs';

const build = resolve(process.argv[2] || 'build');
const source = resolve(new URL('../..', import.meta.url).pathname);
const PAGE_LIMIT = 100 * 1024;
const LOADS = 30;
const ROUNDS = 10; // of 21 page flips each, as the terminal figures flip pageview-info
const TARGETS = { paint: 1.2, key: 1.2, bytes: 2, gzipped: 3 };
const rows = [];
const row = (figure, ours, peer, ratio, target, verdict) =>
  rows.push(['row', figure, ours, peer, ratio, target, verdict].join('\t'));

function quartiles(values) {
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => {
    const i = (v.length - 1) * q;
    const lo = Math.floor(i);
    return v[lo] + (v[Math.ceil(i)] - v[lo]) * (i - lo);
  };
  return [at(0.25), at(0.5), at(0.75)];
}
const timed = (values, digits) => {
  const [q1, median, q3] = quartiles(values).map((x) => x.toFixed(digits));
  return `${median} (${q1}–${q3})`;
};
const median = (values) => quartiles(values)[1];
const verdict = (ratio, target) => (ratio <= target ? 'met' : 'MISSED');

// ---- the pages' bytes
const deliveries = ['pageview-info', 'pageview-handbuch', 'pageview-share', 'pageview-bestell', 'listview',
  'listprint'];
for (const delivery of deliveries) {
  const bytes = statSync(join(build, 'web', `${delivery}.html`)).size;
  row(`web page ${delivery}.html with its document, bytes`, `${bytes}`, '—', '—', `<= ${PAGE_LIMIT}`,
    verdict(bytes, PAGE_LIMIT));
}

// The baseline: the document as a plain page, its lines as the screen shows them.
const scratch = mkdtempSync(join(tmpdir(), 'lesomatik-web-bench-'));
const escape = (t) => t.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const lines = readFileSync(join(source, 'documents', 'info.txt'), 'utf8').replace(/\n$/, '').split('\n')
  .map((l) => l.replace(/\t/g, ' '.repeat(8)).replace(/[αΓ]/g, ''));
const prePage = join(scratch, 'info-pre.html');
writeFileSync(prePage, `<!DOCTYPE html>\n<html lang="de">\n<head>\n<meta charset="utf-8">\n`
  + `<meta name="viewport" content="width=device-width, initial-scale=1">\n<title>pageview-info</title>\n`
  + `</head>\n<body>\n<pre>${escape(lines.join('\n'))}\n</pre>\n</body>\n</html>\n`);
const ourPage = join(build, 'web', 'pageview-info.html');
const ourFile = readFileSync(ourPage);
const preFile = readFileSync(prePage);
const ourGzip = gzipSync(ourFile, { level: 9 }).length;
const preGzip = gzipSync(preFile, { level: 9 }).length;
const viewBytes = (() => {
  const text = ourFile.toString('utf8');
  return Buffer.byteLength(text.slice(text.indexOf('<!--LESOMATIK-TEXT-->'), text.indexOf('<!--/LESOMATIK-TEXT-->')));
})();
let ratio = ourFile.length / preFile.length;
row(`web page bytes: pageview-info.html (of it the text view ${viewBytes}) against a plain <pre> page of its document`,
  `${ourFile.length}`, `${preFile.length}`, ratio.toFixed(2), `<= ${TARGETS.bytes} x <pre>`, verdict(ratio, TARGETS.bytes));
ratio = ourGzip / preGzip;
row('web page bytes gzipped (zlib level 9): pageview-info.html against the <pre> page', `${ourGzip}`, `${preGzip}`,
  ratio.toFixed(2), `<= ${TARGETS.gzipped} x <pre>`, verdict(ratio, TARGETS.gzipped));

// ---- times in Chromium, the two pages one after the other in one run
const keyFrames = () => {
  window.__keyFrames = [];
  window.addEventListener('keydown', (e) => {
    const at = e.timeStamp;
    requestAnimationFrame(() => window.__keyFrames.push(performance.now() - at));
  }, true);
};
const browser = await launch();
try {
  const contexts = {};
  const pages = {};
  for (const [name, file] of [['ours', ourPage], ['pre', prePage]]) {
    contexts[name] = await readerContext(browser);
    await contexts[name].addInitScript(keyFrames);
    pages[name] = { page: await contexts[name].newPage(), url: `file://${file}` };
  }
  const ready = async (name) => {
    const { page } = pages[name];
    if (name === 'ours') await settle(page);
    else await page.waitForLoadState('load');
  };
  const paints = { ours: [], pre: [] };
  const firstFrames = [];
  const pairs = [];
  for (let i = 0; i <= LOADS; ++i) {
    const got = {};
    for (const name of ['ours', 'pre']) {
      const { page, url } = pages[name];
      await page.goto(url);
      await ready(name);
      got[name] = await page.evaluate(() => new Promise((done) => {
        const look = () => {
          const paint = performance.getEntriesByName('first-contentful-paint')[0];
          if (paint) done(paint.startTime);
          else setTimeout(look, 5);
        };
        look();
      }));
      if (name === 'ours') {
        await page.waitForFunction(() => window.lesomatik.timing.firstPresented !== null);
        if (i > 0) firstFrames.push(await page.evaluate(() => window.lesomatik.timing.firstPresented));
      }
    }
    if (i === 0) continue; // the first load warms the browser's caches
    paints.ours.push(got.ours);
    paints.pre.push(got.pre);
    pairs.push(got.ours / got.pre);
  }
  ratio = median(pairs);
  row(`web first contentful paint: pageview-info.html against the <pre> page, ms (${LOADS} loads each, alternating)`,
    timed(paints.ours, 1), timed(paints.pre, 1), ratio.toFixed(2), `<= ${TARGETS.paint} x <pre>`,
    verdict(ratio, TARGETS.paint));
  row(`web start-up: navigation to the animation frame after the first complete screen, ms (${LOADS} loads)`,
    timed(firstFrames, 1), '—', '—', 'report', 'reported');

  const keys = { ours: [], pre: [] };
  for (const name of ['ours', 'pre']) {
    const { page } = pages[name];
    for (let round = 0; round < ROUNDS; ++round) {
      await page.keyboard.press('Home');
      await ready(name === 'ours' ? 'ours' : 'pre');
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
      await page.evaluate(() => (window.__keyFrames = []));
      for (let flip = 0; flip < 21; ++flip) {
        const before = await page.evaluate(() => window.__keyFrames.length);
        await page.keyboard.press('PageDown');
        await page.waitForFunction((n) => window.__keyFrames.length > n, before);
      }
      keys[name].push(...(await page.evaluate(() => window.__keyFrames)));
    }
  }
  ratio = median(keys.ours) / median(keys.pre);
  row(`web key to frame: PgDn's event to the next animation frame, pageview-info.html against the <pre> page, ms (${keys.ours.length} keys each)`,
    timed(keys.ours, 2), timed(keys.pre, 2), ratio.toFixed(2), `<= ${TARGETS.key} x <pre>`,
    verdict(ratio, TARGETS.key));
  rows.push(`note\tWeb figures: ${browser.version()} headless (Playwright's core), a 960x760 window; ours redraws the screen in the key's own event, before that frame; the <pre> page scrolls.`);
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
console.log(rows.join('\n'));
