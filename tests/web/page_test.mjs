// The web page as players meet it on other devices and with assistive
// technology: a phone's composing keyboard on a narrow touch screen, the
// typed line in a real text field, the live region saying each row once,
// resuming a game left off, playing offline, the reader's settings, and the
// browser storage of saves and games (its ids, the zip reader's limits,
// removing a game). Run by run.sh with web_test.mjs (the same environment).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { answerResume, comparable, composingTypist, launch, open, play, playPlain, readLines, serve, started,
         withPage } from './support.mjs';

const site = process.env.YARN_SITE;
const build = process.env.YARN_BUILD;
const source = process.env.YARN_SOURCE;
const yarnspin = path.join(build, 'yarnspin');
const demo = path.join(build, 'games', 'demo');
const games = path.join(source, 'tests', 'games');
const fixtures = fs.mkdtempSync(path.join(os.tmpdir(), 'yarnspin-page-fixtures-'));
const walkthrough = readLines(path.join(games, 'demo', 'input.txt'));

let chromium;
let server;
let base;

before(async () => {
  ({ server, base } = await serve({ '/fixtures/': fixtures, '/': site }));
  chromium = await launch(process.env.YARN_CHROMIUM_LOG && `${process.env.YARN_CHROMIUM_LOG}.page`);
});

after(async () => {
  await chromium?.close();
  server?.close();
  fs.rmSync(fixtures, { recursive: true, force: true });
});

const tapeOf = (page) => page.evaluate(() => window.yarnspin.transcript());

// Opens the test game `name` (tests/games/NAME, its database) with the page's
// file picker and waits until it asks its first line.
async function openGame(page, name) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
  const loaded = page.waitForNavigation({ waitUntil: 'load' });
  await chooser.accept([path.join(games, name, 'YRN01A.DAT')]);
  await loaded;
  await started(page);
}
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

test('a phone\'s composing keyboard plays the walkthroughs on a narrow touch screen', async () => {
  for (const name of ['demo', 'first-steps']) {
    await withPage(chromium.browser, async ({ page }) => {
      await page.setViewport(phone);
      const session = await page.createCDPSession();
      await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      await open(page, `${base}/?delay=0`);
      if (name !== 'demo') await openGame(page, name);
      const end = await play(page, readLines(path.join(games, name, 'input.txt')), undefined, null,
                             composingTypist(session));
      assert.equal(end.ended, true, `${name}: the game ends after the walkthrough`);
      assert.equal(comparable(await tapeOf(page)), fs.readFileSync(path.join(games, name, 'expected.txt'), 'latin1'),
                   `${name}: the plain front-end's tape`);
    });
  }
});

test('the typed line is the text field\'s: read, edited and recalled as in any field', async () => {
  const lines = ['40', 'n', 'look', 'look', 'i'];
  const plain = playPlain(yarnspin, demo, `${lines.join('\n')}\n`);
  fs.rmSync(plain.dir, { recursive: true, force: true });
  await withPage(chromium.browser, async ({ page }) => {
    await open(page, `${base}/?delay=0`);
    const seen = { lines: 0, keyWaits: 0 };
    let s = await play(page, lines.slice(0, 2), seen);
    // Typed with a slip, mended with the field's own keys.
    await page.keyboard.type('lk');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.type('oo');
    await page.keyboard.press('End');
    await page.keyboard.type('x');
    await page.keyboard.press('Backspace');
    const field = await page.$('#typing');
    assert.equal(await field.evaluate((input) => input.value), 'look');
    const read = await page.accessibility.snapshot({ root: field });
    assert.equal(read.role, 'textbox');
    assert.equal(read.value, 'look', 'assistive technology reads the line');
    await page.keyboard.press('Enter');
    seen.lines = s.lines;
    s = await play(page, [], seen);
    // The line before, recalled into the field.
    await page.keyboard.press('ArrowUp');
    assert.equal(await field.evaluate((input) => input.value), 'look');
    await page.keyboard.press('Enter');
    seen.lines = s.lines;
    await play(page, ['i'], seen);
    assert.equal(comparable(await tapeOf(page)), comparable(plain.tape));
  });
});

