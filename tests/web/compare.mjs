// The browser build next to a plain board page, in one run: our page, the
// peer page (chessground + chess.js, benchmarks/peer/) and a blank page that
// paints a board on one canvas at our canvas's size, each loaded in fresh
// phone-sized contexts (390 x 844, device scale 3, empty cache), taking
// turns. For each: the first paint, what the first load fetches (gzip as the
// same server sends it), the renderer process's memory; and, for some of the
// runs, ten seconds left alone (on our menu and in our game): the animation
// frames that ran and the renderer's CPU. Then our page alone on a slow
// phone (slow-phone.mjs): a press on Play and on Continue in the first frame
// after the first paint.
//
//   node compare.mjs [--runs N] [--idle-runs N] [--idle-seconds S] [--slow-runs N] [--json FILE]
import fs from 'node:fs';
import path from 'node:path';
import {launch, Phone, repo, serve, tap, waitScene} from './harness.mjs';
import {describeSlowPhone, slowPhone} from './slow-phone.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && args[i + 1] !== undefined ? args[i + 1] : fallback;
};
const runs = Math.max(1, Number(option('--runs', 10)) || 10);
const idleRuns = Math.max(0, Number(option('--idle-runs', 3)));
const idleSeconds = Math.max(1, Number(option('--idle-seconds', 10)) || 10);
const slowRuns = Math.max(0, Number(option('--slow-runs', 5)));
const ourSite = path.resolve(option('--site', path.join(repo, 'build-web/site')));
const peerSite = path.resolve(option('--peer', path.join(repo, 'benchmarks/peer/site')));

// Counts the animation-frame callbacks the page runs, whoever asks for them;
// and marks the task after the animation frame that follows a page's own
// mark of its first board, the same way on every page (the first paint is
// the later of that and the browser's first contentful paint: see load).
function countFrames() {
  const mark = performance.mark.bind(performance);
  const firsts = new Set(['duo-first-frame', 'peer-first-board', 'blank-first-board']);
  performance.mark = (name, options) => {
    const entry = mark(name, options);
    if (firsts.has(name)) {
      firsts.clear();
      requestAnimationFrame(() => setTimeout(() => mark('first-board-painted')));
    }
    return entry;
  };
  // Settles once the page has both, for the harness to wait on (see load).
  const seen = {board: false, paint: false};
  window.duoMeasured = new Promise((resolve) => {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.name === 'first-board-painted') seen.board = true;
        if (entry.name === 'first-contentful-paint') seen.paint = true;
      }
      if (seen.board && seen.paint) resolve(true);
    }).observe({entryTypes: ['mark', 'paint']});
  });
  window.duoAnimationFrames = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    window.duoAnimationFrames++;
    callback(time);
  });
}

// The processes under this one, by parent, from /proc.
function rendererPids() {
  const parents = new Map();
  const renderers = [];
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      if (fs.readFileSync(`/proc/${name}/cmdline`, 'utf8').includes('--type=renderer')) renderers.push(Number(name));
    } catch {}
  }
  const mine = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 20; p = parents.get(p) ?? 0, hops++) if (p === process.pid) return true;
    return false;
  };
  return renderers.filter(mine);
}

function memoryKb(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const field = (name) => Number((new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(status) || [0, 0])[1]);
  return field('RssAnon') + field('VmSwap');
}

// Time on a CPU of every thread of a process, in nanoseconds.
function cpuNs(pid) {
  let total = 0;
  for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    } catch {}
  }
  return total;
}

const pages = {
  ours: {mark: 'duo-first-frame'},
  peer: {mark: 'peer-first-board', path: 'index.html'},
  blank: {mark: 'blank-first-board', path: 'blank.html'},
};

