// SPDX-License-Identifier: MIT
// The pages as a reader meets them in headless Chromium: what the screen shows and how (shapes
// that join, the PC's colours, 4:3), the text layer and the live region, the mouse, touch and
// the keys a browser keeps, the end and a new start, the download and the print view, the bell,
// a page served over HTTP, and pages that cannot start.
//
//   LESOMATIK_BUILD_DIR=build LESOMATIK_SOURCE_DIR=. node --test tests/web/page_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync, gzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { launch, readerContext, settle } from './browser.mjs';

const BUILD = process.env.LESOMATIK_BUILD_DIR;
const SOURCE = process.env.LESOMATIK_SOURCE_DIR;
assert.ok(BUILD && SOURCE, 'LESOMATIK_BUILD_DIR and LESOMATIK_SOURCE_DIR name the trees');
const pageFile = (name) => join(BUILD, 'web', `${name}.html`);
const scratch = mkdtempSync(join(tmpdir(), 'lesomatik-page-test-'));

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A page of its own in a reader's context, loaded and settled.
async function open(file, query = '', options = {}) {
  const context = await readerContext(browser, options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`file://${file}${query}`);
  await settle(page);
  page.errors = errors;
  return page;
}

// A line of a document as the screen shows it: each TAB 8 blanks, markup characters left out.
function shownLines(document) {
  return readFileSync(join(SOURCE, 'documents', `${document}.txt`), 'utf8')
    .replace(/\n$/, '')
    .split('\n')
    .map((line) => line.replace(/\t/g, ' '.repeat(8)).replace(/[αΓ]/g, '').trimEnd());
}

const rowText = (page, row) =>
  page.evaluate((r) => document.querySelectorAll('#screen-text div')[r].textContent, row);

async function rowsShown(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#screen-text div'), (d) => d.textContent));
}

// A docbuild run; the page is made as an author makes one.
function docbuild(args) {
  execFileSync(join(BUILD, 'bin', 'docbuild'), args, { stdio: 'pipe' });
}

function madePage(name, program, lines, extra = []) {
  const doc = join(scratch, `${name}.txt`);
  writeFileSync(doc, Buffer.from(lines.join('\n') + '\n', extra.includes('cp437') ? 'latin1' : 'utf8'));
  const out = join(scratch, `${name}.html`);
  docbuild(['--program', program, '--target', 'web', '-o', out, ...extra, doc]);
  return out;
}

