// The printer and the files of the page. A print job (what the program wrote to handle 4 before
// it next reads a key, or ends) goes to the browser's print dialog as the printer would get it:
// monospace text, a page break at each form feed. A created file is offered as a download under
// its name once it is closed: UTF-8 by default, or the DOS bytes themselves.

const FORM_FEED = 0x0c;

class PageDevices {
  // glyphs: the 256 characters of CP437. dosBytes: downloads keep the program's bytes.
  constructor(printout, glyphs, dosBytes) {
    this.printout = printout;
    this.glyphs = glyphs;
    this.dosBytes = dosBytes;
    this.job = [];
    this.files = new Map();
    this.nextHandle = 5;
    this.printed = 0; // jobs handed to the dialog
    this.printerBytes = []; // every byte of the run's printing, for a look from outside
  }

  // CP437 bytes as text: line ends, TABs and form feeds stay what they are, every other byte is
  // its glyph.
  text(bytes) {
    let out = '';
    for (const b of bytes) {
      out += b === 0x0a || b === 0x0d || b === 0x09 || b === FORM_FEED ? String.fromCharCode(b) : this.glyphs[b];
    }
    return out;
  }

  printerWrite(bytes) {
    this.job.push(bytes);
    this.printerBytes.push(...bytes);
    return bytes.length;
  }

  // The job is whole: its pages go to the print dialog once the program waits or has ended.
  printJobEnd() {
    if (this.job.length === 0) return;
    const bytes = concatBytes(this.job);
    this.job = [];
    const pages = this.text(bytes).replace(/\r\n?/g, '\n').split('\f');
    // Form feeds at the end only eject the paper: they make no empty sheet.
    while (pages.length > 1 && pages[pages.length - 1].trim() === '') pages.pop();
    this.printout.replaceChildren(
      ...pages.map((page) => {
        const pre = document.createElement('pre');
        pre.textContent = page;
        return pre;
      }),
    );
    ++this.printed;
    setTimeout(() => window.print(), 0);
  }

  fileCreate(name) {
    const handle = this.nextHandle++;
    this.files.set(handle, { name, chunks: [] });
    return handle;
  }

  fileWrite(handle, bytes) {
    const file = this.files.get(handle);
    if (!file) return -1;
    file.chunks.push(bytes);
    return bytes.length;
  }

  fileClose(handle) {
    const file = this.files.get(handle);
    if (!file) return -1;
    this.files.delete(handle);
    const bytes = concatBytes(file.chunks);
    const blob = this.dosBytes
      ? new Blob([bytes], { type: 'application/octet-stream' })
      : new Blob([new TextEncoder().encode(this.text(bytes))], { type: 'text/plain;charset=utf-8' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    return 0;
  }

  // The run has ended: what it printed last is a job of its own.
  finish() {
    this.printJobEnd();
    this.files.clear();
  }
}

function concatBytes(chunks) {
  const all = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
  let at = 0;
  for (const c of chunks) {
    all.set(c, at);
    at += c.length;
  }
  return all;
}