async function load(browser, kind, url) {
  const context = await browser.newContext({...Phone, serviceWorkers: 'block'});
  await context.addInitScript(countFrames);
  const page = await context.newPage();
  // Until its memory is read, the page is asked only through the browser's
  // own protocol, never through the automation's helpers: their first use
  // sets up the automation's script in the page, several ms of the page's
  // thread and over a megabyte of its memory, which would fall
  // between a page's first frame and its paint and into what it holds.
  const session = await context.newCDPSession(page);
  // The first contentful paint as the browser's protocol tells it, to the
  // microsecond: the page's own entry of it is rounded up to a step of 4 ms,
  // which adds more in proportion to the quicker page.
  const contentfulTimes = [];
  session.on('Page.lifecycleEvent', (event) => {
    if (event.name === 'firstContentfulPaint') contentfulTimes.push(event.timestamp);
  });
  await session.send('Page.enable');
  await session.send('Page.setLifecycleEventsEnabled', {enabled: true});
  const ask = async (fn, arg) => {
    const {result, exceptionDetails} = await session.send('Runtime.evaluate',
      {expression: `(${fn})(${JSON.stringify(arg ?? null)})`, awaitPromise: true, returnByValue: true});
    if (exceptionDetails) throw new Error(`the page could not answer: ${exceptionDetails.text}`);
    return result.value;
  };
  await page.goto(url);
  const mark = pages[kind].mark;
  await Promise.race([ask(() => window.duoMeasured), new Promise((resolve) => setTimeout(resolve, 15000).unref())]);
  // A second for the page to settle (and to fetch what it fetches after its first frame).
  await page.waitForTimeout(1000);
  const result = await ask((m) => {
    const entry = performance.getEntriesByName(m)[0];
    const painted = performance.getEntriesByName('first-board-painted')[0];
    const contentful = performance.getEntriesByName('first-contentful-paint')[0];
    const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    const files = entries.map((e) => ({name: new URL(e.name).pathname, start: e.startTime, wire: e.encodedBodySize}));
    return {first: entry ? entry.startTime : null, painted: painted ? painted.startTime : null,
      contentful: contentful ? contentful.startTime : null, files};
  }, mark);
  if (result.first === null) throw new Error(`${kind}: the page never marked ${mark}`);
  for (const key of ['painted', 'contentful']) if (result[key] === null) result[key] = NaN;
  // The protocol's times are on the clock of the page's navigation start.
  await session.send('Performance.enable');
  const {metrics} = await session.send('Performance.getMetrics');
  await session.send('Performance.disable');
  const navigationStart = metrics.find((m) => m.name === 'NavigationStart');
  // The page's own entry where the protocol told none.
  const contentful = navigationStart && contentfulTimes.length
    ? 1000 * (contentfulTimes[contentfulTimes.length - 1] - navigationStart.value) : result.contentful;
  // The page's renderer is the one that works while the page does: the
  // page spins for a moment and the process whose CPU time jumps is it.
  const candidates = rendererPids().map((pid) => {
    try {
      return {pid, cpu: cpuNs(pid)};
    } catch {
      return {pid, cpu: NaN};
    }
  });
  await ask(() => {
    const t = performance.now();
    while (performance.now() - t < 200);
  });
  let pid = 0, most = 0;
  for (const c of candidates) {
    try {
      const spent = cpuNs(c.pid) - c.cpu;
      if (spent > most) [pid, most] = [c.pid, spent];
    } catch {}
  }
  // Then a moment for the page to be still again before its memory is read.
  await page.waitForTimeout(300);
  let memory = NaN;
  try {
    if (pid) memory = memoryKb(pid);
  } catch {}
  await session.detach().catch(() => {});
  // The first load: everything whose fetch began before the first frame.
  const firstLoad = result.files.filter((f) => f.start <= result.first).reduce((sum, f) => sum + f.wire, 0);
  const settled = result.files.reduce((sum, f) => sum + f.wire, 0);
  // The first paint that shows the board: the browser's first contentful
  // paint (the frame presented with the canvas drawn, or with the peer's
  // piece and board pictures decoded, which come a while after its board is
  // built), and never before the frame of the page's own mark.
  const paint = Math.max(result.painted, contentful);
  const paintRounded = Math.max(result.painted, result.contentful);
  return {context, page, pid, first: result.first, paint, paintRounded, painted: result.painted, contentful,
    firstLoad, settled, memory, files: result.files};
}