// The colours of the picture at points given in cells: [column, row, where] with where 'mid'
// (the cell's middle, where lines run), or a pixel offset [dx, dy] from the cell's corner; or
// runs of pixels, { across: row, from: column, to: column } along the middle of a row and
// { down: column, from: row, to: row } along the middle of a column (the cells' edges
// included). The cells' edges are where the page puts them: at whole pixels of 1/80 and 1/25.
async function colours(page, probes) {
  return page.evaluate((probes) => {
    const canvas = document.getElementById('screen-canvas');
    const { width, height } = canvas;
    const ctx = canvas.getContext('2d');
    const xs = (c) => Math.round((c * width) / 80);
    const ys = (r) => Math.round((r * height) / 25);
    const xMid = (c) => xs(c) + Math.floor((xs(c + 1) - xs(c)) / 2);
    const yMid = (r) => ys(r) + Math.floor((ys(r + 1) - ys(r)) / 2);
    const at = (x, y) => {
      const [r, g, b] = ctx.getImageData(x, y, 1, 1).data;
      return `#${[r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
    };
    return probes.map((p) => {
      if (p.across !== undefined) {
        const seen = new Set();
        for (let x = xMid(p.from); x <= xMid(p.to); ++x) seen.add(at(x, yMid(p.across)));
        return [...seen].sort().join(' ');
      }
      if (p.down !== undefined) {
        const seen = new Set();
        for (let y = yMid(p.from); y <= yMid(p.to); ++y) seen.add(at(xMid(p.down), y));
        return [...seen].sort().join(' ');
      }
      const [column, row, where] = p;
      return where === 'mid' ? at(xMid(column), yMid(row)) : at(xs(column) + where[0], ys(row) + where[1]);
    });
  }, probes);
}

test('the text layer holds what the screen shows, in step with video memory', async () => {
  const page = await open(pageFile('pageview-info'));
  const lines = shownLines('info');
  assert.deepEqual((await rowsShown(page)).slice(0, 24), lines.slice(0, 24));
  assert.match(await rowText(page, 24), /^ ESC:Ende {3}F1:Hilfe {2}S:Suche/);
  await page.keyboard.press('PageDown');
  assert.deepEqual((await rowsShown(page)).slice(0, 24), lines.slice(24, 48));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('frames and blocks are shapes that join across cells without gaps', async () => {
  const page = await open(pageFile('pageview-info'));
  // The W of the logo: full blocks in columns 8 and 9 of rows 1 to 5, one colour all through.
  assert.deepEqual(await colours(page, [{ down: 8, from: 1, to: 5 }, { across: 3, from: 8, to: 9 }]),
    ['#ffffff', '#ffffff']);
  // The help window's frame: its left side down rows 0 to 13, the rule of row 2 across.
  await page.keyboard.press('F1');
  assert.deepEqual(await colours(page, [{ down: 0, from: 0, to: 13 }, { across: 2, from: 0, to: 38 },
    { across: 13, from: 0, to: 38 }]), ['#aaaaaa', '#aaaaaa', '#aaaaaa']);
  await page.context().close();
});

test('the picture keeps its 4:3 shape in any window', async () => {
  for (const [width, height] of [[1280, 720], [600, 900], [1024, 768]]) {
    const page = await open(pageFile('listview'), '', { viewport: { width, height } });
    const box = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${width}x${height}: ${box.width}x${box.height}`);
    assert.ok(box.width <= width + 0.5 && box.y + box.height <= height + 0.5, `${width}x${height}: fits`);
    await page.context().close();
  }
});

