// SPDX-License-Identifier: MIT
// What the page takes from the parts it shares with the native shell, through a module instance
// of its own (frontends/web/page_shell.cc, page_support.cc): the code page's glyphs and the
// attributes' looks, the keys and buttons, the settings and what they take, the check of the
// document, the words of a refusal and of a run's end, and the text a program's bytes become.

const PROGRAM_NUMBERS = { pageview: 1, listview: 2, listprint: 3 };
const TEXT_FORMS = { dosBytes: 0, printer: 1, textFile: 2 };

class ShellParts {
  static async load(module) {
    const page = {};
    for (const name of ['wait_for_input', 'exit', 'fault', 'printer_write', 'print_job_end', 'file_create',
      'file_write', 'file_close']) {
      page[name] = () => {
        throw new Error('the shell parts run no program');
      };
    }
    const instance = await WebAssembly.instantiate(module, moduleImports(module, page));
    instance.exports._initialize();
    return new ShellParts(instance.exports);
  }

  constructor(ex) {
    this.ex = ex;
    this.glyphs = Array.from({ length: 256 }, (_, b) => String.fromCodePoint(ex.page_glyph(b)));
  }

  give(bytes) {
    const at = this.ex.page_given(bytes.length); // may grow the memory: its buffer is taken after
    new Uint8Array(this.ex.memory.buffer, at, bytes.length).set(bytes);
  }

  answerBytes() {
    const at = this.ex.page_answer();
    const size = this.ex.page_answer_size();
    return new Uint8Array(this.ex.memory.buffer, at, size).slice();
  }

  answer() {
    return new TextDecoder().decode(this.answerBytes());
  }

  // The page's keys for program from the host key table: the scan codes of the keys without a
  // character by KeyboardEvent.key, those of Alt and a letter by KeyboardEvent.code, and the
  // program's buttons as [label, bytes].
  keys(program) {
    this.ex.page_keys(PROGRAM_NUMBERS[program]);
    const keys = { scanCodes: {}, altScanCodes: {}, buttons: [] };
    for (const line of this.answer().split('\n')) {
      const [kind, name, ...bytes] = line.split('\t');
      if (kind === 'key') keys.scanCodes[name] = Number(bytes[0]);
      else if (kind === 'alt') keys.altScanCodes[`Key${name.toUpperCase()}`] = Number(bytes[0]);
      else if (kind === 'button') keys.buttons.push([name, bytes.map(Number)]);
    }
    return keys;
  }

  look(attribute, mono, blink) {
    return this.ex.page_look(attribute, mono ? 1 : 0, blink ? 1 : 0);
  }

  // { display, mouse, dosBytes } from the address's values (null: not given), or { refusal }.
  settings(video, mouse, text) {
    const parts = [video, mouse, text].map((v) => new TextEncoder().encode(v || ''));
    this.give(new Uint8Array([...parts[0], ...parts[1], ...parts[2]]));
    const got = this.ex.page_settings(parts[0].length, parts[1].length, parts[2].length);
    if (got < 0) return { refusal: this.answer() };
    return { display: got & 15, mouse: (got & 16) !== 0, dosBytes: (got & 32) !== 0 };
  }

  // The refusal for a damaged document, or null.
  check(program, image, recordsStart) {
    this.give(image);
    return this.ex.page_check(PROGRAM_NUMBERS[program], recordsStart) ? this.answer() : null;
  }

  noDocument() {
    this.ex.page_no_document();
    return this.answer();
  }

  // { status, lines } of a run that ended with code (null: it did not end) or broke a rule.
  exitReport(program, code, fault = '') {
    this.give(new TextEncoder().encode(fault));
    const status = this.ex.page_exit_report(PROGRAM_NUMBERS[program], code === null ? 0 : 1, code ?? 0);
    return { status, lines: this.answer().split('\n').filter((l) => l) };
  }

  // DOS bytes as TEXT_FORMS form gives them (bytes; UTF-8 text as a string for the others).
  encode(form, bytes) {
    this.give(bytes);
    this.ex.page_encode(form);
    return form === TEXT_FORMS.dosBytes ? this.answerBytes() : this.answer();
  }
}
