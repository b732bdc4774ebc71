// Serves the browser build for play and for the browser tests: static files
// with the right types, gzip for what compresses, and no stale caching.
//
//   node web/serve.mjs [--dir build-web/site] [--port 8080] [--host 127.0.0.1]
//
// It listens on 127.0.0.1 unless another host is given (0.0.0.0 for every
// interface, so a phone on the same network can open the game). Port 0 picks
// a free port. The first line printed is "Serving DIR at URL".
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESS = new Set(['.html', '.css', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.svg', '.txt']);

function usage(message) {
  if (message) console.error(`serve: ${message}`);
  console.error('usage: node web/serve.mjs [--dir DIR] [--port PORT] [--host HOST]');
  process.exit(2);
}

const options = {dir: 'build-web/site', port: 8080, host: '127.0.0.1'};
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i++) {
  const flag = args[i];
  const value = args[i + 1];
  if (flag === '--help' || flag === '-h') usage();
  if (!['--dir', '--port', '--host'].includes(flag)) usage(`unknown option ${flag}`);
  if (value === undefined) usage(`${flag} needs a value`);
  i++;
  if (flag === '--port') {
    if (!/^\d+$/.test(value) || Number(value) > 65535) usage(`--port takes 0 to 65535, not ${value}`);
    options.port = Number(value);
  } else {
    options[flag.substring(2)] = value;
  }
}

const root = path.resolve(options.dir);
if (!fs.existsSync(path.join(root, 'index.html'))) usage(`${root} has no index.html; build it first`);

const gzipped = new Map(); // path -> {mtime, body}

function refuse(response, code) {
  if (response.headersSent) {
    response.destroy();
    return;
  }
  response.writeHead(code, {'Content-Type': 'text/plain; charset=utf-8'}).end(code === 400 ? 'Bad request\n' : 'Server error\n');
}

// One request never stops the server: a path it cannot make sense of is a
// 400, and anything that goes wrong while answering is a 500 for that
// request alone.
function send(request, response) {
  try {
    answer(request, response);
  } catch {
    refuse(response, 500);
  }
}

function answer(request, response) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    refuse(response, 400);
    return;
  }
  // No file name holds a NUL, and the file system refuses one outright.
  if (!pathname.startsWith('/') || pathname.includes('\0')) {
    refuse(response, 400);
    return;
  }
  if (pathname.endsWith('/')) pathname += 'index.html';
  const file = path.resolve(root, '.' + pathname);
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    try {
      reply(request, response, file, error, stat);
    } catch {
      refuse(response, 500);
    }
  });
}

function reply(request, response, file, error, stat) {
  if (error || !stat.isFile()) {
    response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('Not found\n');
    return;
  }
  const ext = path.extname(file).toLowerCase();
  const headers = {
    'Content-Type': TYPES[ext] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
    'Vary': 'Accept-Encoding',
  };
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, {Allow: 'GET, HEAD'}).end();
    return;
  }
  // A copy the browser holds is still good while the file is unchanged: the
  // service worker's install of a first visit then takes what the page has
  // just fetched instead of fetching it all again.
  const tag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}"`;
  headers.ETag = tag;
  if ((request.headers['if-none-match'] || '').split(/\s*,\s*/).includes(tag)) {
    response.writeHead(304, {ETag: tag, 'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding'}).end();
    return;
  }
  // A file that cannot be read is a 500, from the caller.
  let body = fs.readFileSync(file);
  if (COMPRESS.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    let entry = gzipped.get(file);
    if (!entry || entry.mtime !== stat.mtimeMs) {
      entry = {mtime: stat.mtimeMs, body: zlib.gzipSync(body, {level: 9})};
      gzipped.set(file, entry);
    }
    body = entry.body;
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

const server = http.createServer(send);
server.on('error', (error) => {
  console.error(`serve: cannot listen on ${options.host}:${options.port}: ${error.message}`);
  process.exit(1);
});
server.listen(options.port, options.host, () => {
  const port = server.address().port;
  const shown = options.host === '0.0.0.0' || options.host === '::' ? '127.0.0.1' : options.host;
  console.log(`Serving ${root} at http://${shown}:${port}/`);
  if (shown !== options.host) {
    for (const list of Object.values(os.networkInterfaces())) {
      for (const address of list || []) {
        if (address.family === 'IPv4' && !address.internal) console.log(`  on the network: http://${address.address}:${port}/`);
      }
    }
  }
  console.log('Press Ctrl+C to stop.');
});
// Stopping drops every connection: a browser keeps idle ones open, and some
// it opens ahead of a request it may never send, which would keep the server
// waiting for minutes.
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  });
}