// Every change of the log is recorded from the page's start: a screen reader
// announces what is added to a live region, and again what is changed.
async function watchLog(page) {
  await page.evaluateOnNewDocument(() => {
    window.logSeen = { additions: [], rows: [], changes: [], keyWaitStatus: [] };
    document.addEventListener('DOMContentLoaded', () => {
      const log = document.getElementById('log');
      new MutationObserver((records) => {
        for (const record of records) {
          if (record.type === 'characterData') window.logSeen.changes.push(`changed: ${record.target.data}`);
          for (const node of record.removedNodes) window.logSeen.changes.push(`removed: ${node.textContent}`);
          for (const node of record.addedNodes) {
            const row = node.parentNode === log ? node : node.parentElement?.closest('#log > div') ?? null;
            if (!window.logSeen.rows.includes(row)) window.logSeen.rows.push(row);
            // The records come later: a row's own text is its text nodes,
            // the parts added to it since are records of their own.
            const text = node === row ? [...node.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE)
              .map((n) => n.data).join('') : node.textContent;
            window.logSeen.additions.push({ row: window.logSeen.rows.indexOf(row), text });
          }
        }
      }).observe(log, { childList: true, subtree: true, characterData: true });
    });
  });
}

// The demo in both widths also on a phone: the text view, typed through
// composition events.
const announced = [['demo', '&columns=40'], ['demo-80', '&columns=80'], ['engine-basics', ''], ['parser-lines', ''],
                   ['demo', '&columns=40', 'text view'], ['demo-80', '&columns=80', 'text view']];
for (const [name, query, onPhone] of announced) {
  test(`each row and each command is announced once, in order (${name}${onPhone ? `, ${onPhone}` : ''})`, async () => {
    await withPage(chromium.browser, async ({ page }) => {
      await watchLog(page);
      let typist;
      if (onPhone) {
        await page.setViewport(phone);
        const session = await page.createCDPSession();
        await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
        typist = composingTypist(session);
      }
      await open(page, `${base}/?delay=0${query}`);
      if (onPhone) assert.ok(await page.evaluate(() => document.body.classList.contains('text-view')));
      if (!name.startsWith('demo')) await openGame(page, name);
      const lines = readLines(path.join(games, name, 'input.txt'));
      const said = [];
      await play(page, query ? lines.slice(1) : lines, undefined, async () => {
        said.push(await page.$eval('#status', (status) => status.textContent));
      }, typist);
      assert.ok((said.length > 0 || !name.startsWith('demo')) &&
                said.every((text) => text === 'Press a key to continue'),
                `the status region at key waits: ${JSON.stringify([...new Set(said)])}`);
      const seen = await page.evaluate(() => {
        const rows = [...document.querySelectorAll('#log > div')];
        return {
          changes: window.logSeen.changes,
          additions: window.logSeen.additions.map(({ row, text }) => ({ row: rows.indexOf(window.logSeen.rows[row]), text })),
          rows: rows.map((row) => row.textContent),
        };
      });
      assert.deepEqual(seen.changes, [], 'nothing announced is removed or changed');
      const tape = (await tapeOf(page)).replace(/\n$/, '').split('\n');
      assert.deepEqual(seen.rows, tape, 'the scrollback is the tape, blank rows too');
      const heard = tape.map(() => '');
      let last = -1;
      for (const { row, text } of seen.additions) {
        assert.ok(row >= 0, `an addition to a row that is gone: ${text}`);
        if (!text) continue;
        assert.ok(row >= last, `"${text}" (row ${row}) announced after row ${last}`);
        last = row;
        heard[row] += text;
      }
      assert.deepEqual(heard, tape, 'each row heard once, whole');
    });
  });
}

// Played on a phone: composed words, a tap on Undo, a save; the tab closed.
test('a game left off resumes where it was, after closing and reopening; or starts again', async () => {
  const upTo = walkthrough.slice(0, walkthrough.indexOf('save'));
  const again = [upTo.at(-1), 'save', 'a', 'quickly cross the bridge', 'y'];  // after the undo; saved, played on
  const rest = walkthrough.slice(upTo.length + 4, upTo.length + 9);
  const plain = playPlain(yarnspin, demo, `${[...upTo, '!UNDO', ...again, ...rest].join('\n')}\n`);
  fs.rmSync(plain.dir, { recursive: true, force: true });
  const context = await chromium.browser.createBrowserContext();
  const onPhone = async (page) => {
    await page.setViewport(phone);
    const session = await page.createCDPSession();
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return composingTypist(session);
  };
  try {
    let page = await context.newPage();
    let typist = await onPhone(page);
    await open(page, `${base}/?delay=0`);
    const seen = { lines: 0, keyWaits: 0 };
    let s = await play(page, upTo, seen, null, typist);
    await page.tap('#undo');
    seen.lines = s.lines;
    s = await play(page, again, seen, null, typist);
    await page.evaluate(() => window.yarnspin.settled());
    const tapeLeft = await tapeOf(page);
    const screenLeft = await page.$eval('#screen', (canvas) => canvas.toDataURL());
    await page.close({ runBeforeUnload: false });

    page = await context.newPage();
    typist = await onPhone(page);
    await page.goto(`${base}/?delay=0`, { waitUntil: 'load' });
    await answerResume(page, 'continue');
    await page.waitForFunction((lines) => {
      const now = window.yarnspin.state();
      return !now.resuming && now.waiting === 'line' && now.lines >= lines;
    }, {}, s.lines);
    assert.equal(await tapeOf(page), tapeLeft, 'the same text so far');
    assert.equal(await page.$eval('#screen', (canvas) => canvas.toDataURL()), screenLeft, 'the same screen');
    assert.equal(await page.$eval('#status', (status) => status.textContent), 'Resumed where you left off.');
    s = await page.evaluate(() => window.yarnspin.state());
    await play(page, rest, { lines: s.lines - 1, keyWaits: s.keyWaits }, null, typist);
    assert.equal(comparable(await tapeOf(page)), comparable(plain.tape), 'play goes on as without the break');
    await page.evaluate(() => window.yarnspin.settled());
    await page.close({ runBeforeUnload: false });

    page = await context.newPage();
    await page.goto(`${base}/?delay=0`, { waitUntil: 'load' });
    await answerResume(page, 'restart');
    await started(page);
    assert.ok(!(await tapeOf(page)).includes('I WANT YOU TO n'), 'started again from the beginning');
    // The area saved before the break is still there.
    const stored = await page.evaluate(() => window.yarnspin.storedFiles());
    assert.ok(stored.some((file) => file.name === 'SAVEGA.DAT'));
    await page.close({ runBeforeUnload: false });
  } finally {
    await context.close();
  }
});

