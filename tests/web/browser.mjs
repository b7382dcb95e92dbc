// SPDX-License-Identifier: MIT
// The system's Chromium, headless, driven by Playwright's core (which brings no browser of its
// own): found as LESOMATIK_CHROMIUM or as chromium on PATH.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function chromiumPath() {
  if (process.env.LESOMATIK_CHROMIUM) return process.env.LESOMATIK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium: install it (scripts/setup.sh) or set LESOMATIK_CHROMIUM');
}

export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // The machine's network is closed: Chromium's own background connections stay off.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-default-apps'],
  });
}

// A browser context as a reader's: touch as well as a mouse, downloads taken, and window.print
// noted rather than run (headless Chromium has no print dialog): each call records the pages
// of the print view as they stand.
export async function readerContext(browser, options = {}) {
  const context = await browser.newContext({
    viewport: { width: 960, height: 760 },
    hasTouch: true,
    acceptDownloads: true,
    ...options,
  });
  await context.addInitScript(() => {
    window.__prints = [];
    window.print = () =>
      window.__prints.push(Array.from(document.querySelectorAll('#printout pre'), (p) => p.textContent));
  });
  return context;
}

// Waits until the program waits for input or has ended, and the page's own follow-ups (the
// print dialog, a download) have run; then gives the screen in the page's video memory. Input
// is handled as it comes, so this is mostly one look.
export async function settle(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const look = () =>
          window.lesomatik && ['waiting', 'ended', 'failed'].includes(window.lesomatik.state)
            ? resolve(window.lesomatik.snapshot())
            : setTimeout(look, 2);
        setTimeout(look, 0);
      }),
  );
}
