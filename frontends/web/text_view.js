// SPDX-License-Identifier: MIT
// The text view in the page (docbuild writes it, frontends/web/text_view.cc): the document's lines
// as the screen shows them, where the page finds which line a screen shows and marks a hit.

const PAGE_LINES = 24;

class TextView {
  constructor(section) {
    this.section = section;
    this.pres = Array.from(section.querySelectorAll('pre'));
    this.mark = null;
    // The lines as the screen shows them, trailing blanks left out as the text layer leaves them.
    const text = this.pres.map((p) => p.textContent).join('');
    this.lines = text.split('\n').slice(0, -1).map((l) => l.trimEnd());
    this.starts = new Map(); // a line's text: the lines that read so
    this.lines.forEach((line, i) => {
      if (!this.starts.has(line)) this.starts.set(line, []);
      this.starts.get(line).push(i);
    });
  }

  get count() {
    return this.lines.length;
  }

  // The first line of the document that rows 0 to 23 show, or null where they show none (the
  // help window, a question, the end).
  topLine(rows) {
    for (const top of this.starts.get(rows[0]) || []) {
      let shown = true;
      for (let i = 1; i < PAGE_LINES && shown; ++i) shown = rows[i] === (this.lines[top + i] ?? '');
      if (shown) return top;
    }
    return null;
  }

  // The words for a screen reader of where the screen stands.
  where(top) {
    const last = Math.min(top + PAGE_LINES, this.count);
    if (top % PAGE_LINES === 0) {
      return `Seite ${top / PAGE_LINES + 1} von ${Math.ceil(this.count / PAGE_LINES)}`;
    }
    return `Zeilen ${top + 1} bis ${last} von ${this.count}`;
  }

  // Marks columns from to to (not included) of a line, as the screen marks a hit; null: none.
  markHit(line, from, to) {
    if (this.mark) {
      const parent = this.mark.parentNode;
      this.mark.replaceWith(...this.mark.childNodes);
      parent.normalize();
      this.mark = null;
    }
    if (line === null) return;
    const range = document.createRange();
    let at = 0; // the text view's offset of the line's first character
    for (let i = 0; i < line; ++i) at += this.rawLength(i) + 1;
    if (!this.place(range, at + from, true) || !this.place(range, at + to, false)) return;
    const mark = document.createElement('mark');
    mark.appendChild(range.extractContents());
    range.insertNode(mark);
    this.mark = mark;
  }

  rawLength(i) {
    if (!this.raw) this.raw = this.pres.map((p) => p.textContent).join('').split('\n');
    return this.raw[i].length;
  }

  // Sets the range's start or end at an offset of the text view's text.
  place(range, offset, start) {
    const walker = document.createTreeWalker(this.section, NodeFilter.SHOW_TEXT, {
      acceptNode: (n) => (n.parentElement.closest('pre') ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT),
    });
    let left = offset;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (left <= node.length) {
        if (start) range.setStart(node, left);
        else range.setEnd(node, left);
        return true;
      }
      left -= node.length;
    }
    return false;
  }
}
