// SPDX-License-Identifier: MIT
// The PC's text screen in the page: 80x25 cells drawn from video memory on a canvas, the text of
// the cells in a layer above it (to select, copy and read aloud), the cursor and blinking.

const COLUMNS = 80;
const ROWS = 25;
const CELLS = COLUMNS * ROWS;

// The colour adapters' sixteen colours, by ANSI colour number (bit 0 red, bit 1 green, bit 2
// blue, bit 3 bright), the numbering in which the project's attribute rules give them.
const PALETTE = [
  '#000000', '#aa0000', '#00aa00', '#aa5500', '#0000aa', '#aa00aa', '#00aaaa', '#aaaaaa',
  '#555555', '#ff5555', '#55ff55', '#ffff55', '#5555ff', '#ff55ff', '#55ffff', '#ffffff',
];

// Box drawing (B3h-DAh) as line segments in one cell, four characters each: h (across) or v
// (down), the line's place, then where it starts and ends. Places across a cell: 0 its first
// edge, 1 the first line of a double line, 2 the middle, 3 the second line of a double line, 4
// its last edge. So lines meet their neighbours' at the cell edges and join without gaps.
const BOX_SEGMENTS = [
  'v204', 'v204h202', 'v204h102h302', 'v104v304h201', 'h203v124v324', 'h102h302v214',
  'h101v101h301v134v304', 'v104v304', 'h103v314h301v134', 'h303v303h101v101', 'h203v102v302',
  'h102h302v203', 'h202v224', 'v202h224', 'h204v202', 'h204v224', 'v204h224', 'h204', 'h204v204',
  'v204h124h324', 'v104v304h234', 'v103h314v301h134', 'h114v114h334v334', 'h304h101v101h134v301',
  'h104h301v134h334v334', 'v104v301h134v334h334', 'h104h304', 'h101v101h134v301h301v134h334v334',
  'h104h304v201', 'h204v102v302', 'h104h304v234', 'h204v124v324', 'v102v302h214', 'v203h124h324',
  'v214h124h324', 'h214v124v324', 'v104v304h204', 'v204h104h304', 'h202v202', 'h224v224',
];
const BOX_FIRST = 0xb3;
const SHADES = { 0xb0: 0.25, 0xb1: 0.5, 0xb2: 0.75 };
// Full, lower half, left half, right half, upper half block: [x0, y0, x1, y1] in half cells.
const BLOCKS = { 0xdb: [0, 0, 2, 2], 0xdc: [0, 1, 2, 2], 0xdd: [0, 0, 1, 2], 0xde: [1, 0, 2, 2],
  0xdf: [0, 0, 2, 1] };

const FONT_FAMILY = '"DejaVu Sans Mono", "Cascadia Mono", Consolas, Menlo, "Liberation Mono", monospace';
// Scan lines of the adapters' character cells, for the cursor's shape.
const CGA_CELL_LINES = 8;
const EGA_CELL_LINES = 14;
const CURSOR_BLINK_MS = 267;

class ScreenView {
  // glyphs: the 256 characters of CP437; look(attribute, mono, blink) the look of an attribute.
  constructor(element, glyphs, look) {
    this.element = element;
    this.canvas = element.querySelector('canvas');
    this.context = this.canvas.getContext('2d', { alpha: false });
    this.textLayer = element.querySelector('.screen-text');
    this.glyphs = glyphs;
    this.look = look;
    this.rows = [];
    for (let row = 0; row < ROWS; ++row) {
      const div = document.createElement('div');
      this.textLayer.appendChild(div);
      this.rows.push(div);
    }
    this.rowText = new Array(ROWS).fill(null);
    this.hitAttribute = null; // the attribute of a search hit, null where it cannot be told
    this.cells = new Uint8Array(CELLS * 2);
    this.drawn = new Int32Array(CELLS).fill(-1); // what each cell shows: -1 unknown
    this.looks = null;
    this.lookMode = '';
    this.cursor = { visible: false, row: 0, column: 0, start: 0, end: 0, lines: EGA_CELL_LINES };
    this.blinkOn = true;
    this.frames = 0;
    new ResizeObserver(() => this.resize()).observe(element);
    this.resize();
    setInterval(() => this.blink(), CURSOR_BLINK_MS);
  }

