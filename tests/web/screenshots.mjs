// Pictures of every screen to look at, from the desktop program (1080 pixels
// wide) and from the browser build on a phone (390 x 844 at device scale 3):
// both scenes in every theme, each side to move, a check, the promotion
// panel of each side, the end screens, the trays, the settings and save
// panels, a game with a clock, and slots with long and Chinese names.
//
//   node tests/web/screenshots.mjs --desktop PROGRAM --site DIR --out DIR [--only NAME]
//
// scripts/screenshots.sh builds both and runs this.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {centre, launch, open, phone, serve, tap, waitScene, waitShown} from './harness.mjs';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : undefined;
};
const desktop = option('--desktop');
const site = option('--site');
const out = option('--out') || 'build-screenshots';
const only = option('--only');

// Positions as pieces on squares ("Ke1 Pa7 kh8": upper case White).
function cells(pieces) {
  const codes = Array(64).fill(0);
  for (const piece of pieces.split(' ')) {
    const kind = 'PNBRQK'.indexOf(piece[0].toUpperCase()) + 1;
    const square = (piece.charCodeAt(1) - 97) + 8 * (Number(piece[2]) - 1);
    codes[square] = piece[0] === piece[0].toUpperCase() ? kind : -kind;
  }
  return codes.join('');
}
const Start = 'Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 ' +
  'pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8';
const record = (pieces, turn, name) => `${cells(pieces)}%${turn}%${name}`;

const square = (name) => (name.charCodeAt(0) - 97) + 8 * (Number(name[1]) - 1);
const moves = (list) => list.split(' ').map((m) => ({move: m}));

// What each picture shows. `game` opens the game (on `record` if given),
// `steps` are moves, presses, typing and waits.
const themes = ['Walnut', 'Meadow', 'Harbour', 'Slate', 'Coral', 'Lavender', 'Sand', 'Night'];
const slotNames = ['周日下午的棋局和朋友们', 'Grandmastergameofthecent', 'Sunday game at the club', 'WWWWWWWWWWWWWWWWWWWWWWWW',
  '한국어 이름 日本語のなまえ', 'Ärger über Öl'];
const scenarios = [];
themes.forEach((theme, t) => {
  scenarios.push({name: `theme${t}-${theme}-menu`, theme: t, steps: []});
  scenarios.push({name: `theme${t}-${theme}-white-to-move`, theme: t, game: true,
    steps: [...moves('e2e4 d7d5'), {select: 'e4'}]});
  scenarios.push({name: `theme${t}-${theme}-black-in-check`, theme: t, game: true, steps: moves('e2e4 f7f6 d1h5')});
});
scenarios.push(
  {name: 'game-start', game: true, steps: []},
  {name: 'game-black-to-move-selected', game: true, steps: [...moves('e2e4'), {select: 'g8'}]},
  {name: 'game-trays-and-lead', game: true,
    steps: moves('e2e4 d7d5 e4d5 d8d5 b1c3 d5a2 a1a2 e7e5 a2a7 b8c6 a7b7 c8b7')},
  {name: 'promotion-white', game: true, record: record('Ke1 Pb7 kh8 pa2', 0, 'Promotion'), steps: moves('b7b8')},
  {name: 'promotion-black', game: true, record: record('Ke1 Pa7 kh8 pb2', 1, 'Promotion'), steps: moves('b2b1')},
  {name: 'end-checkmate', game: true, steps: [...moves('f2f3 e7e5 g2g4 d8h4'), {wait: 3}]},
  {name: 'end-stalemate', game: true, record: record('Kf7 Qg5 kh8', 0, 'Stalemate'), steps: [...moves('g5g6'), {wait: 3}]},
  {name: 'save-panel-chinese-name', game: true,
    steps: [...moves('e2e4'), {press: 'SaveButton'}, {wait: 0.6}, {press: 'SaveNameInput'}, {type: '周日的棋局'}, {wait: 0.2}]},
  {name: 'menu-settings', theme: 6, steps: [{press: 'SettingsButton'}, {wait: 1}]},
  {name: 'menu-settings-clock-sound-off', clock: 2, sound: 0, steps: [{press: 'SettingsButton'}, {wait: 1}]},
  {name: 'game-clock-5-0', clock: 3, game: true, steps: moves('e2e4 e7e5 g1f3')},
  {name: 'menu-slots-long-and-cjk-names', slots: slotNames, steps: [{press: 'Page2Button'}, {wait: 1}]},
);

function slotRecords(names) {
  const positions = [Start, 'Ke1 Qd1 Pe4 kh8 pa7', 'Kg1 Rf1 Ph2 kc8 qd4 pb7', 'Ke1 ke8 Nc3 bc5'];
  return names.map((name, i) => `${record(positions[i % positions.length], i % 2, name)}%${i % themes.length}`);
}

