// Bundles the peer page into benchmarks/peer/site/ with esbuild (minified,
// as a page would be served).
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {build} from 'esbuild';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.join(here, 'site');
fs.rmSync(site, {recursive: true, force: true});
fs.mkdirSync(site, {recursive: true});
await build({
  entryPoints: {peer: path.join(here, 'main.js')},
  bundle: true,
  minify: true,
  format: 'iife',
  target: 'es2020',
  outdir: site,
  loader: {'.svg': 'dataurl'},
  logLevel: 'warning',
});
for (const page of ['index.html', 'blank.html']) fs.copyFileSync(path.join(here, page), path.join(site, page));
console.log(`peer page built in ${site}`);
