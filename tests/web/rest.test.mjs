// The page sleeps when nothing moves: no animation frame and no game frame
// runs until a tap, a key or the game's next timed wait wakes it, and the
// game goes on as if the frames had run.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';
import {centre, hasScene, lastFrame, open, phone, servedSite, tap, waitFor, waitScene} from './harness.mjs';

const site = servedSite();

// Counts the animation-frame callbacks the page runs.
function countFrames() {
  window.duoAnimationFrames = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    window.duoAnimationFrames++;
    callback(time);
  });
}

async function frames(page) {
  return page.evaluate(() => {
    const m = window.duo;
    const out = m._malloc(32);
    m._duo_web_test_step_times(out);
    const steps = m.HEAPF64[out >> 3];
    m._free(out);
    return {steps, animation: window.duoAnimationFrames};
  });
}

// Waits until a whole second passes with no frame at all, and says how
// many frames ran in that second (none) once it does.
async function asleep(page, timeout = 5000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const before = await frames(page);
    await page.waitForTimeout(1000);
    const now = await frames(page);
    if (now.steps === before.steps && now.animation === before.animation) return now;
    if (Date.now() > deadline) throw new Error(`still running frames: ${JSON.stringify({before, now})}`);
  }
}

const texts = (frame) => frame.filter((item) => item.kind === 'text').map((item) => item.name);

describe('rest', () => {
  test('the loop stops once nothing moves, on the menu and in a game, and a tap wakes it', async (t) => {
    const {context, page, problems} = await phone(site.browser, {init: countFrames});
    await open(page, site.server.url);
    if (!(await hasScene(page, 'Chess'))) return t.skip('the game scene is not in the build yet');
    // Soon after the first frame the menu is still.
    await page.waitForTimeout(1500);
    await asleep(page, 1000);

    await tap(page, 'PlayButton');
    await waitScene(page, 'Chess');
    const settled = await asleep(page);
    // A move plays and lands as always, and the loop stops again after it.
    await tap(page, 'Board/Square12');
    await tap(page, 'Board/Square28');
    await waitFor(async () => (await centre(page, 'Board/Square28/WhitePawn')) !== null, {what: 'the pawn on e4'});
    const afterMove = await asleep(page);
    assert.ok(afterMove.steps > settled.steps + 10, 'the move ran its frames');
    assert.ok(await centre(page, 'Board/Square52/BlackPawn'), 'Black is to move, its pieces where they were');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a timed wait of the game wakes the sleeping loop when it is due', async (t) => {
    const {context, page, problems} = await phone(site.browser, {init: countFrames});
    await open(page, site.server.url);
    if (!(await hasScene(page, 'Chess'))) return t.skip('the game scene is not in the build yet');
    await tap(page, 'PlayButton');
    await waitScene(page, 'Chess');
    await asleep(page);
    // The resign question lapses by itself after three seconds.
    await tap(page, 'ResignButton');
    await waitFor(async () => texts(await lastFrame(page)).includes('Resign?'), {what: 'the question'});
    const asked = Date.now();
    await asleep(page, 2500);
    await waitFor(async () => !texts(await lastFrame(page)).includes('Resign?'), {what: 'the question to lapse', timeout: 5000});
    const lapsed = (Date.now() - asked) / 1000;
    assert.ok(lapsed > 2.5 && lapsed < 4.5, `the question lapsed after ${lapsed} s`);
    await asleep(page);
    assert.equal(await page.evaluate(() => window.duo.UTF8ToString(window.duo._duo_web_test_scene())), 'Chess');
    assert.deepEqual(problems, []);
    await context.close();
  });
});
