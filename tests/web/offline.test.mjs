// The installed game with no network: after one visit every file comes from
// the service worker's cache, and the page starts again in whatever state
// the player left it in (the game kept at every move), draws the right
// screen, and Continue brings the game back with its moves. A first visit
// cut off before the cache was filled says so, and a new build that never
// came leaves the old one to start whole.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';
import {Chess} from 'chess.js';
import {centre, lastFrame, move, Phone, pieceAt, scene, serve, servedSite, tap, waitFor, waitScene, waitShown,
  whole} from './harness.mjs';

const site = servedSite();

const texts = (frame) => frame.filter((item) => item.kind === 'text').map((item) => item.name.replace(/\n/g, ' '));
const Kinds = {p: 'Pawn', n: 'Knight', b: 'Bishop', r: 'Rook', q: 'Queen', k: 'King'};

// A phone that may install the game (its service worker runs), on a server
// of the test's own, to stop; what the page reports goes into `problems`
// (errors) and `notes` (every console line).
async function installed(folder = site.folder) {
  const server = await serve(folder);
  const context = await site.browser.newContext({...Phone});
  await context.addInitScript(() => { window.duoRecordDraws = true; });
  const page = await context.newPage();
  const problems = [], notes = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    notes.push(message.text());
    // The game's log says these in ordinary play.
    if (message.type() === 'error' && message.text() !== 'Diselect') problems.push(message.text());
  });
  await page.goto(server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await whole(page);
  return {server, context, page, problems, notes};
}

// The network gone (the server too), the page loaded again: its first
// frame, from the first part alone, and then the rest, from the cache.
async function reloadOffline(visit) {
  await visit.server.stop();
  await visit.context.setOffline(true);
  await visit.page.reload();
  await whole(visit.page);
  return visit.page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])));
}

async function newGame(page) {
  await tap(page, 'PlayButton');
  await waitScene(page, 'Chess');
  await waitShown(page, 'Board/Square12');
  await page.waitForTimeout(300);
}

// The moves of the kept game, as its text lists them ("e2e4", "e7e8q").
async function keptMoves(page) {
  const kept = await page.evaluate(() => localStorage.getItem('duochess.GameInProgress'));
  return kept ? JSON.parse(kept).split(' ').slice(3).filter((word) => !word.includes('=')) : [];
}

// The piece drawn on each square of the board, as chess.js names a board
// after the moves.
async function boardAfter(page, moves) {
  const chess = new Chess();
  for (const m of moves) chess.move({from: m.slice(0, 2), to: m.slice(2, 4), promotion: m[4]});
  const frame = await lastFrame(page);
  const drawn = [], expected = [];
  for (let square = 0; square < 64; square++) {
    const name = 'abcdefgh'[square % 8] + (Math.floor(square / 8) + 1);
    const piece = chess.get(name);
    expected.push(`${name} ${piece ? (piece.color === 'w' ? 'White' : 'Black') + Kinds[piece.type] : '-'}`);
    drawn.push(`${name} ${pieceAt(frame, await centre(page, `Board/Square${square}`))[0] || '-'}`);
  }
  return {drawn, expected};
}

// Continue opens the kept game, its moves played back onto the board.
async function continueGame(page, moves) {
  await tap(page, 'ContinueButton');
  await waitScene(page, 'Chess');
  await waitShown(page, 'Board/Square12');
  await page.waitForTimeout(1200);
  const {drawn, expected} = await boardAfter(page, moves);
  assert.deepEqual(drawn, expected);
}

// What each state leaves behind when the page goes away, and whether the
// menu offers to continue a game then.
const states = [
  ['no game kept', async () => {}, false],
  ['a game in progress', async (page) => {
    await newGame(page);
    await move(page, 12, 28);
    await move(page, 52, 36);
  }, true],
  ['a move still animating', async (page) => {
    await newGame(page);
    await move(page, 12, 28);
    // The knight is on its way to f6 as the page goes.
    const [from, to] = [await centre(page, 'Board/Square62'), await centre(page, 'Board/Square45')];
    await page.touchscreen.tap(from.x, from.y);
    await page.waitForTimeout(150);
    await page.touchscreen.tap(to.x, to.y);
    await page.waitForTimeout(40);
  }, true],
  ['the settings panel open', async (page) => {
    await newGame(page);
    await move(page, 11, 27);
    await tap(page, 'ExitButton');
    await waitScene(page, 'Menu');
    await tap(page, 'SettingsButton');
    await waitShown(page, 'SettingsCloseButton');
  }, true],
  ['a notice showing', async (page) => {
    await newGame(page);
    await move(page, 12, 28);
    // The browser refuses the next write: the game says it cannot keep the
    // game in progress, and the page goes while it says so.
    await page.evaluate(() => {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await move(page, 52, 36);
    await waitFor(async () => texts(await lastFrame(page)).some((t) => t.startsWith('The game in progress cannot be kept')),
      {what: 'the notice'});
  }, true],
  ['a finished game', async (page) => {
    await newGame(page);
    await move(page, 13, 21);
    await move(page, 52, 36);
    await move(page, 14, 30);
    await move(page, 59, 31);
    await waitShown(page, 'RematchButtonBlack', 5000);
  }, false],
];

describe('offline', () => {
  for (const [state, leave, offered] of states) {
    test(`the installed game starts with no network after leaving it with ${state}`, async () => {
      const visit = await installed();
      await leave(visit.page);
      await visit.page.waitForTimeout(300);
      const kept = await keptMoves(visit.page);
      const marks = await reloadOffline(visit);
      const {page} = visit;
      // The first frame came before the rest: from the first part alone.
      assert.ok(marks['duo-first-frame'] < marks['duo-rest'], `${JSON.stringify(marks)}\n${visit.notes.join('\n')}`);
      assert.equal(await scene(page), 'Menu');
      assert.ok(await centre(page, 'PlayButton'));
      assert.equal(Boolean(await centre(page, 'ContinueButton')), offered);
      assert.deepEqual(await keptMoves(page), kept);
      if (offered) await continueGame(page, kept);
      else await newGame(page);
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
      assert.ok(!visit.notes.some((n) => /needed the rest/.test(n)), visit.notes.join('\n'));
      assert.deepEqual(visit.problems.filter((p) => !/ERR_INTERNET_DISCONNECTED/.test(p)), []);
      await visit.context.close();
    });
  }

  test('after one visit every file of the site but the worker is in the cache', async () => {
    const visit = await installed();
    const cached = await visit.page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((name) => name.startsWith('duochess-')));
      return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
    });
    const files = fs.readdirSync(site.folder, {recursive: true})
      .filter((name) => fs.statSync(path.join(site.folder, name)).isFile() && name !== 'sw.js')
      .map((name) => '/' + name.split(path.sep).join('/'));
    assert.deepEqual(cached, ['/', ...files].sort());
    await visit.server.stop();
    await visit.context.close();
  });
});

