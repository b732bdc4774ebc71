// The game in a phone-sized chromium with touch, driven by taps on the scene
// objects' names. A test whose scene is not in the build yet is reported as
// skipped, with the reason.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {before, describe, test} from 'node:test';
import {Chess} from 'chess.js';
import {boardPieces, centre, freshPhone, hasScene, itemsAt, lastFrame, move, Phone, pieceAt, repo, scene, servedSite, tap,
  waitFor, waitScene, waitShown, whole} from './harness.mjs';

const site = servedSite();
let scenes = {};

// Which scenes the build has.
before(async () => {
  await site.started;
  const {context, page} = await fresh();
  for (const name of ['Menu', 'Chess']) scenes[name] = await hasScene(page, name);
  await context.close();
});

// Skips the test (and says why) unless the build has these scenes.
function needs(t, ...names) {
  const missing = names.filter((name) => !scenes[name]);
  if (missing.length) t.skip(`the ${missing.join(' and ')} scene${missing.length > 1 ? 's are' : ' is'} not in the build yet`);
  return missing.length === 0;
}

const fresh = (options) => freshPhone(site, options);

// Opens the save panel and waits for it to settle.
async function openSavePanel(page) {
  await tap(page, 'SaveButton');
  await waitShown(page, 'SaveNameInput');
  await page.waitForTimeout(400);
}

// Taps the name field and waits for the page's text input to take the keys.
async function focusName(page) {
  await tap(page, 'SaveNameInput');
  await waitFor(() => page.evaluate(() => document.activeElement?.id === 'field'), {what: 'the name input to take focus'});
}

async function newGame(page) {
  await tap(page, 'PlayButton');
  await waitScene(page, 'Chess');
  await waitShown(page, 'Board/Square12');
  await page.waitForTimeout(300);
}