test('attributes show the PC colours, bright backgrounds and the monochrome adapter', async () => {
  // Text in F1h (bright white background), a word in 6Eh (brown background), the status row 4Eh.
  const file = madePage('colours', 'pageview', ['', 'ein αWortα hier'], ['--text-attr', 'F1', '--markup', '1=6E,E0']);
  const cases = [
    { query: '', text: '#ffffff', word: '#aa5500', status: '#aa0000' },
    { query: '?video=mda', text: '#000000', word: '#000000', status: '#000000' },
  ];
  for (const c of cases) {
    const page = await open(file, c.query);
    const [text, word, status, underline] = await colours(page, [[40, 0, [1, 1]], [5, 1, [1, 1]],
      [77, 24, [1, 1]], { down: 40, from: 0, to: 1 }]);
    assert.deepEqual([text, word, status], [c.text, c.word, c.status], c.query);
    // F1h on the monochrome adapter is underlined text: the blank cell holds a line. The
    // attribute's blink bit hides the line in every other blink phase, so the line is looked
    // for across two phases.
    if (c.query) {
      let seen = underline;
      for (let i = 0; i < 12 && !/#aaaaaa/.test(seen); ++i) {
        await page.waitForTimeout(50);
        [seen] = await colours(page, [{ down: 40, from: 0, to: 1 }]);
      }
      assert.match(seen, /#aaaaaa/);
    }
    await page.context().close();
  }
});

test('the live region says what changed: the page, a hit, a failed search, each question', async () => {
  const page = await open(pageFile('pageview-info'));
  const live = () => page.evaluate(() => document.getElementById('live').textContent);
  const type = async (keys) => {
    for (const key of keys) await page.keyboard.press(key);
    await settle(page);
  };
  assert.equal(await live(), 'Seite 1 von 22');
  await type(['PageDown']);
  assert.equal(await live(), 'Seite 2 von 22');
  await type(['Home', 's', ...'kassenbuch', 'Enter']);
  assert.match(await live(), /^gefunden: .*WUPPO Kassenbuch 2\.5/);
  // The hit is marked in the text layer and in the text view, not by colour alone.
  assert.equal(await page.locator('#screen-text mark').textContent(), 'Kassenbuch');
  assert.equal(await page.locator('#text-view mark').textContent(), 'Kassenbuch');
  await type(['s', ...'qqqxxq', 'Enter']);
  assert.equal(await live(), 'nicht gefunden');
  assert.equal(await page.locator('#text-view mark').count(), 0);
  await type(['Alt+KeyP']);
  assert.equal(await live(), 'Drucker bereit j/n :');
  await type(['n', 'F1']);
  assert.match(await live(), /Lesomatik Hilfe S, F7 : Suche Ausdruck/);
  assert.doesNotMatch(await live(), /[┌│─]/);
  await page.context().close();
});

// The line of the document at the top of the screen: where rows 0 to 23 show its lines.
async function topLine(page, lines) {
  const rows = (await rowsShown(page)).slice(0, 24);
  const matches = [];
  for (let top = 0; top < lines.length; ++top) {
    const page = Array.from({ length: 24 }, (_, i) => lines[top + i] ?? '');
    if (page.every((line, i) => line === rows[i])) matches.push(top);
  }
  assert.equal(matches.length, 1, `rows 0 to 23 show one page of the document: ${matches}`);
  return matches[0];
}

test('the mouse as on the PC: held left button, motion by rows, the wheel, the right button', async () => {
  const lines = shownLines('preise');
  const page = await open(pageFile('listview'), '?mouse=pc');
  const box = await page.locator('#screen').boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  const row = box.height / 25;
  await page.mouse.move(x, y);
  await page.keyboard.press('PageDown');
  assert.equal(await topLine(page, lines), 24);
  await page.mouse.down(); // seen while held: cursor up, one line up
  assert.equal(await topLine(page, lines), 23);
  await page.mouse.up();
  assert.equal(await topLine(page, lines), 23);
  await page.mouse.move(x, y + row); // a row towards the reader: cursor down
  assert.equal(await topLine(page, lines), 24);
  await page.mouse.move(x, y + 4 * row); // three more rows at once: a line each
  assert.equal(await topLine(page, lines), 27);
  await page.mouse.wheel(0, 100);
  assert.equal(await topLine(page, lines), 28);
  await page.mouse.wheel(0, -100);
  assert.equal(await topLine(page, lines), 27);
  await page.evaluate(() => {
    document.addEventListener('contextmenu', (e) => (window.menuRefused = e.defaultPrevented));
  });
  await page.mouse.click(x, y, { button: 'right' });
  await settle(page);
  assert.deepEqual(await page.evaluate(() => window.lesomatik.exit), { code: 0, byBreak: false });
  assert.equal(await page.evaluate(() => window.menuRefused), true);
  await page.context().close();
});

test('the function keys reach the program: F7 and F8 search as S and W, F2 and F3 find the marks', async () => {
  // Line 30 holds the mark 00h, line 35 the mark FFh; "Zeile 3" is in lines 3 and 30 to 39.
  const lines = Array.from({ length: 40 }, (_, i) => `Zeile ${i}`);
  lines[30] = 'Anker \x00 hier';
  lines[35] = 'Ende \xff';
  const file = madePage('marks', 'pageview', lines, ['--encoding', 'cp437']);
  const screens = async (keys) => {
    const page = await open(file);
    for (const key of keys) await page.keyboard.press(key);
    await settle(page);
    const shot = await page.evaluate(() => window.lesomatik.snapshot().screen);
    await page.context().close();
    return shot;
  };
  const typed = ['Z', 'e', 'i', 'l', 'e', 'Space', '3', 'Enter'];
  assert.deepEqual(await screens(['F7', ...typed]), await screens(['s', ...typed]), 'F7 is S');
  assert.deepEqual(await screens(['F7', ...typed, 'F8']), await screens(['s', ...typed, 'w']), 'F8 is W');
  for (const [key, line] of [['F2', 'Anker'], ['F3', 'Ende']]) {
    const page = await open(file);
    await page.keyboard.press(key);
    await settle(page);
    assert.ok((await rowsShown(page)).slice(0, 24).some((row) => row.startsWith(line)), `${key} shows the line of its mark`);
    assert.notEqual(await rowText(page, 0), 'Zeile 0', `${key} moved the page`);
    await page.context().close();
  }
});

test('touch: a tap is a left click, a swipe up PgDn and a swipe down PgUp', async () => {
  const lines = shownLines('info');
  const page = await open(pageFile('pageview-info'));
  const box = await page.locator('#screen').boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  const cdp = await page.context().newCDPSession(page);
  const swipe = async (dy) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    for (let k = 1; k <= 4; ++k) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y + (dy * k) / 4 }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await settle(page);
  };
  await page.touchscreen.tap(x, y); // the click is seen after its release: PgDn
  await settle(page);
  assert.equal(await rowText(page, 0), lines[24]);
  await swipe(-120);
  assert.equal(await rowText(page, 0), lines[48]);
  await swipe(120);
  assert.equal(await rowText(page, 0), lines[24]);
  await page.context().close();
});

