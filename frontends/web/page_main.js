// SPDX-License-Identifier: MIT
// The page: the document it carries, the program's module, the settings from the page's address
// (?video=ega-colour|ega-mono|cga|mda, ?mouse=off, ?text=dos), and the runs of the program, one
// after the other when the reader starts it again.

const STATUS_ROW = 24;
// The document header's bytes in the image: the colours of the text and the status row, and the
// markup pairs (attribute, then character).
const HEADER_TEXT_ATTR = 5;
const HEADER_STATUS_ATTR = 6;
const HEADER_PAIRS = 7; // PAGE_LINES: text_view.js

class Page {
  constructor() {
    this.main = document.getElementById('lesomatik');
    this.program = document.getElementById('lesomatik-document').dataset.program;
    this.notice = document.getElementById('notice');
    this.live = document.getElementById('live');
    this.endedBar = document.getElementById('ended');
    this.run = null;
    this.runs = 0;
    this.waits = 0;
    this.exit = null;
    this.consoleLog = [];
    this.bells = 0;
    this.lastStatus = '';
    this.inputAt = null;
    this.timing = { firstFrame: null, firstPresented: null, keyToFrame: null, keyToPresented: null };
  }

  fail(text) {
    this.notice.textContent = text;
    this.notice.hidden = false;
  }

  // The one sentence for a page whose module or document does not decode.
  failDamaged() {
    this.fail(this.notice.dataset.damaged);
  }

  async load() {
    // A browser that lacks what the page uses has said so, and shows the text view alone.
    if (window.lesomatikMissing && window.lesomatikMissing.length > 0) return;
    const params = new URLSearchParams(location.search);
    try {
      this.module = await WebAssembly.compile(await moduleBytes(document.getElementById('lesomatik-module')));
    } catch {
      return this.failDamaged();  // its bytes do not decode: the file was spoilt on its way
    }
    this.shell = await ShellParts.load(this.module);
    const shell = this.shell;
    // ?mouse=pc: the mouse as on the PC, its right button the program's ESC.
    const pcMouse = params.get('mouse') === 'pc';
    const settings = shell.settings(params.get('video'), pcMouse ? 'on' : params.get('mouse'), params.get('text'));
    if (settings.refusal) return this.fail(settings.refusal);
    this.settings = settings;

    const slot = document.getElementById('lesomatik-document').textContent.trim();
    const filled = /^(\d+) (gzip )?([A-Za-z0-9+/]+=*)$/.exec(slot);
    if (!filled && slot !== 'LESOMATIK-PAGE-SLOT') return this.failDamaged();
    if (!filled) {
      document.title = 'Lesomatik';
      return this.fail(`${shell.noDocument()}:\ndocbuild --program ${this.program} --target web -o PAGE.html DOCUMENT`);
    }
    this.recordsStart = +filled[1];
    try {
      this.image = filled[2] ? await inflate(decodeBase64(filled[3])) : decodeBase64(filled[3]);
    } catch {
      return this.failDamaged();
    }
    const refusal = shell.check(this.program, this.image, this.recordsStart);
    if (refusal) return this.fail(refusal);

    this.textView = new TextView(document.getElementById('text-view'));
    this.lastTop = null;
    this.lastHit = '';
    this.glyphs = shell.glyphs;
    this.bytes = new Map();
    this.glyphs.forEach((g, b) => {
      if (b > 0 && !this.bytes.has(g)) this.bytes.set(g, b);
    });
    this.screen = new ScreenView(document.getElementById('screen'), this.glyphs,
      (attribute, mono, blink) => shell.look(attribute, mono, blink));
    this.devices = new PageDevices(document.getElementById('printout'), shell, settings.dosBytes);
    this.input = new PageInput(this.screen, document.getElementById('keys'), document.getElementById('typing'),
      this.program, this, settings.mouse, pcMouse, shell.keys(this.program));
    this.input.focus();
    document.getElementById('to-screen').addEventListener('click', () => {
      window.scrollTo(0, 0);
      this.input.focus();
    });
    document.getElementById('restart').addEventListener('click', () => this.start());
    await this.start();
  }

  // A field is typed: the program shows its cursor only then.
  midPrompt() {
    const run = this.current();
    return run !== null && ((run.ex.machine_cursor() >> 16) & 0x20) === 0;
  }

  current() {
    return this.run && this.run.state === 'waiting' ? this.run : null;
  }

