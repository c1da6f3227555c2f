// The web front-end in a real browser (Debian's chromium, headless): the
// demo's walkthrough gives the plain front-end's tape, the canvas equals the
// plain front-end's screenshot of the same moment, a saved game survives a
// reload and restores the same game, and a game opened from the player's
// files plays. Run by run.sh, which builds the site and says where it is:
// YARN_SITE (the demo's site), YARN_BUILD (a native build with yarnspin and
// games/demo), YARN_SOURCE (the source tree).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { answerResume, comparable, downloaded, launch, open, play, playPlain, readLines, serve, started, withPage }
  from './support.mjs';

const site = process.env.YARN_SITE;
const build = process.env.YARN_BUILD;
const source = process.env.YARN_SOURCE;
const yarnspin = path.join(build, 'yarnspin');
const demo = path.join(build, 'games', 'demo');
const games = path.join(source, 'tests', 'games');
const fixtures = fs.mkdtempSync(path.join(os.tmpdir(), 'yarnspin-web-fixtures-'));

let chromium;
let server;
let base;

before(async () => {
  ({ server, base } = await serve({ '/fixtures/': fixtures, '/': site }));
  chromium = await launch(process.env.YARN_CHROMIUM_LOG);
});

after(async () => {
  await chromium?.close();
  server?.close();
  fs.rmSync(fixtures, { recursive: true, force: true });
});

async function tapeOf(page) {
  return page.evaluate(() => window.yarnspin.transcript());
}

test('the demo walkthrough typed into the page gives the plain front-end\'s tape', async () => {
  await withPage(chromium.browser, async ({ page }) => {
    const problems = await open(page, `${base}/?delay=0`);
    // At a key wait the rows the tape has not reached yet are already in the
    // scrollback (and so with screen readers), marked as not yet seen.
    const unseenAtKeyWaits = [];
    const end = await play(page, readLines(path.join(games, 'demo', 'input.txt')), undefined, async () => {
      unseenAtKeyWaits.push(await page.$$eval('#log .unseen', (rows) => rows.map((row) => row.textContent)));
    });
    assert.equal(end.ended, true, 'the game ends after the walkthrough');
    assert.equal(end.status, 0);
    assert.equal(end.beeps, end.keyWaits, 'a beep before every key wait');
    const tape = await tapeOf(page);
    assert.equal(comparable(tape), fs.readFileSync(path.join(games, 'demo', 'expected.txt'), 'latin1'));
    assert.deepEqual(problems, []);
    assert.ok(unseenAtKeyWaits.length > 0 && unseenAtKeyWaits.every((rows) => rows.length > 0));
    const tapeLines = tape.split('\n');
    assert.ok(unseenAtKeyWaits.flat().every((row) => tapeLines.some((line) => line.startsWith(row))),
              'each came on the tape later (a row may have grown after the key)');
    // In the end the scrollback holds the tape, line for line, once.
    const logLines = await page.$$eval('#log > div', (rows) => rows.map((row) => row.textContent));
    assert.deepEqual(logLines, tape.replace(/\n$/, '').split('\n'));
    assert.equal(await page.$$eval('#log .unseen', (rows) => rows.length), 0);
  });
});

// The canvas at a line read against the plain front-end's --screenshot
// when its input ends at the same line read.
const moments = [
  { name: 'title and first room, 40 columns', game: 'demo', lines: 3 },
  { name: 'a later room with an overlay, 40 columns', game: 'demo', lines: 9 },
  { name: 'text, 80 columns, the columns from the address', game: 'demo-80', lines: 4, query: 'columns=80' },
];
for (const moment of moments) {
  test(`canvas equals the screenshot: ${moment.name}`, async () => {
    const lines = readLines(path.join(games, moment.game, 'input.txt')).slice(0, moment.lines);
    const shot = `${moment.game}-${moment.lines}.png`;
    const plain = playPlain(yarnspin, demo, `${lines.join('\n')}\n`, ['--screenshot', path.join(fixtures, shot)]);
    fs.rmSync(plain.dir, { recursive: true, force: true });
    assert.ok(fs.existsSync(path.join(fixtures, shot)), 'the plain front-end wrote its screenshot');

    await withPage(chromium.browser, async ({ page }) => {
      await open(page, `${base}/?delay=0${moment.query ? `&${moment.query}` : ''}`);
      // The address answered the columns question: that line is not typed.
      await play(page, moment.query ? lines.slice(1) : lines);
      const compared = await page.evaluate(async (url) => {
        const image = new Image();
        image.src = url;
        await image.decode();
        const expected = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height });
        const context = expected.getContext('2d');
        context.drawImage(image, 0, 0);
        const want = context.getImageData(0, 0, image.width, image.height).data;
        const screen = document.getElementById('screen');
        const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
        let differing = 0;
        if (got.length === want.length) for (let i = 0; i < got.length; ++i) if (got[i] !== want[i]) ++differing;
        return { want: [image.width, image.height], got: [screen.width, screen.height], differing };
      }, `${base}/fixtures/${shot}`);
      assert.deepEqual(compared.got, compared.want);
      assert.equal(compared.differing, 0, 'every pixel the same');
    });
  });
}