test('Shift and the mouse (or the mouse alone, with no mouse driver) select the text; Ctrl-C is left to the browser', async () => {
  const page = await open(pageFile('pageview-info'));
  const box = await page.locator('#screen').boundingBox();
  const row = box.height / 25;
  await page.keyboard.down('Shift');
  await page.mouse.move(box.x + 2, box.y + 13.5 * row);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2, box.y + 14.5 * row);
  await page.mouse.up();
  await page.keyboard.up('Shift');
  const selected = await page.evaluate(() => window.getSelection().toString());
  assert.match(selected, /Gute Programme für Büro/);
  const waits = await page.evaluate(() => window.lesomatik.waits);
  await page.keyboard.press('Control+KeyC');
  await settle(page);
  assert.equal(await page.evaluate(() => window.lesomatik.waits), waits, 'the program read nothing');
  assert.equal(await page.evaluate(() => window.lesomatik.state), 'waiting');
  await page.context().close();
  // Without a mouse driver the mouse is the browser's: a plain drag selects.
  const plain = await open(pageFile('pageview-info'), '?mouse=off');
  await plain.mouse.move(box.x + 2, box.y + 13.5 * row);
  await plain.mouse.down();
  await plain.mouse.move(box.x + box.width / 2, box.y + 14.5 * row);
  await plain.mouse.up();
  assert.match(await plain.evaluate(() => window.getSelection().toString()), /Gute Programme für Büro/);
  await plain.context().close();
});

test('ESC leaves the screen as DOS does; Enter starts the program again on the page shown', async () => {
  const lines = shownLines('info');
  const page = await open(pageFile('pageview-info'));
  await page.keyboard.press('PageDown');
  await page.keyboard.press('PageDown');
  await page.keyboard.press('Escape');
  await settle(page);
  assert.deepEqual(await page.evaluate(() => window.lesomatik.exit), { code: 0, byBreak: false });
  const shot = await page.evaluate(() => window.lesomatik.snapshot());
  assert.ok(shot.screen.every((b, i) => b === (i % 2 ? 0x07 : 0x20)), 'blank in 07h');
  assert.deepEqual(shot.cursor.slice(0, 2), [24, 34]);
  assert.equal(await page.locator('#ended').isVisible(), true);
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal(await page.evaluate(() => window.lesomatik.runs), 2);
  assert.equal(await rowText(page, 0), lines[48], 'back on page 3');
  assert.equal(await page.locator('#ended').isVisible(), false);
  await page.context().close();
});

test('listview starts again on the line it showed', async () => {
  const lines = shownLines('preise');
  const page = await open(pageFile('listview'));
  for (const key of ['PageDown', 'ArrowDown', 'ArrowDown', 'Escape']) await page.keyboard.press(key);
  await settle(page);
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal(await topLine(page, lines), 26);
  await page.context().close();
});