  byteOf(character) {
    return this.bytes.get(character);
  }

  async start() {
    if (document.activeElement === document.getElementById('restart')) this.input.focus();
    this.endedBar.hidden = true;
    this.exit = null;
    this.consoleLog = [];
    this.devices.printerBytes = [];
    this.bells = 0;
    ++this.runs;
    const devices = this.devices;
    const run = new MachineRun(this.module, {
      waiting: () => this.show(run),
      ended: (code, byBreak) => this.ended(run, code, byBreak),
      failed: (text) => {
        this.show(run);
        this.fail(this.shell.exitReport(this.program, null, text).lines.join('\n'));
      },
      printerWrite: (bytes) => devices.printerWrite(bytes),
      printJobEnd: () => devices.printJobEnd(),
      fileCreate: (name) => devices.fileCreate(name),
      fileWrite: (handle, bytes) => devices.fileWrite(handle, bytes),
      fileClose: (handle) => devices.fileClose(handle),
    });
    this.run = run;
    const back = this.lastTop;
    this.lastTop = null;
    await run.start(this.image, this.recordsStart, this.settings.display, this.settings.mouse);
    if (this.runs > 1 && back) this.returnTo(back);
  }

  // After a new start, back to the page the reader had: pageview jumps to its page by number,
  // listview pages and scrolls there.
  returnTo(top) {
    const run = this.current();
    if (!run) return;
    const { PageDown, ArrowDown } = this.input.hostKeys.scanCodes;
    const key = (bytes) => (ex) => bytes.forEach((b) => ex.machine_key(b));
    if (this.program === 'pageview') {
      const digits = [...String(Math.floor(top / PAGE_LINES) + 1)].map((d) => d.charCodeAt(0));
      // A digit opens the field (and is not entered), then the number and Enter, a key a wait.
      run.queueForWaits([0x30, ...digits, 0x0d].map((b) => key([b])));
    } else if (this.program === 'listview') {
      const steps = [...Array(Math.floor(top / PAGE_LINES)).fill([0, PageDown]),
        ...Array(top % PAGE_LINES).fill([0, ArrowDown])];
      run.queueForWaits(steps.map(key));
    }
  }

  // The attribute the program marks a hit in, or null where a colour of the text has it too.
  hitAttribute(mono) {
    const image = this.image;
    const hit = mono ? 0xf0 : image[HEADER_STATUS_ATTR] | 0x08;
    const taken = [image[HEADER_TEXT_ATTR], image[HEADER_PAIRS], image[HEADER_PAIRS + 2], image[HEADER_PAIRS + 4]];
    return taken.includes(hit) ? null : hit;
  }

  // The program waits: the screen, the text for screen readers and the bell catch up.
  show(run) {
    const ex = run.ex;
    const cursor = ex.machine_cursor();
    this.screen.hitAttribute = this.hitAttribute(ex.machine_monochrome() === 1);
    this.screen.update(run.view(ex.machine_video(), 4000), {
      visible: ((cursor >> 16) & 0x20) === 0,
      row: cursor & 0xff,
      column: (cursor >> 8) & 0xff,
      start: (cursor >> 16) & 0xff,
      end: (cursor >>> 24) & 0xff,
      lines: ex.machine_display() === 2 ? CGA_CELL_LINES : EGA_CELL_LINES,
    }, ex.machine_monochrome() === 1, ex.machine_blink_enabled() === 1);
    const said = run.view(ex.machine_console(), ex.machine_console_size()).slice();
    ex.machine_console_clear();
    this.consoleLog.push(...said);
    const bells = ex.machine_bells();
    this.announce(said, bells > this.bells);
    if (bells > this.bells) this.bell();
    this.bells = bells;
    ++this.waits;
    this.timeFrame();
  }

