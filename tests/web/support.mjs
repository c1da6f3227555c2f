// What the browser tests share: a small static server for the site on the
// loopback address, Debian's chromium started headless through puppeteer-core,
// and playing a game in the page the way the plain front-end's tests feed it.
//
// The machines that run the suite are shared and often busy, so every wait is
// long (kPatience) and ends in a failure that says what the page was doing.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.json': 'application/json', '.wasm': 'application/wasm', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// Serves each of `roots` (URL prefix -> directory) on 127.0.0.1 at a free port.
export async function serve(roots) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const pathname = decodeURIComponent(url.pathname);
    for (const [prefix, dir] of Object.entries(roots)) {
      if (!pathname.startsWith(prefix)) continue;
      let file = path.join(dir, pathname.slice(prefix.length));
      if (!file.startsWith(path.resolve(dir))) break;
      if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
      if (!fs.existsSync(file)) break;
      // A file kept compressed beside it (FILE.br, FILE.gz) is sent instead,
      // as static hosts do, when the browser takes that encoding.
      const accepted = String(request.headers['accept-encoding'] || '');
      const encoding = [['br', '.br'], ['gzip', '.gz']].find(([name, suffix]) =>
        accepted.includes(name) && fs.existsSync(file + suffix));
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-store', ...(encoding ? { 'Content-Encoding': encoding[0] } : {}) });
      fs.createReadStream(encoding ? file + encoding[1] : file).pipe(response);
      return;
    }
    response.writeHead(404);
    response.end('not found');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, base: `http://127.0.0.1:${server.address().port}` };
}

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

// How long any one wait may take: starting chromium, loading the page, the
// game's next wait, a download. Far more than any of them needs.
export const kPatience = Number(process.env.YARN_WEB_PATIENCE_MS) || 180000;