test('the end and its restart are in view wherever the window is', async () => {
  for (const [width, height] of [[1366, 768], [844, 390], [1920, 1080], [390, 844]]) {
    const page = await open(pageFile('listview'), '', { viewport: { width, height } });
    await page.keyboard.press('Escape');
    await settle(page);
    for (const part of ['#ended-text', '#restart']) {
      const box = await page.locator(part).boundingBox();
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height,
        `${width}x${height}: ${part} at ${JSON.stringify(box)}`);
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
    await page.context().close();
  }
});

test('Alt-D gives the export as a download under its name, UTF-8 or the DOS bytes', async () => {
  const source = readFileSync(join(SOURCE, 'documents', 'info.txt'), 'utf8').replace(/\n$/, '');
  // As the terminal programs write a text file: UTF-8, LF line ends, no blanks at the ends of
  // the lines (an empty line, stored as one blank, is empty again).
  const text = source.replace(/\t/g, ' '.repeat(8)).split('\n').map((l) => `${l.replace(/ +$/, '')}\n`).join('');
  for (const [query, expected] of [['', Buffer.from(text, 'utf8')], ['?text=dos', null]]) {
    const page = await open(pageFile('pageview-info'), query);
    const download = page.waitForEvent('download');
    await page.keyboard.press('Alt+KeyD');
    await page.keyboard.press('j');
    const file = await download;
    assert.equal(file.suggestedFilename(), 'INFOTXT.TXT');
    const bytes = readFileSync(await file.path());
    if (expected) {
      assert.ok(bytes.equals(expected), 'the author\'s text, TABs as blanks');
    } else {
      const stored = source.replace(/\t/g, ' '.repeat(8)).split('\n').map((l) => `${l || ' '}\n`).join('');
      assert.equal(bytes.length, [...stored].length + stored.split('\n').length - 1, 'a byte a character, CR LF');
      assert.ok(bytes.includes(Buffer.from([0x81])), 'ü as the DOS byte 81h');
      assert.ok(!bytes.includes(Buffer.from('ü', 'utf8')), 'no UTF-8');
    }
    await page.context().close();
  }
});

