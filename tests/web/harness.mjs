// What the browser tests share: the site's server, Debian's chromium on PATH
// driven by playwright-core, a phone-sized page with touch, and the game's
// test hook (the centre of a named object, as the headless runner names them).
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before} from 'node:test';
import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');

export function chromiumPath() {
  if (process.env.DUOCHESS_CHROMIUM) return process.env.DUOCHESS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], {encoding: 'utf8'}).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium)');
}

// Starts web/serve.mjs on a free loopback port for `site`.
export async function serve(site) {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`${site} is not built`);
  const child = spawn(process.execPath, [path.join(repo, 'web/serve.mjs'), '--dir', site, '--port', '0'],
    {stdio: ['ignore', 'pipe', 'inherit']});
  const url = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (match) resolve(match[1]);
    });
    child.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  // The server never outlives the tests, even when they stop on an error.
  process.on('exit', () => child.kill('SIGTERM'));
  return {url, stop: () => { child.kill('SIGTERM'); return exited; }};
}

// One server of a built site and one browser for a test file, started before
// its tests and stopped after them: `site.server.url`, `site.browser`,
// `site.folder`; a hook of the file's own awaits `site.started` first. The
// folder is the environment variable `variable` when set.
export function servedSite(variable = 'DUOCHESS_WEB_SITE', folder = 'build-web/site') {
  const site = {folder: process.env[variable] || path.join(repo, folder), server: null, browser: null};
  let told;
  site.started = new Promise((resolve, reject) => { told = {resolve, reject}; });
  site.started.catch(() => {});
  before(async () => {
    try {
      site.server = await serve(site.folder);
      site.browser = await launch();
      told.resolve();
    } catch (error) {
      told.reject(error);
      throw error;
    }
  });
  after(async () => {
    await site.browser?.close();
    site.server?.stop();
  });
  return site;
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// The game's debug log writes these at error level in normal play (a piece
// let go, a pawn on its last row, a captured piece put back, a step off the
// board while moves are listed); the page shows them as console errors, as
// it does every line of the game's log at its level.
const NormalGameErrors = new Set(['Diselect', 'Pawn reached end, evolving', 'Instantiating taken piece']);
function normalGameLog(text) {
  return NormalGameErrors.has(text) || text.startsWith('E : ');
}

export const Phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// A page script that fills the first save slots, one for each name, with
// the starting position, as the game stores them; for phone()'s init.
export function savedSlots(names) {
  const cells = '4235632411111111' + '0'.repeat(32) + '-1'.repeat(8) + '-4-2-3-5-6-3-2-4';
  return names.map((name, i) =>
    `localStorage.setItem('duochess.SavedGame${i}', ${JSON.stringify(JSON.stringify(`${cells}%0%${name}%0`))});`).join('\n');
}

// A fresh phone-sized context (its own storage) with a page that records
// console errors, uncaught errors and vibration calls.
export async function phone(browser, {init} = {}) {
  const context = await browser.newContext({...Phone, serviceWorkers: 'block'});
  await context.addInitScript(() => {
    window.duoRecordDraws = true;
    window.duoVibrations = [];
    if (navigator.vibrate) {
      navigator.vibrate = (pattern) => { window.duoVibrations.push(pattern); return true; };
    }
  });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' && !normalGameLog(message.text())) problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  return {context, page, problems};
}

// A fresh phone (as phone() makes) with the served site's game open on it.
export async function freshPhone(site, options) {
  const session = await phone(site.browser, options);
  await open(session.page, site.server.url);
  return session;
}

// Opens the game and waits for its first frame and for the rest of its
// program (the tests' own calls into the game may need the rest).
export async function open(page, url) {
  await page.goto(url);
  await whole(page);
}

export async function whole(page) {
  await page.waitForFunction(() => window.duo && window.duoLastFrame !== undefined &&
    performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 15000});
}

export async function scene(page) {
  return page.evaluate(() => window.duo.UTF8ToString(window.duo._duo_web_test_scene()));
}

export async function hasScene(page, name) {
  return page.evaluate((n) => {
    const m = window.duo;
    const bytes = m.lengthBytesUTF8(n) + 1;
    const ptr = m._malloc(bytes);
    m.stringToUTF8(n, ptr, bytes);
    const found = m._duo_web_test_has_scene(ptr);
    m._free(ptr);
    return found === 1;
  }, name);
}