test('a game saved in the page survives a reload and restores the same game', async () => {
  const walkthrough = readLines(path.join(games, 'demo', 'input.txt'));
  const upToSave = walkthrough.slice(0, walkthrough.indexOf('save') + 2);
  const afterRestore = ['40', 'y', 'a', 'i', 'look'];
  const first = playPlain(yarnspin, demo, `${upToSave.join('\n')}\n`);
  const second = playPlain(yarnspin, demo, `${afterRestore.join('\n')}\n`, [], first.dir);

  await withPage(chromium.browser, async ({ page }) => {
    await open(page, `${base}/?delay=0`);
    await play(page, upToSave);
    await page.evaluate(() => window.yarnspin.settled());
    const stored = await page.evaluate(() => window.yarnspin.storedFiles());
    const saved = stored.find((file) => file.name === 'SAVEGA.DAT');
    assert.ok(saved, 'SAVEGA.DAT is kept in the browser');
    assert.deepEqual(Buffer.from(saved.data), fs.readFileSync(path.join(first.dir, 'SAVEGA.DAT')),
                     'the same bytes as the desktop\'s saved game');

    await page.reload({ waitUntil: 'load' });
    await answerResume(page, 'restart');
    await started(page);
    await play(page, afterRestore);
    assert.equal(comparable(await tapeOf(page)), comparable(second.tape));
    fs.rmSync(first.dir, { recursive: true, force: true });
  });
});

// Opens a game with the page's file picker, or by dropping the files on the
// page; either way the page reloads to play it.
async function openFiles(page, files, how) {
  const loaded = page.waitForNavigation({ waitUntil: 'load' });
  if (how === 'picker') {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await chooser.accept(files);
  } else {
    for (const file of files) fs.copyFileSync(file, path.join(fixtures, path.basename(file)));
    await page.evaluate(async (urls) => {
      const dropped = new DataTransfer();
      for (const url of urls) {
        const response = await fetch(url);
        dropped.items.add(new File([await response.blob()], url.split('/').pop()));
      }
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
    }, files.map((file) => `${base}/fixtures/${path.basename(file)}`));
  }
  await loaded;
  await started(page);
  return page.evaluate(() => window.yarnspin.state().game);
}

for (const how of ['picker', 'drop']) {
  test(`a game opened from its files (${how}) plays as in the plain front-end`, async () => {
    const dir = path.join(games, 'first-steps');
    await withPage(chromium.browser, async ({ page }) => {
      await open(page, `${base}/?delay=0`);
      const id = await openFiles(page, [path.join(dir, 'YRN01A.DAT')], how);
      assert.match(id, /^local:/);
      await play(page, readLines(path.join(dir, 'input.txt')));
      assert.equal(comparable(await tapeOf(page)), fs.readFileSync(path.join(dir, 'expected.txt'), 'latin1'));
    });
  });
}

