// SPDX-License-Identifier: MIT
// Plays scenario jobs on the programs' pages in one headless Chromium, with real key, mouse and
// touch events, and writes what each page showed and did: the screen read back from its video
// memory before each step and at the end, the console, the printer, the print dialog's pages,
// the downloads, the exit and every request the page made.
//
//   node scenario_driver.mjs JOBS.json RESULTS.json
//
// A job: { name, url, steps: [[action, ...], ...], screenshot } (screenshot: a PNG file for the
// screen before the first step, or null). An action is one of
// { key: "PageDown" } (Playwright's key names), { text: "S" }, { tap: true } (a left click by
// touch), { right: true } (a click of the right button), { rows: n } (the mouse moved n text
// rows down, or up when n < 0).
import { readFile, writeFile } from 'node:fs/promises';
import { launch, readerContext, settle } from './browser.mjs';

const [jobsFile, resultsFile] = process.argv.slice(2);
const jobs = JSON.parse(await readFile(jobsFile, 'utf8'));

// One page plays the jobs one after the other, each loaded anew.
async function play(page, job) {
  const errors = [];
  const requests = [];
  const downloads = [];
  const listeners = {
    pageerror: (e) => errors.push(`page error: ${e.message}`),
    console: (m) => m.type() === 'error' && errors.push(`console: ${m.text()}`),
    request: (r) => requests.push(r.url()),
    download: (d) => downloads.push(d),
  };
  for (const [event, listener] of Object.entries(listeners)) page.on(event, listener);
  try {
    await page.goto(job.url);
    await settle(page);
    const box = await page.locator('#screen').boundingBox();
    const x = box.x + box.width / 2;
    let y = box.y + box.height / 2;
    await page.mouse.move(x, y); // where the pointer is; no motion yet
    const snapshots = [];
    // The first page as the reader sees it, kept as an artefact of the run.
    if (job.screenshot) await page.screenshot({ path: job.screenshot });
    for (const step of job.steps) {
      snapshots.push(await settle(page));
      for (const action of step) {
        if (action.key) await page.keyboard.press(action.key);
        else if (action.text) await page.keyboard.type(action.text);
        else if (action.tap) await page.touchscreen.tap(x, y);
        else if (action.right) await page.mouse.click(x, y, { button: 'right' });
        else if (action.rows) {
          y += (action.rows * box.height) / 25;
          await page.mouse.move(x, y);
        } else throw new Error(`unknown action ${JSON.stringify(action)}`);
      }
    }
    snapshots.push(await settle(page));
    const state = await page.evaluate(() => ({
      state: window.lesomatik.state,
      exit: window.lesomatik.exit,
      console: window.lesomatik.console(),
      printer: window.lesomatik.printer(),
      prints: window.__prints,
    }));
    const files = [];
    for (const d of downloads) {
      files.push({ name: d.suggestedFilename(), bytes: [...(await readFile(await d.path()))] });
    }
    return { name: job.name, snapshots, files, requests, errors, ...state };
  } catch (e) {
    return { name: job.name, errors: [...errors, `driver: ${e.message}`], requests };
  } finally {
    for (const [event, listener] of Object.entries(listeners)) page.off(event, listener);
  }
}

// A few pages play at once, each its share of the jobs in turn: loading a page is mostly waiting.
const PAGES = Math.max(1, Math.min(3, Number(process.env.LESOMATIK_WEB_PAGES) || 3));
const browser = await launch();
const results = new Array(jobs.length);
try {
  const context = await readerContext(browser);
  let next = 0;
  await Promise.all(
    Array.from({ length: PAGES }, async () => {
      const page = await context.newPage();
      while (next < jobs.length) {
        const i = next++;
        results[i] = await play(page, jobs[i]);
      }
    }),
  );
} finally {
  await browser.close();
}
await writeFile(resultsFile, JSON.stringify(results));