// Where the one shown object with that name or path has its centre, in CSS
// pixels (x, y) and canvas units (cx, cy), or null when none is shown;
// throws when several are.
export async function centre(page, name) {
  const result = await page.evaluate((n) => {
    const m = window.duo;
    const bytes = m.lengthBytesUTF8(n) + 1;
    const ptr = m._malloc(bytes + 20);
    m.stringToUTF8(n, ptr, bytes);
    const out = (ptr + bytes + 3) & ~3;
    const found = m._duo_web_test_centre(ptr, out);
    const f = out >> 2;
    const point = {x: m.HEAPF32[f], y: m.HEAPF32[f + 1], cx: m.HEAPF32[f + 2], cy: m.HEAPF32[f + 3]};
    m._free(ptr);
    return {found, point};
  }, name);
  if (result.found < 0) throw new Error(`several shown objects are named ${name}`);
  return result.found ? result.point : null;
}

// Waits until an object is shown, then taps its centre with a touch.
export async function tap(page, name, {timeout = 5000} = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const point = await centre(page, name);
    if (point) {
      await page.touchscreen.tap(point.x, point.y);
      return point;
    }
    if (Date.now() > deadline) throw new Error(`${name} is not shown (scene ${await scene(page)})`);
    await page.waitForTimeout(50);
  }
}

export async function waitShown(page, name, timeout = 5000) {
  const deadline = Date.now() + timeout;
  while (!(await centre(page, name))) {
    if (Date.now() > deadline) throw new Error(`${name} is not shown (scene ${await scene(page)})`);
    await page.waitForTimeout(50);
  }
}

export async function waitScene(page, name, timeout = 5000) {
  const deadline = Date.now() + timeout;
  while ((await scene(page)) !== name) {
    if (Date.now() > deadline) throw new Error(`the scene ${name} did not open (scene ${await scene(page)})`);
    await page.waitForTimeout(50);
  }
}

// What the last drawn frame drew (kind, name, rotation in degrees, size).
export async function lastFrame(page) {
  return page.evaluate(() => window.duoLastFrame);
}

// The items of the last frame drawn at a canvas point (within `near` units).
export function itemsAt(frame, point, near = 2) {
  return frame.filter((item) => Math.abs(item.x - point.cx) <= near && Math.abs(item.y - point.cy) <= near);
}

// Pieces are the figures named after their side; the markers are figures too.
export const isPiece = (item) => item.kind === 'figure' && /^(White|Black)[A-Z]/.test(item.name);
export const pieceAt = (frame, square) => itemsAt(frame, square, 12).filter(isPiece).map((item) => item.name);

// The piece pictures drawn on the board's squares (not those of the trays
// or the panels).
export async function boardPieces(page) {
  const [a1, h8] = [await centre(page, 'Board/Square0'), await centre(page, 'Board/Square63')];
  const half = Math.abs(h8.cx - a1.cx) / 14;
  const [left, right] = [Math.min(a1.cx, h8.cx) - half, Math.max(a1.cx, h8.cx) + half];
  const [bottom, top] = [Math.min(a1.cy, h8.cy) - half, Math.max(a1.cy, h8.cy) + half];
  return (await lastFrame(page)).filter((item) => isPiece(item) && item.x > left && item.x < right &&
    item.y > bottom && item.y < top);
}

// Plays a move by tapping the piece's square and then the destination, and
// waits until the piece is drawn there.
export async function move(page, from, to) {
  const start = await centre(page, `Board/Square${from}`);
  const end = await centre(page, `Board/Square${to}`);
  const [piece] = pieceAt(await lastFrame(page), start);
  if (!piece) throw new Error(`no piece is drawn on square ${from}`);
  await page.touchscreen.tap(start.x, start.y);
  await page.waitForTimeout(150);
  await page.touchscreen.tap(end.x, end.y);
  await waitFor(async () => pieceAt(await lastFrame(page), end).includes(piece) && !pieceAt(await lastFrame(page), start).length,
    {what: `${piece} to reach square ${to}`});
  await page.waitForTimeout(150);
}

export async function waitFor(check, {timeout = 5000, what = 'a condition'} = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
