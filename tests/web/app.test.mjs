// The installable web app: the manifest and its icons, the program in two
// parts (the page never waits on the network for the second), and the fonts.
// Offline play is offline.test.mjs's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {before, describe, test} from 'node:test';
import {centre, open, Phone, phone, savedSlots, scene, servedSite, tap, waitFor, waitScene, whole} from './harness.mjs';

const site = servedSite();

describe('install', () => {
  test('the manifest makes a standalone portrait app with icons that exist at their sizes', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(site.folder, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    assert.ok(manifest.name && manifest.short_name && manifest.start_url);
    const sizes = new Set();
    for (const icon of manifest.icons) {
      const png = fs.readFileSync(path.join(site.folder, icon.src));
      // The PNG header's width and height.
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
      sizes.add(icon.sizes + ' ' + icon.purpose);
    }
    assert.ok(sizes.has('192x192 any') && sizes.has('512x512 any') && sizes.has('512x512 maskable'));
  });
});

describe('site', () => {
  test('the site holds exactly the files its service worker keeps, and the worker', () => {
    const worker = fs.readFileSync(path.join(site.folder, 'sw.js'), 'utf8');
    const listed = JSON.parse(/^const FILES = (\[.*\]);$/m.exec(worker)[1]);
    const files = fs.readdirSync(site.folder, {recursive: true})
      .filter((name) => !fs.statSync(path.join(site.folder, name)).isDirectory())
      .map((name) => name.split(path.sep).join('/')).sort();
    assert.deepEqual(files, [...listed.filter((name) => name !== './'), 'sw.js'].sort());
    assert.ok(listed.includes('./') && listed.includes('index.html') && listed.includes('duochess.wasm'));
    assert.ok(listed.some((name) => /^duochess-rest\.[0-9a-f]{12}\.wasm$/.test(name)), listed.join(' '));
  });
});