// Resuming plays every key of the session again: after a long one (some
// 240 commands, 460 key waits) it gives the same text and screen, and says
// how long it took (reported, not a timed assertion).
test('a long session resumes as it was left (the time it takes reported)', async (t) => {
  const lines = [...walkthrough.slice(0, 20), ...Array.from({ length: 200 }, (_, i) => (i % 2 ? 'i' : 'look')),
                 ...walkthrough.slice(20, -2)];
  const plain = playPlain(yarnspin, demo, `${lines.join('\n')}\n`);
  fs.rmSync(plain.dir, { recursive: true, force: true });
  const context = await chromium.browser.createBrowserContext();
  try {
    let page = await context.newPage();
    await open(page, `${base}/?delay=0`);
    const left = await play(page, lines);
    await page.evaluate(() => window.yarnspin.settled());
    const tapeLeft = await tapeOf(page);
    const screenLeft = await page.$eval('#screen', (canvas) => canvas.toDataURL());
    assert.equal(comparable(tapeLeft), comparable(plain.tape), 'the session as in the plain front-end');
    await page.close({ runBeforeUnload: false });

    page = await context.newPage();
    await page.goto(`${base}/?delay=0`, { waitUntil: 'load' });
    await page.waitForSelector('#resumeDialog[open]');
    const began = Date.now();
    await answerResume(page, 'continue');
    await page.waitForFunction(() => !window.yarnspin.state().resuming && window.yarnspin.state().waiting === 'line',
                               { polling: 10 });
    t.diagnostic(`resumed after ${lines.length} commands and ${left.keyWaits} key waits in ${Date.now() - began} ms`);
    assert.equal(await tapeOf(page), tapeLeft, 'the same text so far');
    assert.equal(await page.$eval('#screen', (canvas) => canvas.toDataURL()), screenLeft, 'the same screen');
    assert.equal(await page.$$eval('#log > div', (rows) => rows.length), tapeLeft.replace(/\n$/, '').split('\n').length,
                 'the scrollback holds the tape\'s rows, each once');
    await page.close({ runBeforeUnload: false });
  } finally {
    await context.close();
  }
});

// A copy of the site playing another game: `game` (a folder), in `dir`,
// its files.json giving `manifest` besides the files.
function siteOf(dir, game, manifest) {
  fs.cpSync(site, dir, { recursive: true });
  fs.rmSync(path.join(dir, 'game'), { recursive: true });
  fs.mkdirSync(path.join(dir, 'game'));
  const files = fs.readdirSync(game).filter((file) => /\.(DAT|PAK)$/.test(file));
  for (const file of files) fs.copyFileSync(path.join(game, file), path.join(dir, 'game', file));
  fs.writeFileSync(path.join(dir, 'game', 'files.json'), JSON.stringify({ ...manifest, files }));
  return dir;
}

// Waits until the page's service worker keeps what the page needs to play
// without the network: the runtime, and the game's one file when its site
// has one (files.json's "archive"), else its files one by one.
async function keptOffline(page) {
  await page.waitForFunction(async () => {
    const cache = await caches.open(`yarnspin:${(await navigator.serviceWorker.ready).scope}`);
    const manifest = await (await fetch('game/files.json')).json();
    const names = manifest.archive ? [manifest.archive] : manifest.files;
    for (const name of ['yarnspin.wasm', 'yarnspin.js', 'index.html', ...names.map((n) => `game/${n}`)])
      if (!(await cache.match(name))) return false;
    return true;
  }, { polling: 100 });
}

