// The installable, offline web app: the manifest and its icons, and the
// service worker that keeps every file so the game starts with no network.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';
import {Phone, phone, savedSlots, serve, servedSite, tap, waitFor, waitScene} from './harness.mjs';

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

describe('program in two parts', () => {
  const marks = (page) => page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])));

  test('the first frame runs on the first part alone, and the rest is fetched after it', async () => {
    const session = await phone(site.browser);
    const notes = [];
    session.page.on('console', (m) => notes.push(m.text()));
    await session.page.goto(site.server.url);
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 15000});
    const seen = await marks(session.page);
    assert.ok(seen['duo-first-frame'] < seen['duo-rest'], JSON.stringify(seen));
    const restStart = await session.page.evaluate(() =>
      performance.getEntriesByType('resource').find((e) => e.name.endsWith('/duochess.deferred.wasm')).startTime);
    assert.ok(restStart > seen['duo-first-frame'], `the rest was asked for at ${restStart} ms, before the first frame`);
    assert.ok(!notes.some((n) => /needed the rest/.test(n)), notes.join('\n'));
    // Nor does the menu's page hold a text input, which the browser would
    // look over for filling forms in before the first frame: the game adds
    // it when it first asks for a name.
    assert.equal(await session.page.evaluate(() => document.querySelectorAll('input').length), 0);
    await tap(session.page, 'PlayButton');
    await waitScene(session.page, 'Chess');
    assert.deepEqual(session.problems, []);
    await session.context.close();
  });

  test('a runtime script that cannot be fetched leaves the page saying so', async () => {
    const session = await phone(site.browser);
    await session.page.route('**/duochess.js', (route) => route.abort());
    await session.page.goto(site.server.url);
    await waitFor(() => session.page.evaluate(() => document.getElementById('message')?.textContent || ''),
      {what: 'the message'});
    assert.match(await session.page.evaluate(() => document.getElementById('message').textContent), /could not be loaded/);
    await session.context.close();
  });

  test('a browser that will not instantiate the program at once still starts the game', async () => {
    const session = await phone(site.browser);
    // The first part refused as browsers that keep big modules off the
    // page's thread refuse them (the rest, fetched in a hurry, must still be
    // instantiated at once).
    await session.page.addInitScript(() => {
      const Instance = WebAssembly.Instance;
      WebAssembly.Instance = function (module, imports) {
        if (imports && imports.placeholder) throw new RangeError('WebAssembly.Instance is disallowed on the main thread');
        return new Instance(module, imports);
      };
    });
    await session.page.goto(site.server.url);
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 15000});
    await tap(session.page, 'PlayButton');
    await waitScene(session.page, 'Chess');
    assert.equal(await session.page.evaluate(() => document.getElementById('message')), null);
    await session.context.close();
  });

  test('a resize or the tab shown again before the rest has come redraws with the first part alone', async () => {
    const session = await phone(site.browser);
    const notes = [];
    session.page.on('console', (m) => notes.push(m.text()));
    let refused = 0;
    await session.page.route('**/duochess.deferred.wasm', (route) => (refused++, route.abort()));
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

  test('a tap that needs the rest before it has come fetches it there and then', async () => {
    const session = await phone(site.browser);
    const notes = [];
    session.page.on('console', (m) => notes.push(m.text()));
    // The page's own early fetches of the rest fail, until the tap; the game
    // still opens.
    let refused = 0, open = false;
    await session.page.route('**/duochess.deferred.wasm', (route) => (open ? route.continue() : (refused++, route.abort())));
    await session.page.goto(site.server.url);
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 15000});
    await waitFor(() => refused > 0, {what: 'the early fetch of the rest'});
    await session.page.waitForTimeout(300);
    assert.equal((await marks(session.page))['duo-rest'], undefined);
    open = true;
    await tap(session.page, 'PlayButton');
    await waitScene(session.page, 'Chess');
    assert.ok((await marks(session.page))['duo-rest'] > 0);
    assert.ok(notes.some((n) => /needed the rest/.test(n)), notes.join('\n'));
    // The browser's own line for the refused fetch is the only error.
    assert.deepEqual(session.problems.filter((p) => !/Failed to load resource/.test(p)), []);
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
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 15000});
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
    await session.page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 15000});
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

describe('offline', () => {
  test('after one visit the game starts with no network, every file coming from the cache', async () => {
    // A server of its own, to stop.
    const own = await serve(site.folder);
    const context = await site.browser.newContext({...Phone});
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(own.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((name) => name.startsWith('duochess-')));
      return (await cache.keys()).map((request) => new URL(request.url).pathname);
    });
    for (const file of ['/', '/index.html', '/duochess.js', '/duochess.wasm', '/duochess.deferred.wasm', '/fonts/DuoSans.woff2',
      '/fonts/DuoSans-Bold.woff2', '/manifest.webmanifest', '/icons/icon-192.png']) {
      assert.ok(cached.includes(file), `${file} is not cached (${cached.join(' ')})`);
    }
    await own.stop();
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 10000});
    // The rest of the program comes from the cache too.
    await page.waitForFunction(() => performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 10000});
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('update', () => {
  test('a new build replaces the cached one whole, and the old cache is dropped', async () => {
    // A copy of the site to change, as a new build would.
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'duochess-site-'));
    fs.cpSync(site.folder, copy, {recursive: true});
    const own = await serve(copy);
    const context = await site.browser.newContext({...Phone});
    const page = await context.newPage();
    await page.goto(own.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const first = await page.evaluate(() => caches.keys());

    fs.appendFileSync(path.join(copy, 'index.html'), '\n<!-- the next build -->\n');
    const worker = path.join(copy, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
    await page.reload();
    await waitFor(() => page.evaluate(async () => {
      const keys = await caches.keys();
      if (keys.length !== 1 || keys[0] !== 'duochess-next') return false;
      const page = await (await caches.open(keys[0])).match('index.html');
      return page && (await page.text()).includes('the next build');
    }), {what: 'the new build in the cache alone', timeout: 10000});
    assert.equal(first.length, 1);
    assert.notEqual(first[0], 'duochess-next');
    await context.close();
    await own.stop();
    fs.rmSync(copy, {recursive: true, force: true});
  });
});
