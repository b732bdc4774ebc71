// A press in the first moments of a first visit on a slow phone: the page
// loaded under chromium's emulation of a slow phone's network and CPU
// (150 ms round trip, 1.6 Mbps down, 750 kbps up, the CPU slowed 4x), a
// touch on Play (on an empty menu) or on Continue (with a game kept) in the
// first frame after the first paint, and then, until the game's first
// frame: the synchronous requests the page made (a synchronous request
// freezes the page for its whole download, and no service worker answers
// it), the longest task of the page's thread (from chromium's trace) and
// the time from the press to the game's first frame.
//
//   node slow-phone.mjs [--site DIR] [--runs N]      (prints the figures)
//
// compare.mjs takes these figures into ./bench.
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {centre, launch, Phone, repo, serve, tap, waitFor, waitScene} from './harness.mjs';

export const SlowPhone = {latency: 150, downloadKbps: 1600, uploadKbps: 750, cpuSlowdown: 4};

// In the page before it starts: counts synchronous requests, marks the
// press, and marks the task after the animation frame that follows the
// program's first frame (the first paint), as compare.mjs does. The game's
// first frame is the frame that puts the board's squares among the page's
// buttons (they are mirrored in the task that draws the frame).
function watchPage() {
  window.benchSyncRequests = 0;
  const open = XMLHttpRequest.prototype.open;
  XMLHttpRequest.prototype.open = function (method, url, async, ...rest) {
    if (async === false) window.benchSyncRequests++;
    return open.call(this, method, url, async === undefined ? true : async, ...rest);
  };
  let pressed = false;
  window.addEventListener('pointerdown', () => {
    if (!pressed) performance.mark('bench-press');
    pressed = true;
  }, true);
  window.benchPainted = new Promise((resolve) => {
    new PerformanceObserver((list, observer) => {
      if (!list.getEntries().some((e) => e.name === 'duo-first-frame')) return;
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(() => { performance.mark('bench-painted'); resolve(true); }));
    }).observe({type: 'mark', buffered: true});
  });
  window.benchGame = new Promise((resolve) => {
    const look = () => {
      const controls = document.getElementById('controls');
      if (!controls) return false;
      if ([...controls.querySelectorAll('button')].some((b) => /^[a-h][1-8]\b/.test(b.textContent))) {
        performance.mark('bench-game');
        resolve(true);
        return true;
      }
      return false;
    };
    new MutationObserver((records, observer) => { if (look()) observer.disconnect(); })
      .observe(document, {subtree: true, childList: true, characterData: true});
  });
}

// The kept game after 1. e4, and where Play and Continue are on the menu,
// from an unhurried visit.
async function prepare(browser, url) {
  const context = await browser.newContext({...Phone, serviceWorkers: 'block'});
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 30000});
  await page.waitForTimeout(500);
  const play = await centre(page, 'PlayButton');
  await tap(page, 'PlayButton');
  await waitScene(page, 'Chess');
  await page.waitForTimeout(400);
  await tap(page, 'Board/Square12');
  await tap(page, 'Board/Square28');
  const kept = await waitFor(() => page.evaluate(() => localStorage.getItem('duochess.GameInProgress')),
    {what: 'the game kept after 1. e4'});
  await context.close();
  const withGame = await browser.newContext({...Phone, serviceWorkers: 'block'});
  await withGame.addInitScript((text) => localStorage.setItem('duochess.GameInProgress', text), kept);
  const again = await withGame.newPage();
  await again.goto(url);
  await again.waitForFunction(() => performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 30000});
  await again.waitForTimeout(500);
  const resume = await centre(again, 'ContinueButton');
  await withGame.close();
  if (!play || !resume) throw new Error('the menu shows no Play or no Continue');
  return {kept, play, resume};
}

// The tasks of the renderers' main threads in a trace, in microseconds of
// the trace's clock, and the page's marks on the same clock.
function readTrace(buffer) {
  const events = JSON.parse(buffer.toString('utf8'));
  const list = Array.isArray(events) ? events : events.traceEvents;
  const mains = new Set(list.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain')
    .map((e) => `${e.pid}:${e.tid}`));
  const tasks = list.filter((e) => e.ph === 'X' && (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask') &&
    mains.has(`${e.pid}:${e.tid}`)).map((e) => ({start: e.ts, end: e.ts + (e.dur || 0)}));
  const marks = {};
  for (const e of list) if (e.cat?.includes('blink.user_timing') && !(e.name in marks)) marks[e.name] = e.ts;
  return {tasks, marks};
}

// What a promise gives, or an error once a minute has passed without it.
function within(promise, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`no ${what} within a minute`)), 60000);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