test('once loaded, two games of one site play offline (one kept in one file, one file by file): the server ' +
     'stopped, their pages reload and play',
     async () => {
  const other = siteOf(path.join(fixtures, 'offline-other'), path.join(games, 'first-steps'),
                       { id: 'first-steps', title: 'First steps' });
  const own = await serve({ '/demo/': site, '/other/': other });
  const played = [['demo', demo, ['40', 'n', 'help']],
                  ['other', path.join(games, 'first-steps'), readLines(path.join(games, 'first-steps', 'input.txt'))]];
  const context = await chromium.browser.createBrowserContext();
  try {
    const pages = [];
    for (const [name] of played) {
      const page = await context.newPage();
      await open(page, `${own.base}/${name}/?delay=0`);
      const manifest = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const link = document.querySelector('link[rel=manifest]');
        return (await fetch(link.href)).json();
      });
      assert.ok(manifest.name && manifest.icons.length && manifest.start_url, 'a web app manifest');
      await keptOffline(page);
      pages.push(page);
    }
    own.server.closeAllConnections?.();
    await new Promise((resolve) => own.server.close(resolve));
    for (const [i, [name, dir, lines]] of played.entries()) {
      const plain = playPlain(yarnspin, dir, `${lines.join('\n')}\n`);
      fs.rmSync(plain.dir, { recursive: true, force: true });
      const page = pages[i];
      await page.bringToFront();
      await page.reload({ waitUntil: 'load' });
      await started(page);
      await play(page, lines);
      assert.equal(comparable(await tapeOf(page)), comparable(plain.tape), `${name} offline`);
      await page.close({ runBeforeUnload: false });
    }
  } finally {
    own.server.close();
    await context.close();
  }
});

// axe-core's rules over the page as it is now: the violations, each as
// "VIEW: rule: the elements".
const axeSource = fs.readFileSync(fileURLToPath(new URL('node_modules/axe-core/axe.min.js', import.meta.url)), 'utf8');
async function axeViolations(page, view) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ content: axeSource });
  const { passed, found } = await page.evaluate(async () => {
    const results = await window.axe.run(document);
    return { passed: results.passes.length, found: results.violations.map((v) =>
      `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`) };
  });
  assert.ok(passed > 10, `${view}: axe-core checked the page (${passed} rules passed)`);
  return found.map((violation) => `${view}: ${violation}`);
}

// The gallery of the demo and first-steps, packaged by yarnkit into `dir`.
const firstSteps = path.join(games, 'first-steps');
function galleryIn(dir) {
  const gallery = path.join(fixtures, dir);
  const packaged = spawnSync(path.join(build, 'yarnkit'), ['package', '--web', demo, firstSteps, '--runtime',
                                                           path.join(build, 'web', 'runtime'), '-o', gallery],
                             { encoding: 'utf8' });
  assert.equal(packaged.status, 0, packaged.stderr);
  return gallery;
}

test('a gallery of two games: its links open each, played from its one file, in its own storage, and offline',
     async () => {
  const gallery = galleryIn('gallery');
  const listed = JSON.parse(fs.readFileSync(path.join(gallery, 'games.json'), 'utf8')).games;
  const own = await serve({ '/': gallery });
  const context = await chromium.browser.createBrowserContext();
  try {
    const index = await context.newPage();
    await index.goto(`${own.base}/`, { waitUntil: 'load' });
    const links = await index.$$eval('li a', (anchors) => anchors.map((a) => ({
      href: a.getAttribute('href'), name: a.textContent,
      picture: a.querySelector('img') ? [a.querySelector('img').naturalWidth, a.querySelector('img').naturalHeight]
        : null })));
    assert.deepEqual(links.map((link) => [link.href, link.name]),
                     listed.map((game) => [`${game.folder}/`, game.title]), 'each game listed by its name');
    // The demo's start picture as its title picture; a game without pictures has none.
    assert.deepEqual(links.map((link) => link.picture), [[320, 200], null]);
    await index.close();

    const played = [[demo, ['40', 'n', 'look']], [firstSteps, readLines(path.join(firstSteps, 'input.txt'))]];
    const pages = [];
    for (const [i, link] of links.entries()) {
      const page = await context.newPage();
      const fetched = [];
      page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
      await page.goto(`${own.base}/`, { waitUntil: 'load' });
      fetched.length = 0;  // the index's own requests
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(`a[href="${link.href}"]`)]);
      await started(page);
      assert.equal(new URL(page.url()).pathname, `/${link.href}`);
      const game = fetched.filter((name) => name.startsWith(`/${link.href}game/`));
      assert.deepEqual(game.filter((name) => !name.endsWith('files.json')), [`/${link.href}game/game.zip`],
                       `${link.name}: its files in one`);
      await keptOffline(page);
      pages.push({ page, url: page.url(), lines: played[i][1], dir: played[i][0] });
    }
    const ids = await Promise.all(pages.map(({ page }) => page.evaluate(() => window.yarnspin.state().game)));
    assert.equal(new Set(ids).size, 2, `each game keeps its own storage (${ids.join(', ')})`);

    own.server.closeAllConnections?.();
    await new Promise((resolve) => own.server.close(resolve));
    for (const { page, url, lines, dir } of pages) {
      const plain = playPlain(yarnspin, dir, `${lines.join('\n')}\n`);
      fs.rmSync(plain.dir, { recursive: true, force: true });
      await page.bringToFront();
      await page.goto(`${url}?delay=0`, { waitUntil: 'load' });
      await started(page);
      await play(page, lines);
      assert.equal(comparable(await tapeOf(page)), comparable(plain.tape), `${url} offline`);
      await page.close({ runBeforeUnload: false });
    }
  } finally {
    own.server.close();
    await context.close();
  }
});

