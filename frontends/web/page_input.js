// SPDX-License-Identifier: MIT
// The browser's keys, mouse and touch as a PC keyboard and mouse driver give them to the
// program: a key without a character as 00h and its scan code, the mouse as presses and motion
// counted by the driver.

// The keys without a character by KeyboardEvent.key, Alt and a letter by KeyboardEvent.code,
// and each program's buttons come from the host key table through the module (ShellParts.keys).
const CONTROL_KEYS = { Enter: 0x0d, Escape: 0x1b, Backspace: 0x08, Tab: 0x09 };
// The page's own key, which no program takes: the document as text.
const TEXT_VIEW_KEY = 'F4';

// The mouse driver counts 8 mickeys per pixel row and a text row is 8 pixel rows high on its
// virtual screen: a row of motion is more than the 10 mickeys a program waits for.
const MICKEYS_PER_ROW = 16;
const WHEEL_NOTCH_PIXELS = 100;
const SWIPE_PIXELS = 30;
const LEFT = 0;
const RIGHT = 1;

class PageInput {
  // page: current() gives the run (MachineRun) or null; whenEnded(event) handles a key after the
  // end; byteOf(character) is the CP437 byte of a character, or undefined. Without a mouse driver
  // (?mouse=off) the mouse and taps are the browser's: the text is selected without Shift.
  // hostKeys: { scanCodes, altScanCodes, buttons } of ShellParts.keys; the buttons are the keys a
  // page may not get from every browser or device.
  constructor(screen, keyBar, typing, program, page, mouse, hostKeys) {
    this.screen = screen;
    this.hostKeys = hostKeys;
    delete hostKeys.scanCodes[TEXT_VIEW_KEY]; // the page's own, with or without Shift
    this.page = page;
    this.mouse = mouse;
    this.row = null;
    this.wheel = 0;
    this.touch = null;
    document.addEventListener('keydown', (e) => this.keyDown(e));
    const element = screen.element;
    element.addEventListener('mousedown', (e) => this.mouseDown(e));
    document.addEventListener('mouseup', (e) => this.mouseUp(e));
    element.addEventListener('mousemove', (e) => this.mouseMove(e));
    element.addEventListener('contextmenu', (e) => {
      if (this.mouse && !e.shiftKey) e.preventDefault();
    });
    element.addEventListener('wheel', (e) => this.wheelTurned(e), { passive: false });
    element.addEventListener('touchstart', (e) => this.touchStart(e), { passive: false });
    element.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
    element.addEventListener('touchend', (e) => this.touchEnd(e), { passive: false });
    this.makeKeyBar(keyBar, typing, program);
  }

  run() {
    return this.page.current();
  }

  keys(bytes) {
    const run = this.run();
    if (run) run.give((ex) => bytes.forEach((b) => ex.machine_key(b)));
  }

  // The DOS bytes of a key event, or null for a key the page leaves to the browser.
  bytesOf(e) {
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    if (e.altKey && !altGraph && !e.ctrlKey && !e.metaKey) {
      const scan = this.hostKeys.altScanCodes[e.code];
      return scan ? [0, scan] : null;
    }
    if ((e.ctrlKey || e.metaKey) && !altGraph) return null; // copy, paste, the browser's own
    const { scanCodes } = this.hostKeys;
    if (Object.hasOwn(scanCodes, e.key)) return [0, scanCodes[e.key]];
    if (Object.hasOwn(CONTROL_KEYS, e.key)) return [CONTROL_KEYS[e.key]];
    if ([...e.key].length === 1) {
      const byte = this.page.byteOf(e.key);
      return byte === undefined ? null : [byte];
    }
    return null;
  }

  keyDown(e) {
    if (e.isComposing) return;
    if (e.key === TEXT_VIEW_KEY && !e.altKey && !e.ctrlKey && !e.metaKey) {
      e.preventDefault();
      this.page.showTextView();
      return;
    }
    if (!this.run()) {
      this.page.whenEnded(e);
      return;
    }
    // Characters typed into the field for on-screen keyboards arrive as its input.
    if (e.target === this.typing && [...e.key].length === 1) return;
    const bytes = this.bytesOf(e);
    if (!bytes) return;
    e.preventDefault();
    this.page.inputAt = e.timeStamp;
    this.keys(bytes);
  }

