// The page that plays a Yarnspin game: it loads the game's files (the site's
// own game or one the player opens), starts the interpreter compiled to
// WebAssembly, and answers its calls: drawing the emulated screen on the
// canvas, keys for the line editor and the key waits, pauses, the beep, the
// screen tape (scrollback and the text screen readers follow) and the files
// the game writes, which it keeps in the browser's storage. It also keeps
// where the game is after every command, to resume from when the page is
// opened again, and a service worker keeps the page and the game for
// playing offline.
//
// Settings from the address: ?columns=40 or 80 answers the columns question
// as the game starts, ?aspect=4:3 or square, ?scale=1..8 or fit, ?delay=N
// milliseconds in a delay unit of the game's pauses (by default the
// interpreter's own), ?game=ID plays a game opened earlier from the player's files.
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const screenCanvas = $('screen');
  const cursorCanvas = $('cursor');
  const screenContext = screenCanvas.getContext('2d');
  const cursorContext = cursorCanvas.getContext('2d');
  const log = $('log');
  const typing = $('typing');
  const cue = $('cue');
  const status = $('status');

  const kScreenHeight = 200;
  // The key codes the interpreter's side understands (web_frontend.cpp):
  // characters as themselves, editing keys from 256 in the line editor's
  // order, any other key, and the end of input.
  const kEdit = { Backspace: 1, Delete: 2, ArrowLeft: 3, ArrowRight: 4, Home: 5, End: 6,
                  ArrowUp: 7, ArrowDown: 8, Enter: 9 };
  const kEditBase = 256;
  const kUndo = kEditBase + 16;
  // The help and restore keys, answered as the terminal's F1 and F3 are.
  const kHelp = kEditBase + 17;
  const kRestore = kEditBase + 18;
  const kOtherKey = 511;
  const kEnter = kEditBase + kEdit.Enter;
  // The keys that finish the line being read: Enter, and the keys whose
  // typed forms the interpreter enters in its place.
  const kEndsLine = [kEnter, kUndo, kHelp, kRestore];
  const kWaitLine = 0;
  const kWaitKey = 1;
  // A key that answers the question on the status line.
  const kWaitAnswer = 2;
  const kEscape = 27;

  // --- the screen -------------------------------------------------------
  const view = {
    width: 640,
    graphics: false,
    aspect: params.get('aspect') === '4:3' ? 'monitor' : 'square',
    scale: params.get('scale') || 'fit',
    cursorRow: 1,
    cursorColumn: 1,
    cursorColour: 0xffaaaaaa,
    cursorShown: false,
  };
  let frame = null;

  // The largest whole-number scale that fits, as in the desktop window:
  // square pixels (the 640-dot text screen drawn two lines a dot), or the
  // 4:3 picture with its rows and its columns scaled by whole numbers.
  function fitView(outW, outH) {
    const shrink = (shapeW, shapeH) =>
      outW * shapeH <= outH * shapeW ? [outW, Math.floor(outW * shapeH / shapeW)]
                                     : [Math.floor(outH * shapeW / shapeH), outH];
    const fixed = view.scale === 'fit' ? 0 : Math.max(1, Math.min(8, parseInt(view.scale, 10) || 1));
    if (view.aspect === 'square') {
      const unitW = view.width;
      const unitH = kScreenHeight * Math.max(1, Math.floor(view.width / 320));
      const scale = fixed || Math.min(Math.floor(outW / unitW), Math.floor(outH / unitH));
      if (scale < 1) return shrink(8, 5);
      return [unitW * scale, unitH * scale];
    }
    // Each column the whole width that brings the screen nearest to 4:3 (of
    // two as near, the narrower), so that all columns are drawn alike.
    const columnScale = (rows) => {
      const ideal = kScreenHeight * rows * 4;
      const step = 3 * view.width;
      return Math.max(1, Math.floor((2 * ideal + step - 1) / (2 * step)));
    };
    let scale = fixed || Math.floor(outH / kScreenHeight);
    if (!fixed) while (scale > 0 && columnScale(scale) * view.width > outW) --scale;
    if (scale < 1) return shrink(4, 3);
    return [columnScale(scale) * view.width, kScreenHeight * scale];
  }

  function layout() {
    // The text view leaves most of the height to the scrollback.
    const textView = document.body.classList.contains('text-view');
    const outW = Math.max(textView ? 160 : 320, document.documentElement.clientWidth - 16);
    const outH = textView ? Math.max(100, Math.floor(window.innerHeight * 0.4))
                          : Math.max(200, window.innerHeight - $('bar').offsetHeight - 150);
    const [w, h] = fitView(outW, outH);
    for (const canvas of [screenCanvas, cursorCanvas]) {
      canvas.style.width = `${w}px`;
      canvas.style.height = `${h}px`;
    }
    $('aspect').textContent = view.aspect === 'square' ? 'Square' : '4:3';
    $('scale').value = view.scale;
  }

  function setFrameWidth(width) {
    if (width === view.width && frame) return;
    view.width = width;
    for (const canvas of [screenCanvas, cursorCanvas]) canvas.width = width;
    frame = screenContext.createImageData(width, kScreenHeight);
    layout();
  }

  // The emulated screen's pixels come as 0xAARRGGBB; ImageData holds bytes
  // R, G, B, A, which a little-endian 32-bit view reads as 0xAABBGGRR.
  function present(pixels, width, graphics, row, column, colour, cursor) {
    setFrameWidth(width);
    if (view.graphics !== graphics) {
      view.graphics = graphics;
      applySettings();
    }
    const out = new Uint32Array(frame.data.buffer);
    for (let i = 0; i < out.length; ++i) {
      const v = pixels[i];
      out[i] = (v & 0xff00ff00) | ((v >>> 16) & 0xff) | ((v & 0xff) << 16);
    }
    screenContext.putImageData(frame, 0, 0);
    view.cursorColour = colour >>> 0;
    showCursor(row, column, cursor);
  }

  let blinkTimer = null;
  let blinkOn = true;
  function drawCursor() {
    cursorContext.clearRect(0, 0, cursorCanvas.width, cursorCanvas.height);
    if (!view.cursorShown || !blinkOn) return;
    const c = view.cursorColour;
    cursorContext.fillStyle = `rgb(${(c >>> 16) & 0xff},${(c >>> 8) & 0xff},${c & 0xff})`;
    cursorContext.fillRect((view.cursorColumn - 1) * 8, (view.cursorRow - 1) * 8 + 6, 8, 2);
  }
  function showCursor(row, column, shown) {
    view.cursorRow = row;
    view.cursorColumn = column;
    view.cursorShown = shown;
    blinkOn = true;
    clearInterval(blinkTimer);
    blinkTimer = shown ? setInterval(() => { blinkOn = !blinkOn; drawCursor(); }, 530) : null;
    drawCursor();
  }

  // --- keys and the typed line ----------------------------------------------
  // The line being typed lives in the real input field (#typing), where
  // touch keyboards compose their words and assistive technology reads and
  // edits it as any text field. The interpreter's line editor, which draws
  // the line on the canvas, is kept equal to the field: each change of the
  // field's committed text or caret is sent to it as the editing keys that
  // make the same change. Text still being composed is not sent; it is sent
  // when the composition ends. Key waits take a key as they come.
  const queue = [];
  let waiter = null;  // resolves the interpreter's wait for a key
  // lines: line reads begun; keyWaits: key waits begun (for tests and tools).
  const state = { waiting: null, lines: 0, keyWaits: 0, beeps: 0, ended: false, status: null, message: '',
                  resuming: false };
  let lineGoesOn = false;  // the last key went to a line that is not finished
  let lineOpen = false;    // a line read has begun and has not been entered yet
  let composing = false;
  let enterPending = false;  // Enter pressed while the game was busy
  const editor = { text: '', caret: 0 };  // what the line editor holds
  const history = [];  // lines entered, for the field's up and down keys
  let historyAt = 0;
  let draft = '';
  const kMaxLine = 255;
  const kKeyWaitNotice = 'Press a key to continue';
  const journal = { keys: [], stored: 0 };  // every key the game took, for resuming
  let hintShown = '';  // the interpreter's notice on the status line, until the next key

  // A notice of the interpreter (what Z did, what undo does at the death
  // question, what each save area holds) or its question (quit without
  // saving?): on the status line, which screen readers announce, until the
  // next key the game takes.
  function hint(text) {
    hintShown = text;
    if (!state.resuming) status.textContent = text;
  }

  // The room the player is in, in the page's title as in the window's.
  let titleBase = document.title;
  function place(room) {
    const name = pcText(room).trim();
    document.title = name ? `${name} – ${titleBase}` : titleBase;
  }

  function push(code) {
    if (waiter) {
      const resolve = waiter;
      waiter = null;
      resolve(code);
    } else {
      queue.push(code);
    }
  }

  function nextKey(kind) {
    flushPersist();
    if (state.resuming && !queue.length) finishResume();
    if (!state.resuming) storeJournal();
    if (kind === kWaitKey) ++state.keyWaits;
    else if (!lineGoesOn) ++state.lines;
    state.waiting = kind === kWaitLine ? 'line' : kind === kWaitAnswer ? 'answer' : 'key';
    cue.hidden = kind !== kWaitKey || state.resuming;
    if (kind !== kWaitLine && !state.resuming) {
      // A notice or a question stays; the cue says that a key continues.
      if (!hintShown) status.textContent = kKeyWaitNotice;
      if (enterPending) {
        enterPending = false;
        push(kEnter);
      }
    }
    if (kind === kWaitLine && !lineGoesOn) {
      lineOpen = true;
      editor.text = '';
      editor.caret = 0;
      if (!state.resuming) {
        // What was typed while the game was busy goes to this line.
        syncLine();
        if (enterPending) enterLine();
      }
    }
    return new Promise((resolve) => {
      const done = (code) => {
        lineGoesOn = kind === kWaitLine && !kEndsLine.includes(code);
        aheadAt = 0;
        if (!state.resuming) journal.keys.push(code);
        state.waiting = null;
        cue.hidden = true;
        if (kind !== kWaitLine && status.textContent === kKeyWaitNotice) status.textContent = '';
        if (hintShown && status.textContent === hintShown) status.textContent = '';
        hintShown = '';
        resolve(code);
      };
      if (queue.length) done(queue.shift());
      else waiter = done;
    });
  }

  // Printable ASCII only, at most a line's length: what the line editor takes.
  const linePart = (text) => text.replace(/[^\x20-\x7e]/g, '').slice(0, kMaxLine);

  function moveEditor(to) {
    if (to === editor.caret) return;
    if (to === 0) push(kEditBase + kEdit.Home);
    else if (to === editor.text.length) push(kEditBase + kEdit.End);
    else {
      const key = to < editor.caret ? kEdit.ArrowLeft : kEdit.ArrowRight;
      for (let i = Math.abs(to - editor.caret); i > 0; --i) push(kEditBase + key);
    }
    editor.caret = to;
  }

  // Sends the line editor the keys that turn its line into the field's.
  function syncLine() {
    if (!lineOpen || composing || state.ended || state.resuming) return;
    let value = typing.value;
    const clean = linePart(value);
    if (clean !== value) {
      const caret = linePart(value.slice(0, typing.selectionStart || 0)).length;
      typing.value = value = clean;
      typing.setSelectionRange(caret, caret);
    }
    const old = editor.text;
    let same = 0;
    while (same < old.length && same < value.length && old[same] === value[same]) ++same;
    let tail = 0;
    while (tail < old.length - same && tail < value.length - same &&
           old[old.length - 1 - tail] === value[value.length - 1 - tail]) ++tail;
    const removed = old.length - tail - same;
    const added = value.slice(same, value.length - tail);
    if (removed || added) {
      moveEditor(old.length - tail);
      for (let i = 0; i < removed; ++i) push(kEditBase + kEdit.Backspace);
      for (const ch of added) push(ch.charCodeAt(0));
      editor.text = value;
      editor.caret = same + added.length;
    }
    const caret = typing.selectionDirection === 'backward' ? typing.selectionStart : typing.selectionEnd;
    moveEditor(Math.min(caret ?? value.length, value.length));
  }

  function enterLine() {
    enterPending = false;
    const line = typing.value;
    syncLine();
    push(kEnter);
    lineOpen = false;
    if (line && history[history.length - 1] !== line) history.push(line);
    historyAt = history.length;
    typing.value = '';
    editor.text = '';
    editor.caret = 0;
  }

  // Undo, help or restore (`code`): the interpreter enters its typed form in
  // place of the line being typed, which is dropped; at a key wait the key
  // only continues. Ignored while the game is busy or being resumed.
  function enterTyped(code) {
    if (state.ended || state.resuming) return;
    if (state.waiting === 'key') {
      push(kOtherKey);
    } else if (lineOpen) {
      push(code);
      lineOpen = false;
      typing.value = '';
      editor.text = '';
      editor.caret = 0;
    }
  }

  function recall(step) {
    if (!lineOpen) return;
    const to = Math.max(0, Math.min(history.length, historyAt + step));
    if (to === historyAt) return;
    if (historyAt === history.length) draft = typing.value;
    historyAt = to;
    typing.value = to === history.length ? draft : history[to];
    typing.setSelectionRange(typing.value.length, typing.value.length);
    syncLine();
  }

  // Keys that belong to the control that has the focus rather than to the
  // game: all of them in a dialogue or a text field, Enter and Space on a
  // button, the arrows and their like in a list.
  function keyForControl(event) {
    const target = event.target;
    if (target === typing || !(target instanceof HTMLElement)) return false;
    if (target.closest('dialog') || ['INPUT', 'TEXTAREA'].includes(target.tagName)) return true;
    if (target.tagName === 'BUTTON' || target.tagName === 'A') return event.key === 'Enter' || event.key === ' ';
    if (target.tagName === 'SELECT')
      return ['Enter', ' ', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown'].includes(event.key);
    return false;
  }

  const kNotKeys = ['Shift', 'Control', 'Alt', 'Meta', 'CapsLock', 'Tab', 'Unidentified', 'Dead', 'Process',
                    'NumLock', 'ScrollLock'];

  document.addEventListener('keydown', (event) => {
    startAudio();
    if (event.target instanceof HTMLElement && event.target.closest('dialog')) return;
    if (event.key === 'F12') {
      toggleAspect();
      event.preventDefault();
      return;
    }
    const typed = { F1: kHelp, F2: kUndo, F3: kRestore }[event.key];
    if (typed) {
      // Help, undo and restore, as in the terminal: their typed forms, entered.
      enterTyped(typed);
      event.preventDefault();
      return;
    }
    if (event.key === 'PageUp' || event.key === 'PageDown') {
      log.scrollBy(0, (event.key === 'PageUp' ? -0.9 : 0.9) * log.clientHeight);
      event.preventDefault();
      return;
    }
    if (state.ended || keyForControl(event)) return;
    // A keyboard composing text says so; its keys are the field's.
    if (event.isComposing || composing || event.keyCode === 229) return;
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (kNotKeys.includes(event.key)) return;
    if (state.resuming) {
      event.preventDefault();
      return;
    }
    if (state.waiting === 'key' || state.waiting === 'answer') {
      // Any key continues (or answers the question); it is not typed.
      let code = kOtherKey;
      if (event.key in kEdit) code = kEditBase + kEdit[event.key];
      else if (event.key === 'Escape') code = kEscape;
      else if (event.key.length === 1 && event.key >= ' ' && event.key <= '~') code = event.key.charCodeAt(0);
      event.preventDefault();
      push(code);
      return;
    }
    if (event.key === 'Enter') {
      event.preventDefault();
      if (lineOpen) enterLine();
      else enterPending = true;
      return;
    }
    if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      recall(event.key === 'ArrowUp' ? -1 : 1);
      return;
    }
    if (event.key === 'Escape' && lineOpen) {
      // As in the terminal: the line emptied, and on an empty line no answer.
      event.preventDefault();
      if (typing.value) {
        typing.value = '';
        syncLine();
      } else {
        enterLine();
      }
      return;
    }
    if (event.target !== typing) {
      // A key pressed elsewhere on the page types into the field.
      typing.focus({ preventScroll: true });
      if (event.key.length === 1) {
        event.preventDefault();
        typing.setRangeText(event.key, typing.selectionStart, typing.selectionEnd, 'end');
        syncLine();
      }
    }
    // Everything else (characters, Backspace, Delete, the arrows, Home, End)
    // edits the field as in any text field; the field's events follow.
  });

  typing.addEventListener('compositionstart', () => { composing = true; });
  typing.addEventListener('compositionend', () => {
    composing = false;
    takeInput();
  });
  function takeInput() {
    if (state.resuming) {
      typing.value = '';
      return;
    }
    if (state.waiting === 'key' && typing.value) {
      // A touch keyboard's letter at a key wait: the key, not typed.
      typing.value = '';
      push(kOtherKey);
      return;
    }
    if (state.waiting === 'answer' && typing.value) {
      // The letter that answers the question.
      const letter = typing.value.charCodeAt(typing.value.length - 1);
      typing.value = '';
      push(letter);
      return;
    }
    syncLine();
  }
  typing.addEventListener('input', (event) => {
    if (event.isComposing || composing) return;
    takeInput();
  });
  for (const kind of ['select', 'keyup', 'click', 'focus'])
    typing.addEventListener(kind, () => syncLine());
  document.addEventListener('selectionchange', () => { if (document.activeElement === typing) syncLine(); });
  // The Enter of touch keyboards that send none (their "Go"): the field's form.
  $('typingForm').addEventListener('submit', (event) => {
    event.preventDefault();
    if (state.ended || state.resuming) return;
    // Some keyboards send their Enter while a word is still being composed
    // (no compositionend before it): the word, as the field shows it, is a
    // part of the line.
    composing = false;
    if (state.waiting === 'key') {
      typing.value = '';
      push(kEnter);
    } else if (lineOpen) {
      enterLine();
    } else {
      enterPending = true;
    }
  });

  // A paste types its first line, as in the desktop window.
  document.addEventListener('paste', (event) => {
    if (state.ended || keyForControl(event) || !event.clipboardData) return;
    const line = event.clipboardData.getData('text').split(/\r?\n/)[0];
    event.preventDefault();
    typing.focus({ preventScroll: true });
    typing.setRangeText(linePart(line), typing.selectionStart, typing.selectionEnd, 'end');
    syncLine();
  });

  function tapped() {
    startAudio();
    if (state.waiting === 'key' && !state.resuming) push(kOtherKey);
    typing.focus({ preventScroll: true });
  }
  $('stage').addEventListener('click', tapped);
  cue.addEventListener('click', tapped);

  // --- the beep: 800 Hz through Web Audio, once the player has touched the page
  let audio = null;
  function startAudio() {
    if (audio || typeof AudioContext === 'undefined') return;
    try { audio = new AudioContext(); } catch (e) { audio = null; }
  }
  function beep() {
    ++state.beeps;
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    const t = audio.currentTime;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    gain.gain.setValueAtTime(0, t);
    gain.gain.linearRampToValueAtTime(0.08, t + 0.004);
    gain.gain.setValueAtTime(0.08, t + 0.116);
    gain.gain.linearRampToValueAtTime(0, t + 0.12);
    tone.connect(gain).connect(audio.destination);
    tone.start(t);
    tone.stop(t + 0.125);
  }

  // --- the tape: scrollback and the live region ---------------------------
  // The tape is the game's text row by row, each row once, as the plain
  // front-end writes it. Each row becomes a line of the log (which screen
  // readers announce), blank rows too; the row being written on stays open
  // and grows until its line feed. At a key wait the rows not yet on the
  // tape are shown (and announced) ahead as "unseen" lines, and taken as
  // they are when the tape brings them, so that nothing is said twice.
  // The tape comes one character per byte, as the plain front-end writes it
  // (and as transcript.txt keeps it); the log shows each byte as the PC's
  // character (code page 437), so that screen readers say "½", not "«".
  let tapeText = '';
  let openLine = null;
  const unseen = [];
  // The rows shown ahead that this key wait has shown again (-1: only the
  // row the tape is on, so far).
  let aheadAt = 0;
  // The PC's characters 128 to 255, as escapes so that no server's idea of
  // this file's encoding can change them.
  const kPcHighHalf =
    '\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5' +
    '\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5\u20a7\u0192' +
    '\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb' +
    '\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510' +
    '\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567' +
    '\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580' +
    '\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229' +
    '\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0';
  const pcText = (bytes) => bytes.replace(/[\x80-\xff]/g, (c) => kPcHighHalf[c.charCodeAt(0) - 0x80]);

  function lineElement(text) {
    const div = document.createElement('div');
    div.textContent = text;
    return div;
  }
  // The log only ever grows: a row is added once, and what a row gains
  // later (the command typed after a prompt, the text after "<Hit any
  // key>") is added to it as a part of its own, so screen readers announce
  // each piece once. rowText keeps what the tape has given each row.
  const rowText = new WeakMap();
  // A part added to a row, whole, as one addition.
  function addPart(row, text) {
    const span = document.createElement('span');
    span.textContent = text;
    row.appendChild(span);
  }
  function grow(row, text) {
    rowText.set(row, text);
    const shown = row.textContent;
    if (text.startsWith(shown)) {
      if (text.length > shown.length) addPart(row, text.slice(shown.length));
    } else if (!shown.startsWith(text)) {
      row.textContent = text;  // the row is not what was shown ahead
    }
  }
  // The row the tape begins with `text`: one shown ahead at a key wait when
  // it is that row, else a new one. A blank row goes in before the rows shown
  // ahead (they were shown without the blank rows).
  function beginRow(text) {
    if (unseen.length) {
      if (!text) return log.insertBefore(lineElement(''), unseen[0]);
      const at = unseen.findIndex((row) => row.textContent.startsWith(text) || text.startsWith(row.textContent));
      if (at >= 0) {
        for (const dropped of unseen.splice(0, at)) dropped.remove();
        const row = unseen.shift();
        row.classList.remove('unseen');
        grow(row, text);
        return row;
      }
      dropUnseen();
    }
    const row = log.appendChild(lineElement(text));
    rowText.set(row, text);
    return row;
  }
  function dropUnseen() {
    for (const div of unseen.splice(0)) div.remove();
  }
  // Not while resuming: each scroll lays the whole log out again, which
  // over a long session's replay would cost more than the replay itself;
  // the end of the resume scrolls once.
  function scrollLogDown() {
    if (!state.resuming) log.scrollTop = log.scrollHeight;
  }
  function tape(text) {
    tapeText += text;
    aheadAt = 0;
    const parts = pcText(text).split('\n');
    for (let i = 0; i < parts.length; ++i) {
      const last = i === parts.length - 1;
      if (openLine) {
        grow(openLine, rowText.get(openLine) + parts[i]);
        if (!last) openLine = null;
      } else if (!last || parts[i]) {
        const row = beginRow(parts[i]);
        if (last) openLine = row;
      }
    }
    scrollLogDown();
  }
  function unseenRow(text) {
    if (state.resuming) return;
    const shown = pcText(text);
    const first = aheadAt === 0;
    if (first && openLine && shown.startsWith(openLine.textContent)) {
      // The row the tape is on (the first row not yet on it): shown ahead whole.
      aheadAt = -1;
      if (shown.length > openLine.textContent.length)
        addPart(openLine, shown.slice(openLine.textContent.length));
      return;
    }
    if (aheadAt < 0) aheadAt = 0;
    // A row shown ahead at an earlier key wait, with no tape since, is shown
    // again as it is now (grown, or the same).
    const at = unseen.findIndex((row, i) => i >= aheadAt && shown.startsWith(row.textContent));
    if (at >= 0) {
      aheadAt = at + 1;
      const row = unseen[at];
      if (shown.length > row.textContent.length)
        addPart(row, shown.slice(row.textContent.length));
      return;
    }
    aheadAt = unseen.length + 1;
    const div = lineElement(shown);
    div.classList.add('unseen');
    unseen.push(log.appendChild(div));
    scrollLogDown();
  }

  // --- the game's files -----------------------------------------------------
  const kDir = '/game';
  let Module = null;
  let game = null;          // { id, title, files: [[name, bytes]] }
  const known = new Map();  // name -> bytes last stored, for the files the game writes
  let persisting = Promise.resolve();
  let filesDirty = false;

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Called by the interpreter before every wait: any file of the game's
  // directory that is not one of the game's own and has changed is stored.
  // A saved game or printer file that came with the game's files is not one
  // of its own: the game's later saves over it are kept.
  let unsaved = false;
  function filesChanged(playedSinceSave) {
    filesDirty = true;
    unsaved = playedSinceSave;
  }
  // Leaving the page (or opening another game) with play unsaved that the
  // page could not keep to resume from (no storage): the browser asks
  // first, as the terminal does before ending.
  let resumeKept = false;  // the latest command's place is kept to resume from
  window.addEventListener('beforeunload', (event) => {
    if (!unsaved || state.ended || resumeKept) return;
    event.preventDefault();
    event.returnValue = '';
  });
  function flushPersist() {
    if (!filesDirty || !Module || state.resuming) return;
    filesDirty = false;
    const own = new Set(game.files.map(([name]) => name.toUpperCase()).filter((name) => !kWritable.test(name)));
    for (const name of Module.FS.readdir(kDir)) {
      if (name === '.' || name === '..' || own.has(name.toUpperCase())) continue;
      const path = `${kDir}/${name}`;
      let data;
      try {
        if (!Module.FS.isFile(Module.FS.stat(path).mode)) continue;
        data = Module.FS.readFile(path);
      } catch (e) {
        console.warn(`${path}: ${e}`);
        continue;
      }
      if (sameBytes(known.get(name), data)) continue;
      known.set(name, data);
      persisting = persisting.then(() => YarnStore.putFile(game.id, name, data)).catch((e) => {
        status.textContent = `Could not keep ${name} in this browser: ${e}`;
      });
    }
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  const kDatabase = /^YRN\d\d.\.DAT$/i;
  const kWritable = /^(SAVEG[A-D]\.DAT|LPT1\.TXT)$/i;

  // The database's own identifier: the text its first record begins with.
  function databaseId(bytes) {
    const head = String.fromCharCode(...bytes.subarray(0, 80));
    const found = /^\s*"([^"\r\n]*)"/.exec(head);
    return found ? found[1].trim() : '';
  }

  // The site's own game: game/files.json names it and its files (or the one
  // file that holds them). Its saves
  // are kept under an id of the game itself: the storage id the author gave
  // ("storage"), else the title the author gave (one that is not merely the
  // folder's name, "id"), which a new version of the game keeps, else the
  // database's identifier with a hash of the database; so two games
  // published from folders of the same name keep their own saves. The saves
  // kept by earlier pages under the folder's name are taken over when the
  // game has none yet.
  async function siteGame() {
    const response = await fetch('game/files.json');
    if (!response.ok) return null;
    const manifest = await response.json();
    // The game's files one by one, or in one file: a zip of them ("archive").
    const files = manifest.archive
      ? await YarnZip.read((await fetchBytes(`game/${encodeURIComponent(manifest.archive)}`)).buffer)
      : await Promise.all(manifest.files.map(async (name) =>
        [name, await fetchBytes(`game/${encodeURIComponent(name)}`)]));
    const database = files.find(([name]) => kDatabase.test(name));
    const dbId = database ? databaseId(database[1]) : '';
    const authorTitle = manifest.title && manifest.title !== manifest.id ? manifest.title : '';
    const id = manifest.storage ? `site:${manifest.storage}`
      : authorTitle ? `title:${authorTitle}`
        : `game:${dbId || (database && database[0])}:${hashFiles(database ? [database] : files)}`;
    const title = authorTitle || dbId || manifest.id;
    return { id, title, files, formerIds: manifest.id ? [`site:${manifest.id}`] : [] };
  }

  function hashFiles(files) {
    // FNV-1a over the names and bytes: the same files give the same game.
    let h = 0x811c9dc5;
    const mix = (b) => { h = Math.imul(h ^ b, 0x01000193) >>> 0; };
    for (const [name, bytes] of [...files].sort((a, b) => (a[0] < b[0] ? -1 : 1))) {
      for (const ch of name.toUpperCase()) mix(ch.charCodeAt(0) & 0xff);
      for (const b of bytes) mix(b);
    }
    return h.toString(16).padStart(8, '0');
  }

  // The player's files (picked or dropped): the .DAT and its .PAK files, or
  // a zip of them. Kept in the browser, then played by a fresh page.
  async function openPlayerFiles(fileList) {
    try {
      // The zip reader's bounds hold for all the files together too (several
      // zips, or a zip and files beside it): one file, the archive itself
      // included, at most 16 MB unpacked or 64 MB as an archive, and all of
      // them at most 64 MB.
      let files = [];
      let total = 0;
      const together = `the files are too large together (more than ${YarnZip.kMaxTotal / 1024 / 1024} MB)`;
      for (const file of fileList) {
        if (/\.zip$/i.test(file.name)) {
          if (file.size > YarnZip.kMaxTotal) throw new Error(together);
          const unpacked = await YarnZip.read(await file.arrayBuffer());
          total += unpacked.reduce((sum, [, bytes]) => sum + bytes.length, 0);
          files = files.concat(unpacked);
        } else {
          if (file.size > YarnZip.kMaxFile) throw new Error(`${file.name} is too large (more than 16 MB)`);
          total += file.size;
          if (total > YarnZip.kMaxTotal) throw new Error(together);
          files.push([file.name, new Uint8Array(await file.arrayBuffer())]);
        }
        if (total > YarnZip.kMaxTotal) throw new Error(together);
      }
      const database = files.find(([name]) => kDatabase.test(name));
      if (!database) {
        status.textContent = 'No game database (YRNnnX.DAT) among those files.';
        return;
      }
      // Saved games and a printer file that came along are the game's
      // stored files, not a part of the game: they are kept as the game's
      // saves, and the game's id does not depend on them.
      const writable = files.filter(([name]) => kWritable.test(name));
      files = files.filter(([name]) => !kWritable.test(name));
      const id = `local:${hashFiles(files)}`;
      const dbId = databaseId(database[1]);
      await YarnStore.putGame({ id, title: dbId ? `${dbId} (${database[0]})` : database[0], files });
      for (const [name, bytes] of writable) await YarnStore.putFile(id, name.toUpperCase(), bytes);
      const next = new URLSearchParams(location.search);
      next.set('game', id);
      location.search = next.toString();
    } catch (e) {
      status.textContent = `Could not open those files: ${e.message || e}`;
    }
  }

  $('open').addEventListener('click', () => $('picker').click());
  $('picker').addEventListener('change', () => openPlayerFiles($('picker').files));
  let dragDepth = 0;
  document.addEventListener('dragenter', (e) => { e.preventDefault(); ++dragDepth; $('drop').hidden = false; });
  document.addEventListener('dragleave', () => { if (--dragDepth <= 0) { dragDepth = 0; $('drop').hidden = true; } });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    dragDepth = 0;
    $('drop').hidden = true;
    if (e.dataTransfer && e.dataTransfer.files.length) openPlayerFiles(e.dataTransfer.files);
  });

  // --- the saved-games dialogue -----------------------------------------------
  function download(name, data) {
    const url = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  const sizeText = (bytes) => (bytes < 1024 * 1024 ? `${Math.ceil(bytes / 1024)} KB`
                                                   : `${(bytes / 1024 / 1024).toFixed(1)} MB`);

  // The list is drawn by the latest call only: one that began earlier (the
  // dialogue opened, then a file brought in) and ends later draws nothing.
  let filesShown = 0;
  async function showFiles() {
    const mine = ++filesShown;
    await persisting;
    const stored = game ? await YarnStore.gameFiles(game.id) : [];
    const kept = await YarnStore.listGames().catch(() => []);
    if (mine !== filesShown) return;
    const list = $('fileList');
    list.textContent = '';
    if (!stored.length) list.appendChild(Object.assign(document.createElement('li'), { textContent: 'None yet.' }));
    for (const file of stored.sort((a, b) => (a.name < b.name ? -1 : 1))) {
      const li = document.createElement('li');
      li.textContent = `${file.name}, ${file.data.length} bytes, ${new Date(file.saved).toLocaleString()}`;
      const get = Object.assign(document.createElement('button'), { type: 'button', textContent: 'Download' });
      get.addEventListener('click', () => download(file.name, file.data));
      li.appendChild(get);
      list.appendChild(li);
    }
    // The games opened from the player's files, each with a way to play it
    // and to take it and its saves out of the browser.
    const games = $('gameList');
    games.textContent = '';
    $('gamesKept').hidden = !kept.length;
    for (const entry of kept) {
      const li = document.createElement('li');
      const play = Object.assign(document.createElement('a'), { textContent: entry.title });
      const next = new URLSearchParams(location.search);
      next.set('game', entry.id);
      play.href = `?${next}`;
      li.append(play, `, ${sizeText(entry.size)}${game && entry.id === game.id ? ' (playing)' : ''}`);
      const remove = Object.assign(document.createElement('button'), { type: 'button', textContent: 'Remove' });
      remove.setAttribute('aria-label', `Remove ${entry.title} and its saved games from this browser`);
      remove.addEventListener('click', async () => {
        await YarnStore.deleteGame(entry.id);
        if (game && entry.id === game.id) {
          unsaved = false;
          const back = new URLSearchParams(location.search);
          back.delete('game');
          location.search = back.toString();
          return;
        }
        showFiles();
      });
      li.appendChild(remove);
      games.appendChild(li);
    }
    if (!$('filesDialog').open) $('filesDialog').showModal();
  }
  $('files').addEventListener('click', showFiles);
  // The scrollback as a file: the screen tape, byte for byte as the plain
  // front-end writes it.
  $('transcript').addEventListener('click', () =>
    download('transcript.txt', Uint8Array.from(tapeText, (c) => c.charCodeAt(0))));
  $('filesDialog').addEventListener('close', () => typing.focus({ preventScroll: true }));

  // A file that cannot be brought in is said in the dialogue, where the
  // player is looking.
  $('upload').addEventListener('change', async () => {
    const problems = [];
    for (const file of $('upload').files) {
      if (!kWritable.test(file.name)) {
        problems.push(`${file.name}: only SAVEGA.DAT to SAVEGD.DAT and LPT1.TXT can be brought in.`);
        continue;
      }
      if (file.size > YarnZip.kMaxFile) {
        problems.push(`${file.name} is too large (more than 16 MB).`);
        continue;
      }
      const name = file.name.toUpperCase();
      const data = new Uint8Array(await file.arrayBuffer());
      if (Module) Module.FS.writeFile(`${kDir}/${name}`, data);
      known.set(name, data);
      await YarnStore.putFile(game.id, name, data);
    }
    $('uploadProblem').textContent = problems.join(' ');
    $('upload').value = '';
    showFiles();
  });

  // --- controls and the reader's settings ---------------------------------------
  function toggleAspect() {
    view.aspect = view.aspect === 'square' ? 'monitor' : 'square';
    layout();
  }
  $('aspect').addEventListener('click', toggleAspect);
  $('scale').addEventListener('change', () => { view.scale = $('scale').value; layout(); });
  $('scrollback').addEventListener('click', () => {
    const hidden = document.body.classList.toggle('no-scrollback');
    $('scrollback').setAttribute('aria-pressed', hidden ? 'false' : 'true');
    layout();
  });
  $('again').addEventListener('click', () => location.reload());
  $('undo').addEventListener('click', () => {
    if (state.waiting !== 'key') enterTyped(kUndo);
    typing.focus({ preventScroll: true });
  });
  window.addEventListener('resize', () => applySettings());

  // The text view (the scrollback as the main view, the screen above it in
  // 40 columns, where it holds the picture, and on demand in 80), the
  // scrollback's text size and the theme: chosen per browser, the text view
  // offered at first on narrow screens.
  const kSettings = 'yarnspin.settings';
  const settings = (() => {
    try { return JSON.parse(localStorage.getItem(kSettings)) || {}; } catch (e) { return {}; }
  })();
  if (settings.textView === undefined) settings.textView = window.innerWidth < 700;
  let screenWanted = null;  // the player's own choice of the screen in the text view
  function keepSettings() {
    try { localStorage.setItem(kSettings, JSON.stringify(settings)); } catch (e) { /* kept for this page only */ }
  }
  // Unless chosen, the text view's size is the largest (up to 18 pixels)
  // that fits the game's 40-column rows in the width.
  function fittingSize() {
    const probe = document.createElement('span');
    probe.style.cssText = 'position: absolute; visibility: hidden; white-space: pre; font-size: 100px';
    probe.style.fontFamily = getComputedStyle(log).fontFamily;
    probe.textContent = 'M'.repeat(40);
    document.body.appendChild(probe);
    const width = probe.getBoundingClientRect().width;
    probe.remove();
    const room = document.documentElement.clientWidth - 20;
    return width > 0 ? Math.max(13, Math.min(18, Math.floor((room * 100) / width))) : 15;
  }
  function applySettings() {
    const body = document.body.classList;
    body.toggle('text-view', !!settings.textView);
    body.toggle('light', settings.theme === 'light');
    const size = settings.textSize || (settings.textView ? fittingSize() : 15);
    document.documentElement.style.setProperty('--log-size', `${size}px`);
    $('textView').setAttribute('aria-pressed', settings.textView ? 'true' : 'false');
    const sizes = [...$('textSize').options].map((option) => Number(option.value));
    $('textSize').value = String(sizes.reduce((best, s) => (Math.abs(s - size) < Math.abs(best - size) ? s : best)));
    $('theme').value = settings.theme === 'light' ? 'light' : 'dark';
    const screenShown = !settings.textView || (screenWanted ?? view.graphics);
    body.toggle('screen-hidden', !screenShown);
    $('showScreen').hidden = !settings.textView;
    $('showScreen').setAttribute('aria-pressed', screenShown ? 'true' : 'false');
    layout();
  }
  $('textView').addEventListener('click', () => {
    settings.textView = !settings.textView;
    screenWanted = null;
    keepSettings();
    applySettings();
  });
  $('showScreen').addEventListener('click', () => {
    screenWanted = document.body.classList.contains('screen-hidden');
    applySettings();
  });
  $('textSize').addEventListener('change', () => {
    settings.textSize = Number($('textSize').value);
    keepSettings();
    applySettings();
  });
  $('theme').addEventListener('change', () => {
    settings.theme = $('theme').value;
    keepSettings();
    applySettings();
  });

  function ended(code, message) {
    state.ended = true;
    if (state.resuming) {
      state.resuming = false;
      log.removeAttribute('aria-busy');
    }
    state.status = code;
    state.message = message;
    state.waiting = null;
    cue.hidden = true;
    showCursor(view.cursorRow, view.cursorColumn, false);
    flushPersist();
    // A game that ended is not resumed.
    if (game) YarnStore.deleteResume(game.id).catch(() => {});
    status.textContent = message ? `The game stopped: ${message}` : 'The game has ended.';
    $('again').hidden = false;
  }

  // --- resuming -------------------------------------------------------------------
  // After every command the page keeps where the game is: every key the
  // game has taken since it started, with the saved games as they were when
  // it started. The game's course is set by its keys alone (its random
  // numbers start from the same seed every time), so playing those keys
  // again, without pauses, against those files gives the same state the
  // game's saves and undo hold, and the same screen and scrollback. The
  // four save areas are not touched: once the keys are played, the files
  // kept now take their place.
  let resumeFrom = null;  // { game, hash, columns, keys, files }
  let gameHash = '';
  let columnsAnswer = '0';
  let startFiles = [];
  let journaling = Promise.resolve();

  function storeJournal() {
    // Kept between lines only, so that a resumed game waits at a line's start.
    if (!game || state.ended || lineGoesOn || journal.keys.length === journal.stored) return;
    journal.stored = journal.keys.length;
    const record = { game: game.id, hash: gameHash, columns: columnsAnswer, keys: journal.keys.slice(),
                     files: startFiles, saved: Date.now() };
    resumeKept = false;
    journaling = journaling.then(() => YarnStore.putResume(record)).then(() => { resumeKept = true; }, (e) => {
      resumeKept = false;
      console.warn(`resume: ${e}`);
    });
  }

  function finishResume() {
    state.resuming = false;
    // The files kept now, in place of those the keys were played against.
    for (const file of currentFiles) {
      Module.FS.writeFile(`${kDir}/${file.name}`, file.data);
      known.set(file.name, file.data);
    }
    filesDirty = false;
    log.removeAttribute('aria-busy');
    status.textContent = 'Resumed where you left off.';
    scrollLogDown();
  }

  // Asks whether to continue the game left off or to start again.
  function askResume(record) {
    return new Promise((resolve) => {
      const dialog = $('resumeDialog');
      $('resumeWhen').textContent = new Date(record.saved).toLocaleString();
      const answer = (going) => () => { dialog.close(); resolve(going); };
      $('continue').onclick = answer(true);
      $('restart').onclick = answer(false);
      dialog.oncancel = (event) => { event.preventDefault(); };
      dialog.showModal();
      $('continue').focus();
    });
  }

  // What the tests (and the curious) can ask of the page.
  window.yarnspin = {
    state: () => ({ ...state, queued: queue.length, width: view.width, graphics: view.graphics, game: game && game.id }),
    transcript: () => tapeText,
    settled: async () => { flushPersist(); await persisting; await journaling; },
    storedFiles: async () => (game ? (await YarnStore.gameFiles(game.id))
      .map((f) => ({ name: f.name, data: Array.from(f.data) })) : []),
  };

  // --- start ------------------------------------------------------------------
  let currentFiles = [];
  async function start() {
    applySettings();
    status.textContent = 'Loading…';
    const wanted = params.get('game');
    game = wanted && wanted.startsWith('local:') ? await YarnStore.getGame(wanted) : await siteGame();
    if (!game) {
      status.textContent = wanted ? 'That game is no longer kept in this browser: open its files again.'
                                  : 'Open a game: its .DAT and .PAK files, or a zip of them.';
      return;
    }
    document.title = titleBase = `${game.title} – Yarnspin`;
    $('title').textContent = game.title;
    // Without the browser's storage (turned off, or a private window that
    // has none) the game still plays; its saves last until the page closes.
    currentFiles = await YarnStore.gameFiles(game.id).catch((e) => {
      status.textContent = `This browser keeps no saved games here (${e && e.message ? e.message : e}).`;
      return [];
    });
    // Saves kept under the game's former id are the game's own.
    if (!currentFiles.length) {
      for (const former of game.formerIds || []) {
        const old = await YarnStore.gameFiles(former).catch(() => []);
        for (const file of old) await YarnStore.putFile(game.id, file.name, file.data).catch(() => {});
        if (old.length) {
          currentFiles = old;
          break;
        }
      }
    }
    gameHash = hashFiles(game.files);
    // ?columns= answers the columns question of the start-up dialogue, as
    // the desktop program's --columns does.
    columnsAnswer = ['40', '80', '-1'].includes(params.get('columns')) ? params.get('columns') : '0';
    const record = await YarnStore.getResume(game.id).catch(() => null);
    if (record && record.hash === gameHash && record.keys.length) {
      if (await askResume(record)) resumeFrom = record;
      else await YarnStore.deleteResume(game.id).catch(() => {});
    }
    const delay = params.has('delay') ? String(Math.max(0, Number(params.get('delay')) || 0)) : '';
    Module = await createYarnspin({
      yarnPage: {
        present, cursor: showCursor, nextKey, keyWaiting: () => queue.length > 0,
        pause: (ms) => (state.resuming ? Promise.resolve() : new Promise((resolve) => setTimeout(resolve, ms))),
        beep: () => { if (!state.resuming) beep(); }, tape, unseenRow, filesChanged, ended,
        problem: (line) => { status.textContent = line; }, hint, place,
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    });
    Module.FS.mkdir(kDir);
    for (const [name, bytes] of game.files) {
      Module.FS.writeFile(`${kDir}/${name}`, bytes);
      if (kWritable.test(name)) known.set(name, bytes);
    }
    startFiles = resumeFrom ? resumeFrom.files : currentFiles.map(({ name, data }) => ({ name, data }));
    for (const file of startFiles) {
      Module.FS.writeFile(`${kDir}/${file.name}`, file.data);
      known.set(file.name, file.data);
    }
    if (resumeFrom) {
      state.resuming = true;
      columnsAnswer = resumeFrom.columns;
      journal.keys = resumeFrom.keys.slice();
      journal.stored = journal.keys.length;
      queue.push(...resumeFrom.keys);
      log.setAttribute('aria-busy', 'true');
      status.textContent = 'Resuming…';
    } else if (status.textContent === 'Loading…') {
      status.textContent = '';
    }
    typing.focus({ preventScroll: true });
    // Once loaded, the page and the game play without the network: the
    // service worker, which fetches them all again to keep them, starts
    // after the game, so that it does not slow the game's start on a slow line.
    setTimeout(() => {
      if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol))
        navigator.serviceWorker.register('yarnspin-sw.js').catch((e) => console.warn(`offline use: ${e}`));
    }, 0);
    Module.callMain([kDir, delay, columnsAnswer]);
  }

  start().catch((e) => {
    status.textContent = `The game could not start: ${e.message || e}`;
    console.error(e);
  });
})();
