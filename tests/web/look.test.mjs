// The look in the browser: the pieces are the same pictures the desktop
// draws, to within the browser's anti-aliasing; the bars around the canvas dim with it; a phone
// held sideways is asked to be turned; long and Chinese names fit their slot.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';
import {centre, freshPhone, lastFrame, open, repo, savedSlots, servedSite, tap, waitFor, waitScene, waitShown} from './harness.mjs';

const site = servedSite();

// The desktop program, to draw the same screen with: the one named, or the
// most recently built one of this checkout (./test builds build-test-release).
function desktopProgram() {
  if (process.env.DUOCHESS_DESKTOP) return process.env.DUOCHESS_DESKTOP;
  const built = ['build-test-release', 'build', 'build-play', 'build-screenshots/build']
    .map((dir) => path.join(repo, dir, 'App/duochess')).filter((file) => fs.existsSync(file));
  return built.sort((a, b) => fs.statSync(b).mtimeMs - fs.statSync(a).mtimeMs)[0];
}

const fresh = (options) => freshPhone(site, options);

// The canvas's pixels in a box of device pixels, as RGBA bytes.
async function canvasPixels(page, box) {
  return page.evaluate(({x, y, w, h}) => {
    const canvas = document.getElementById('game');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(canvas, 0, 0);
    return Array.from(ctx.getImageData(x, y, w, h).data);
  }, box);
}

// A PNG's pixels in a box, decoded by the browser itself.
async function pngPixels(page, file, box) {
  const data = fs.readFileSync(file).toString('base64');
  return page.evaluate(async ({data, x, y, w, h}) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const copy = document.createElement('canvas');
    copy.width = image.width;
    copy.height = image.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(image, 0, 0);
    return {width: image.width, pixels: Array.from(ctx.getImageData(x, y, w, h).data)};
  }, {data, ...box});
}

