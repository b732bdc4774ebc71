// The game without a finger: the page's own buttons that mirror the canvas's
// for a screen reader and the Tab key, the live region that says each move,
// and the keys (arrows, Enter, Escape, Ctrl+Z) in the browser.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';
import {freshPhone, hasScene, servedSite, waitFor, waitScene} from './harness.mjs';

const site = servedSite();

async function fresh() {
  const session = await freshPhone(site);
  if (!(await hasScene(session.page, 'Chess'))) throw new Error('the build has no game scene');
  return session;
}

const spoken = (page) => page.evaluate(() => document.getElementById('spoken').textContent);
const controls = (page) => page.evaluate(() => [...document.querySelectorAll('#controls button')].map((b) =>
  ({name: b.textContent, tab: b.tabIndex})));
const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.textContent);

// A screen reader's press of a mirrored button: a click on the element.
async function pressControl(page, name) {
  const button = page.getByRole('button', {name, exact: true});
  await waitFor(async () => (await button.count()) === 1, {what: `the button "${name}"`});
  await button.dispatchEvent('click');
}

async function waitSpoken(page, words) {
  return waitFor(async () => ((await spoken(page)).includes(words) ? true : false),
    {what: `"${words}" in the live region (it says "${await spoken(page)}")`});
}

describe('screen reader', () => {
  test('the menu and the game are buttons a screen reader can press, and each move is said', async () => {
    const {context, page, problems} = await fresh();
    assert.ok((await controls(page)).some((c) => c.name === 'Play' && c.tab === 0), 'the menu mirrors Play');
    await pressControl(page, 'Play');
    await waitScene(page, 'Chess');
    await waitSpoken(page, 'White to move.');

    // White's pieces stand on squares that say what is on them; Black's
    // band, which is not to move, is reachable but not on the Tab walk.
    const list = await controls(page);
    assert.ok(list.some((c) => c.name === 'e2, white pawn' && c.tab === -1));
    assert.ok(list.some((c) => c.name === 'Undo' && c.tab === 0));
    assert.equal(list.filter((c) => c.name === 'Undo' && c.tab === 0).length, 1);

    await pressControl(page, 'g1, white knight');
    await waitSpoken(page, 'White knight g1 can go to f3, h3.');
    await pressControl(page, 'f3, can move here');
    await waitSpoken(page, 'White knight g1 to f3. Black to move.');

    await pressControl(page, 'e7, black pawn');
    await pressControl(page, 'e5, can move here');
    await waitSpoken(page, 'Black pawn e7 to e5. White to move.');
    await pressControl(page, 'f3, white knight');
    await pressControl(page, 'e5, black pawn, can capture');
    await waitSpoken(page, 'White knight f3 captures black pawn on e5. Black to move.');
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('keys', () => {
  test('the arrows and Enter play a move, Escape lets go, Ctrl+Z takes it back, Tab walks the buttons', async () => {
    const {context, page, problems} = await fresh();
    await pressControl(page, 'Play');
    await waitScene(page, 'Chess');
    await waitSpoken(page, 'White to move.');

    // The cursor comes up on White's king; the page's focus follows it, so
    // a screen reader reads each square as the cursor reaches it.
    await page.keyboard.press('ArrowUp');
    await waitFor(async () => (await focused(page)) === 'e1, white king', {what: 'the cursor on e1'});
    await page.keyboard.press('ArrowUp');
    await waitFor(async () => (await focused(page)) === 'e2, white pawn', {what: 'the cursor on e2'});
    await page.keyboard.press('Enter');
    await waitSpoken(page, 'White pawn e2 can go to e3, e4.');
    await page.keyboard.press('Escape');
    await waitFor(async () => (await focused(page)) === 'e2, white pawn', {what: 'the selection let go'});
    await page.keyboard.press('Space');
    await waitSpoken(page, 'White pawn e2 can go to e3, e4.');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await waitFor(async () => (await focused(page)) === 'e4, can move here', {what: 'the cursor on e4'});
    await page.keyboard.press('Enter');
    await waitSpoken(page, 'White pawn e2 to e4. Black to move.');

    await page.keyboard.press('Control+z');
    await waitSpoken(page, 'Move taken back. White to move.');

    // Tab walks White's buttons, the row of the name first, in their order,
    // and nothing of Black's.
    await page.keyboard.press('Escape');
    await waitFor(() => page.evaluate(() => document.activeElement === document.body), {what: 'the cursor to go'});
    const walked = [];
    for (let i = 0; i < 8; i++) {
      await page.keyboard.press('Tab');
      walked.push(await focused(page));
    }
    assert.deepEqual(walked.slice(0, 7), ['Draw', 'Resign', 'Moves', 'Undo', 'Save', 'Restart', 'Exit']);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
