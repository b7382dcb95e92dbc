// SPDX-License-Identifier: MIT
// One run of the program in its WebAssembly module. The program's key read blocks; the module is
// built with Asyncify on the import page.wait_for_input, so a wait unwinds the program out of
// program_run and hands the browser back its thread. Input that comes later is handed to the
// machine and the program is rewound into the wait, where it goes on as if it had never left.

const ASYNCIFY_UNWINDING = 1;

// The imports of the module: the page's, and the system calls that the C library's error paths
// name but a run never makes (they answer ENOSYS).
function moduleImports(module, page) {
  const imports = { page };
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    if (from === 'page') continue;
    imports[from] = imports[from] || {};
    imports[from][name] = () => 52;
  }
  return imports;
}

class ProgramEnd {
  constructor(code, byBreak) {
    this.code = code;
    this.byBreak = byBreak;
  }
}

class ProgramFault {
  constructor(text) {
    this.text = text;
  }
}

// hooks: waiting(), ended(code, byBreak), failed(text), and the devices: printerWrite(bytes),
// printJobEnd(), fileCreate(name), fileWrite(handle, bytes), fileClose(handle).
class MachineRun {
  constructor(module, hooks) {
    this.module = module;
    this.hooks = hooks;
    this.state = 'starting';
    this.rewinding = false;
    this.queue = []; // input for later waits, one piece per wait (motion row by row)
  }

  async start(image, recordsStart, display, mouse) {
    const page = {
      wait_for_input: () => this.waitForInput(),
      exit: (code, byBreak) => {
        throw new ProgramEnd(code, byBreak !== 0);
      },
      fault: (at, length) => {
        throw new ProgramFault(new TextDecoder().decode(this.view(at, length)));
      },
      printer_write: (at, count) => this.hooks.printerWrite(this.view(at, count).slice()),
      print_job_end: () => this.hooks.printJobEnd(),
      file_create: (at) => this.hooks.fileCreate(this.cString(at)),
      file_write: (handle, at, count) => this.hooks.fileWrite(handle, this.view(at, count).slice()),
      file_close: (handle) => this.hooks.fileClose(handle),
    };
    const instance = await WebAssembly.instantiate(this.module, moduleImports(this.module, page));
    this.ex = instance.exports;
    this.ex._initialize();
    this.ex.machine_reset(display, mouse ? 1 : 0);
    this.view(this.ex.machine_image(image.length, recordsStart), image.length).set(image);
    this.enter(false);
  }

  view(at, length) {
    return new Uint8Array(this.ex.memory.buffer, at, length);
  }

  cString(at) {
    const bytes = new Uint8Array(this.ex.memory.buffer, at);
    return String.fromCharCode(...bytes.subarray(0, bytes.indexOf(0)));
  }

  // The import. While rewinding, the program arrives back here and goes on.
  waitForInput() {
    if (this.rewinding) {
      this.rewinding = false;
      this.ex.asyncify_stop_rewind();
      return;
    }
    if (this.feedQueue()) return;
    this.buffer = this.ex.machine_async_buffer();
    this.ex.asyncify_start_unwind(this.buffer);
  }

  enter(rewind) {
    const ex = this.ex;
    this.state = 'running';
    if (rewind) {
      ex.asyncify_start_rewind(this.buffer);
      this.rewinding = true;
    }
    try {
      ex.program_run();
    } catch (e) {
      this.queue = [];
      if (e instanceof ProgramEnd) {
        this.state = 'ended';
        this.hooks.ended(e.code, e.byBreak);
      } else {
        this.state = 'failed';
        this.hooks.failed(e instanceof ProgramFault ? e.text : String(e));
      }
      return;
    }
    if (ex.asyncify_get_state() !== ASYNCIFY_UNWINDING) {
      this.state = 'failed';
      this.hooks.failed('the program returned without terminating');
      return;
    }
    ex.asyncify_stop_unwind();
    this.state = 'waiting';
    this.hooks.waiting();
  }

  // Hands the queued pieces to the machine until the program has something to read.
  feedQueue() {
    while (this.queue.length > 0) {
      this.queue.shift()(this.ex);
      if (this.ex.machine_input_pending()) return true;
    }
    return false;
  }

  // Input now: apply(exports) hands it to the machine; the waiting program goes on when it has
  // something to read.
  give(apply) {
    if (this.state !== 'waiting') return;
    apply(this.ex);
    this.resume();
  }

  // Input for one wait after another.
  queueForWaits(pieces) {
    if (this.state !== 'waiting' && this.state !== 'running') return;
    this.queue.push(...pieces);
    this.resume();
  }

  resume() {
    if (this.state !== 'waiting') return;
    if (!this.ex.machine_input_pending() && !this.feedQueue()) return;
    this.enter(true);
  }
}