async function pressOnce(browser, url, {kept, at}) {
  const context = await browser.newContext({...Phone, serviceWorkers: 'block'});
  await context.addInitScript(watchPage);
  if (kept) await context.addInitScript((text) => localStorage.setItem('duochess.GameInProgress', text), kept);
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  const ask = async (expression) => {
    const {result, exceptionDetails} = await session.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (exceptionDetails) throw new Error(`the page could not answer: ${exceptionDetails.text}`);
    return result.value;
  };
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {offline: false, latency: SlowPhone.latency,
    downloadThroughput: SlowPhone.downloadKbps * 1000 / 8, uploadThroughput: SlowPhone.uploadKbps * 1000 / 8});
  await session.send('Emulation.setCPUThrottlingRate', {rate: SlowPhone.cpuSlowdown});
  await browser.startTracing(page, {categories: ['toplevel', 'disabled-by-default-devtools.timeline', 'blink.user_timing']});
  let trace;
  try {
    await page.goto(url, {waitUntil: 'commit'});
    await within(ask('window.benchPainted'), 'first paint');
    await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: at.x, y: at.y}]});
    await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await within(ask('window.benchGame'), `game's first frame after the press on ${kept ? 'Continue' : 'Play'}`);
  } finally {
    trace = readTrace(await browser.stopTracing());
  }
  const sync = await ask('window.benchSyncRequests');
  const times = await ask(`Object.fromEntries(['bench-press', 'bench-game', 'bench-painted']
    .map((n) => [n, performance.getEntriesByName(n)[0]?.startTime ?? null]))`);
  await context.close();
  const press = trace.marks['bench-press'], game = trace.marks['bench-game'];
  if (press === undefined || game === undefined) throw new Error('the trace holds no press or no game frame');
  // Every task that ran on the page's thread while the press waited for the game.
  const longest = trace.tasks.filter((t) => t.end > press && t.start < game)
    .reduce((most, t) => Math.max(most, t.end - t.start), 0) / 1000;
  return {sync, longest, toGame: times['bench-game'] - times['bench-press'], paint: times['bench-painted']};
}

// Each press `runs` times, taking turns; figures for ./bench: the
// synchronous requests over all runs, the longest task of any run, and the
// median time from the press to the game's first frame.
export async function slowPhone(browser, url, runs) {
  const setup = await prepare(browser, url);
  const presses = {Play: {at: setup.play}, Continue: {at: setup.resume, kept: setup.kept}};
  const samples = {Play: [], Continue: []};
  for (let run = 0; run < runs; run++)
    for (const name of run % 2 === 0 ? ['Play', 'Continue'] : ['Continue', 'Play'])
      samples[name].push(await pressOnce(browser, url, presses[name]));
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const figures = {};
  for (const name of ['Play', 'Continue']) {
    const list = samples[name];
    figures[`WebSlow${name}SyncRequests`] = list.reduce((sum, s) => sum + s.sync, 0);
    figures[`WebSlow${name}LongestTask`] = Math.max(...list.map((s) => s.longest));
    figures[`WebSlow${name}ToGame`] = median(list.map((s) => s.toGame));
    figures[`WebSlow${name}FirstPaint`] = median(list.map((s) => s.paint));
  }
  return figures;
}

export function describeSlowPhone(figures, runs) {
  const f0 = (v) => (Number.isFinite(v) ? v.toFixed(0) : '-');
  const lines = [`A press in the first frame after the first paint, on a slow phone (${SlowPhone.latency} ms round trip,` +
    ` ${SlowPhone.downloadKbps / 1000} Mbps down, ${SlowPhone.uploadKbps} kbps up, CPU ${SlowPhone.cpuSlowdown}x slower), ${runs} runs each:`];
  for (const name of ['Play', 'Continue'])
    lines.push(`  ${name.padEnd(8)} first paint ${f0(figures[`WebSlow${name}FirstPaint`])} ms; synchronous requests` +
      ` ${figures[`WebSlow${name}SyncRequests`]}, longest task ${f0(figures[`WebSlow${name}LongestTask`])} ms,` +
      ` press to the game's first frame ${f0(figures[`WebSlow${name}ToGame`])} ms`);
  return lines.join('\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && args[i + 1] !== undefined ? args[i + 1] : fallback;
  };
  const runs = Math.max(1, Number(option('--runs', 5)) || 5);
  const server = await serve(path.resolve(option('--site', path.join(repo, 'build-web/site'))));
  const browser = await launch();
  try {
    console.log(describeSlowPhone(await slowPhone(browser, server.url, runs), runs));
  } finally {
    await browser.close();
    server.stop();
  }
}