describe('program in two parts', () => {
  const marks = (page) => page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])));
  const restFile = /duochess-rest\.[0-9a-f]{12}\.wasm$/;
  const shown = (page, id) => page.evaluate((i) => {
    const element = document.getElementById(i);
    return Boolean(element && !element.hidden);
  }, id);
  // Counts the page's synchronous requests, which no service worker answers
  // and which freeze the page until they are done.
  const countSync = () => {
    window.duoSyncRequests = 0;
    const open = XMLHttpRequest.prototype.open;
    XMLHttpRequest.prototype.open = function (method, url, async, ...more) {
      if (async === false) window.duoSyncRequests++;
      return open.call(this, method, url, async, ...more);
    };
  };
  // Where Play is on the menu, from a page that has its whole program.
  let play;
  before(async () => {
    await site.started;
    const session = await phone(site.browser);
    await open(session.page, site.server.url);
    play = await centre(session.page, 'PlayButton');
    await session.context.close();
  });

  test('the first frame runs on the first part alone, and the rest is fetched after it', async () => {
    const session = await phone(site.browser, {init: countSync});
    await session.page.goto(site.server.url);
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 15000});
    const seen = await marks(session.page);
    assert.ok(seen['duo-first-frame'] < seen['duo-rest'], JSON.stringify(seen));
    const restStart = await session.page.evaluate((pattern) =>
      performance.getEntriesByType('resource').find((e) => new RegExp(pattern).test(e.name)).startTime, restFile.source);
    assert.ok(restStart > seen['duo-first-frame'], `the rest was asked for at ${restStart} ms, before the first frame`);
    // Nor does the menu's page hold a text input, which the browser would
    // look over for filling forms in before the first frame: the game adds
    // it when it first asks for a name.
    assert.equal(await session.page.evaluate(() => document.querySelectorAll('input').length), 0);
    await tap(session.page, 'PlayButton');
    await waitScene(session.page, 'Chess');
    assert.equal(await session.page.evaluate(() => window.duoSyncRequests), 0);
    assert.deepEqual(session.problems, []);
    await session.context.close();
  });

  test('a runtime script that cannot be fetched leaves the page saying so', async () => {
    const session = await phone(site.browser);
    await session.page.route('**/duochess.js', (route) => route.abort());
    await session.page.goto(site.server.url);
    await waitFor(() => session.page.evaluate(() => document.getElementById('message')?.textContent || ''),
      {what: 'the message'});
    assert.match(await session.page.evaluate(() => document.getElementById('message').textContent), /could not be loaded.*Try again/);
    await session.context.close();
  });

  test('a browser that will not instantiate the program at once still starts the game', async () => {
    const session = await phone(site.browser);
    // The first part refused as browsers that keep big modules off the
    // page's thread refuse them.
    await session.page.addInitScript(() => {
      const Instance = WebAssembly.Instance;
      WebAssembly.Instance = function (module, imports) {
        if (imports && imports.placeholder) throw new RangeError('WebAssembly.Instance is disallowed on the main thread');
        return new Instance(module, imports);
      };
    });
    await session.page.goto(site.server.url);
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 15000});
    await tap(session.page, 'PlayButton');
    await waitScene(session.page, 'Chess');
    assert.equal(await shown(session.page, 'message'), false);
    await session.context.close();
  });

  test('a resize or the tab shown again before the rest has come redraws with the first part alone', async () => {
    const session = await phone(site.browser);
    const notes = [];
    session.page.on('console', (m) => notes.push(m.text()));
    let refused = 0;
    await session.page.route(restFile, (route) => (refused++, route.abort()));
    await session.page.goto(site.server.url);
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 15000});
    await waitFor(() => refused > 0, {what: 'the early fetch of the rest'});
    // The frame drawn last is marked; a frame drawn after it is a new list.
    const drawnSinceMark = () => session.page.evaluate(() => !window.duoLastFrame.marked);
    await session.page.evaluate(() => { window.duoLastFrame.marked = true; });
    // A phone turned round, or a split screen, gives the canvas a new size
    // (the address bar going leaves it as it was, and draws nothing).
    await session.page.setViewportSize({width: Phone.viewport.width - 40, height: Phone.viewport.height - 60});
    await waitFor(drawnSinceMark, {what: 'a frame drawn after the resize'});
    await session.page.evaluate(() => { window.duoLastFrame.marked = true; });
    await session.page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await session.page.waitForTimeout(200);
    assert.equal((await marks(session.page))['duo-rest'], undefined);
    assert.ok(!notes.some((n) => /needed the rest/.test(n)), notes.join('\n'));
    assert.deepEqual(session.problems.filter((p) => !/Failed to load resource/.test(p)), []);
    await session.context.close();
  });

  test('a tap before the rest has come waits for it with the page running, and happens once it is in', async () => {
    const session = await phone(site.browser, {init: countSync});
    let release, asked = false;
    const held = new Promise((resolve) => { release = resolve; });
    await session.page.route(restFile, async (route) => {
      asked = true;
      await held;
      await route.continue();
    });
    await session.page.goto(site.server.url);
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 15000});
    await waitFor(() => asked, {what: 'the rest asked for'});
    await session.page.touchscreen.tap(play.x, play.y);
    // The page's thread goes on (animation frames run), and after a moment
    // it shows that it is waiting.
    const frames = await session.page.evaluate(() => new Promise((resolve) => {
      let count = 0;
      const end = performance.now() + 500;
      const frame = () => (++count, performance.now() < end ? requestAnimationFrame(frame) : resolve(count));
      requestAnimationFrame(frame);
    }));
    assert.ok(frames > 10, `${frames} animation frames in half a second`);
    assert.ok(await shown(session.page, 'waiting'), 'no sign of waiting');
    assert.equal((await marks(session.page))['duo-rest'], undefined);
    release();
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 15000});
    await waitScene(session.page, 'Chess');
    assert.equal(await shown(session.page, 'waiting'), false);
    assert.equal(await session.page.evaluate(() => window.duoSyncRequests), 0);
    assert.deepEqual(session.problems, []);
    await session.context.close();
  });

  test('the first frames need nothing of the rest, whatever the storage holds when the page starts', async () => {
    const start = [4, 2, 3, 5, 6, 3, 2, 4, ...Array(8).fill(1), ...Array(32).fill(0), ...Array(8).fill(-1), -4, -2, -3, -5, -6, -3, -2, -4];
    const sparse = Array(64).fill(0);
    [sparse[4], sparse[35], sparse[20], sparse[63]] = [6, 1, -5, -6];
    const slot = (cells, turn, name, theme = 0) => `${cells.join('')}%${turn}%${name}%${theme}`;
    const storages = {
      'names in other scripts, theme 7': {SavedGame0: slot(start, 0, '周日下午的棋局和朋友们'), SavedGame1: slot(sparse, 1, '한국어 이름 日本語のなまえ', 3),
        SelectedColor: 7},
      'a long name, a sparse position, a clock, no sound': {SavedGame2: slot(start, 0, 'w'.repeat(40), 1),
        SavedGame5: slot(sparse, 1, 'Ärger über Öl', 5), Clock: 4, Sound: 0},
      'a game opened from a slot': {LoadedLevel: `${sparse.join('')}%1%Puzzle`, SavedGame9: slot(sparse, 1, 'Puzzle', 2)},
      'slots that cannot be read': {SavedGame3: 'garbage%%', SavedGame4: slot(start, 0, ''), SavedGame6: slot(sparse, 0, 'Check')},
      'storage refused': null,
    };
    for (const [what, storage] of Object.entries(storages)) {
      const session = await phone(site.browser, {init: storage ? `(${(items) => {
        for (const key in items) localStorage.setItem('duochess.' + key, JSON.stringify(items[key]));
      }})(${JSON.stringify(storage)})` : `Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('no', 'SecurityError'); }});`});
      const notes = [];
      session.page.on('console', (m) => notes.push(m.text()));
      await session.page.goto(site.server.url);
      await session.page.waitForFunction(() => performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 15000});
      // Whatever it shows, the menu has come to rest before it is asked.
      await session.page.waitForTimeout(500);
      const seen = await marks(session.page);
      assert.ok(seen['duo-first-frame'] < seen['duo-rest'] && !notes.some((n) => /needed the rest/.test(n)),
        `${what}: ${JSON.stringify(seen)} ${notes.join(' | ')}`);
      await session.context.close();
    }
  });

  test('a call into the rest before it has come starts the game again, whole, once the rest is in', async () => {
    const session = await phone(site.browser, {init: countSync});
    const notes = [];
    session.page.on('console', (m) => notes.push(m.text()));
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await session.page.route(restFile, async (route) => {
      await held;
      await route.continue();
    });
    await session.page.goto(site.server.url);
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 15000});
    // A function the first part does not hold: the tests' count of
    // vibrations, which no page runs by itself.
    const refused = await session.page.evaluate(() => {
      try {
        window.duo._duo_web_test_vibrations();
        return '';
      } catch (e) {
        return String(e);
      }
    });
    assert.match(refused, /has not come yet/);
    // The game takes no input meanwhile, and starts again once the rest is in.
    await session.page.touchscreen.tap(play.x, play.y);
    release();
    await session.page.waitForURL(/\?whole$/, {timeout: 15000});
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 15000});
    const seen = await marks(session.page);
    assert.ok(seen['duo-rest'] < seen['duo-first-frame'], `not started whole: ${JSON.stringify(seen)}`);
    assert.equal(await scene(session.page), 'Menu');
    await tap(session.page, 'PlayButton');
    await waitScene(session.page, 'Chess');
    assert.ok(notes.some((n) => /needed the rest of its program/.test(n)), notes.join('\n'));
    assert.equal(await session.page.evaluate(() => window.duoSyncRequests), 0);
    assert.deepEqual(session.problems, []);
    await session.context.close();
  });
});