// Time on a CPU of a whole process, in nanoseconds, counting threads that
// have ended too (a page's audio thread goes when its audio rests), at the
// kernel's tick (10 ms), which is fine enough over ten seconds.
function processCpuNs(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) * 1e7;
}

async function idle(page, pid) {
  // The game's hook for tests is in the rest of its program.
  await page.waitForFunction(() => !window.duo || performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 15000});
  const frames = () => page.evaluate(() => {
    const m = window.duo;
    let steps = NaN;
    if (m && m._duo_web_test_step_times) {
      const out = m._malloc(32);
      m._duo_web_test_step_times(out);
      steps = m.HEAPF64[out >> 3];
      m._free(out);
    }
    return {animation: window.duoAnimationFrames, steps};
  });
  const start = await frames();
  const cpuBefore = pid ? processCpuNs(pid) : 0;
  const t0 = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
  const cpu = pid ? processCpuNs(pid) - cpuBefore : NaN;
  const ns = Number(process.hrtime.bigint() - t0);
  const end = await frames();
  return {animation: end.animation - start.animation, steps: end.steps - start.steps, cpu: 100 * cpu / ns};
}

const ours = await serve(ourSite);
const peer = await serve(peerSite);
const browser = await launch();
const samples = {ours: [], peer: [], blank: []};
const idles = {menu: [], game: [], peer: []};
let slow = {};
try {
  for (let run = 0; run < runs; run++) {
    // Taking turns, the order changing each run, so that neither page
    // gains from what the machine is doing at the moment.
    const order = run % 2 === 0 ? ['ours', 'peer', 'blank'] : ['peer', 'blank', 'ours'];
    for (const kind of order) {
      const url = kind === 'ours' ? ours.url : peer.url + pages[kind].path;
      const loaded = await load(browser, kind, url);
      samples[kind].push(loaded);
      if (run < idleRuns && kind === 'ours') {
        idles.menu.push(await idle(loaded.page, loaded.pid));
        await tap(loaded.page, 'PlayButton');
        await waitScene(loaded.page, 'Chess');
        await loaded.page.waitForTimeout(1000);
        idles.game.push(await idle(loaded.page, loaded.pid));
      } else if (run < idleRuns && kind === 'peer') {
        idles.peer.push(await idle(loaded.page, loaded.pid));
      }
      await loaded.context.close();
    }
  }
  if (slowRuns > 0) slow = await slowPhone(browser, ours.url, slowRuns);
} finally {
  await browser.close();
  ours.stop();
  peer.stop();
}