// The PC's own characters (½, ░, é...) reach the tape byte for byte as the
// plain front-end writes them, and the scrollback (and screen readers) as the
// characters they are; é, a control code for a terminal, is "?" in both.
test('the PC\'s characters: the plain front-end\'s tape, and themselves in the scrollback', async () => {
  const game = fs.mkdtempSync(path.join(fixtures, 'pc-characters-'));
  const compiled = spawnSync(path.join(build, 'yarnkit'), ['compile', '--Werror', path.join(source, 'tests', 'web',
    'pc-characters.yarn'), '-o', path.join(game, 'YRN01A.DAT')], { encoding: 'utf8' });
  assert.equal(compiled.status, 0, compiled.stderr);
  const lines = ['40', 'read sign', 'look'];
  const plain = playPlain(yarnspin, game, `${lines.join('\n')}\n`);
  fs.rmSync(plain.dir, { recursive: true, force: true });
  assert.match(plain.tape, /\xb0\xb1\xb2 with a sign: \xab price, caf\?/, 'the plain front-end wrote the bytes');

  await withPage(chromium.browser, async ({ page }) => {
    await open(page, `${base}/?delay=0`);
    await openFiles(page, [path.join(game, 'YRN01A.DAT')], 'picker');
    await play(page, lines);
    const tape = await tapeOf(page);
    assert.equal(comparable(tape), comparable(plain.tape));
    const logText = await page.$eval('#log', (log) => log.textContent);
    assert.match(logText, /A study ░▒▓ with a sign: ½ price, caf\?/);
    assert.match(logText, /It says: «w\?lcome» ±1 ²/);
  });
});