describe('fonts', () => {
  const faces = (page) => page.evaluate(() => [...document.fonts].map((f) => `${f.weight} ${f.status}`).sort());
  const fetched = (page) => page.evaluate(() =>
    performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname).filter((p) => p.startsWith('/fonts/')).sort());

  test('names in plain letters never bring in the faces for the rest of Latin-1', async () => {
    const session = await phone(site.browser, {init: savedSlots(['Sunday game'])});
    await session.page.goto(site.server.url);
    await whole(session.page);
    // Only the two faces the first frame draws with, both in: a face still
    // to come makes the browser's first use of each font size slower.
    assert.deepEqual(await faces(session.page), ['bold loaded', 'normal loaded']);
    await tap(session.page, 'Page2Button');
    await session.page.waitForTimeout(600);
    assert.deepEqual(await faces(session.page), ['bold loaded', 'normal loaded']);
    assert.deepEqual(await fetched(session.page), ['/fonts/DuoSans-Bold.woff2', '/fonts/DuoSans.woff2']);
    assert.deepEqual(session.problems, []);
    await session.context.close();
  });

  test('a name with an accent brings in its face, and the game draws again once it has come', async () => {
    const name = 'Café à Noël';
    const session = await phone(site.browser, {init: savedSlots([name])});
    // The face is held back until the game has drawn without it.
    let asked = false, release;
    const held = new Promise((resolve) => { release = resolve; });
    await session.page.route(/-More\.woff2$/, async (route) => {
      asked = true;
      await held;
      await route.continue();
    });
    await session.page.goto(site.server.url);
    await whole(session.page);
    await tap(session.page, 'Page2Button');
    await waitFor(() => asked, {what: 'the face for the name asked for'});
    await session.page.waitForTimeout(600);
    await session.page.evaluate(() => { window.duoLastFrame.marked = true; });
    release();
    await waitFor(() => session.page.evaluate(() => !window.duoLastFrame.marked), {what: 'a frame drawn once the face came'});
    assert.ok(await session.page.evaluate(() => [...document.fonts].some((f) => f.status === 'loaded' && /A0/i.test(f.unicodeRange))));
    const drawn = await session.page.evaluate(() => window.duoLastFrame.filter((i) => i.kind === 'text').map((i) => i.name));
    assert.ok(drawn.some((text) => text.replace('\n', ' ') === name), JSON.stringify(drawn));
    assert.deepEqual(session.problems, []);
    await session.context.close();
  });
});