const median = (values) => {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
const of = (kind, key) => median(samples[kind].map((s) => s[key]));
const kb = (bytes) => bytes / 1024;
const figures = {
  WebFirstPaint: of('ours', 'paint'),
  WebFirstFrame: of('ours', 'first'),
  PeerFirstPaint: of('peer', 'paint'),
  PeerFirstBoard: of('peer', 'first'),
  BlankFirstPaint: of('blank', 'paint'),
  WebFirstPaintRounded: of('ours', 'paintRounded'),
  PeerFirstPaintRounded: of('peer', 'paintRounded'),
  WebFirstLoad: kb(of('ours', 'firstLoad')),
  WebSettledLoad: kb(of('ours', 'settled')),
  PeerFirstLoad: kb(of('peer', 'firstLoad')),
  WebMemory: of('ours', 'memory') / 1024,
  PeerMemory: of('peer', 'memory') / 1024,
  BlankMemory: of('blank', 'memory') / 1024,
  WebIdleMenuFrames: median(idles.menu.map((i) => i.animation)),
  WebIdleMenuSteps: median(idles.menu.map((i) => i.steps)),
  WebIdleMenuCpu: median(idles.menu.map((i) => i.cpu)),
  WebIdleGameFrames: median(idles.game.map((i) => i.animation)),
  WebIdleGameSteps: median(idles.game.map((i) => i.steps)),
  WebIdleGameCpu: median(idles.game.map((i) => i.cpu)),
  PeerIdleFrames: median(idles.peer.map((i) => i.animation)),
  PeerIdleCpu: median(idles.peer.map((i) => i.cpu)),
};
figures.WebFirstPaintToPeer = figures.WebFirstPaint / figures.PeerFirstPaint;
// Our first frame drawn, to the peer's board painted with its pieces.
figures.WebFirstFrameToPeerPaint = figures.WebFirstFrame / figures.PeerFirstPaint;
figures.WebFirstPaintToPeerRounded = figures.WebFirstPaintRounded / figures.PeerFirstPaintRounded;
figures.WebMemoryOverBlank = figures.WebMemory - figures.BlankMemory;
Object.assign(figures, slow);

const f1 = (v) => (Number.isFinite(v) ? v.toFixed(1) : '-');
const f2 = (v) => (Number.isFinite(v) ? v.toFixed(2) : '-');
console.log(`Our page, the peer page and a blank canvas page, ${runs} fresh phone-sized contexts each, taking turns:`);
console.log(`  first paint:  ours ${f1(figures.WebFirstPaint)} ms (first drawn frame ${f1(figures.WebFirstFrame)} ms),` +
  ` peer ${f1(figures.PeerFirstPaint)} ms (board built ${f1(figures.PeerFirstBoard)} ms), blank ${f1(figures.BlankFirstPaint)} ms;` +
  ` ours to peer ${f2(figures.WebFirstPaintToPeer)} (our first drawn frame to the peer's paint ${f2(figures.WebFirstFrameToPeerPaint)})`);
console.log(`    (as the pages' own entries have it, in steps of 4 ms: ours ${f1(figures.WebFirstPaintRounded)} ms,` +
  ` peer ${f1(figures.PeerFirstPaintRounded)} ms; ${f2(figures.WebFirstPaintToPeerRounded)})`);
console.log(`  first load:   ours ${f1(figures.WebFirstLoad)} KB (${f1(figures.WebSettledLoad)} KB within a second of it),` +
  ` peer ${f1(figures.PeerFirstLoad)} KB`);
console.log(`  renderer memory (RssAnon + VmSwap): ours ${f1(figures.WebMemory)} MB, peer ${f1(figures.PeerMemory)} MB,` +
  ` blank ${f1(figures.BlankMemory)} MB; ours over blank ${f1(figures.WebMemoryOverBlank)} MB`);
if (idleRuns > 0)
  console.log(`  ${idleSeconds} s left alone: our menu ${figures.WebIdleMenuFrames} animation frames (${figures.WebIdleMenuSteps} game` +
    ` frames), ${f2(figures.WebIdleMenuCpu)} % of a core; our game ${figures.WebIdleGameFrames} (${figures.WebIdleGameSteps}),` +
    ` ${f2(figures.WebIdleGameCpu)} %; peer ${figures.PeerIdleFrames} frames, ${f2(figures.PeerIdleCpu)} %`);
if (slowRuns > 0) console.log(describeSlowPhone(slow, slowRuns));
const files = samples.ours[samples.ours.length - 1].files;
for (const f of files)
  console.log(`    ${f.name.padEnd(30)} ${f1(kb(f.wire)).padStart(7)} KB ${f.start <= samples.ours[samples.ours.length - 1].first ? 'first load' : 'after the first frame'}`);

const json = option('--json', '');
if (json) {
  // A figure that could not be taken is left out, so that ./bench shows it missing.
  const entry = ([name, value]) => ({name, run_name: name, aggregate_name: 'median', real_time: 0, time_unit: 'ms', value});
  const taken = Object.entries(figures).filter(([, value]) => Number.isFinite(value)).map(entry);
  fs.writeFileSync(json, JSON.stringify({benchmarks: taken}, null, 1) + '\n');
}