  // What changed, in words: the questions, prompts and help the program writes; a failed
  // search (its bell); a hit, with its line; the page now shown; else the status row when it
  // changes. The hit is marked in the text view too.
  announce(said, bellRang) {
    // Frames and shades are read out as what they are, not as text: they are left out.
    const plain = (t) => t.replace(/[\u2500-\u259f]/g, ' ').replace(/\s+/g, ' ').trim();
    const text = plain(this.shell.encode(TEXT_FORMS.printer, said.filter((b) => b !== 0x07)));
    const status = plain(this.screen.rowString(STATUS_ROW));
    const rows = Array.from({ length: STATUS_ROW }, (_, row) => this.screen.rowString(row));
    const top = this.textView.topLine(rows);
    const hit = top === null ? null : this.screen.hit();
    const hitKey = hit ? `${top + hit.row}:${hit.from}` : '';
    if (hitKey !== this.lastHit) this.textView.markHit(hit ? top + hit.row : null, hit?.from, hit?.to);
    let words = null;
    if (text.replace(/\s/g, '').length >= 2) words = text;
    else if (bellRang) words = 'nicht gefunden';
    else if (hit && hitKey !== this.lastHit) words = `gefunden: ${plain(rows[hit.row])}`;
    else if (top !== null && top !== this.lastTop) words = this.textView.where(top);
    else if (status !== this.lastStatus) words = status;
    if (words !== null) this.live.textContent = words;
    this.lastStatus = status;
    this.lastHit = hitKey;
    if (top !== null) this.lastTop = top;
  }

  bell() {
    this.screen.flash();
    try {
      this.audio = this.audio || new AudioContext();
      const tone = this.audio.createOscillator();
      const gain = this.audio.createGain();
      gain.gain.value = 0.1;
      tone.frequency.value = 880;
      tone.connect(gain).connect(this.audio.destination);
      tone.start();
      tone.stop(this.audio.currentTime + 0.12);
    } catch {
      // No sound here: the flash is the bell.
    }
  }

  timeFrame() {
    const now = performance.now();
    const t = this.timing;
    const inputAt = this.inputAt;
    this.inputAt = null;
    if (t.firstFrame === null) {
      t.firstFrame = now;
      requestAnimationFrame(() => (t.firstPresented = performance.now()));
    } else if (inputAt !== null) {
      t.keyToFrame = now - inputAt;
      requestAnimationFrame(() => (t.keyToPresented = performance.now() - inputAt));
    }
  }

  // The screen stays as the program left it; below it the end is told, as the shell tells it.
  ended(run, code, byBreak) {
    this.show(run);
    this.exit = { code, byBreak };
    this.devices.finish();
    const report = this.shell.exitReport(this.program, code);
    const words = [`Programm beendet (Status ${report.status}).`, ...report.lines].join(' ');
    document.getElementById('ended-text').textContent = words;
    this.live.textContent = words;
    this.endedBar.hidden = false;
    document.getElementById('restart').focus({ preventScroll: true });
  }

  // After the end, Enter starts the program again.
  whenEnded(e) {
    if (this.run && this.run.state === 'ended' && e.key === 'Enter') {
      e.preventDefault();
      this.start();
    }
  }

  // The document as text: scrolled into view and given the focus, so that the browser's keys
  // (PgDn, the arrows, Ctrl-A) are its own there.
  showTextView() {
    const view = document.getElementById('text-view');
    view.scrollIntoView({ block: 'start' });
    view.focus({ preventScroll: true });
  }

  get state() {
    if (window.lesomatikMissing && window.lesomatikMissing.length > 0) return 'unsupported';
    if (this.notice && !this.notice.hidden) return 'failed';
    return this.run ? this.run.state : 'loading';
  }
}

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

async function inflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The module's bytes from its element: base64, and gzip-compressed where it says so.
async function moduleBytes(element) {
  const bytes = decodeBase64(element.textContent.trim());
  return element.dataset.encoding === 'gzip' ? inflate(bytes) : bytes;
}

const page = new Page();
// What tests and benchmarks read of the page: its state, the screen in video memory, timings.
window.lesomatik = {
  get state() {
    return page.state;
  },
  get waits() {
    return page.waits;
  },
  get runs() {
    return page.runs;
  },
  get exit() {
    return page.exit;
  },
  get printed() {
    return page.devices ? page.devices.printed : 0;
  },
  get timing() {
    return page.timing;
  },
  console: () => page.consoleLog.slice(),
  printer: () => (page.devices ? page.devices.printerBytes.slice() : []),
  snapshot() {
    const run = page.run;
    if (!run || !run.ex) return null;
    const ex = run.ex;
    const cursor = ex.machine_cursor();
    return {
      screen: Array.from(run.view(ex.machine_video(), 4000)),
      cursor: [cursor & 0xff, (cursor >> 8) & 0xff, (cursor >> 16) & 0xff, (cursor >>> 24) & 0xff],
      border: ex.machine_border(),
      modeControl: ex.machine_mode_control(),
    };
  },
};
page.load().catch((e) => page.fail(`Die Seite kann das Programm nicht starten: ${e}`));