describe('update', () => {
  // A copy of the site to change, as a new build would.
  function copySite() {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'duochess-site-'));
    fs.cpSync(site.folder, copy, {recursive: true});
    return copy;
  }
  // The copy made the next build: a new page and worker.
  function nextBuild(copy) {
    fs.appendFileSync(path.join(copy, 'index.html'), '\n<!-- the next build -->\n');
    const worker = path.join(copy, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
  }

  test('a new build replaces the cached one whole, and the old cache is dropped', async () => {
    const copy = copySite();
    const visit = await installed(copy);
    const first = await visit.page.evaluate(() => caches.keys());
    nextBuild(copy);
    await visit.page.reload();
    await waitFor(() => visit.page.evaluate(async () => {
      const keys = await caches.keys();
      if (keys.length !== 1 || keys[0] !== 'duochess-next') return false;
      const page = await (await caches.open(keys[0])).match('index.html');
      return page && (await page.text()).includes('the next build');
    }), {what: 'the new build in the cache alone', timeout: 10000});
    assert.equal(first.length, 1);
    assert.notEqual(first[0], 'duochess-next');
    await visit.server.stop();
    await visit.context.close();
    fs.rmSync(copy, {recursive: true, force: true});
  });

  test('a new build whose files never came leaves the old one, which starts whole with no network', async () => {
    const copy = copySite();
    const visit = await installed(copy);
    await newGame(visit.page);
    await move(visit.page, 12, 28);
    const kept = await keptMoves(visit.page);
    const [old] = await visit.page.evaluate(() => caches.keys());
    // The next build's worker comes, and the rest of its program never does.
    nextBuild(copy);
    for (const name of fs.readdirSync(copy)) if (/^duochess-rest\./.test(name)) fs.rmSync(path.join(copy, name));
    await visit.page.reload();
    await whole(visit.page);
    await waitFor(() => visit.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration && !registration.installing && !registration.waiting;
    }), {what: 'the new worker to give up', timeout: 10000});
    assert.deepEqual(await visit.page.evaluate(() => caches.keys()), [old]);

    await reloadOffline(visit);
    const {page} = visit;
    assert.ok(!(await page.content()).includes('the next build'));
    assert.ok(await centre(page, 'ContinueButton'));
    await continueGame(page, kept);
    assert.ok(!visit.notes.some((n) => /needed the rest/.test(n)), visit.notes.join('\n'));
    assert.deepEqual(visit.problems.filter((p) => !/ERR_INTERNET_DISCONNECTED|404/.test(p)), []);
    await visit.context.close();
    fs.rmSync(copy, {recursive: true, force: true});
  });
});

describe('first visit cut off', () => {
  test('with the rest of the program never come and no network, the page says so, and tries again when asked', async () => {
    const server = await serve(site.folder);
    const context = await site.browser.newContext({...Phone});
    await context.addInitScript(() => { window.duoRecordDraws = true; });
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    let cut = true;
    await context.route(/duochess-rest\.[0-9a-f]+\.wasm$/, (route) => (cut ? route.abort('internetdisconnected') : route.continue()));
    await page.goto(server.url);
    const message = await waitFor(() => page.evaluate(() => {
      const shown = document.getElementById('message');
      return shown && !shown.hidden && shown.textContent;
    }), {what: 'the message', timeout: 10000});
    assert.match(message, /could not be downloaded/);
    // The menu is drawn under it: the page is never blank.
    assert.ok(texts(await lastFrame(page)).length > 0);
    cut = false;
    await page.click('#message button');
    await whole(page);
    assert.equal(await page.evaluate(() => document.getElementById('message').hidden), true);
    await newGame(page);
    assert.deepEqual(problems, []);
    await context.close();
    await server.stop();
  });
});