test('a gallery plays offline after its first load, its index only: the index, its pictures and both games',
     async () => {
  const gallery = galleryIn('gallery-first-load');
  const listed = JSON.parse(fs.readFileSync(path.join(gallery, 'games.json'), 'utf8')).games;
  const own = await serve({ '/': gallery });
  const context = await chromium.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(`${own.base}/`, { waitUntil: 'load' });
    // The index's service worker keeps the index and every game of the site.
    await page.waitForFunction(async (folders) => {
      const registration = await navigator.serviceWorker.ready;
      const cache = await caches.open(`yarnspin:${registration.scope}`);
      for (const folder of folders) {
        const manifest = await cache.match(`${folder}/game/files.json`);
        if (!manifest || !(await cache.match(`${folder}/yarnspin.wasm`))) return false;
        if (!(await cache.match(`${folder}/game/${(await manifest.json()).archive}`))) return false;
      }
      return !!(await cache.match('./')) && !!(await cache.match('games.json'));
    }, { polling: 100 }, listed.map((game) => game.folder));
    own.server.closeAllConnections?.();
    await new Promise((resolve) => own.server.close(resolve));

    const played = [[demo, ['40', 'n', 'look']], [firstSteps, readLines(path.join(firstSteps, 'input.txt'))]];
    for (const [i, game] of listed.entries()) {
      await page.goto(`${own.base}/`, { waitUntil: 'load' });
      const pictures = await page.$$eval('li img', (images) => images.map((img) => img.naturalWidth));
      assert.deepEqual(pictures, [320], 'the index and its picture offline');
      if (i === 0) assert.deepEqual(await axeViolations(page, 'the gallery\'s index'), []);
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(`a[href="${game.folder}/"]`)]);
      await started(page);
      const [dir, lines] = played[i];
      const plain = playPlain(yarnspin, dir, `${lines.join('\n')}\n`);
      fs.rmSync(plain.dir, { recursive: true, force: true });
      await page.goto(`${page.url()}?delay=0`, { waitUntil: 'load' });
      await started(page);
      await play(page, lines);
      assert.equal(comparable(await tapeOf(page)), comparable(plain.tape), `${game.folder} offline`);
      await page.evaluate(() => window.yarnspin.settled());  // kept to resume from: the page is left unasked
    }
    await page.close({ runBeforeUnload: false });
  } finally {
    own.server.close();
    await context.close();
  }
});

test('axe-core finds no violation: screen and text views, both themes, a key wait, the dialogues', async () => {
  const context = await chromium.browser.createBrowserContext();
  const found = [];
  try {
    let page = await context.newPage();
    await open(page, `${base}/?delay=0`);
    found.push(...await axeViolations(page, 'screen view, the first question'));
    let keyWaits = 0;
    await play(page, walkthrough.slice(0, 4), undefined, async () => {
      if (keyWaits++ === 0) found.push(...await axeViolations(page, 'a key wait'));
    });
    assert.ok(keyWaits > 0, 'the walkthrough\'s start has a key wait');
    await page.click('#files');
    await page.waitForSelector('#filesDialog[open]');
    found.push(...await axeViolations(page, 'the Saved games dialogue'));
    await page.keyboard.press('Escape');
    await page.evaluate(() => window.yarnspin.settled());
    await page.close({ runBeforeUnload: false });

    page = await context.newPage();
    await page.setViewport(phone);
    await page.goto(`${base}/?delay=0`, { waitUntil: 'load' });
    await page.waitForSelector('#resumeDialog[open]');
    found.push(...await axeViolations(page, 'the resume question'));
    await answerResume(page, 'continue');
    await page.waitForFunction(() => !window.yarnspin.state().resuming && window.yarnspin.state().waiting === 'line');
    assert.ok(await page.evaluate(() => document.body.classList.contains('text-view')), 'a phone gets the text view');
    found.push(...await axeViolations(page, 'text view, dark'));
    await page.select('#theme', 'light');
    found.push(...await axeViolations(page, 'text view, light'));
    await page.click('#showScreen');
    found.push(...await axeViolations(page, 'text view with the screen, light'));
    await page.close({ runBeforeUnload: false });
  } finally {
    await context.close();
  }
  assert.deepEqual(found, []);
});