// Pages of a PDF that Chromium makes of the page for print.
function pdfPages(pdf) {
  return (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
}

test('the print view breaks pages at form feeds and ends with the last', async () => {
  const withBreak = madePage('formfeed', 'pageview', ['Seite eins', '\x0cSeite zwei'], ['--encoding', 'cp437']);
  const cases = [
    { file: withBreak, keys: ['Alt+KeyP', 'j'], pages: ['Seite eins\n', 'Seite zwei\n'] },
    { file: pageFile('listprint'), keys: ['j'], pages: null }, // its two form feeds end the job
  ];
  for (const c of cases) {
    const page = await open(c.file);
    for (const key of c.keys) await page.keyboard.press(key);
    await settle(page);
    const prints = await page.evaluate(() => window.__prints);
    assert.equal(prints.length, 1, 'one print dialog');
    if (c.pages) assert.deepEqual(prints[0], c.pages);
    else assert.equal(prints[0].length, 1);
    await page.emulateMedia({ media: 'print' });
    assert.equal(pdfPages(await page.pdf({ format: 'A4' })), prints[0].length);
    await page.context().close();
  }
});

test('listprint shows its author\'s title, and the delivered title without --title', async () => {
  const cases = [
    { file: madePage('titled', 'listprint', ['Eine Zeile'], ['--title', 'Preisliste M\u00fcller GmbH']), title: 'Preisliste M\u00fcller GmbH' },
    { file: pageFile('listprint'), title: 'Preisliste f\u00fcr WUPPO Programme drucken (eine DIN-A4-Seite)' },
  ];
  for (const c of cases) {
    const page = await open(c.file);
    await settle(page);
    const rows = await rowsShown(page);
    assert.equal(rows[1].trimEnd(), c.title, rows.join('\n'));
    await page.context().close();
  }
});

test('the bell of a failed search flashes the screen', async () => {
  const page = await open(pageFile('pageview-info'));
  await page.evaluate(() => {
    window.flashes = 0;
    new MutationObserver(() => {
      if (document.getElementById('screen').classList.contains('flash')) ++window.flashes;
    }).observe(document.getElementById('screen'), { attributes: true });
  });
  await page.keyboard.press('s');
  await page.keyboard.type('qqqxxq');
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal(await page.evaluate(() => window.flashes), 1);
  await page.context().close();
});

test('a page served over HTTP runs and asks for nothing but itself', async () => {
  const body = readFileSync(pageFile('listview'));
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/preise.html`;
  const context = await readerContext(browser);
  const page = await context.newPage();
  const requests = [];
  // Its own script, inflated from its own bytes, it runs from a blob: URL: no request leaves it.
  page.on('request', (r) => r.url().startsWith('blob:') || requests.push(r.url()));
  await page.goto(url);
  await settle(page);
  assert.equal(await page.evaluate(() => window.lesomatik.state), 'waiting');
  await page.keyboard.press('End');
  await settle(page);
  assert.deepEqual(requests, [url]);
  await context.close();
  server.close();
});

// A copy of a delivery whose document says it has more lines than it holds.
function damagedPage() {
  const page = readFileSync(pageFile('listview'), 'latin1');
  const slot = /(id="lesomatik-document"[^>]*>)(\d+) gzip ([A-Za-z0-9+/=]+)</.exec(page);
  const image = gunzipSync(Buffer.from(slot[3], 'base64'));
  image.writeUInt16LE(image.readUInt16LE(3) + 1, 3);
  const file = join(scratch, 'damaged.html');
  writeFileSync(file, page.replace(slot[0], `${slot[1]}${slot[2]} gzip ${gzipSync(image).toString('base64')}<`), 'latin1');
  return file;
}

test('a page without a document, with a damaged one, or with a setting it does not know, says so', async () => {
  const cases = [
    { file: damagedPage(), query: '', says: /the document in this program is damaged \(its header counts 56 lines/ },
    { file: join(BUILD, 'lib', 'lesomatik', 'web', 'pageview.html'), query: '', says: /docbuild/ },
    { file: pageFile('listview'), query: '?video=vga', says: /video="vga"; it takes ega-colour/ },
    { file: pageFile('listview'), query: '?mouse=maybe', says: /mouse="maybe"; it takes on, off or pc/ },
    { file: pageFile('listview'), query: '?text=latin1', says: /text="latin1"; it takes utf-8 or dos/ },
  ];
  for (const c of cases) {
    const page = await open(c.file, c.query);
    assert.equal(await page.evaluate(() => window.lesomatik.state), 'failed');
    assert.match(await page.locator('#notice').textContent(), c.says);
    await page.context().close();
  }
});

// A page spoilt on its way: cut short (a download broken off) before its program's script, or
// with a module or a document whose bytes do not decode. Each says in one sentence that the
// file is damaged or incomplete and should be fetched again.
test('a page cut short or whose module or document does not decode says it is damaged', async () => {
  const whole = readFileSync(pageFile('pageview-info'), 'latin1');
  const spoilt = (name, text) => {
    const file = join(scratch, `${name}.html`);
    writeFileSync(file, text, 'latin1');
    return file;
  };
  const swap = (re, by) => {
    assert.match(whole, re);
    return whole.replace(re, by);
  };
  const files = [
    spoilt('cut-10', whole.slice(0, Math.floor(whole.length * 0.1))),
    spoilt('cut-50', whole.slice(0, Math.floor(whole.length * 0.5))),
    spoilt('cut-95', whole.slice(0, Math.floor(whole.length * 0.95))),
    spoilt('module', swap(/(id="lesomatik-module"[^>]*>)([A-Za-z0-9+/]{40})/, '$1' + 'A'.repeat(40))),
    spoilt('slot-text', swap(/(id="lesomatik-document"[^>]*>)\d+ gzip /, '$1x gzip ')),
    spoilt('slot-gzip', swap(/(id="lesomatik-document"[^>]*>)(\d+ gzip )([A-Za-z0-9+/]{8})/, '$1$2AAAAAAAA')),
  ];
  for (const file of files) {
    const context = await readerContext(browser);
    const page = await context.newPage();
    await page.goto(`file://${file}`, { waitUntil: 'load' });
    await page.waitForFunction(() => !document.getElementById('notice').hidden);
    assert.equal(
      await page.locator('#notice').textContent(),
      'Diese Seite ist beschädigt oder unvollständig; laden Sie die Datei neu herunter.',
      file,
    );
    await context.close();
  }
});