// Starts chromium; what it writes on its standard error goes to `logFile`.
export async function launch(logFile) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'yarnspin-chromium-'));
  // Shared memory can be small in a container: chromium keeps its shared
  // memory in the temporary directory instead.
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-dev-shm-usage', `--user-data-dir=${userDataDir}`];
  // The sandbox cannot start for root; nowhere else is it turned off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir,
                                           timeout: kPatience, protocolTimeout: kPatience });
  if (logFile) {
    const log = fs.createWriteStream(logFile);
    browser.process()?.stderr?.on('data', (chunk) => log.write(chunk));
    browser.process()?.stdout?.on('data', (chunk) => log.write(chunk));
  }
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// A page in a browser context of its own (so that no test sees another's
// saved games) that keeps what happened in it for the report of a failure:
// its console, its errors, requests that failed, a crash.
export async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(kPatience);
  page.setDefaultNavigationTimeout(kPatience);
  const events = [];
  const note = (line) => events.push(`${new Date().toISOString().slice(11, 23)} ${line}`);
  page.on('console', (message) => note(`console.${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => note(`page error: ${error}`));
  page.on('error', (error) => note(`page crashed: ${error}`));
  page.on('requestfailed', (request) => note(`request failed: ${request.url()} ${request.failure()?.errorText}`));
  page.on('response', (response) => { if (response.status() >= 400) note(`${response.status()} ${response.url()}`); });
  page.on('framenavigated', (frame) => { if (frame === page.mainFrame()) note(`navigated to ${frame.url()}`); });
  return { page, context, events, close: () => context.close() };
}

// What the page was doing, for a failure's message: its state, its status
// line, the end of its tape, and the events freshPage kept.
export async function pageReport(opened) {
  const lines = [];
  try {
    const seen = await Promise.race([
      opened.page.evaluate(() => ({
        url: location.href,
        state: window.yarnspin ? window.yarnspin.state() : null,
        status: document.getElementById('status')?.textContent,
        tape: window.yarnspin ? window.yarnspin.transcript().split('\n').slice(-15).join('\n') : '',
      })),
      new Promise((resolve) => setTimeout(() => resolve(null), 10000)),
    ]);
    if (seen) {
      lines.push(`page: ${seen.url}`, `state: ${JSON.stringify(seen.state)}`, `status line: ${seen.status}`,
                 'the tape ends:', seen.tape);
    } else {
      lines.push('the page did not answer');
    }
  } catch (error) {
    lines.push(`the page could not be asked: ${error}`);
  }
  lines.push('the page\'s events (the last 40):', ...opened.events.slice(-40));
  return lines.join('\n');
}

// Runs `body(opened)` on a fresh page; a failure's message gets the page's
// report. The page is closed either way.
export async function withPage(browser, body) {
  const opened = await freshPage(browser);
  try {
    return await body(opened);
  } catch (error) {
    const report = await pageReport(opened);
    // The test runner prints the stack, which holds the message as it was.
    if (error instanceof Error) error.stack = `${error.stack}\n--- the page at the failure ---\n${report}`;
    else console.error(`--- the page at the failure ---\n${report}`);
    throw error;
  } finally {
    await opened.close().catch(() => {});
  }
}

// Waits until the game waits for its first line.
export async function started(page) {
  await page.waitForFunction(() => window.yarnspin && window.yarnspin.state().lines > 0);
}

// Opens the page and waits until the game waits for its first line; the
// errors the page throws from then on are gathered in the array returned.
export async function open(page, url) {
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(url, { waitUntil: 'load' });
  await started(page);
  return problems;
}

// Waits for `file` to be downloaded whole (chromium writes a download under
// another name and renames it when it is complete).
export async function downloaded(file) {
  const deadline = Date.now() + kPatience;
  while (!fs.existsSync(file)) {
    if (Date.now() > deadline) throw new Error(`${path.basename(file)} was not downloaded in ${kPatience} ms`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return fs.readFileSync(file);
}

// Waits for the game's next wait after `seen` (lines and key waits so far).
async function nextWait(page, seen) {
  const handle = await page.waitForFunction((lines, keys) => {
    const s = window.yarnspin.state();
    if (s.queued > 0) return false;
    if (s.ended) return s;
    if (s.waiting === 'line' && s.lines > lines) return s;
    if (s.waiting === 'key' && s.keyWaits > keys) return s;
    if (s.waiting === 'answer') return s;  // a key is all that ends it
    return false;
  }, { polling: 10 }, seen.lines, seen.keyWaits);
  return handle.jsonValue();
}

// Typing as on a desktop keyboard: a key event for each character.
export const keyboardTypist = {
  async line(page, text) {
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
  },
  key: (page) => page.keyboard.press('Space'),
};

// Typing as a phone's composing keyboard does (predictive text): each word
// is composed letter by letter in the field, then committed, through the
// DevTools protocol's input methods; Enter is the keyboard's Enter. Every
// fourth word is first composed with a wrong last letter and corrected, as
// a player's backspace in the composition does. Every third line's Enter
// comes while its last word is still being composed, as some keyboards send
// it. Key waits are answered by a tap on the page's cue or, every other
// time, by a committed letter.
export function composingTypist(session) {
  let words = 0;
  let keys = 0;
  let lines = 0;
  const compose = (text) => session.send('Input.imeSetComposition',
    { text, selectionStart: text.length, selectionEnd: text.length });
  return {
    async line(page, text) {
      const parts = text.split(/( +)/);
      const enterComposing = ++lines % 3 === 0;
      for (const [i, part] of parts.entries()) {
        if (!part) continue;
        if (part.startsWith(' ')) {
          await session.send('Input.insertText', { text: part });
          continue;
        }
        if (++words % 4 === 0 && part.length > 1) {
          await compose(`${part.slice(0, -1)}q`);
          await compose(part.slice(0, -1));
        }
        for (let n = 1; n <= part.length; ++n) await compose(part.slice(0, n));
        if (!(enterComposing && i === parts.length - 1)) await session.send('Input.insertText', { text: part });
      }
      await page.keyboard.press('Enter');
    },
    async key(page) {
      if (++keys % 2) await page.tap('#cue');
      else await session.send('Input.insertText', { text: 'k' });
    },
  };
}

// Types `lines` into the page as the plain front-end reads them from its
// input: one line per line read; every key wait gets a key, and the quit
// question Y (plain play ends without asking). Returns the
// state at the first line read after the last line (or at the end).
// `onKeyWait(state)`, when given, looks at the page at every key wait;
// `typist` types (keyboardTypist unless given).
export async function play(page, lines, seen = { lines: 0, keyWaits: 0 }, onKeyWait = null, typist = keyboardTypist) {
  let next = 0;
  for (;;) {
    const s = await nextWait(page, seen);
    if (s.ended) return s;
    seen.keyWaits = s.keyWaits;
    if (s.waiting === 'answer') {
      // Quit without saving? Yes, as plain play ends without asking.
      await page.keyboard.press('y');
      continue;
    }
    if (s.waiting === 'key') {
      if (onKeyWait) await onKeyWait(s);
      await typist.key(page);
      continue;
    }
    if (next >= lines.length) return s;
    seen.lines = s.lines;
    await typist.line(page, lines[next++]);
  }
}

// Answers the question a page asks when it opens on a game left off:
// 'continue' or 'restart'.
export async function answerResume(page, answer) {
  await page.waitForSelector('#resumeDialog[open]');
  await page.click(answer === 'continue' ? '#continue' : '#restart');
}

// The comparison the golden transcripts make: the banner lines before
// "YARNSPIN version" are ours to word, the number after "Memory/string free"
// ours to choose. A page waiting for a line has its prompt on the tape
// without the line feed that the plain front-end writes when its input ends.
export function comparable(tape) {
  const start = tape.indexOf('YARNSPIN version:');
  const ended = tape.endsWith('\n') ? tape : `${tape}\n`;
  return (start < 0 ? ended : ended.slice(start)).replace(/^Memory\/string free .*$/gm, 'Memory/string free #');
}

export function readLines(file) {
  const text = fs.readFileSync(file, 'utf8');
  return text.replace(/\n$/, '').split('\n');
}

// Plays `input` through the plain front-end in a copy of `gameDir`; returns
// the tape and that directory (for its screenshot and saved games).
export function playPlain(yarnspin, gameDir, input, extra = [], work = null) {
  const dir = work || fs.mkdtempSync(path.join(os.tmpdir(), 'yarnspin-plain-'));
  if (!work) fs.cpSync(gameDir, dir, { recursive: true });
  const run = spawnSync(yarnspin, ['--frontend=plain', ...extra, '.'], { cwd: dir, input, encoding: 'latin1' });
  return { tape: run.stdout, dir, status: run.status };
}