test('narrow screens get the text view; text size and theme are kept per browser', async () => {
  const context = await chromium.browser.createBrowserContext();
  try {
    let page = await context.newPage();
    await page.setViewport(phone);
    await open(page, `${base}/?delay=0`);
    await play(page, ['40', 'n']);
    const look = () => page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      const stage = document.getElementById('stage');
      return {
        textView: document.body.classList.contains('text-view'),
        light: document.body.classList.contains('light'),
        logSize: parseFloat(getComputedStyle(document.getElementById('log')).fontSize),
        // Rows of the game's 40 columns that the page wraps again.
        rewrapped: [...document.querySelectorAll('#log > div')].filter((row) => row.textContent.length <= 40 &&
          row.getBoundingClientRect().height > 1.5 * parseFloat(getComputedStyle(row).lineHeight)).length,
        stageShown: getComputedStyle(stage).display !== 'none',
        stageBottom: box('stage').bottom, logTop: box('log').top, logHeight: box('log').height,
        canvasWidth: box('screen').width, width: innerWidth,
      };
    });
    let seen = await look();
    assert.equal(seen.textView, true, 'the text view on a phone');
    assert.ok(seen.logSize >= 15, `the scrollback in a readable size (${seen.logSize}px)`);
    assert.equal(seen.rewrapped, 0, 'the game\'s rows as they are');
    assert.ok(seen.stageShown && seen.stageBottom <= seen.logTop, 'the 40-column screen with its picture above');
    assert.ok(seen.canvasWidth <= seen.width && seen.logHeight > 844 / 3, 'the scrollback the main view');
    await page.select('#textSize', '22');
    await page.select('#theme', 'light');
    await page.tap('#showScreen');
    assert.equal((await look()).stageShown, false, 'the screen hidden on demand');
    await page.close({ runBeforeUnload: false });

    page = await context.newPage();
    await page.setViewport(phone);
    await page.goto(`${base}/?delay=0&columns=80`, { waitUntil: 'load' });
    await answerResume(page, 'restart');
    await started(page);
    seen = await look();
    assert.deepEqual([seen.textView, seen.light, seen.logSize], [true, true, 22], 'the choices kept');
    assert.equal(seen.stageShown, false, 'the 80-column screen hidden in the text view');
    await page.tap('#showScreen');
    assert.equal((await look()).stageShown, true, 'and shown on demand');
    await page.tap('#textView');
    assert.equal((await look()).textView, false, 'the screen view chosen instead');
    await page.close({ runBeforeUnload: false });
  } finally {
    await context.close();
  }
});

// Writes a zip of `entries` ([name, path of the bytes or {zeros: n}]).
function zip(file, entries) {
  const made = spawnSync('python3', ['-c', `
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, what in json.loads(sys.argv[2]):
        info = zipfile.ZipInfo('x')
        info.filename = name  # as given: the names under test are ones zipfile would mend
        info.compress_type = zipfile.ZIP_DEFLATED
        data = bytes(what['zeros']) if isinstance(what, dict) else open(what, 'rb').read()
        z.writestr(info, data)
`, file, JSON.stringify(entries)], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  return file;
}

async function openFilesRefused(page, files) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
  await chooser.accept(files);
  await page.waitForFunction(() => /Could not open|No game/.test(document.getElementById('status').textContent));
  return page.$eval('#status', (status) => status.textContent);
}