test('a game opened from a zip of its files plays as in the plain front-end', async () => {
  const zip = path.join(fixtures, 'demo.zip');
  const made = spawnSync('python3', ['-c', `
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for name in sorted(os.listdir(sys.argv[2])):
        # Deflated pictures and a stored database: both ways of keeping a file.
        kind = zipfile.ZIP_STORED if name.endswith('.DAT') else zipfile.ZIP_DEFLATED
        z.write(os.path.join(sys.argv[2], name), 'dawn-wheel/' + name, compress_type=kind)
`, zip, demo], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  const lines = readLines(path.join(games, 'demo', 'input.txt')).slice(0, 8);
  const plain = playPlain(yarnspin, demo, `${lines.join('\n')}\n`);
  fs.rmSync(plain.dir, { recursive: true, force: true });

  await withPage(chromium.browser, async ({ page }) => {
    await open(page, `${base}/?delay=0`);
    const id = await openFiles(page, [zip], 'picker');
    assert.match(id, /^local:/);
    await play(page, lines);
    assert.equal(comparable(await tapeOf(page)), comparable(plain.tape));
  });
});

// At a key wait the cue shows and a click on the screen continues; the
// screen is scaled by whole numbers, with square pixels or as the 4:3 picture
// (F12), to fit or by the chosen size, as in the window.
test('a click continues at a key wait; the screen scales by whole numbers, square or 4:3', async () => {
  await withPage(chromium.browser, async ({ page }) => {
    await page.setViewport({ width: 1400, height: 1000 });
    await open(page, `${base}/?delay=0`);
    await play(page, ['40', 'n']);
    const seen = await page.evaluate(() => window.yarnspin.state());
    await page.keyboard.type('n');
    await page.keyboard.press('Enter');
    await page.waitForFunction((keys) => window.yarnspin.state().waiting === 'key' &&
                                 window.yarnspin.state().keyWaits > keys, {}, seen.keyWaits);
    assert.equal(await page.$eval('#cue', (cue) => cue.hidden), false, 'the cue shows at a key wait');
    const keyWaits = (await page.evaluate(() => window.yarnspin.state())).keyWaits;
    await page.click('#stage');
    await page.waitForFunction((keys) => {
      const s = window.yarnspin.state();
      return s.waiting === 'line' || s.keyWaits > keys;
    }, {}, keyWaits);

    const size = () => page.$eval('#screen', (canvas) => [canvas.width, canvas.height,
      parseInt(canvas.style.width, 10), parseInt(canvas.style.height, 10)]);
    const [width, height, squareW, squareH] = await size();
    assert.deepEqual([width, height], [320, 200], 'the picture screen, pixel for pixel');
    assert.ok(squareW >= width && squareW % width === 0 && squareW / width === squareH / height,
              `square pixels at a whole-number scale: ${squareW}x${squareH}`);
    await page.keyboard.press('F12');
    const [, , monitorW, monitorH] = await size();
    assert.ok(monitorH % height === 0 && monitorW % width === 0 &&
              Math.abs(monitorW / monitorH - 4 / 3) <= width / monitorH / 2,
              `4:3 in whole rows and columns, as near as they allow: ${monitorW}x${monitorH}`);
    assert.equal(await page.$eval('#aspect', (button) => button.textContent), '4:3');
    await page.select('#scale', '3');
    assert.deepEqual((await size()).slice(2), [640, 600], '4:3 at three times the height, columns twice');
    await page.click('#aspect');
    assert.deepEqual((await size()).slice(2), [960, 600], 'square pixels at three times the size');
  });
});

// The terminal's keys for undo and help: the interpreter enters their typed
// forms in place of the line begun (here "xyz"), and the game goes on.
test('F2 and F1 enter the typed forms of undo and help, as the terminal\'s keys do', async () => {
  // In 80 columns the help list needs no paging.
  const cases = [['F2', ['40', 'n', 'n'], '!UNDO', /Undone: N\n[^]*snug cottage/],
                 ['F1', ['80', 'n'], '!HELP', /UNDO or !UNDO: /]];
  for (const [key, before, typed, shows] of cases) {
    const plain = playPlain(yarnspin, demo, `${[...before, typed, 'look'].join('\n')}\n`);
    assert.match(plain.tape, shows, `${key}: the plain front-end's ${typed}`);
    fs.rmSync(plain.dir, { recursive: true, force: true });

    await withPage(chromium.browser, async ({ page }) => {
      await open(page, `${base}/?delay=0`);
      const seen = { lines: 0, keyWaits: 0 };
      const waiting = await play(page, before, seen);
      await page.keyboard.type('xyz');
      await page.keyboard.press(key);
      seen.lines = waiting.lines;
      await play(page, ['look'], seen);
      // The page's help lists its own keys too, after the commands.
      const tape = await tapeOf(page);
      const commandsOnly = tape.replace(/\nKeys:\n(?:F1: this help\n)(?:[^\n]*\n){6}/, '\n');
      if (key === 'F1') assert.notEqual(commandsOnly, tape, 'F1: the page\'s keys');
      assert.equal(comparable(commandsOnly), comparable(plain.tape), key);
    });
  }
});

// What the terminal and the window show beside the screen, the page shows
// in its title and on its status line: the room's name, what Z did, what
// each save area holds, what undo does at the death question, and the quit
// question. The keys: Escape and an empty line leave the save question, F2
// takes back a death, F3 restores during play (F2 takes that back too), F1
// lists the page's own keys.
test('the room in the title, notices and questions on the status line, undo of a death, restore at any time',
  async () => {
    await withPage(chromium.browser, async ({ page }) => {
      await open(page, `${base}/?delay=0`);
      const seen = { lines: 0, keyWaits: 0 };
      const statusText = () => page.$eval('#status', (line) => line.textContent);
      // The tape so far, its rows joined as the text they wrap.
      const tape = async () => (await tapeOf(page)).replace(/\s+/g, ' ').trim();
      // Types `lines` (or presses `key`), up to the next line read.
      const next = async (lines, key) => {
        if (key) await page.keyboard.press(key);
        return play(page, lines, seen);
      };
      await next(['40', 'n', 'get tinderbox', 'n', 'e', 'e']);
      await page.waitForFunction(() => document.title.startsWith('A windy ledge above a deep gorge – '));
      await next(['z']);
      assert.equal(await statusText(), 'Pictures off (Z shows them again).');
      await next(['z']);
      assert.equal(await statusText(), 'Pictures on (Z turns them off).');

      await next(['save']);
      assert.match(await statusText(), /A: empty {2}B: empty {2}C: empty {2}D: empty/);
      await next([], 'Escape');
      await next(['save', '']);
      assert.equal((await tape()).match(/Not saved\./g)?.length, 2, 'Escape and an empty line save nothing');
      const saves = await page.evaluate(() => window.yarnspin.storedFiles());
      assert.deepEqual(saves.filter((file) => file.name.startsWith('SAVEG')), [],
                       'no saved game after Escape and an empty line');
      await next(['save', 'b', 'quickly cross the bridge']);
      assert.match(await tape(), /play again\? \?$/);
      assert.match(await statusText(), /Undo \(F2, UNDO\) takes back the last line/);
      await next([], 'F2');
      assert.match(await tape(), /Undone: QUICKLY CROSS THE BRIDGE/);
      await next(['w']);
      await page.waitForFunction(() => document.title.startsWith('A muddy lane'));
      await next([], 'F3');
      assert.match(await tape(), /Which save game area \(A-D\) \?$/);
      assert.match(await statusText(), /B: A windy ledge above a deep gorge, /);
      await next(['b']);
      assert.match(await tape(), /A windy ledge above a deep gorge\. A plank[^]*, I WANT YOU TO$/);
      await page.waitForFunction(() => document.title.startsWith('A windy ledge above a deep gorge – '));
      await next([], 'F2');
      assert.match(await tape(), /Undone: !RESTORE/);
      await next([], 'F1');
      assert.match(await tape(), /F12, the Square button: square pixels or the 4:3 picture/);

      // The game's own quit with play unsaved (the restore undone) asks
      // first; N goes on.
      await page.keyboard.type('quit');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.yarnspin.state().waiting === 'line' &&
                                 /play again\? \?\s*$/.test(window.yarnspin.transcript()));
      await page.keyboard.type('n');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.yarnspin.state().waiting === 'answer');
      assert.equal(await statusText(), 'Quit without saving? (Y/N)');
      await page.keyboard.press('n');
      await page.waitForFunction(() => window.yarnspin.state().waiting === 'line');
      assert.equal(await page.evaluate(() => window.yarnspin.state().ended), false);
      assert.match(await tape(), /Do you want to play again\? \?$/);
    });
  });

