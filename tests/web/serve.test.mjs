// The dev server under requests a browser would never send: each gets its
// answer, and the server goes on serving. With --lan any device on the
// network can send them.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, test} from 'node:test';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
let site;
let server;
let port;

before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'duochess-serve-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>ok</title>\n');
  for (const name of ['page.css', 'page.js', 'program.wasm', 'face.woff2', 'list.webmanifest', 'data.bin'])
    fs.writeFileSync(path.join(site, name), 'x');
  server = spawn(process.execPath, [path.join(repo, 'web/serve.mjs'), '--dir', site, '--port', '0'],
    {stdio: ['ignore', 'pipe', 'inherit']});
  port = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /at http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (match) resolve(Number(match[1]));
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
});
after(() => {
  server?.kill('SIGTERM');
  fs.rmSync(site, {recursive: true, force: true});
});

// Sends raw bytes and reads the status code of the answer (0 when the
// connection closed with none).
function raw(request) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    let answer = '';
    socket.on('data', (chunk) => { answer += chunk; });
    // The server may close while a long request is still being sent.
    socket.on('error', (error) => { if (error.code !== 'ECONNRESET' && error.code !== 'EPIPE') reject(error); });
    socket.on('close', () => resolve(Number((/^HTTP\/1\.1 (\d+)/.exec(answer) || [0, 0])[1])));
    socket.write(request);
  });
}
const get = (target) => raw(`GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`);

test('malformed paths are refused and the server keeps serving', async () => {
  const cases = [
    ['/%00', 400],
    ['/index.html%00.js', 400],
    ['//%00/x', 400],
    ['/%E0%A4%A', 400],
    ['/%', 400],
    ['/..%2f..%2fetc%2fpasswd', 403],
    // The URL parser resolves dots, written or escaped, within the site.
    ['/../../etc/passwd', 404],
    ['/%2e%2e/%2e%2e/etc/passwd', 404],
    ['/no-such-file', 404],
    ['/' + 'a'.repeat(5000), 404],
  ];
  for (const [target, code] of cases) {
    assert.equal(await get(target), code, target);
    assert.equal(await get('/'), 200, `after ${target}`);
  }
  assert.equal(await raw('NONSENSE\r\n\r\n'), 400);
  // Node answers a request line beyond its limit itself (431) and may cut
  // the connection while the rest still arrives.
  await raw(`GET /${'x'.repeat(70000)} HTTP/1.1\r\nHost: x\r\n\r\n`);
  assert.equal(await get('/'), 200);
  assert.equal(server.exitCode, null);
});

// The server says no-sniff, so a browser uses a file only when its type is
// the one it asks for: a style sheet served as bytes is refused outright.
test('each kind of file is served with the type a browser takes it as', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8'],
    ['/page.css', 'text/css; charset=utf-8'],
    ['/page.js', 'text/javascript; charset=utf-8'],
    ['/program.wasm', 'application/wasm'],
    ['/face.woff2', 'font/woff2'],
    ['/list.webmanifest', 'application/manifest+json'],
    ['/data.bin', 'application/octet-stream'],
  ];
  for (const [target, type] of cases) {
    const response = await fetch(`http://127.0.0.1:${port}${target}`);
    assert.equal(response.status, 200, target);
    assert.equal(response.headers.get('content-type'), type, target);
    assert.equal(response.headers.get('x-content-type-options'), 'nosniff', target);
  }
});
