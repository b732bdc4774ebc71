// The installable, offline web app: the manifest and its icons, and the
// service worker that keeps every file so the game starts with no network.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {launch, Phone, repo, serve} from './harness.mjs';

const site = process.env.DUOCHESS_WEB_SITE || path.join(repo, 'build-web/site');
let server;
let browser;

before(async () => {
  server = await serve(site);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

describe('install', () => {
  test('the manifest makes a standalone portrait app with icons that exist at their sizes', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    assert.ok(manifest.name && manifest.short_name && manifest.start_url);
    const sizes = new Set();
    for (const icon of manifest.icons) {
      const png = fs.readFileSync(path.join(site, icon.src));
      // The PNG header's width and height.
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
      sizes.add(icon.sizes + ' ' + icon.purpose);
    }
    assert.ok(sizes.has('192x192 any') && sizes.has('512x512 any') && sizes.has('512x512 maskable'));
  });
});

describe('offline', () => {
  test('after one visit the game starts with no network, every file coming from the cache', async () => {
    // A server of its own, to stop.
    const own = await serve(site);
    const context = await browser.newContext({...Phone});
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
    for (const file of ['/', '/index.html', '/app.js', '/duochess.js', '/duochess.wasm', '/fonts/DuoSans.woff2',
      '/fonts/DuoSans-Bold.woff2', '/manifest.webmanifest', '/icons/icon-192.png']) {
      assert.ok(cached.includes(file), `${file} is not cached (${cached.join(' ')})`);
    }
    await own.stop();
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 10000});
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    assert.deepEqual(problems, []);
    await context.close();
  });
});