test('saved games are brought in and downloaded as the desktop\'s own files', async () => {
  const walkthrough = readLines(path.join(games, 'demo', 'input.txt'));
  const upToSave = walkthrough.slice(0, walkthrough.indexOf('save') + 2);
  const afterRestore = ['40', 'y', 'a', 'i', 'look'];
  const first = playPlain(yarnspin, demo, `${upToSave.join('\n')}\n`);
  const desktopSave = path.join(first.dir, 'SAVEGA.DAT');
  const second = playPlain(yarnspin, demo, `${afterRestore.join('\n')}\n`, [], first.dir);

  await withPage(chromium.browser, async ({ page }) => {
    await open(page, `${base}/?delay=0`);
    await page.click('#files');
    const upload = await page.$('#upload');
    await upload.uploadFile(desktopSave);
    await page.waitForFunction(() => document.querySelectorAll('#fileList button').length === 1);
    // Listed once, though the dialogue's first list was still being drawn.
    const listed = await page.$eval('#fileList', (list) => list.textContent);
    assert.match(listed, /SAVEGA\.DAT/);
    assert.doesNotMatch(listed, /None yet/);

    // Its download is the same bytes.
    const downloads = fs.mkdtempSync(path.join(fixtures, 'downloads-'));
    const session = await page.createCDPSession();
    await session.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#fileList button');
    assert.deepEqual(await downloaded(path.join(downloads, 'SAVEGA.DAT')), fs.readFileSync(desktopSave));
    // So is the scrollback's: the tape so far.
    await page.click('#transcript');
    const transcript = await downloaded(path.join(downloads, 'transcript.txt'));
    assert.equal(transcript.toString('latin1'), await tapeOf(page));
    await page.click('#filesDialog form button');

    // The game restores it as the desktop program does.
    await play(page, afterRestore);
    assert.equal(comparable(await tapeOf(page)), comparable(second.tape));
    fs.rmSync(first.dir, { recursive: true, force: true });
  });
});

test('the printer echo is kept in the browser as the desktop\'s LPT1.TXT', async () => {
  const lines = ['40', 'n', 'pon', 'read note', 'look', 'poff', 'i'];
  const plain = playPlain(yarnspin, demo, `${lines.join('\n')}\n`, ['--printer', 'LPT1.TXT']);
  const desktop = fs.readFileSync(path.join(plain.dir, 'LPT1.TXT'));
  fs.rmSync(plain.dir, { recursive: true, force: true });
  assert.ok(desktop.length > 0);

  await withPage(chromium.browser, async ({ page }) => {
    await open(page, `${base}/?delay=0`);
    await play(page, lines);
    await page.evaluate(() => window.yarnspin.settled());
    const stored = await page.evaluate(() => window.yarnspin.storedFiles());
    const printed = stored.find((file) => file.name === 'LPT1.TXT');
    assert.ok(printed, 'LPT1.TXT is kept in the browser');
    assert.deepEqual(Buffer.from(printed.data), desktop);
  });
});
