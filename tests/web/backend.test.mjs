// The web backend on its own check scene (tests/web/check/): the canvas fit,
// taps, the input over the field, preferences in localStorage, vibration and
// the turned piece pictures.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';
import {centre, freshPhone, lastFrame, open, phone, servedSite, tap, waitFor, whole} from './harness.mjs';

const site = servedSite('DUOCHESS_WEB_CHECK_SITE', 'build-web/site-check');

const fresh = (options) => freshPhone(site, options);

const texts = (frame) => frame.filter((item) => item.kind === 'text').map((item) => item.name);

describe('canvas', () => {
  test('fills the phone in portrait, letterboxed, at the device pixel ratio, and refits on rotation', async () => {
    const {context, page, problems} = await fresh();
    const fit = () => page.evaluate(() => {
      const c = document.getElementById('game');
      const r = c.getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height, pw: c.width, ph: c.height,
        vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio};
    });
    for (const viewport of [{width: 390, height: 844}, {width: 844, height: 390}, {width: 600, height: 900}]) {
      await page.setViewportSize(viewport);
      await page.waitForTimeout(100);
      const f = await fit();
      // The whole canvas shows, touching two opposite edges, centred.
      const scale = Math.min(f.vw / 1080, f.vh / 1920);
      assert.ok(Math.abs(f.width - 1080 * scale) < 1 && Math.abs(f.height - 1920 * scale) < 1, JSON.stringify(f));
      assert.ok(Math.abs(f.left - (f.vw - f.width) / 2) < 1 && Math.abs(f.top - (f.vh - f.height) / 2) < 1, JSON.stringify(f));
      // One backing pixel per device pixel.
      assert.ok(Math.abs(f.pw - f.width * f.dpr) <= 1 && Math.abs(f.ph - f.height * f.dpr) <= 1, JSON.stringify(f));
    }
    // A resize that leaves the canvas as it was draws nothing new; one that
    // changes it draws the frame again.
    await page.waitForTimeout(300);
    const drawnSinceMark = () => page.evaluate(() => !window.duoLastFrame.marked);
    await page.evaluate(() => { window.duoLastFrame.marked = true; window.dispatchEvent(new Event('resize')); });
    await page.waitForTimeout(300);
    assert.equal(await drawnSinceMark(), false, 'a frame was drawn after a resize that changed nothing');
    await page.setViewportSize({width: 600, height: 960});
    await waitFor(drawnSinceMark, {what: 'a frame drawn after the resize'});
    // A tap still lands where the object is drawn after the refit.
    await tap(page, 'TapButton');
    await waitFor(async () => (await page.evaluate(() => localStorage.getItem('duochess.Taps'))) === '1', {what: 'the tap'});
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('pointer', () => {
  test('one tap is one press, by touch or by mouse', async () => {
    const {context, page, problems} = await fresh();
    await tap(page, 'TapButton');
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => localStorage.getItem('duochess.Taps')), '1');
    const point = await centre(page, 'TapButton');
    await page.mouse.click(point.x, point.y);
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => localStorage.getItem('duochess.Taps')), '2');
    assert.ok(texts(await lastFrame(page)).includes('Taps: 2'));
    // A press that slides off the button before letting go is no press.
    await page.mouse.move(point.x, point.y);
    await page.mouse.down();
    await page.mouse.move(point.x, point.y + 300, {steps: 5});
    await page.mouse.up();
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => localStorage.getItem('duochess.Taps')), '2');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a second finger neither presses nor disturbs the first', async () => {
    const {context, page, problems} = await fresh();
    const button = await centre(page, 'TapButton');
    const other = await centre(page, 'BuzzButton');
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    const first = {x: button.x, y: button.y, id: 1};
    const second = {x: other.x, y: other.y, id: 2};
    await touch('touchStart', [first]);
    await touch('touchStart', [first, second]);
    await page.waitForTimeout(50);
    await touch('touchEnd', [first]);
    await page.waitForTimeout(50);
    await touch('touchEnd', []);
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => localStorage.getItem('duochess.Taps')), '1');
    assert.deepEqual(await page.evaluate(() => window.duoVibrations), []);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('input field', () => {
  test('a tap opens the page input over the field; "%" is refused; Enter ends it; the name survives a reload', async () => {
    const {context, page, problems} = await fresh();
    const field = await centre(page, 'NameInput');
    await page.touchscreen.tap(field.x, field.y);
    await waitFor(() => page.evaluate(() => document.activeElement?.id === 'field'), {what: 'the input to take focus'});
    await waitFor(() => page.evaluate(() => getComputedStyle(document.getElementById('field')).opacity === '1'),
      {what: 'the input to show'});
    const box = await page.evaluate(() => {
      const r = document.getElementById('field').getBoundingClientRect();
      return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    });
    assert.ok(Math.abs(box.x - field.x) < 2 && Math.abs(box.y - field.y) < 2, `input at ${JSON.stringify(box)}, field at ${JSON.stringify(field)}`);
    await page.keyboard.type('Ann%a 50%');
    assert.equal(await page.evaluate(() => document.getElementById('field').value), 'Anna 50');
    // The canvas leaves the field's text to the input while it is open.
    assert.ok(!texts(await lastFrame(page)).includes('Anna 50'));
    await page.keyboard.press('Enter');
    await waitFor(() => page.evaluate(() => document.activeElement?.id !== 'field'), {what: 'the input to let go'});
    await waitFor(async () => texts(await lastFrame(page)).includes('Anna 50'), {what: 'the canvas to show the name'});
    await tap(page, 'SaveButton');
    await waitFor(async () => (await page.evaluate(() => localStorage.getItem('duochess.Name'))) === '"Anna 50"', {what: 'the stored name'});
    await page.reload();
    await whole(page);
    assert.ok(texts(await lastFrame(page)).includes('Stored: Anna 50'));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('pasted text keeps only what the field accepts, within its limit', async () => {
    const {context, page} = await fresh();
    await tap(page, 'NameInput');
    await waitFor(() => page.evaluate(() => document.activeElement?.id === 'field'), {what: 'focus'});
    await page.keyboard.insertText('%%100% sure and a very long name');
    // 16 characters at most, '%' dropped.
    assert.equal(await page.evaluate(() => document.getElementById('field').value), '100 sure and a v');
    await context.close();
  });
});

describe('preferences', () => {
  const cases = [
    {stored: '3', shows: 'SelectedColor 3', warns: false},
    {stored: '{not json', shows: 'SelectedColor 0', warns: true},
    {stored: '2.5', shows: 'SelectedColor 0', warns: true},
    {stored: 'null', shows: 'SelectedColor 0', warns: true},
    {stored: '"4"', shows: 'SelectedColor 0', warns: false}, // a string read as an int is the default
  ];
  for (const {stored, shows, warns} of cases) {
    test(`a stored ${stored} reads as ${shows.split(' ')[1]}${warns ? ', with a warning' : ''}`, async () => {
      const session = await phone(site.browser, {init: `localStorage.setItem('duochess.SelectedColor', ${JSON.stringify(stored)})`});
      const warnings = [];
      session.page.on('console', (m) => { if (m.type() === 'warning' && m.text().includes('SelectedColor')) warnings.push(m.text()); });
      await open(session.page, site.server.url);
      assert.ok(texts(await lastFrame(session.page)).includes(shows));
      assert.equal(warnings.length > 0, warns, warnings.join('\n'));
      assert.deepEqual(session.problems, []);
      await session.context.close();
    });
  }

  const refusals = {
    'full storage': () => {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    },
    'storage turned off': () => {
      Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('denied', 'SecurityError'); }});
    },
  };
  for (const [name, init] of Object.entries(refusals)) {
    test(`${name} leaves the game running, with a warning that says so`, async () => {
      const session = await phone(site.browser, {init});
      const warnings = [];
      session.page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
      await open(session.page, site.server.url);
      await tap(session.page, 'TapButton');
      await waitFor(async () => texts(await lastFrame(session.page)).includes('Taps: 1'), {what: 'the count'});
      await tap(session.page, 'TapButton');
      await waitFor(async () => texts(await lastFrame(session.page)).includes('Taps: 2'), {what: 'the count'});
      assert.ok(warnings.some((w) => /refused to store|cannot be kept|keeps no storage/.test(w)), warnings.join('\n'));
      assert.deepEqual(session.problems, []);
      await session.context.close();
    });
  }
});

describe('vibration', () => {
  test('goes to navigator.vibrate where the browser has it, and is skipped where it has not', async () => {
    const {context, page, problems} = await fresh();
    await tap(page, 'BuzzButton');
    await waitFor(() => page.evaluate(() => window.duoVibrations.length === 1), {what: 'a vibration'});
    await context.close();

    const without = await fresh({init: () => { delete Navigator.prototype.vibrate; delete navigator.vibrate; }});
    assert.equal(await without.page.evaluate(() => typeof navigator.vibrate), 'undefined');
    await tap(without.page, 'BuzzButton');
    await waitFor(() => without.page.evaluate(() => window.duo._duo_web_test_vibrations() === 1), {what: 'the press'});
    assert.deepEqual([...problems, ...without.problems], []);
    await without.context.close();
  });
});

describe('pictures', () => {
  test('a piece turned in the scene is drawn turned', async () => {
    const {context, page} = await fresh();
    const frame = await lastFrame(page);
    const rotation = (name) => Math.abs(frame.find((item) => item.kind === 'figure' && item.name === name).rotation);
    assert.equal(rotation('WhiteKing'), 0);
    assert.equal(rotation('BlackKing'), 180);
    await context.close();
  });
});
