// Measures the browser build in one run: what a first visit downloads (as the
// server sends it, gzip where it compresses) and the time from navigation to
// the first drawn frame, in headless chromium with an empty cache each time.
//
//   node measure.mjs [--runs N] [--site DIR] [--json FILE]
//
// --json writes the two figures (download in KB, median first frame in ms)
// as benchmark results for ./bench.
import fs from 'node:fs';
import path from 'node:path';
import {launch, Phone, repo, serve} from './harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && args[i + 1] !== undefined ? args[i + 1] : fallback;
};
const runs = Math.max(1, Number(option('--runs', 5)) || 5);
const site = path.resolve(option('--site', path.join(repo, 'build-web/site')));

const server = await serve(site);
const browser = await launch();
const times = [];
const work = [];
const paints = [];
let sizes;
try {
  for (let run = 0; run < runs; run++) {
    const context = await browser.newContext({...Phone, serviceWorkers: 'block'});
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => performance.getEntriesByName('duo-first-frame').length > 0, null, {timeout: 15000});
    const result = await page.evaluate(() => {
      const files = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')]
        .map((e) => ({name: new URL(e.name).pathname.replace(/^\/$/, '/index.html'), wire: e.encodedBodySize, body: e.decodedBodySize}));
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      return {first: performance.getEntriesByName('duo-first-frame')[0].startTime, paint: paint ? paint.startTime : NaN, files};
    });
    times.push(result.first);
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, null, {timeout: 5000})
      .catch(() => {});
    paints.push(await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN));
    // Then a second of frames with nothing touched: the work each one takes
    // (read through the game's hook for tests, once the rest of the program,
    // which holds it, is in).
    await page.waitForTimeout(1000);
    await page.waitForFunction(() => performance.getEntriesByName('duo-rest').length > 0, null, {timeout: 15000});
    work.push(await page.evaluate(() => {
      const m = window.duo;
      const out = m._malloc(32);
      m._duo_web_test_step_times(out);
      const f = out >> 3;
      const [count, total, longest, drawn] = [m.HEAPF64[f], m.HEAPF64[f + 1], m.HEAPF64[f + 2], m.HEAPF64[f + 3]];
      m._free(out);
      return {count, total, longest, drawn};
    }));
    sizes = result.files;
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}

const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KB';
const wanted = (name) => /\.(html|js|wasm|woff2)$/.test(name);
const counted = sizes.filter((f) => wanted(f.name));
const total = counted.reduce((sum, f) => sum + f.wire, 0);
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log('Browser build, first visit in headless chromium (empty cache):');
for (const f of counted) console.log(`  ${f.name.padEnd(28)} ${kb(f.wire).padStart(9)} sent  (${kb(f.body)} unpacked)`);
console.log(`  download: ${kb(total)} in ${counted.length} files (goal under 300 KB);` +
  ` first frame: median ${median.toFixed(0)} ms, fastest ${times[0].toFixed(0)} ms, slowest` +
  ` ${times[times.length - 1].toFixed(0)} ms over ${times.length} loads (goal under 150 ms)`);
paints.sort((a, b) => a - b);
console.log(`  the browser's first contentful paint (the frame on screen): median ${paints[Math.floor(paints.length / 2)].toFixed(0)} ms`);
const frames = work.reduce((sum, w) => sum + w.count, 0);
const mean = work.reduce((sum, w) => sum + w.total, 0) / frames;
// The first frame builds the scene; the longest of the others is the one to watch.
console.log(`  frame work (update, draw list, drawing): mean ${mean.toFixed(2)} ms over ${frames} frames,` +
  ` longest ${Math.max(...work.map((w) => w.longest)).toFixed(1)} ms (the first, which builds the scene, included);` +
  ` ${work.reduce((sum, w) => sum + w.drawn, 0)} of them drawn`);

const json = option('--json', '');
if (json) {
  const figure = (name, value, unit) => ({name, run_name: name, run_type: 'iteration', iterations: runs,
    real_time: value, cpu_time: value, time_unit: 'ms', value, unit});
  fs.writeFileSync(json, JSON.stringify({benchmarks: [figure('WebDownload', total / 1024, 'KB'),
    figure('WebFirstFrame', median, 'ms')]}, null, 1) + '\n');
}