  resize() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(COLUMNS, Math.round(this.element.clientWidth * ratio));
    const height = Math.max(ROWS, Math.round(this.element.clientHeight * ratio));
    this.canvas.width = width;
    this.canvas.height = height;
    this.xs = Array.from({ length: COLUMNS + 1 }, (_, c) => Math.round((c * width) / COLUMNS));
    this.ys = Array.from({ length: ROWS + 1 }, (_, r) => Math.round((r * height) / ROWS));
    const cellWidth = width / COLUMNS;
    const cellHeight = height / ROWS;
    this.line = Math.max(1, Math.round(Math.min(cellWidth, cellHeight / 2) / 7));
    this.gap = Math.max(this.line + 1, Math.round(cellWidth / 5));
    this.fontSize = cellHeight * 0.8;
    this.context.font = `${this.fontSize}px ${FONT_FAMILY}`;
    this.context.textAlign = 'center';
    this.context.textBaseline = 'alphabetic';
    this.advance = this.context.measureText('M').width || cellWidth;
    this.glyphWidths = new Map();
    // The text layer: one row of the font per cell row, squeezed to the cells' width.
    const cssCellHeight = this.element.clientHeight / ROWS;
    const cssCellWidth = this.element.clientWidth / COLUMNS;
    this.textLayer.style.fontSize = `${cssCellHeight * 0.8}px`;
    this.textLayer.style.lineHeight = `${cssCellHeight}px`;
    const cssAdvance = (this.advance / ratio) || cssCellWidth;
    for (const div of this.rows) {
      div.style.height = `${cssCellHeight}px`;
      div.style.transform = `scaleX(${cssCellWidth / cssAdvance})`;
    }
    this.drawn.fill(-1);
    this.paint();
  }

  // Takes the machine's screen: video memory (4000 bytes), the cursor, the adapter's kind.
  update(video, cursor, mono, blinkEnabled) {
    this.cells.set(video.subarray(0, CELLS * 2));
    const mode = `${mono}${blinkEnabled}`;
    if (mode !== this.lookMode) {
      this.looks = Array.from({ length: 256 }, (_, a) => this.look(a, mono, blinkEnabled));
      this.lookMode = mode;
      this.drawn.fill(-1);
    }
    this.eraseCursor();
    this.cursor = cursor;
    this.blinkOn = true;
    this.paint();
    this.updateText();
    ++this.frames;
  }

  paint() {
    if (!this.looks) return;
    for (let i = 0; i < CELLS; ++i) {
      const ch = this.cells[2 * i];
      const look = this.looks[this.cells[2 * i + 1]];
      const blinkHidden = (look >> 9) & 1 && !this.blinkOn;
      const key = ch | (look << 8) | (blinkHidden ? 1 << 30 : 0);
      if (this.drawn[i] === key) continue;
      this.drawn[i] = key;
      this.drawCell(i, ch, look, blinkHidden);
    }
    this.drawCursor();
  }

  drawCell(i, ch, look, blinkHidden) {
    const ctx = this.context;
    const row = Math.floor(i / COLUMNS);
    const column = i % COLUMNS;
    const x0 = this.xs[column];
    const x1 = this.xs[column + 1];
    const y0 = this.ys[row];
    const y1 = this.ys[row + 1];
    ctx.fillStyle = PALETTE[(look >> 4) & 15];
    ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
    if (!((look >> 10) & 1) || blinkHidden) return;
    ctx.fillStyle = PALETTE[look & 15];
    if ((look >> 8) & 1) ctx.fillRect(x0, y1 - this.line - 1, x1 - x0, this.line);
    if (ch === 0x00 || ch === 0x20 || ch === 0xff) return;
    if (ch >= BOX_FIRST && ch < BOX_FIRST + BOX_SEGMENTS.length) {
      this.drawBox(BOX_SEGMENTS[ch - BOX_FIRST], x0, y0, x1, y1);
    } else if (ch in SHADES) {
      ctx.globalAlpha = SHADES[ch];
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
      ctx.globalAlpha = 1;
    } else if (ch in BLOCKS) {
      const [a, b, c, d] = BLOCKS[ch];
      const xm = x0 + Math.round((x1 - x0) / 2);
      const ym = y0 + Math.round((y1 - y0) / 2);
      const xAt = [x0, xm, x1];
      const yAt = [y0, ym, y1];
      ctx.fillRect(xAt[a], yAt[b], xAt[c] - xAt[a], yAt[d] - yAt[b]);
    } else {
      this.drawGlyph(ch, x0, y0, x1, y1);
    }
  }

  drawBox(segments, x0, y0, x1, y1) {
    const ctx = this.context;
    const half = Math.floor(this.line / 2);
    const xm = x0 + Math.floor((x1 - x0) / 2);
    const ym = y0 + Math.floor((y1 - y0) / 2);
    const xAt = [x0, xm - this.gap, xm, xm + this.gap, x1];
    const yAt = [y0, ym - this.gap, ym, ym + this.gap, y1];
    for (let s = 0; s < segments.length; s += 4) {
      const across = segments[s] === 'h';
      const place = +segments[s + 1];
      const from = +segments[s + 2];
      const to = +segments[s + 3];
      // Inside the cell a line runs on by half its width, so that two lines meet square.
      const along = across ? xAt : yAt;
      const start = along[from] - (from === 0 ? 0 : half);
      const end = along[to] + (to === 4 ? 0 : this.line - half);
      const at = (across ? yAt : xAt)[place] - half;
      if (across) ctx.fillRect(start, at, end - start, this.line);
      else ctx.fillRect(at, start, this.line, end - start);
    }
  }

  drawGlyph(ch, x0, y0, x1, y1) {
    const ctx = this.context;
    let text = this.glyphs[ch];
    // The symbols of 01h-1Fh and 7Fh as text, not as coloured emoji.
    if (ch < 0x20 || ch === 0x7f) text += '\ufe0e';
    let width = this.glyphWidths.get(ch);
    if (width === undefined) {
      width = ctx.measureText(text).width || this.advance;
      this.glyphWidths.set(ch, width);
    }
    const cellWidth = x1 - x0;
    const scale = Math.min(cellWidth / this.advance, cellWidth / width);
    ctx.setTransform(scale, 0, 0, 1, x0 + cellWidth / 2, y0 + (y1 - y0) * 0.78);
    ctx.fillText(text, 0, 0);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }

  // The cursor in the cell's foreground colour: an underline, or a block when its scan lines
  // cover half the cell or more, as the terminal front end shows it.
  drawCursor() {
    const c = this.cursor;
    if (!c.visible || !this.blinkOn || c.row >= ROWS || c.column >= COLUMNS) return;
    const i = c.row * COLUMNS + c.column;
    const look = this.looks[this.cells[2 * i + 1]];
    const start = c.start & 0x1f;
    const end = c.end & 0x1f;
    const block = start > end || (end - start + 1) * 2 >= c.lines;
    const x0 = this.xs[c.column];
    const x1 = this.xs[c.column + 1];
    const y0 = this.ys[c.row];
    const y1 = this.ys[c.row + 1];
    const height = block ? y1 - y0 : Math.max(2, Math.round((y1 - y0) / 7));
    this.context.fillStyle = PALETTE[look & 15];
    this.context.fillRect(x0, y1 - height, x1 - x0, height);
    this.drawn[i] = -1; // drawn over: the cell is drawn anew when the cursor leaves it
  }

  eraseCursor() {
    const c = this.cursor;
    if (c.row < ROWS && c.column < COLUMNS) this.drawn[c.row * COLUMNS + c.column] = -1;
  }

  blink() {
    this.blinkOn = !this.blinkOn;
    this.eraseCursor();
    this.paint();
  }

  // The text of a row as the screen shows it, trailing blanks left out.
  rowString(row) {
    let text = '';
    for (let column = 0; column < COLUMNS; ++column) {
      const i = row * COLUMNS + column;
      const ch = this.cells[2 * i];
      const visible = this.looks && (this.looks[this.cells[2 * i + 1]] >> 10) & 1;
      text += ch === 0x00 || !visible ? ' ' : this.glyphs[ch];
    }
    return text.trimEnd();
  }

  // The text layer: each row's text, a search hit in it marked, and a row of frames and blocks
  // alone hidden from screen readers, which would read its glyphs out one by one.
  updateText() {
    for (let row = 0; row < ROWS; ++row) {
      const text = this.rowString(row);
      const hit = row < ROWS - 1 ? this.hitIn(row) : null;
      const key = hit ? `${text}\u0000${hit[0]},${hit[1]}` : text;
      if (key === this.rowText[row]) continue;
      this.rowText[row] = key;
      const div = this.rows[row];
      if (hit) {
        const mark = document.createElement('mark');
        mark.textContent = text.slice(hit[0], hit[1]);
        div.replaceChildren(text.slice(0, hit[0]), mark, text.slice(hit[1]));
      } else {
        div.textContent = text;
      }
      const shapesOnly = /[\u2500-\u259f]/.test(text) && !/[^\s\u2500-\u259f]/.test(text);
      if (shapesOnly) div.setAttribute('aria-hidden', 'true');
      else div.removeAttribute('aria-hidden');
    }
  }

  // The columns [from, to) of the first run of cells in the hit's attribute in a row, or null.
  hitIn(row) {
    if (this.hitAttribute === null || this.hitAttribute === undefined) return null;
    let from = -1;
    let column = 0;
    for (; column < COLUMNS; ++column) {
      const hit = this.cells[2 * (row * COLUMNS + column) + 1] === this.hitAttribute;
      if (hit && from < 0) from = column;
      else if (!hit && from >= 0) break;
    }
    return from < 0 ? null : [from, column];
  }

  // The search hit on the page (rows 0 to 23): { row, from, to }, or null.
  hit() {
    for (let row = 0; row < ROWS - 1; ++row) {
      const columns = this.hitIn(row);
      if (columns) return { row, from: columns[0], to: columns[1] };
    }
    return null;
  }

  // The row of the screen at a point of the page (clientY), 0 to 24.
  rowAt(clientY) {
    const box = this.element.getBoundingClientRect();
    const row = Math.floor(((clientY - box.top) / box.height) * ROWS);
    return Math.min(ROWS - 1, Math.max(0, row));
  }

  flash() {
    this.element.classList.add('flash');
    setTimeout(() => this.element.classList.remove('flash'), 150);
  }
}