// The preferences a scenario starts with, by key.
function preferences(scenario) {
  const prefs = {SelectedColor: scenario.theme || 0, LoadedLevel: scenario.record || ''};
  if (scenario.clock !== undefined) prefs.Clock = scenario.clock;
  if (scenario.sound !== undefined) prefs.Sound = scenario.sound;
  (scenario.slots ? slotRecords(scenario.slots) : []).forEach((text, i) => { prefs['SavedGame' + i] = text; });
  return prefs;
}

function desktopScript(scenario) {
  const lines = [scenario.game ? 'scene Chess' : 'scene Menu', 'frames 2'];
  for (const step of scenario.steps) {
    if (step.move) {
      lines.push(`press Board/Square${square(step.move.slice(0, 2))}`, `press Board/Square${square(step.move.slice(2, 4))}`,
        'wait 0.5');
    } else if (step.select) {
      lines.push(`press Board/Square${square(step.select)}`);
    } else if (step.press) {
      lines.push(`press ${step.press}`, 'wait 0.1');
    } else if (step.type) {
      lines.push(`type ${step.type}`);
    } else if (step.wait) {
      lines.push(`wait ${step.wait}`);
    }
  }
  lines.push('frames 3');
  return lines.join('\n');
}

function shootDesktop(scenario, dir) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'duochess-shot-'));
  const prefs = path.join(work, 'prefs.json');
  fs.writeFileSync(prefs, JSON.stringify(preferences(scenario)));
  const script = path.join(work, 'script.txt');
  fs.writeFileSync(script, desktopScript(scenario));
  execFileSync(desktop, ['--prefs', prefs, '--screenshot', path.join(dir, scenario.name + '.png'), '--screenshot-width',
    '1080', '--script-file', script], {env: {...process.env, SDL_VIDEODRIVER: 'dummy'}, stdio: ['ignore', 'ignore', 'inherit']});
  fs.rmSync(work, {recursive: true, force: true});
}

async function tapSquare(page, name) {
  const at = await centre(page, `Board/Square${square(name)}`);
  await page.touchscreen.tap(at.x, at.y);
}

async function shootBrowser(browser, url, scenario, dir) {
  const prefs = preferences(scenario);
  // A slot of its own opens a game on a record, as a player would.
  if (scenario.record) prefs.SavedGame9 = `${scenario.record}%${prefs.SelectedColor}`;
  delete prefs.LoadedLevel;
  const content = Object.entries(prefs).map(([key, value]) =>
    `localStorage.setItem(${JSON.stringify('duochess.' + key)}, ${JSON.stringify(JSON.stringify(value))});`).join('\n');
  const {context, page, problems} = await phone(browser, {init: {content}});
  await open(page, url);
  if (scenario.game) {
    if (scenario.record) {
      await tap(page, 'Page2Button');
      await page.waitForTimeout(600);
      await tap(page, 'SavedBoards/Slot9/Play');
    } else {
      await tap(page, 'PlayButton');
    }
    await waitScene(page, 'Chess');
    await waitShown(page, 'Board/Square63');
    await page.waitForTimeout(400);
  }
  for (const step of scenario.steps) {
    if (step.move) {
      await tapSquare(page, step.move.slice(0, 2));
      await page.waitForTimeout(150);
      await tapSquare(page, step.move.slice(2, 4));
      await page.waitForTimeout(600);
    } else if (step.select) {
      await tapSquare(page, step.select);
      await page.waitForTimeout(200);
    } else if (step.press) {
      await tap(page, step.press);
      await page.waitForTimeout(100);
    } else if (step.type) {
      await page.keyboard.type(step.type);
    } else if (step.wait) {
      await page.waitForTimeout(step.wait * 1000);
    }
  }
  await page.waitForTimeout(300);
  await page.screenshot({path: path.join(dir, scenario.name + '.png')});
  if (problems.length) console.warn(`${scenario.name}: ${problems.join('; ')}`);
  await context.close();
}

const chosen = scenarios.filter((s) => !only || s.name.includes(only));
if (desktop) {
  const dir = path.join(out, 'desktop');
  fs.mkdirSync(dir, {recursive: true});
  for (const scenario of chosen) shootDesktop(scenario, dir);
  console.log(`${chosen.length} desktop pictures in ${dir}`);
}
if (site) {
  const dir = path.join(out, 'web');
  fs.mkdirSync(dir, {recursive: true});
  const server = await serve(site);
  const browser = await launch();
  try {
    for (const scenario of chosen) await shootBrowser(browser, server.url, scenario, dir);
  } finally {
    await browser.close();
    await server.stop();
  }
  console.log(`${chosen.length} browser pictures in ${dir}`);
}