test('the zip reader refuses unsafe names and sizes beyond its limits', async () => {
  const database = path.join(demo, 'YRN01A.DAT');
  const cases = [
    ['a folder\'s ..', [['YRN01A.DAT', database], ['pics/..', database]], /leads out of its folder/],
    ['a way out', [['../YRN01A.DAT', database]], /leads out of its folder/],
    ['an absolute path', [['/tmp/YRN01A.DAT', database]], /absolute path/],
    ['a control character', [['YRN01A\u0007.DAT', database]], /control character/],
    ['a file beyond 16 MB', [['YRN01A.DAT', database], ['R001.PAK', { zeros: 17 * 1024 * 1024 }]],
     /R001\.PAK is too large \(more than 16 MB\)/],
    ['files beyond 64 MB together', [['YRN01A.DAT', database],
      ...[1, 2, 3, 4, 5].map((n) => [`R00${n}.PAK`, { zeros: 15 * 1024 * 1024 }])], /too large together/],
  ];
  await withPage(chromium.browser, async ({ page }) => {
    await open(page, `${base}/?delay=0`);
    for (const [name, entries, reason] of cases) {
      await page.$eval('#status', (status) => { status.textContent = ''; });
      const file = zip(path.join(fixtures, `${name.replace(/\W+/g, '-')}.zip`), entries);
      assert.match(await openFilesRefused(page, [file]), reason, name);
      assert.deepEqual(await page.evaluate(() => YarnStore.listGames()), [], `${name}: nothing kept`);
    }
    // The bound holds for a zip and files beside it together, each within it.
    const archive = zip(path.join(fixtures, 'sixty-mb.zip'),
      [['YRN01A.DAT', database], ...[1, 2, 3, 4].map((n) => [`R00${n}.PAK`, { zeros: 15 * 1024 * 1024 }])]);
    const beside = path.join(fixtures, 'R005.PAK');
    fs.writeFileSync(beside, Buffer.alloc(15 * 1024 * 1024));
    await page.$eval('#status', (status) => { status.textContent = ''; });
    assert.match(await openFilesRefused(page, [archive, beside]), /too large together/);
    assert.deepEqual(await page.evaluate(() => YarnStore.listGames()), [], 'a zip and a file: nothing kept');
  });
});

test('saves: one opened with the game is kept over, the id is the game\'s own, a stored game can be removed',
     async () => {
  const upToSave = walkthrough.slice(0, walkthrough.indexOf('save') + 2);
  const first = playPlain(yarnspin, demo, `${upToSave.join('\n')}\n`);
  const broughtSave = fs.readFileSync(path.join(first.dir, 'SAVEGA.DAT'));
  // The same game saved again, later on.
  const later = [...upToSave.slice(0, -2), 'quickly cross the bridge', 'y', 'a', 'carefully cross the bridge',
                 'save', 'a'];
  const withSave = path.join(fixtures, 'with-save');
  fs.cpSync(demo, withSave, { recursive: true });
  fs.copyFileSync(path.join(first.dir, 'SAVEGA.DAT'), path.join(withSave, 'SAVEGA.DAT'));
  const second = playPlain(yarnspin, withSave, `${later.join('\n')}\n`);
  const laterSave = fs.readFileSync(path.join(second.dir, 'SAVEGA.DAT'));
  assert.notDeepEqual(laterSave, broughtSave);
  const archive = zip(path.join(fixtures, 'with-save.zip'),
                      fs.readdirSync(withSave).map((name) => [name, path.join(withSave, name)]));
  for (const dir of [first.dir, second.dir]) fs.rmSync(dir, { recursive: true, force: true });

  // Two games published from folders of the same name ("build"), without a
  // title, on one site.
  for (const [name, game] of [['one', demo], ['two', path.join(games, 'first-steps')]])
    siteOf(path.join(fixtures, name), game, { id: 'build', title: 'build' });
  await withPage(chromium.browser, async ({ page }) => {
    const ids = [];
    for (const name of ['one', 'two']) {
      await open(page, `${base}/fixtures/${name}/?delay=0`);
      ids.push(await page.evaluate(() => [window.yarnspin.state().game, document.title]));
    }
    assert.match(ids[0][0], /^game:DAWNWHEEL:[0-9a-f]{8}$/, 'the database id and a hash of the database');
    assert.match(ids[0][1], /^DAWNWHEEL/, 'the page named after the game, not its folder');
    assert.ok(ids[1][0].startsWith('game:') && ids[1][0] !== ids[0][0], 'the other game\'s own');

    await open(page, `${base}/?delay=0`);
    assert.equal(await page.evaluate(() => window.yarnspin.state().game), 'title:The Dawn Wheel',
                 'the title its author gave');
    // Saves kept under the folder's name by earlier pages are reachable.
    await page.evaluate(() => YarnStore.putFile('site:demo', 'SAVEGC.DAT', new Uint8Array([49, 32, 13, 10])));
    await page.evaluate(() => YarnStore.deleteResume(window.yarnspin.state().game));
    await page.reload({ waitUntil: 'load' });
    await started(page);
    assert.ok((await page.evaluate(() => window.yarnspin.storedFiles())).some((f) => f.name === 'SAVEGC.DAT'));

    const loaded = page.waitForNavigation({ waitUntil: 'load' });
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await chooser.accept([archive]);
    await loaded;
    await started(page);
    let stored = await page.evaluate(() => window.yarnspin.storedFiles());
    assert.deepEqual(Buffer.from(stored.find((f) => f.name === 'SAVEGA.DAT').data), broughtSave,
                     'the save that came with the game is its area A');
    await play(page, later);
    await page.evaluate(() => window.yarnspin.settled());
    stored = await page.evaluate(() => window.yarnspin.storedFiles());
    assert.deepEqual(Buffer.from(stored.find((f) => f.name === 'SAVEGA.DAT').data), laterSave,
                     'the game\'s later save over it is kept');

    // Removed from the browser, with its saves.
    const id = await page.evaluate(() => window.yarnspin.state().game);
    await page.click('#files');
    await page.waitForSelector('#gameList button');
    const gone = page.waitForNavigation({ waitUntil: 'load' });
    await page.click('#gameList button');
    await gone;
    assert.deepEqual(await page.evaluate(() => YarnStore.listGames()), []);
    assert.deepEqual(await page.evaluate((game) => YarnStore.gameFiles(game), id), []);
  });
});