// The document as text: every line of it, blank lines kept, the marked words emphasised; the
// browser's find reaches the last page, print media show it (Ctrl-P is never blank), and
// without JavaScript it is all the page shows.
test('the text view holds the whole document for find, copy, print and no JavaScript', async () => {
  const lines = shownLines('info');
  const page = await open(pageFile('pageview-info'));
  const viewLines = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#text-view pre'), (p) => p.textContent).join('').split('\n'));
  assert.deepEqual(viewLines.slice(0, -1).map((l) => l.trimEnd()), lines);
  assert.ok(await page.locator('#text-view b').count() > 0, 'the marked words are emphasised');
  const lastWord = lines.at(-2).trim(); // on the last page only: "Ende der Produktinformation"
  assert.ok(lastWord.length > 10, lastWord);
  assert.equal(await page.evaluate((w) => window.find(w), lastWord), true, 'find reaches the last page');
  assert.ok(await page.evaluate(() => document.getElementById('text-view').contains(getSelection().anchorNode)));
  await page.keyboard.press('F4');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'text-view');
  assert.equal(await page.evaluate(() => window.lesomatik.waits), 1, 'F4 is the page\'s, not the program\'s');
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.locator('#text-view pre').first().isVisible(), true);
  assert.equal(await page.locator('#screen').isVisible(), false);
  const pdf = await page.pdf({ format: 'A4' });
  assert.ok(pdfPages(pdf) >= 8, `the document's ${lines.length} lines on ${pdfPages(pdf)} sheets`);
  await page.context().close();

  const context = await readerContext(browser, { javaScriptEnabled: false });
  const bare = await context.newPage();
  await bare.goto(`file://${pageFile('pageview-info')}`);
  assert.equal(await bare.locator('#screen').isVisible(), false);
  assert.match(await bare.locator('#text-view').innerText(), new RegExp(lastWord));
  await context.close();
});

