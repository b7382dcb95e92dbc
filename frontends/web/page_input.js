// SPDX-License-Identifier: MIT
// The browser's keys, mouse and touch as a PC keyboard and mouse driver give them to the
// program: a key without a character as 00h and its scan code, the mouse as presses and motion
// counted by the driver. The keys are the page's while the program runs, but for the browser's
// own (Tab and Shift-Tab between the screen and the buttons, Ctrl and its keys, F5 but while a
// field is typed, the function keys no program takes) and for Enter and the space bar on a
// button, which are that button's. The screen's keyboard is a text field laid over it, which
// keeps the focus, so that dead keys, compose and input methods type into it.

// The keys without a character by KeyboardEvent.key, Alt and a letter by KeyboardEvent.code,
// and each program's buttons come from the host key table through the module (ShellParts.keys).
const CONTROL_KEYS = { Enter: 0x0d, Escape: 0x1b, Backspace: 0x08 };
// Keys that stay the browser's: reload (but while a field is typed), the address bar, the menu,
// full screen, the developer's tools. No program takes them.
const BROWSER_KEYS = ['F5', 'F6', 'F9', 'F10', 'F11', 'F12'];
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
  // end; byteOf(character) is the CP437 byte of a character, or undefined; midPrompt() whether a
  // field is typed. Without a mouse driver (?mouse=off) the mouse and taps are the browser's: the
  // text is selected without Shift. The right button is the browser's too, unless the mouse is
  // as on the PC (?mouse=pc): then it is the program's ESC.
  // hostKeys: { scanCodes, altScanCodes, buttons } of ShellParts.keys; the buttons are the keys a
  // page may not get from every browser or device.
  constructor(screen, keyBar, typing, program, page, mouse, pcMouse, hostKeys) {
    this.screen = screen;
    this.hostKeys = hostKeys;
    delete hostKeys.scanCodes[TEXT_VIEW_KEY]; // the page's own, with or without Shift
    for (const key of BROWSER_KEYS) delete hostKeys.scanCodes[key];
    this.page = page;
    this.mouse = mouse;
    this.pcMouse = pcMouse;
    this.program = program;
    this.row = null;
    this.wheel = 0;
    this.touch = null;
    document.addEventListener('keydown', (e) => this.keyDown(e));
    const element = screen.element;
    element.addEventListener('mousedown', (e) => this.mouseDown(e));
    document.addEventListener('mouseup', (e) => this.mouseUp(e));
    element.addEventListener('mousemove', (e) => this.mouseMove(e));
    element.addEventListener('contextmenu', (e) => {
      if (this.mouse && this.pcMouse && !e.shiftKey) e.preventDefault();
    });
    element.addEventListener('wheel', (e) => this.wheelTurned(e), { passive: false });
    element.addEventListener('touchstart', (e) => this.touchStart(e), { passive: false });
    element.addEventListener('touchmove', (e) => e.touches.length === 1 && e.preventDefault(), { passive: false });
    element.addEventListener('touchend', (e) => this.touchEnd(e), { passive: false });
    this.makeKeyBar(keyBar, typing, program);
    typing.addEventListener('focus', () => element.classList.add('focused'));
    typing.addEventListener('blur', () => element.classList.remove('focused'));
  }

  // The screen takes the keyboard: its field gets the focus.
  focus() {
    this.typing.focus({ preventScroll: true });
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
    const onButton = e.target instanceof HTMLButtonElement;
    if (onButton && (e.key === 'Enter' || e.key === ' ')) return; // the button's own action
    if (!this.run()) {
      this.page.whenEnded(e);
      return;
    }
    if (e.target instanceof Element && e.target.closest('#text-view')) return; // the browser's there
    if (e.key === 'F5' && this.page.midPrompt()) {
      e.preventDefault(); // a reload would lose what is typed
      return;
    }
    // A dead key starts a composed character: the screen's field takes it.
    if (e.key === 'Dead' && e.target !== this.typing) this.focus();
    // Characters typed into the screen's field arrive as its input; Alt and a letter is a key.
    const alt = e.altKey && !(e.getModifierState && e.getModifierState('AltGraph'));
    if (e.target === this.typing && [...e.key].length === 1 && !alt) return;
    const bytes = this.bytesOf(e);
    if (!bytes) return;
    e.preventDefault();
    this.page.inputAt = e.timeStamp;
    this.keys(bytes);
  }

  mouseDown(e) {
    if (!this.mouse || e.shiftKey) {
      // Shift and the mouse select the screen's text, from where the pointer comes down.
      if (document.activeElement === this.typing) {
        this.typing.blur();
        window.getSelection().removeAllRanges();
      }
      return;
    }
    const button = e.button === 0 ? LEFT : e.button === 2 && this.pcMouse ? RIGHT : -1;
    if (button < 0) return;
    e.preventDefault();
    // The click that gives the screen the focus is only that: a reader clicks into a page by habit.
    if (!document.hasFocus() || document.activeElement !== this.typing) {
      this.focus();
      return;
    }
    this.page.inputAt = e.timeStamp;
    this.row = this.screen.rowAt(e.clientY);
    const run = this.run();
    if (run) run.give((ex) => ex.machine_mouse_press(button));
  }

  mouseUp(e) {
    const button = e.button === 0 ? LEFT : e.button === 2 && this.pcMouse ? RIGHT : -1;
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

  // A notch of the wheel turns a page in pageview (none while a field is typed) and moves the
  // mouse by a row in listview, which scrolls a line.
  wheelTurned(e) {
    if (!this.mouse) return;
    e.preventDefault();
    const pixels = e.deltaMode === 1 ? e.deltaY * 33 : e.deltaMode === 2 ? e.deltaY * 800 : e.deltaY;
    this.wheel += pixels;
    // A notch gives about 100 pixels; a touchpad's small steps add up to one.
    if (Math.abs(this.wheel) < WHEEL_NOTCH_PIXELS / 2) return;
    const notches = Math.sign(this.wheel) * Math.max(1, Math.round(Math.abs(this.wheel) / WHEEL_NOTCH_PIXELS));
    this.wheel = 0;
    if (this.program !== 'pageview') {
      this.moveRows(notches);
      return;
    }
    const run = this.run();
    if (!run || this.page.midPrompt()) return;
    const key = notches > 0 ? this.hostKeys.scanCodes.PageDown : this.hostKeys.scanCodes.PageUp;
    run.queueForWaits(Array.from({ length: Math.abs(notches) }, () => (ex) => {
      ex.machine_key(0);
      ex.machine_key(key);
    }));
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
    // What is typed into the screen's field goes to the program, composed characters once they
    // are whole.
    typing.addEventListener('beforeinput', (e) => {
      if (e.inputType.includes('Composition')) return; // not cancelable: taken at compositionend
      e.preventDefault();
      if (e.inputType === 'deleteContentBackward') this.keys([0x08]);
      else if (e.inputType === 'insertLineBreak') this.keys([0x0d]);
      else if (e.data) {
        const bytes = [...e.data].map((c) => this.page.byteOf(c)).filter((b) => b !== undefined);
        this.keys(bytes);
      }
    });
    typing.addEventListener('compositionend', (e) => {
      typing.value = '';
      this.keys([...(e.data || '')].map((c) => this.page.byteOf(c)).filter((b) => b !== undefined));
    });
    if (program !== 'pageview') return;
    // On-screen keyboards open for a text field: the screen's.
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = '\u2328 Tastatur';
    button.addEventListener('click', () => typing.focus());
    keyBar.appendChild(button);
  }
}