  mouseDown(e) {
    if (!this.mouse || e.shiftKey) return; // Shift and the mouse select the screen's text
    const button = e.button === 0 ? LEFT : e.button === 2 ? RIGHT : -1;
    if (button < 0) return;
    e.preventDefault();
    this.page.inputAt = e.timeStamp;
    this.row = this.screen.rowAt(e.clientY);
    const run = this.run();
    if (run) run.give((ex) => ex.machine_mouse_press(button));
  }

  mouseUp(e) {
    const button = e.button === 0 ? LEFT : e.button === 2 ? RIGHT : -1;
    const run = this.run();
    if (button >= 0 && run) run.give((ex) => ex.machine_mouse_release(button));
  }

  // Motion by text rows: each row the pointer crosses is one motion the program sees.
  mouseMove(e) {
    const row = this.screen.rowAt(e.clientY);
    if (this.row !== null && row !== this.row) this.moveRows(row - this.row);
    this.row = row;
  }

  moveRows(rows) {
    const run = this.run();
    if (!run || rows === 0) return;
    const step = rows > 0 ? MICKEYS_PER_ROW : -MICKEYS_PER_ROW;
    run.queueForWaits(Array.from({ length: Math.abs(rows) }, () => (ex) => ex.machine_mouse_move(0, step)));
  }

  // A notch of the wheel moves the mouse by a row.
  wheelTurned(e) {
    if (!this.mouse) return;
    e.preventDefault();
    const pixels = e.deltaMode === 1 ? e.deltaY * 33 : e.deltaMode === 2 ? e.deltaY * 800 : e.deltaY;
    this.wheel += pixels;
    // A notch gives about 100 pixels; a touchpad's small steps add up to one.
    if (Math.abs(this.wheel) < WHEEL_NOTCH_PIXELS / 2) return;
    const notches = Math.sign(this.wheel) * Math.max(1, Math.round(Math.abs(this.wheel) / WHEEL_NOTCH_PIXELS));
    this.wheel = 0;
    this.moveRows(notches);
  }

  touchStart(e) {
    if (e.touches.length !== 1) {
      this.touch = null;
      return;
    }
    e.preventDefault();
    this.touch = { x: e.touches[0].clientX, y: e.touches[0].clientY };
  }

  // A tap is a left click; a swipe up turns the page on (PgDn), a swipe down back (PgUp).
  touchEnd(e) {
    e.preventDefault(); // no mouse events made up from the touch
    const start = this.touch;
    this.touch = null;
    if (!start || e.changedTouches.length !== 1) return;
    const dy = e.changedTouches[0].clientY - start.y;
    const dx = e.changedTouches[0].clientX - start.x;
    if (Math.abs(dy) >= SWIPE_PIXELS && Math.abs(dy) > Math.abs(dx)) {
      const { scanCodes } = this.hostKeys;
      this.keys([0, dy < 0 ? scanCodes.PageDown : scanCodes.PageUp]);
    } else if (Math.abs(dx) < SWIPE_PIXELS && this.mouse) {
      const run = this.run();
      if (run) {
        run.give((ex) => {
          ex.machine_mouse_press(LEFT);
          ex.machine_mouse_release(LEFT);
        });
      }
    }
  }

  makeKeyBar(keyBar, typing, program) {
    this.typing = typing;
    const text = document.createElement('button');
    text.type = 'button';
    text.textContent = 'F4 Text';
    text.addEventListener('click', () => this.page.showTextView());
    for (const [label, bytes] of this.hostKeys.buttons) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('mousedown', (e) => e.preventDefault()); // keep the focus
      button.addEventListener('click', () => this.keys(bytes));
      keyBar.appendChild(button);
    }
    keyBar.appendChild(text);
    if (program !== 'pageview') return;
    // On-screen keyboards open for a text field: this one hands what is typed to the program.
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = '\u2328 Tastatur';
    button.addEventListener('click', () => typing.focus());
    keyBar.appendChild(button);
    typing.addEventListener('beforeinput', (e) => {
      e.preventDefault();
      if (e.inputType === 'deleteContentBackward') this.keys([0x08]);
      else if (e.inputType === 'insertLineBreak') this.keys([0x0d]);
      else if (e.data) {
        const bytes = [...e.data].map((c) => this.page.byteOf(c)).filter((b) => b !== undefined);
        this.keys(bytes);
      }
    });
  }
}
