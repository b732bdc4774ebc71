// Draws the game's icons from web/icons/icon.html with Debian's chromium:
//   node web/make-icons.mjs     (after npm install in tests/web)
// The PNGs are kept in the repository; run this only when the icon changes.
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../tests/web/package.json'));
const {chromium} = require('playwright-core');

const browser = await chromium.launch({
  executablePath: execFileSync('which', ['chromium'], {encoding: 'utf8'}).trim(),
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--allow-file-access-from-files'],
});
const source = pathToFileURL(path.join(here, 'icons/icon.html')).href;
for (const [name, size, query] of [['icon-180', 180, ''], ['icon-192', 192, ''], ['icon-512', 512, ''],
  ['maskable-512', 512, '?maskable']]) {
  const page = await browser.newPage({viewport: {width: size, height: size}});
  await page.goto(source + query);
  await page.evaluate(() => document.fonts.ready);
  await page.screenshot({path: path.join(here, 'icons', name + '.png'), omitBackground: true});
  await page.close();
  console.log(`icons/${name}.png`);
}
await browser.close();