describe('menu', () => {
  test('loads with no console errors', async (t) => {
    if (!needs(t, 'Menu')) return;
    const {context, page, problems} = await fresh();
    assert.equal(await scene(page), 'Menu');
    await waitShown(page, 'PlayButton');
    await page.waitForTimeout(500);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('game', () => {
  test('a new game opens from the menu', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh();
    await newGame(page);
    const onBoard = await boardPieces(page);
    assert.equal(onBoard.filter((item) => /^White/.test(item.name)).length, 16);
    assert.equal(onBoard.filter((item) => /^Black/.test(item.name)).length, 16);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('tapping a pawn shows its markers, and tapping a marker moves it', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh();
    await newGame(page);
    const [e2, e3, e4] = [await centre(page, 'Board/Square12'), await centre(page, 'Board/Square20'), await centre(page, 'Board/Square28')];
    const before = await lastFrame(page);
    await page.touchscreen.tap(e2.x, e2.y);
    // Something new is drawn on both squares the pawn can reach.
    const marked = await waitFor(async () => {
      const now = await lastFrame(page);
      return itemsAt(now, e3).length > itemsAt(before, e3).length && itemsAt(now, e4).length > itemsAt(before, e4).length;
    }, {what: 'markers on e3 and e4'});
    assert.ok(marked);
    await page.touchscreen.tap(e4.x, e4.y);
    await waitFor(async () => pieceAt(await lastFrame(page), e4).includes('WhitePawn'), {what: 'the pawn on e4'});
    await page.waitForTimeout(200);
    const frame = await lastFrame(page);
    assert.deepEqual(pieceAt(frame, e2), []);
    assert.deepEqual(itemsAt(frame, e3), itemsAt(before, e3), 'the markers are gone after the move');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the undo button takes the move back', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh();
    await newGame(page);
    await move(page, 12, 28);
    await tap(page, 'UndoButton');
    const [e2, e4] = [await centre(page, 'Board/Square12'), await centre(page, 'Board/Square28')];
    await waitFor(async () => pieceAt(await lastFrame(page), e2).includes('WhitePawn'), {what: 'the pawn back on e2'});
    await page.waitForTimeout(200);
    assert.deepEqual(pieceAt(await lastFrame(page), e4), []);
    // White is to move again: the pawn can be moved once more.
    await move(page, 12, 28);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("Black's pieces are drawn turned round, White's upright", async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page} = await fresh();
    await newGame(page);
    await move(page, 12, 28);
    await move(page, 52, 36);
    await move(page, 6, 21);
    await move(page, 57, 42);
    const onBoard = await boardPieces(page);
    const black = onBoard.filter((item) => /^Black/.test(item.name));
    const white = onBoard.filter((item) => /^White/.test(item.name));
    assert.ok(black.length >= 16 && white.length >= 16);
    assert.deepEqual([...new Set(black.map((item) => Math.abs(item.rotation)))], [180]);
    assert.deepEqual([...new Set(white.map((item) => Math.abs(item.rotation)))], [0]);
    // A picture of the phone in the middle of a game, to look at.
    fs.mkdirSync(path.join(repo, 'build-web'), {recursive: true});
    await page.screenshot({path: path.join(repo, 'build-web/mid-game.png')});
    await context.close();
  });

  test('a game in progress continues after a reload, a move in flight too, and is taken back to its start', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh();
    await newGame(page);
    await move(page, 12, 28);
    await move(page, 51, 35);
    await move(page, 28, 35);
    // The tab is reloaded while Black's knight is still on its way.
    const [g8, f6] = [await centre(page, 'Board/Square62'), await centre(page, 'Board/Square45')];
    await page.touchscreen.tap(g8.x, g8.y);
    await page.waitForTimeout(150);
    await page.touchscreen.tap(f6.x, f6.y);
    await waitFor(async () => {
      const kept = await page.evaluate(() => localStorage.getItem('duochess.GameInProgress'));
      return kept && JSON.parse(kept).endsWith(' e2e4 d7d5 e4d5 g8f6');
    }, {what: 'the knight\'s move to be kept'});
    await page.reload();
    await whole(page);
    await waitShown(page, 'ContinueButton');
    await page.waitForTimeout(300);
    await tap(page, 'ContinueButton');
    await waitScene(page, 'Chess');
    await waitShown(page, 'Board/Square45');
    await page.waitForTimeout(400);
    const at = async (square) => pieceAt(await lastFrame(page), await centre(page, `Board/Square${square}`));
    assert.deepEqual(await at(35), ['WhitePawn']);
    assert.deepEqual(await at(45), ['BlackKnight']);
    assert.deepEqual(await at(12), []);
    // Each undo takes one move back, the capture too, to the start.
    const steps = [[62, 'BlackKnight', 45, []], [28, 'WhitePawn', 35, ['BlackPawn']], [51, 'BlackPawn', 35, []],
      [12, 'WhitePawn', 28, []]];
    for (const [square, piece, left, holds] of steps) {
      await tap(page, 'UndoButton');
      await waitFor(async () => (await at(square)).includes(piece), {what: `${piece} back on square ${square}`});
      await page.waitForTimeout(600);
      assert.deepEqual(await at(left), holds, `square ${left} once ${piece} is back on ${square}`);
    }
    assert.equal((await boardPieces(page)).length, 32);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('Enter in the name field saves; the placeholder is dimmer than a typed name', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh();
    await newGame(page);
    await move(page, 12, 28);
    await openSavePanel(page);
    const field = await centre(page, 'SaveNameInput');
    const textAt = async (text) => (await lastFrame(page)).find((item) => item.kind === 'text' && item.name === text &&
      Math.abs(item.y - field.cy) < 40);
    const placeholder = await waitFor(() => textAt('Name'), {what: 'the placeholder'});
    await focusName(page);
    // An empty name saves nothing, Enter or not.
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    assert.equal(await scene(page), 'Chess');
    await focusName(page);
    await page.keyboard.type('Quick');
    await page.keyboard.press('Enter');
    await waitScene(page, 'Menu');
    const record = await page.evaluate(() => localStorage.getItem('duochess.SavedGame0'));
    assert.ok(record && JSON.parse(record).includes('%Quick%'), `slot 0 holds ${record}`);

    // The typed name, back on the panel, is drawn brighter than the placeholder was.
    await tap(page, 'Page1Button');
    await waitShown(page, 'ContinueButton');
    await page.waitForTimeout(400);
    await tap(page, 'ContinueButton');
    await waitScene(page, 'Chess');
    await waitShown(page, 'SaveButton');
    await page.waitForTimeout(400);
    await openSavePanel(page);
    await focusName(page);
    await page.keyboard.type('Again');
    await page.keyboard.press('Escape');
    const typed = await waitFor(() => textAt('Again'), {what: 'the typed name on the canvas'});
    const light = (item) => item.color[0] + item.color[1] + item.color[2];
    assert.ok(light(typed) * typed.color[3] > light(placeholder) * placeholder.color[3],
      `typed ${typed.color}, placeholder ${placeholder.color}`);
    assert.equal(await scene(page), 'Chess');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a game saved under a typed name shows in the menu after a reload, and opens again', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh();
    await newGame(page);
    await move(page, 12, 28);
    await openSavePanel(page);
    for (let i = 0; i < 3; i++) {
      await tap(page, 'PlusButton');
      await page.waitForTimeout(100);
    }
    await focusName(page);
    await page.keyboard.type('Web 5% go');
    assert.equal(await page.evaluate(() => document.getElementById('field').value), 'Web 5 go');
    await tap(page, 'SaveConfirmButton');
    await waitScene(page, 'Menu');
    const record = await page.evaluate(() => localStorage.getItem('duochess.SavedGame3'));
    assert.ok(record && JSON.parse(record).includes('%Web 5 go%'), `slot 3 holds ${record}`);

    await page.reload();
    await whole(page);
    // The slot list is the menu's second page.
    await tap(page, 'Page2Button');
    const play = await waitFor(async () => {
      const point = await centre(page, 'SavedBoards/Slot3/Play');
      return point && point.x > 0 && point.x < Phone.viewport.width ? point : null;
    }, {what: 'the slot list to slide in'});
    await page.waitForTimeout(300);
    // A long name may be cut short with an ellipsis to fit the slot.
    const shown = (label) => label === 'Web 5 go' || (label.endsWith('\u2026') && 'Web 5 go'.startsWith(label.slice(0, -1)));
    const name = (await lastFrame(page)).find((item) => item.kind === 'text' && shown(item.name));
    assert.ok(name && Math.abs(name.x) < 540, 'the saved name is shown on the slot list');
    await page.touchscreen.tap(play.x, play.y);
    await waitScene(page, 'Chess');
    await waitShown(page, 'Board/Square28');
    await page.waitForTimeout(300);
    assert.ok(pieceAt(await lastFrame(page), await centre(page, 'Board/Square28')).includes('WhitePawn'));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a save the browser has no room for says so, keeps the panel open, and goes through once there is room', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    // Fills the page's storage to the last character before the game starts.
    const fill = () => {
      if (window.duoFilled) return;
      window.duoFilled = true;
      let size = 1 << 20;
      for (let i = 0; size >= 1; i++) {
        try {
          localStorage.setItem(`filler${i}`, 'x'.repeat(size));
        } catch {
          size = Math.floor(size / 2);
        }
      }
    };
    const {context, page, problems} = await fresh({init: fill});
    await newGame(page);
    await move(page, 12, 28);
    await openSavePanel(page);
    await focusName(page);
    await page.keyboard.type('Full');
    await tap(page, 'SaveConfirmButton');
    const says = 'The game was not saved: the browser\'s storage for this page is full.';
    // The notice is laid in lines; its words are what count.
    await waitFor(async () => (await lastFrame(page)).some((item) => item.kind === 'text' && item.name.replace(/\n/g, ' ') === says),
      {what: 'the notice'});
    assert.equal(await scene(page), 'Chess');
    assert.ok(await centre(page, 'SaveNameInput'), 'the save panel stays open');
    assert.ok((await lastFrame(page)).some((item) => item.kind === 'text' && item.name === 'Full'), 'the typed name stays');
    assert.equal(await page.evaluate(() => localStorage.getItem('duochess.SavedGame0')), null);

    await page.evaluate(() => localStorage.removeItem('filler0'));
    await tap(page, 'SaveConfirmButton');
    await waitScene(page, 'Menu');
    const record = await page.evaluate(() => localStorage.getItem('duochess.SavedGame0'));
    assert.ok(record && JSON.parse(record).endsWith('%Full%0'), `slot 0 holds ${record}`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('checkmate vibrates the phone where the browser can', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh();
    await newGame(page);
    await move(page, 13, 21); // f3
    await move(page, 52, 36); // e5
    await move(page, 14, 30); // g4
    await move(page, 59, 31); // Qh4 mate
    // Each move taps the phone briefly; the end vibrates twice, for longer.
    await waitFor(() => page.evaluate(() => window.duoVibrations.filter((ms) => ms === 80).length === 2),
      {what: 'two vibrations', timeout: 4000});
    assert.deepEqual(await page.evaluate(() => window.duoVibrations.filter((ms) => ms !== 80)), [15, 15, 15, 15]);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('sound', () => {
  // A stand-in for Web Audio that keeps what the page asks of it, so that the
  // test hears the same with or without a sound card.
  const recordingAudio = () => {
    window.duoAudio = {made: 0, resumed: 0, suspended: 0, started: []};
    window.AudioContext = class {
      constructor() { window.duoAudio.made++; this.state = 'suspended'; this.destination = {}; }
      resume() { this.state = 'running'; window.duoAudio.resumed++; return Promise.resolve(); }
      suspend() { this.state = 'suspended'; window.duoAudio.suspended++; return Promise.resolve(); }
      createBuffer(channels, length, rate) {
        const data = new Float32Array(length);
        return {length, sampleRate: rate, data, getChannelData: () => data};
      }
      createBufferSource() {
        const source = {
          buffer: null,
          connect() {},
          start() {
            let peak = 0;
            for (const v of source.buffer.data) peak = Math.max(peak, Math.abs(v));
            window.duoAudio.started.push({length: source.buffer.length, rate: source.buffer.sampleRate, peak});
            setTimeout(() => source.onended && source.onended(), 1000 * source.buffer.length / source.buffer.sampleRate);
          },
        };
        return source;
      }
    };
  };

  test('starts at the first touch and plays each move, each with a short tap of the phone', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh({init: recordingAudio});
    assert.equal(await page.evaluate(() => window.duoAudio.made), 0, 'no sound before a touch');
    await newGame(page);
    assert.equal(await page.evaluate(() => window.duoAudio.made), 1);
    await move(page, 12, 28); // e4
    await move(page, 51, 35); // d5
    await move(page, 28, 35); // exd5
    await waitFor(() => page.evaluate(() => window.duoAudio.started.length === 3), {what: 'three sounds'});
    const started = await page.evaluate(() => window.duoAudio.started);
    // A move's sound, then a capture's, made of the game's own samples.
    assert.deepEqual(started.map((s) => s.length), [7056, 7056, 11466]);
    for (const s of started) {
      assert.equal(s.rate, 44100);
      assert.ok(s.peak > 0.5 && s.peak < 1, `peak ${s.peak}`);
    }
    assert.deepEqual(await page.evaluate(() => window.duoVibrations), [15, 15, 15]);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('lets the audio rest a moment after the last sound, and wakes it for the next', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh({init: recordingAudio});
    await newGame(page);
    await move(page, 12, 28); // e4
    const audio = () => page.evaluate(() => window.duoAudio);
    await waitFor(async () => (await audio()).suspended === 1, {what: 'the audio to rest', timeout: 6000});
    const resting = await audio();
    await move(page, 51, 35); // d5
    await waitFor(async () => (await audio()).started.length === 2, {what: 'the second sound'});
    const woken = await audio();
    assert.equal(woken.resumed, resting.resumed + 1);
    assert.equal(woken.made, 1);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a tab put away stops the game's time until it shows again", async (t) => {
    if (!needs(t, 'Menu')) return;
    const {context, page, problems} = await fresh();
    const hidden = (value) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
      return window.duo._duo_web_test_hidden();
    }, value);
    assert.equal(await hidden(true), 1);
    assert.equal(await hidden(false), 0);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('the end of a game', () => {
  // A share sheet that takes files of any kind, as a phone's does, and keeps
  // what it was handed.
  const shareSheet = () => {
    window.duoShared = [];
    navigator.canShare = (data) => !!data && (typeof data.text === 'string' || Array.isArray(data.files));
    navigator.share = async (data) => {
      const files = await Promise.all((data.files || []).map(async (f) => ({name: f.name, type: f.type, text: await f.text()})));
      window.duoShared.push({title: data.title, text: data.text, files});
    };
  };
  const noShareSheet = () => {
    navigator.share = undefined;
    navigator.canShare = undefined;
  };

  test('the moves list hands the game to the share sheet, and chess.js reads it', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh({init: shareSheet});
    await newGame(page);
    await move(page, 13, 21); // f3
    await move(page, 52, 36); // e5
    await move(page, 14, 30); // g4
    await move(page, 59, 31); // Qh4 mate
    await waitShown(page, 'RematchButtonBlack', 5000);
    await tap(page, 'MovesButtonBlack');
    await waitShown(page, 'ExportButton');
    await tap(page, 'ExportButton');
    const shared = await waitFor(() => page.evaluate(() => window.duoShared[0]), {what: 'the share sheet'});
    assert.equal(shared.files.length, 1);
    const [file] = shared.files;
    assert.match(file.name, /^duochess-\d{4}-\d\d-\d\d-\d{4}\.pgn$/);
    assert.equal(file.type, 'application/x-chess-pgn');
    const chess = new Chess();
    chess.loadPgn(file.text, {strict: true});
    assert.deepEqual(chess.history(), ['f3', 'e5', 'g4', 'Qh4#']);
    assert.equal(chess.getHeaders().Result, '0-1');
    assert.ok(chess.isCheckmate());
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('without a share sheet the game downloads, and a rematch starts again', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh({init: noShareSheet});
    await newGame(page);
    await move(page, 12, 28); // e4
    await move(page, 52, 36); // e5
    await tap(page, 'ResignButtonBlack');
    await page.waitForTimeout(150);
    await tap(page, 'ResignButtonBlack');
    await waitShown(page, 'RematchButtonBlack');
    await tap(page, 'MovesButton');
    await waitShown(page, 'ExportButton');
    const [download] = await Promise.all([page.waitForEvent('download'), tap(page, 'ExportButton')]);
    assert.match(download.suggestedFilename(), /^duochess-.*\.pgn$/);
    const text = fs.readFileSync(await download.path(), 'utf8');
    const chess = new Chess();
    chess.loadPgn(text, {strict: true});
    assert.deepEqual(chess.history(), ['e4', 'e5']);
    assert.equal(chess.getHeaders().Result, '1-0');
    assert.deepEqual(chess.getComments().map((c) => c.comment), ['Black resigns.']);

    await tap(page, 'MoveListCloseButton');
    await tap(page, 'RematchButtonBlack');
    await waitFor(async () => pieceAt(await lastFrame(page), await centre(page, 'Board/Square12')).includes('WhitePawn'),
      {what: 'the new game'});
    assert.equal(await centre(page, 'RematchButtonBlack'), null);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('settings', () => {
  test('the chosen theme survives a reload', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const squareColour = async (page) => {
      const a1 = await centre(page, 'Board/Square0');
      const square = itemsAt(await lastFrame(page), a1).find((item) => item.kind === 'shape' && item.width > 100);
      return square.color.join(',');
    };
    const plain = await fresh();
    await newGame(plain.page);
    const standard = await squareColour(plain.page);
    await plain.context.close();

    const {context, page, problems} = await fresh();
    await tap(page, 'SettingsButton');
    await page.waitForTimeout(600);
    await tap(page, 'Theme2');
    await waitFor(async () => (await page.evaluate(() => localStorage.getItem('duochess.SelectedColor'))) === '2',
      {what: 'the theme to be stored'});
    await page.reload();
    await whole(page);
    await newGame(page);
    assert.notEqual(await squareColour(page), standard);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('robustness', () => {
  test('a few hundred random taps and drags anywhere leave the game running with no errors', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page, problems} = await fresh();
    // A fixed seed, so a failure can be replayed.
    let seed = 20261223;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
    const box = await page.evaluate(() => {
      const r = document.getElementById('game').getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    const point = () => ({x: box.left + random() * box.width, y: box.top + random() * box.height});
    const steps = async () => page.evaluate(() => {
      const m = window.duo;
      const out = m._malloc(32);
      m._duo_web_test_step_times(out);
      const count = m.HEAPF64[out >> 3];
      m._free(out);
      return count;
    });
    for (let i = 0; i < 300; i++) {
      const p = point();
      if (random() < 0.8) {
        await page.touchscreen.tap(p.x, p.y);
      } else {
        const q = point();
        await page.mouse.move(p.x, p.y);
        await page.mouse.down();
        await page.mouse.move(q.x, q.y, {steps: 4});
        await page.mouse.up();
      }
      if (i % 50 === 49) await page.waitForTimeout(300);
    }
    // The game still answers: left alone it comes to rest, and a tap runs
    // frames again.
    const before = await steps();
    const p = point();
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(300);
    assert.ok((await steps()) > before);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('font', () => {
  test('every character the game shows is in the subset font', async (t) => {
    if (!needs(t, 'Menu', 'Chess')) return;
    const {context, page} = await fresh();
    const shown = new Set();
    const collect = async () => {
      for (const item of await lastFrame(page)) if (item.kind === 'text') for (const c of item.name) shown.add(c);
    };
    await collect();
    await tap(page, 'SettingsButton');
    await page.waitForTimeout(600);
    await collect();
    await page.reload();
    await whole(page);
    await tap(page, 'Page2Button');
    await page.waitForTimeout(600);
    await collect();
    await tap(page, 'Page1Button');
    await page.waitForTimeout(600);
    await newGame(page);
    await collect();
    await tap(page, 'SaveButton');
    await page.waitForTimeout(600);
    await collect();
    // A character the font lacks is drawn from a fallback font, so its width
    // then depends on which fallback is named (unless both fallbacks give it
    // the same width, as full-width scripts may).
    const missing = await page.evaluate((chars) => {
      const ctx = document.createElement('canvas').getContext('2d');
      const width = (c, fallback) => {
        ctx.font = `40px DuoSans, ${fallback}`;
        return ctx.measureText(c).width;
      };
      return chars.filter((c) => c.trim() && width(c, 'monospace') !== width(c, 'serif'));
    }, [...shown]);
    assert.ok(shown.size > 30, `only ${shown.size} characters were seen`);
    assert.deepEqual(missing, []);
    await context.close();
  });
});
