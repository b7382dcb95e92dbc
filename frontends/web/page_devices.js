// SPDX-License-Identifier: MIT
// The printer and the files of the page. A print job (what the program wrote to handle 4 before
// it next reads a key, or ends) goes to the browser's print dialog as the printer would get it:
// monospace UTF-8 text, a page break at each form feed. A created file is offered as a download
// under its name once it is closed: a UTF-8 text file by default, or the DOS bytes themselves.

const FORM_FEED = 0x0c;

class PageDevices {
  // shell: the ShellParts, whose encoder makes the text. dosBytes: downloads keep the program's
  // bytes.
  constructor(printout, shell, dosBytes) {
    this.printout = printout;
    this.shell = shell;
    this.dosBytes = dosBytes;
    this.job = [];
    this.files = new Map();
    this.nextHandle = 5;
    this.printed = 0; // jobs handed to the dialog
    this.printerBytes = []; // every byte of the run's printing, for a look from outside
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
    const pages = this.shell.encode(TEXT_FORMS.printer, bytes).replace(/\r\n?/g, '\n').split('\f');
    // Form feeds at the end only eject the paper: they make no empty sheet.
    while (pages.length > 1 && pages[pages.length - 1].trim() === '') pages.pop();
    this.printout.replaceChildren(
      ...pages.map((page) => {
        const pre = document.createElement('pre');
        pre.textContent = page;
        return pre;
      }),
    );
    document.body.classList.add('print-job'); // printed from now on in place of the text view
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
    // A text file as the terminal programs write it: UTF-8 with LF line ends, or the DOS bytes.
    const blob = this.dosBytes
      ? new Blob([bytes], { type: 'application/octet-stream' })
      : new Blob([this.shell.encode(TEXT_FORMS.textFile, bytes)], { type: 'text/plain;charset=utf-8' });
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
