// The page that plays a Yarnspin game: it loads the game's files (the site's
// own game or one the player opens), starts the interpreter compiled to
// WebAssembly, and answers its calls: drawing the emulated screen on the
// canvas, keys for the line editor and the key waits, pauses, the beep, the
// screen tape (scrollback and the text screen readers follow) and the files
// the game writes, which it keeps in the browser's storage.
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
  const kEdit = {
    Backspace: 1,
    Delete: 2,
    ArrowLeft: 3,
    ArrowRight: 4,
    Home: 5,
    End: 6,
    ArrowUp: 7,
    ArrowDown: 8,
    Enter: 9
  };
  const kEditBase = 256;
  const kUndo = kEditBase + 16;
  // The help and restore keys, answered as the terminal's F1 and F3 are.
  const kHelp = kEditBase + 17;
  const kRestore = kEditBase + 18;
  const kOtherKey = 511;
  const kEnter = kEditBase + kEdit.Enter;
  const kWaitLine = 0;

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
  // 4:3 picture with its height scaled by a whole number.
  function fitView(outW, outH) {
    const shrink = (shapeW, shapeH) => outW * shapeH <= outH * shapeW ?
        [outW, Math.floor(outW * shapeH / shapeW)] :
        [Math.floor(outH * shapeW / shapeH), outH];
    const fixed = view.scale === 'fit' ? 0 : Math.max(1, Math.min(8, parseInt(view.scale, 10) || 1));
    if (view.aspect === 'square') {
      const unitW = view.width;
      const unitH = kScreenHeight * Math.max(1, Math.floor(view.width / 320));
      const scale = fixed || Math.min(Math.floor(outW / unitW), Math.floor(outH / unitH));
      if (scale < 1) return shrink(8, 5);
      return [unitW * scale, unitH * scale];
    }
    const monitorWidth = (h) => Math.floor((h * 4 + 1) / 3);
    let scale = fixed || Math.floor(outH / kScreenHeight);
    if (!fixed)
      while (scale > 0 && monitorWidth(kScreenHeight * scale) > outW) --scale;
    if (scale < 1) return shrink(4, 3);
    return [monitorWidth(kScreenHeight * scale), kScreenHeight * scale];
  }

  function layout() {
    const outW = Math.max(320, document.documentElement.clientWidth - 16);
    const outH = Math.max(200, window.innerHeight - $('bar').offsetHeight - 150);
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
    view.graphics = graphics;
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
    blinkTimer = shown ? setInterval(() => {
      blinkOn = !blinkOn;
      drawCursor();
    }, 530) : null;
    drawCursor();
  }

  // --- keys ---------------------------------------------------------------
  const queue = [];
  let waiter = null;  // resolves the interpreter's wait for a key
  // lines: line reads begun; keyWaits: key waits begun (for tests and tools).
  const state = {waiting: null, lines: 0, keyWaits: 0, beeps: 0, ended: false, status: null, message: ''};
  let lineGoesOn = false;  // the last key went to a line that is not finished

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
    if (kind !== kWaitLine)
      ++state.keyWaits;
    else if (!lineGoesOn)
      ++state.lines;
    state.waiting = kind === kWaitLine ? 'line' : 'key';
    cue.hidden = kind === kWaitLine;
    return new Promise((resolve) => {
      const done = (code) => {
        lineGoesOn = kind === kWaitLine && code !== kEnter;
        state.waiting = null;
        cue.hidden = true;
        resolve(code);
      };
      if (queue.length)
        done(queue.shift());
      else
        waiter = done;
    });
  }

  // Keys that belong to the control that has the focus rather than to the
  // game: all of them in a dialogue or a text field, Enter and Space on a
  // button, the arrows and their like in a list.
  function keyForControl(event) {
    const target = event.target;
    if (target === typing || !(target instanceof HTMLElement)) return false;
    if (target.closest('dialog') || ['INPUT', 'TEXTAREA'].includes(target.tagName)) return true;
    if (target.tagName === 'BUTTON' || target.tagName === 'A')
      return event.key === 'Enter' || event.key === ' ';
    if (target.tagName === 'SELECT')
      return ['Enter', ' ', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown'].includes(event.key);
    return false;
  }

  document.addEventListener('keydown', (event) => {
    startAudio();
    if (event.target instanceof HTMLElement && event.target.closest('dialog')) return;
    if (event.key === 'F12') {
      toggleAspect();
      event.preventDefault();
      return;
    }
    if (event.key === 'F2' && !state.ended) {
      // Undo, as in the terminal: the typed form of undo, entered.
      push(state.waiting === 'key' ? kOtherKey : kUndo);
      event.preventDefault();
      return;
    }
    if ((event.key === 'F1' || event.key === 'F3') && !state.ended) {
      // Help and restore, as in the terminal: their typed forms, entered.
      push(state.waiting === 'key' ? kOtherKey : event.key === 'F1' ? kHelp : kRestore);
      event.preventDefault();
      return;
    }
    if (event.key === 'PageUp' || event.key === 'PageDown') {
      log.scrollBy(0, (event.key === 'PageUp' ? -0.9 : 0.9) * log.clientHeight);
      event.preventDefault();
      return;
    }
    if (state.ended || keyForControl(event)) return;
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
    let code = null;
    if (event.key in kEdit)
      code = kEditBase + kEdit[event.key];
    else if (event.key.length === 1) {
      const c = event.key.charCodeAt(0);
      code = c >= 32 && c < 127 ? c : kOtherKey;
    } else if (!['Shift', 'Control', 'Alt', 'Meta', 'CapsLock', 'Tab', 'Unidentified', 'Dead', 'NumLock',
                 'ScrollLock']
                    .includes(event.key)) {
      code = kOtherKey;
    }
    if (code === null) return;
    event.preventDefault();
    if (document.activeElement !== typing) typing.focus({preventScroll: true});
    push(code);
  });

  // Touch keyboards send their letters as input to the typing field.
  typing.addEventListener('input', () => {
    for (const ch of typing.value) {
      const c = ch.charCodeAt(0);
      push(c >= 32 && c < 127 ? c : kOtherKey);
    }
    typing.value = '';
  });

  // A paste types its first line, as in the desktop window.
  document.addEventListener('paste', (event) => {
    if (state.ended || keyForControl(event) || !event.clipboardData) return;
    const line = event.clipboardData.getData('text').split(/\r?\n/)[0];
    for (const ch of line) {
      const c = ch.charCodeAt(0);
      if (c >= 32 && c < 127) push(c);
    }
    event.preventDefault();
  });

  function tapped() {
    startAudio();
    if (state.waiting === 'key') push(kOtherKey);
    typing.focus({preventScroll: true});
  }
  $('stage').addEventListener('click', tapped);
  cue.addEventListener('click', tapped);

  // --- the beep: 800 Hz through Web Audio, once the player has touched the page
  let audio = null;
  function startAudio() {
    if (audio || typeof AudioContext === 'undefined') return;
    try {
      audio = new AudioContext();
    } catch (e) {
      audio = null;
    }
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
  // front-end writes it. Each complete row becomes a line of the log (which
  // screen readers announce); the row being typed on stays open until its
  // line feed. At a key wait the rows not yet on the tape are shown (and
  // announced) ahead as "unseen" lines, and taken as they are when the tape
  // brings them.
  // The tape comes one character per byte, as the plain front-end writes it
  // (and as transcript.txt keeps it); the log shows each byte as the PC's
  // character (code page 437), so that screen readers say "½", not "«".
  let tapeText = '';
  let openLine = null;
  const unseen = [];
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
  function dropUnseen() {
    for (const div of unseen.splice(0)) div.remove();
  }
  function addLine(text) {
    // A row seen at a key wait may have grown since (the text after
    // "<Hit any key>" goes on on its row).
    if (unseen.length && text.startsWith(unseen[0].textContent)) {
      const row = unseen.shift();
      row.classList.remove('unseen');
      if (row.textContent !== text) row.textContent = text;
      return;
    }
    dropUnseen();
    log.appendChild(lineElement(text));
  }
  function scrollLogDown() { log.scrollTop = log.scrollHeight; }
  function tape(text) {
    tapeText += text;
    const parts = pcText(text).split('\n');
    for (let i = 0; i < parts.length; ++i) {
      const last = i === parts.length - 1;
      if (openLine) {
        openLine.textContent += parts[i];
        if (!last) {
          const done = openLine;
          openLine = null;
          done.remove();
          addLine(done.textContent);
        }
      } else if (!last) {
        addLine(parts[i]);
      } else if (parts[i]) {
        dropUnseen();
        openLine = log.appendChild(lineElement(parts[i]));
      }
    }
    scrollLogDown();
  }
  function unseenRow(text) {
    const div = lineElement(pcText(text));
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
    for (let i = 0; i < a.length; ++i)
      if (a[i] !== b[i]) return false;
    return true;
  }

  // Called by the interpreter before every wait: any file of the game's
  // directory that is not one of the game's own and has changed is stored.
  let unsaved = false;
  function filesChanged(playedSinceSave) {
    filesDirty = true;
    unsaved = playedSinceSave;
  }
  // Leaving the page (or opening another game) with play unsaved: the
  // browser asks first, as the terminal does before ending.
  window.addEventListener('beforeunload', (event) => {
    if (!unsaved || state.ended) return;
    event.preventDefault();
    event.returnValue = '';
  });
  function flushPersist() {
    if (!filesDirty || !Module) return;
    filesDirty = false;
    const own = new Set(game.files.map(([name]) => name.toUpperCase()));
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

  // The site's own game: game/files.json names it and its files.
  async function siteGame() {
    const response = await fetch('game/files.json');
    if (!response.ok) return null;
    const manifest = await response.json();
    const files = await Promise.all(
        manifest.files.map(async (name) => [name, await fetchBytes(`game/${encodeURIComponent(name)}`)]));
    return {id: `site:${manifest.id}`, title: manifest.title || manifest.id, files};
  }

  const kDatabase = /^YRN\d\d.\.DAT$/i;

  function hashFiles(files) {
    // FNV-1a over the names and bytes: the same files give the same game.
    let h = 0x811c9dc5;
    const mix = (b) => {
      h = Math.imul(h ^ b, 0x01000193) >>> 0;
    };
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
      let files = [];
      for (const file of fileList) {
        const bytes = await file.arrayBuffer();
        if (/\.zip$/i.test(file.name))
          files = files.concat(await YarnZip.read(bytes));
        else
          files.push([file.name, new Uint8Array(bytes)]);
      }
      const database = files.find(([name]) => kDatabase.test(name));
      if (!database) {
        status.textContent = 'No game database (YRNnnX.DAT) among those files.';
        return;
      }
      const id = `local:${hashFiles(files)}`;
      await YarnStore.putGame({id, title: database[0], files});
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
  document.addEventListener('dragenter', (e) => {
    e.preventDefault();
    ++dragDepth;
    $('drop').hidden = false;
  });
  document.addEventListener('dragleave', () => {
    if (--dragDepth <= 0) {
      dragDepth = 0;
      $('drop').hidden = true;
    }
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    dragDepth = 0;
    $('drop').hidden = true;
    if (e.dataTransfer && e.dataTransfer.files.length) openPlayerFiles(e.dataTransfer.files);
  });

  // --- the saved-games dialogue -----------------------------------------------
  function download(name, data) {
    const url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // The list is drawn by the latest call only: one that began earlier (the
  // dialogue opened, then a file brought in) and ends later draws nothing.
  let filesShown = 0;
  async function showFiles() {
    const mine = ++filesShown;
    await persisting;
    const stored = game ? await YarnStore.gameFiles(game.id) : [];
    if (mine !== filesShown) return;
    const list = $('fileList');
    list.textContent = '';
    if (!stored.length)
      list.appendChild(Object.assign(document.createElement('li'), {textContent: 'None yet.'}));
    for (const file of stored.sort((a, b) => (a.name < b.name ? -1 : 1))) {
      const li = document.createElement('li');
      li.textContent = `${file.name}, ${file.data.length} bytes, ${new Date(file.saved).toLocaleString()}`;
      const get = Object.assign(document.createElement('button'), {type: 'button', textContent: 'Download'});
      get.addEventListener('click', () => download(file.name, file.data));
      li.appendChild(get);
      list.appendChild(li);
    }
    if (!$('filesDialog').open) $('filesDialog').showModal();
  }
  $('files').addEventListener('click', showFiles);
  // The scrollback as a file: the screen tape, byte for byte as the plain
  // front-end writes it.
  $('transcript')
      .addEventListener(
          'click', () => download('transcript.txt', Uint8Array.from(tapeText, (c) => c.charCodeAt(0))));
  $('filesDialog').addEventListener('close', () => typing.focus({preventScroll: true}));

  const kWritable = /^(SAVEG[A-D]\.DAT|LPT1\.TXT)$/i;
  $('upload').addEventListener('change', async () => {
    for (const file of $('upload').files) {
      if (!kWritable.test(file.name)) {
        status.textContent = `${file.name}: only SAVEGA.DAT to SAVEGD.DAT and LPT1.TXT can be brought in.`;
        continue;
      }
      const name = file.name.toUpperCase();
      const data = new Uint8Array(await file.arrayBuffer());
      if (Module) Module.FS.writeFile(`${kDir}/${name}`, data);
      known.set(name, data);
      await YarnStore.putFile(game.id, name, data);
    }
    $('upload').value = '';
    showFiles();
  });

  // --- controls -------------------------------------------------------------
  function toggleAspect() {
    view.aspect = view.aspect === 'square' ? 'monitor' : 'square';
    layout();
  }
  $('aspect').addEventListener('click', toggleAspect);
  $('scale').addEventListener('change', () => {
    view.scale = $('scale').value;
    layout();
  });
  $('scrollback').addEventListener('click', () => {
    const hidden = document.body.classList.toggle('no-scrollback');
    $('scrollback').setAttribute('aria-pressed', hidden ? 'false' : 'true');
    layout();
  });
  $('again').addEventListener('click', () => location.reload());
  $('undo').addEventListener('click', () => {
    if (state.waiting === 'line') push(kUndo);
    typing.focus({preventScroll: true});
  });
  window.addEventListener('resize', layout);

  function ended(code, message) {
    state.ended = true;
    state.status = code;
    state.message = message;
    state.waiting = null;
    cue.hidden = true;
    showCursor(view.cursorRow, view.cursorColumn, false);
    flushPersist();
    status.textContent = message ? `The game stopped: ${message}` : 'The game has ended.';
    $('again').hidden = false;
  }

  // What the tests (and the curious) can ask of the page.
  window.yarnspin = {
    state: () =>
        ({...state, queued: queue.length, width: view.width, graphics: view.graphics, game: game && game.id}),
    transcript: () => tapeText,
    settled: async () => {
      flushPersist();
      await persisting;
    },
    storedFiles: async () =>
        (game ? (await YarnStore.gameFiles(game.id)).map((f) => ({name: f.name, data: Array.from(f.data)})) :
                []),
  };

  // --- start ------------------------------------------------------------------
  async function start() {
    layout();
    status.textContent = 'Loading…';
    const wanted = params.get('game');
    game = wanted && wanted.startsWith('local:') ? await YarnStore.getGame(wanted) : await siteGame();
    if (!game) {
      status.textContent = wanted ? 'That game is no longer kept in this browser: open its files again.' :
                                    'Open a game: its .DAT and .PAK files, or a zip of them.';
      return;
    }
    document.title = `${game.title} – Yarnspin`;
    $('title').textContent = game.title;
    // Without the browser's storage (turned off, or a private window that
    // has none) the game still plays; its saves last until the page closes.
    const saved = await YarnStore.gameFiles(game.id).catch((e) => {
      status.textContent = `This browser keeps no saved games here (${e && e.message ? e.message : e}).`;
      return [];
    });
    const delay = params.has('delay') ? String(Math.max(0, Number(params.get('delay')) || 0)) : '';
    Module = await createYarnspin({
      yarnPage: {
        present,
        cursor: showCursor,
        nextKey,
        keyWaiting: () => queue.length > 0,
        pause: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
        beep,
        tape,
        unseenRow,
        filesChanged,
        ended,
        problem: (line) => {
          status.textContent = line;
        },
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    });
    Module.FS.mkdir(kDir);
    for (const [name, bytes] of game.files) Module.FS.writeFile(`${kDir}/${name}`, bytes);
    for (const file of saved) {
      Module.FS.writeFile(`${kDir}/${file.name}`, file.data);
      known.set(file.name, file.data);
    }
    // ?columns= answers the columns question of the start-up dialogue, as
    // the desktop program's --columns does.
    const columns = ['40', '80', '-1'].includes(params.get('columns')) ? params.get('columns') : '0';
    if (status.textContent === 'Loading…') status.textContent = '';
    typing.focus({preventScroll: true});
    Module.callMain([kDir, delay, columns]);
  }

  start().catch((e) => {
    status.textContent = `The game could not start: ${e.message || e}`;
    console.error(e);
  });
})();