test('a refused upload says why in the Saved games dialogue', async () => {
  const stray = path.join(fixtures, 'notes.txt');
  fs.writeFileSync(stray, 'not a save');
  await withPage(chromium.browser, async ({ page }) => {
    await open(page, `${base}/?delay=0`);
    await page.click('#files');
    await page.waitForSelector('#filesDialog[open]');  // where a player finds the field
    await (await page.$('#upload')).uploadFile(stray);
    await page.waitForFunction(() => document.getElementById('uploadProblem').textContent !== '');
    const shown = await page.$eval('#uploadProblem', (p) => ({
      text: p.textContent, inDialog: !!p.closest('dialog[open]'), visible: p.getBoundingClientRect().height > 0 }));
    assert.match(shown.text, /notes\.txt: only SAVEGA\.DAT to SAVEGD\.DAT and LPT1\.TXT/);
    assert.ok(shown.inDialog && shown.visible);
  });
});

test('a site whose game is one file (a zip of its files) plays as the site of many', async () => {
  const packed = path.join(fixtures, 'packed');
  fs.cpSync(site, packed, { recursive: true });
  fs.rmSync(path.join(packed, 'game'), { recursive: true });
  fs.mkdirSync(path.join(packed, 'game'));
  const files = fs.readdirSync(path.join(site, 'game')).filter((file) => /\.(DAT|PAK)$/.test(file));
  zip(path.join(packed, 'game', 'game.zip'), files.map((file) => [file, path.join(site, 'game', file)]));
  fs.writeFileSync(path.join(packed, 'game', 'files.json'),
                   JSON.stringify({ id: 'demo', title: 'The Dawn Wheel', archive: 'game.zip' }));
  const lines = walkthrough.slice(0, 9);
  const plain = playPlain(yarnspin, demo, `${lines.join('\n')}\n`);
  fs.rmSync(plain.dir, { recursive: true, force: true });
  await withPage(chromium.browser, async ({ page }) => {
    await open(page, `${base}/fixtures/packed/?delay=0`);
    await play(page, lines);
    assert.equal(comparable(await tapeOf(page)), comparable(plain.tape));
  });
});

// Reported, not asserted: the time to the first prompt over a slow line,
// with the site's files uncompressed and as the package writes them, with
// their compressed copies beside them (the page takes what the server sends),
// and the runtime's size compressed.
test('start-up over a 1.6 Mbit/s line (reported; the target is 2.5 s, and 300 KB for the compressed wasm)',
     async (t) => {
  const wasm = fs.readFileSync(path.join(site, 'yarnspin.wasm'));
  const kb = (bytes) => `${Math.round(bytes / 1024)} KB`;
  t.diagnostic(`yarnspin.wasm: ${kb(wasm.length)}, gzip ${kb(zlib.gzipSync(wasm, { level: 9 }).length)}, ` +
               `brotli ${kb(zlib.brotliCompressSync(wasm).length)} (target: 300 KB compressed)`);
  const uncompressed = path.join(fixtures, 'uncompressed');
  fs.cpSync(site, uncompressed, { recursive: true, filter: (file) => !/\.(br|gz)$/.test(file) });
  for (const [how, url] of [['uncompressed', `${base}/fixtures/uncompressed/?delay=0`],
                            ['as packaged (.br and .gz beside each file)', `${base}/?delay=0`]]) {
    await withPage(chromium.browser, async ({ page }) => {
      await page.emulateNetworkConditions({ download: 1.6e6 / 8, upload: 0.75e6 / 8, latency: 150 });
      const began = Date.now();
      await open(page, url);
      t.diagnostic(`${how}: the first prompt after ${((Date.now() - began) / 1000).toFixed(1)} s at 1.6 Mbit/s, ` +
                   '150 ms latency (target: 2.5 s)');
      assert.match(await tapeOf(page), /How many columns/);
    });
  }
});