describe('pieces', () => {
  test('the browser draws the same piece pictures as the desktop at the same size', async (t) => {
    const program = desktopProgram();
    if (!program) {
      t.skip('no desktop build of the game to compare with (build it, or set DUOCHESS_DESKTOP)');
      return;
    }
    const {context, page, problems} = await fresh();
    await tap(page, 'PlayButton');
    await waitScene(page, 'Chess');
    await waitShown(page, 'Board/Square63');
    await page.waitForTimeout(500);
    const width = await page.evaluate(() => document.getElementById('game').width);
    const scale = width / 1080;
    // The desktop draws the same screen, as wide in pixels.
    const shot = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'duochess-look-')), 'game.png');
    execFileSync(program, ['--screenshot', shot, '--screenshot-width', String(width), '--script', 'scene Chess; frames 3'],
      {env: {...process.env, SDL_VIDEODRIVER: 'dummy'}});

    // Each piece of the starting position, over the middle of its square,
    // clear of the coordinates in the corners: as the game's first frames
    // drew them (a piece drawn in one frame only is filled from its outline)
    // and once the board has been drawn twice more (each is copied from the
    // picture kept for its size).
    const squares = [...Array(16).keys(), ...Array.from({length: 16}, (_, i) => 48 + i)];
    const seen = [];
    for (const pass of ['as first drawn', 'drawn again']) {
      if (pass === 'drawn again') {
        for (let i = 0; i < 2; i++) {
          await page.evaluate(() => { window.duoLastFrame.marked = true; window.duo._duo_web_invalidate(); });
          await waitFor(() => page.evaluate(() => !window.duoLastFrame.marked), {what: 'the board drawn again'});
        }
      }
      for (const square of squares) {
        const at = await centre(page, `Board/Square${square}`);
        const box = {x: Math.round((at.cx + 540 - 44) * scale), y: Math.round((960 - at.cy - 62) * scale),
          w: Math.round(88 * scale), h: Math.round(124 * scale)};
        const browserPixels = await canvasPixels(page, box);
        const desktop = await pngPixels(page, shot, box);
        assert.equal(desktop.width, width);
        // The box holds a piece: much of it is not the square's colour.
        let ink = 0;
        for (let i = 0; i < browserPixels.length; i += 4)
          if ([0, 1, 2].some((k) => Math.abs(browserPixels[i + k] - browserPixels[k]) > 60)) ink++;
        assert.ok(ink > browserPixels.length / 4 / 12, `square ${square} shows a piece`);
        // The browser fills and strokes the pieces with its own rasterizer,
        // which places an edge to a quarter of a pixel: a pixel on an edge may
        // be an eighth of the piece's contrast (about 30 levels) off. A piece
        // out of place, in the wrong colour or missing a part is far more.
        const Rounding = 40;
        let differing = 0;
        let total = 0;
        for (let i = 0; i < browserPixels.length; i += 4) {
          const diff = Math.max(...[0, 1, 2].map((k) => Math.abs(browserPixels[i + k] - desktop.pixels[i + k])));
          total += diff;
          if (diff > Rounding) differing++;
        }
        const pixels = browserPixels.length / 4;
        seen.push({square: `${square} (${pass})`, differing: differing / pixels, mean: total / pixels});
      }
    }
    const worst = seen.reduce((a, b) => (b.mean > a.mean ? b : a));
    const most = seen.reduce((a, b) => (b.differing > a.differing ? b : a));
    t.diagnostic(`largest mean difference ${worst.mean.toFixed(3)} on square ${worst.square}, most pixels off ${(most.differing * 100).toFixed(2)} % on square ${most.square}`);
    for (const {square, differing, mean} of seen) {
      assert.ok(differing < 0.005, `square ${square}: ${(differing * 100).toFixed(2)} % of the pixels differ`);
      assert.ok(mean < 1.5, `square ${square}: a mean difference of ${mean.toFixed(2)}`);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('page', () => {
  test('the bars around the canvas take the colour of its edges, dimmed with it', async () => {
    // A phone taller than the game: bars above and below the canvas.
    const {context, page, problems} = await fresh();
    const edges = async () => page.evaluate(() => {
      const canvas = document.getElementById('game');
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const ctx = copy.getContext('2d');
      ctx.drawImage(canvas, 0, 0);
      const edge = Array.from(ctx.getImageData(2, 2, 1, 1).data).slice(0, 3);
      const bar = getComputedStyle(document.body).backgroundColor.match(/\d+/g).slice(0, 3).map(Number);
      return {edge, bar};
    });
    const close = ({edge, bar}) => edge.every((v, i) => Math.abs(v - bar[i]) <= 2);
    let now = await edges();
    assert.ok(close(now), JSON.stringify(now));
    await tap(page, 'SettingsButton');
    await page.waitForTimeout(900);
    const dimmed = await edges();
    assert.ok(close(dimmed), JSON.stringify(dimmed));
    assert.ok(dimmed.bar[0] < now.bar[0] - 4, `the bars dim: ${JSON.stringify([now, dimmed])}`);
    await tap(page, 'SettingsCloseButton');
    await page.waitForTimeout(900);
    now = await edges();
    assert.ok(close(now) && now.bar[0] > dimmed.bar[0], JSON.stringify(now));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a phone held sideways is asked to be turned; a wide window keeps the game upright in its middle', async () => {
    const sideways = await site.browser.newContext({viewport: {width: 844, height: 390}, deviceScaleFactor: 3, isMobile: true,
      hasTouch: true, serviceWorkers: 'block'});
    await sideways.addInitScript(() => { window.duoRecordDraws = true; });
    const phonePage = await sideways.newPage();
    await open(phonePage, site.server.url);
    const hint = () => phonePage.evaluate(() => {
      const turn = document.getElementById('turn');
      return {shown: getComputedStyle(turn).display !== 'none', text: turn.textContent.trim(),
        stage: getComputedStyle(document.getElementById('stage')).visibility};
    });
    assert.deepEqual(await hint(), {shown: true, text: 'Turn your phone upright to play', stage: 'hidden'});
    await phonePage.setViewportSize({width: 390, height: 844});
    await waitFor(async () => !(await hint()).shown, {what: 'the hint to go once the phone is upright'});
    assert.equal((await hint()).stage, 'visible');
    await sideways.close();

    const desk = await site.browser.newContext({viewport: {width: 1440, height: 900}, serviceWorkers: 'block'});
    await desk.addInitScript(() => { window.duoRecordDraws = true; });
    const deskPage = await desk.newPage();
    await open(deskPage, site.server.url);
    const layout = await deskPage.evaluate(() => {
      const r = document.getElementById('game').getBoundingClientRect();
      return {hint: getComputedStyle(document.getElementById('turn')).display, left: r.left, right: innerWidth - r.right,
        width: r.width, height: r.height};
    });
    assert.equal(layout.hint, 'none');
    assert.ok(Math.abs(layout.left - layout.right) <= 1, JSON.stringify(layout));
    assert.ok(Math.abs(layout.width / layout.height - 1080 / 1920) < 0.01, JSON.stringify(layout));
    await desk.close();
  });
});

describe('names', () => {
  test('long and Chinese names are drawn whole on up to two lines of their slot', async () => {
    // Three slots saved from the starting position, stored before the game starts.
    const names = ['周日下午的棋局和朋友们', 'Grandmastergameofthecent', 'Sunday game at the club'];
    const {context, page, problems} = await fresh({init: {content: savedSlots(names)}});
    await tap(page, 'Page2Button');
    await page.waitForTimeout(800);
    const frame = await lastFrame(page);
    for (const name of names) {
      const lines = (item) => item.name.split('\n');
      const drawn = frame.find((item) => item.kind === 'text' &&
        (lines(item).join('') === name || lines(item).join(' ') === name));
      assert.ok(drawn, `${name} is drawn whole: ${JSON.stringify(frame.filter((i) => i.kind === 'text').map((i) => i.name))}`);
      assert.ok(drawn.name.split('\n').length <= 2, drawn.name);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });
});