test('a browser without what the page uses says which it needs and shows the text', async () => {
  const context = await readerContext(browser);
  await context.addInitScript(() => {
    delete Object.hasOwn;
    delete window.DecompressionStream;
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`file://${pageFile('pageview-info')}`);
  const says = page.locator('#unsupported');
  assert.match(await says.textContent(), /^Dieser Browser kann das Programm nicht ausführen \(es braucht Chrome .*\)[^.]*\.$/);
  assert.equal(await says.isVisible(), true);
  assert.equal(await page.locator('#screen').isVisible(), false);
  assert.equal(await page.locator('#text-view pre').first().isVisible(), true);
  assert.equal(await page.evaluate(() => window.lesomatik.state), 'unsupported');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a browser reader\'s mouse: the focusing click, the wheel by pages, the right button the browser\'s', async () => {
  const lines = shownLines('info');
  const page = await open(pageFile('pageview-info'));
  const box = await page.locator('#screen').boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.evaluate(() => document.activeElement.blur()); // the focus is elsewhere
  await page.mouse.click(x, y);
  await settle(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'the click gave the focus');
  await page.keyboard.press('PageDown');
  await settle(page);
  assert.equal(await rowText(page, 0), lines[24], 'a click then PgDn: page 2');
  await page.mouse.wheel(0, 100);
  await settle(page);
  assert.equal(await rowText(page, 0), lines[48], 'a notch down: PgDn');
  await page.mouse.wheel(0, -100);
  await settle(page);
  assert.equal(await rowText(page, 0), lines[24], 'a notch up: PgUp');
  await page.evaluate(() => {
    document.addEventListener('contextmenu', (e) => (window.menuRefused = e.defaultPrevented));
  });
  await page.mouse.click(x, y, { button: 'right' });
  await settle(page);
  assert.equal(await page.evaluate(() => window.menuRefused), false, 'the browser\'s menu opens');
  assert.equal(await page.evaluate(() => window.lesomatik.state), 'waiting');
  await page.context().close();
});

test('Tab moves between the screen and the buttons; Enter on a button is its action only', async () => {
  const page = await open(pageFile('pageview-info'));
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  assert.equal(await focused(), 'typing');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'F1 Hilfe');
  await page.keyboard.press('Enter');
  await settle(page);
  assert.match((await rowsShown(page)).join('\n'), /Lesomatik\s+Hilfe/, 'the help stays open: Enter was the button\'s');
  const waits = await page.evaluate(() => window.lesomatik.waits);
  for (let i = 0; i < 20 && (await focused()) !== 'to-screen'; ++i) await page.keyboard.press('Tab');
  assert.equal(await focused(), 'to-screen', 'Tab goes on past the buttons: no trap');
  await page.keyboard.press('Shift+Tab');
  assert.notEqual(await focused(), 'to-screen');
  await page.keyboard.press('Enter'); // back to the program's screen by the button before it
  assert.equal(await page.evaluate(() => window.lesomatik.waits) - waits <= 1, true);
  await page.context().close();
});

// A dead key (¨ then u on a US-international keyboard) composes ü in the screen's field, as an
// input method does: it reaches the search.
test('a composed umlaut reaches the search field', async () => {
  const page = await open(pageFile('pageview-info'));
  await page.keyboard.press('s');
  await settle(page);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text: '\u00a8', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: '\u00fc' });
  await settle(page);
  assert.match(await rowText(page, 24), /:\u00fc /, 'ü in the field of the prompt');
  await page.context().close();
});

// axe-core's WCAG 2.1 A and AA rules on each kind of screen a reader meets.
const axeSource = readFileSync(join(SOURCE, 'tests', 'web', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

test('axe-core finds no WCAG 2.1 AA violation on the page, its help, its end and the text view', async () => {
  const cases = [
    { file: pageFile('pageview-info'), keys: [] },
    { file: pageFile('pageview-info'), keys: ['F1'] },
    { file: pageFile('pageview-info'), keys: ['s', 'q', 'q', 'q', 'Enter'] },
    { file: pageFile('listview'), keys: ['Escape'] },
    { file: pageFile('listprint'), keys: ['F4'] },
  ];
  for (const c of cases) {
    const page = await open(c.file);
    for (const key of c.keys) await page.keyboard.press(key);
    await settle(page);
    assert.deepEqual(await axeViolations(page), [], `${c.file} after ${c.keys.join(' ')}`);
    await page.context().close();
  }
});

// The browser's zoom: the window's CSS pixels shrink by the factor and each CSS pixel takes that
// many device pixels. The screen's text must grow in device pixels, as a <pre>'s does.
test('zoom grows the text of the screen; a narrow window keeps it at 12 CSS pixels or more', async () => {
  const textSize = async (zoom, width, height) => {
    const page = await open(pageFile('pageview-info'), '', {
      viewport: { width: Math.round(width / zoom), height: Math.round(height / zoom) },
      deviceScaleFactor: zoom,
    });
    const size = await page.evaluate(() => {
      const css = parseFloat(getComputedStyle(document.querySelector('#screen-text div')).fontSize);
      return { css, device: css * window.devicePixelRatio };
    });
    await page.context().close();
    return size;
  };
  const normal = await textSize(1, 1366, 768);
  const zoomed = await textSize(2.5, 1366, 768);
  assert.ok(zoomed.device > normal.device * 1.25, `250 %: ${zoomed.device} device px against ${normal.device}`);
  for (const [width, height] of [[390, 844], [844, 390]]) {
    const phone = await textSize(1, width, height);
    assert.ok(phone.css >= 12, `${width}x${height}: ${phone.css} CSS px`);
  }
});
