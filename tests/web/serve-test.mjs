// The browser build's server (web/serve.mjs) against hostile requests: paths out of its folder in every
// encoding, files of the folder the build did not write, malformed escapes, a huge head and a client
// that never finishes its request. After each, the server still answers the next request. It compresses
// what shrinks, or sends the build's own compressed copies.
//   node tests/web/serve-test.mjs        (plain node, no packages; CTest runs it)
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { serve, SITE_FILES } from '../../web/serve.mjs';

let failed = 0;
function check(condition, message) {
  if (!condition) {
    failed++;
    console.log(`FAIL  ${message}`);
  }
}

// A site folder as the build leaves it, beside the build's own folder and a secret outside both.
const base = mkdtempSync(join(tmpdir(), 'flagball-serve-'));
const site = join(base, 'site');
const SECRET = 'secret-that-must-not-leave';
mkdirSync(join(site, 'icons'), { recursive: true });
mkdirSync(join(base, 'site-cmake'));
mkdirSync(join(base, 'sitex'));
writeFileSync(join(base, 'site-cmake', 'CMakeCache.txt'), SECRET);
writeFileSync(join(base, 'sitex', 'index.html'), SECRET);
writeFileSync(join(base, 'secret.txt'), SECRET);
const INDEX = '<!doctype html><title>Flagball</title>' + 'page '.repeat(400);
for (const f of SITE_FILES) {
  mkdirSync(dirname(join(site, f)), { recursive: true });
  if (f !== 'flagball.data') {
    writeFileSync(join(site, f), f === 'index.html' ? INDEX : `contents of ${f}`);
  }
}
writeFileSync(join(site, 'notes.txt'), SECRET); // in the folder, but not a file the build writes
symlinkSync(join(base, 'secret.txt'), join(site, 'flagball.data')); // a link out of the folder

// One request written byte for byte on its own connection; resolves to the whole answer as text (or
// the raw bytes with asBytes), or to '' when the server closed without one.
function raw(port, text, { asBytes = false, timeout = 5000 } = {}) {
  return new Promise((done) => {
    const chunks = [];
    const socket = connect(port, '127.0.0.1', () => socket.write(text));
    socket.setTimeout(timeout, () => socket.destroy());
    socket.on('data', (c) => chunks.push(c));
    socket.on('error', () => {});
    socket.on('close', () => {
      const all = Buffer.concat(chunks);
      done(asBytes ? all : all.toString('latin1'));
    });
  });
}
const get = (port, target, headers = '') =>
  raw(port, `GET ${target} HTTP/1.1\r\nHost: x\r\n${headers}Connection: close\r\n\r\n`);
const status = (answer) => Number((/^HTTP\/1\.1 (\d{3})/.exec(answer) || [])[1] || 0);
const body = (answer) => answer.slice(answer.indexOf('\r\n\r\n') + 4);

async function stillServes(port, after) {
  const answer = await get(port, '/');
  check(status(answer) === 200 && body(answer) === INDEX, `the page is not served after ${after}: ${answer.slice(0, 80)}`);
}

const server = await serve(site, { host: '127.0.0.1', port: 0, headersTimeout: 400 });
const port = server.address().port;
try {
  // The build's files, and the folder's address as its page.
  for (const target of ['/', '/index.html', '/icons/icon-192.png', '/sw.js', '/index.html?seed=7', '/./index.html']) {
    const answer = await get(port, target);
    check(status(answer) === 200, `${target} answers ${status(answer)}`);
  }

  // Ways out of the folder, and files the build did not write: never the secret, never a crash.
  const secretPath = join(base, 'secret.txt');
  const escapes = [
    ['/..%2fsite-cmake%2fCMakeCache.txt', 404],
    ['/../site-cmake/CMakeCache.txt', 404],
    ['/%2e%2e/site-cmake/CMakeCache.txt', 404],
    ['/%2e%2e%2fsite-cmake%2fCMakeCache.txt', 404],
    ['/%2E%2E%2Fsitex%2Findex.html', 404],
    ['/..%5csite-cmake%5cCMakeCache.txt', 400],
    ['/..\\site-cmake\\CMakeCache.txt', 400],
    ['/%252e%252e%252fsite-cmake%252fCMakeCache.txt', 404],
    ['/%25%32%65%25%32%65/secret.txt', 404],
    ['/' + secretPath, 404],
    ['/' + encodeURIComponent(secretPath), 404],
    ['//' + secretPath.slice(1), 404],
    ['/index.html%00.png', 400],
    ['/%00', 400],
    ['/flagball.data', 404],
    ['/notes.txt', 404],
    ['/icons/../notes.txt', 404],
    ['/icons/', 404],
    ['../secret.txt', 400],
    [secretPath.slice(1), 400],
  ];
  for (const [target, want] of escapes) {
    const answer = await get(port, target);
    check(!answer.includes(SECRET), `${target} sent the secret`);
    check(status(answer) === want, `${target} answers ${status(answer)}, not ${want}`);
    await stillServes(port, target);
  }

  // Escapes that do not decode.
  for (const target of ['/%', '/%zz', '/index.html%', '/%C0%AF', '/%E0%A4', '/%ff%fe']) {
    const answer = await get(port, target);
    check(status(answer) === 400, `${target} answers ${status(answer)}, not 400`);
    await stillServes(port, target);
  }

  // Other methods, a head far too big, and bytes that are no request at all.
  check(status(await raw(port, 'POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n')) === 405,
        'a POST is not refused with 405');
  await stillServes(port, 'a POST');
  const huge = await get(port, '/', `X-Filler: ${'a'.repeat(200000)}\r\n`);
  check(status(huge) === 431, `a 200 kB header answers ${status(huge)}, not 431`);
  await stillServes(port, 'a huge header');
  const many = await get(port, '/', 'X-A: 1\r\n'.repeat(5000));
  check(status(many) === 431 || status(many) === 400, `5,000 headers answer ${status(many)}`);
  await stillServes(port, 'many headers');
  const garbage = await raw(port, '\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 not http\r\n\r\n');
  check(!garbage || status(garbage) === 400, `bytes that are no request answer ${garbage.slice(0, 40)}`);
  await stillServes(port, 'garbage');

  // A client that sends half a head and waits: others are served meanwhile, and it is dropped.
  const started = Date.now();
  const slow = raw(port, 'GET / HTTP/1.1\r\nHost: x\r\n', { timeout: 10000 });
  await stillServes(port, 'a slow client started');
  const slowAnswer = await slow;
  check(Date.now() - started < 9000 && !slowAnswer.includes(INDEX), 'a client that never ends its request is not dropped');
  await stillServes(port, 'a slow client');

  // Compression where the client takes it, the same bytes once unpacked.
  for (const [how, unpack] of [['gzip', gunzipSync], ['br', brotliDecompressSync]]) {
    const bytes = await raw(port, `GET / HTTP/1.1\r\nHost: x\r\nAccept-Encoding: ${how}\r\nConnection: close\r\n\r\n`,
                            { asBytes: true });
    const split = bytes.indexOf('\r\n\r\n');
    const head = bytes.subarray(0, split).toString('latin1');
    check(new RegExp(`content-encoding: ${how}`, 'i').test(head), `no ${how} answer to a client that takes it`);
    let text = '';
    try {
      text = unpack(bytes.subarray(split + 4)).toString();
    } catch (e) {
      text = String(e);
    }
    check(text === INDEX, `the ${how} answer does not unpack to the page`);
  }
  // A copy already held is confirmed, not sent again, per encoding; a changed file is sent whole.
  const tagOf = (answer) => (/^etag: *(.+)$/im.exec(answer) || [])[1]?.trim();
  const plainTag = tagOf(await get(port, '/'));
  const brTag = tagOf(await get(port, '/', 'Accept-Encoding: br\r\n'));
  check(plainTag && brTag && plainTag !== brTag, `the page's tags: ${plainTag}, ${brTag}`);
  const again = await get(port, '/', `If-None-Match: ${plainTag}\r\n`);
  check(status(again) === 304 && body(again) === '', `a held copy answers ${status(again)}`);
  check(status(await get(port, '/', `Accept-Encoding: br\r\nIf-None-Match: ${plainTag}\r\n`)) === 200,
        'the plain copy is confirmed for a client that gets brotli');
  check(status(await get(port, '/', `Accept-Encoding: br\r\nIf-None-Match: ${brTag}\r\n`)) === 304,
        'a held brotli copy is sent again');
  writeFileSync(join(site, 'index.html'), INDEX + ' ');
  const changed = await get(port, '/', `If-None-Match: ${plainTag}\r\n`);
  check(status(changed) === 200 && tagOf(changed) !== plainTag, 'a changed page is confirmed as held');
  writeFileSync(join(site, 'index.html'), INDEX);

  const refused = await get(port, '/', 'Accept-Encoding: gzip;q=0, br;q=0\r\n');
  check(!/content-encoding/i.test(refused) && body(refused) === INDEX, 'an encoding refused with q=0 is used');

  // The build's own compressed copies (web/precompress.mjs) are sent as they are; a copy that does not
  // carry its file's time (left from an older build) is not.
  const script = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'precompress.mjs');
  const js = join(site, 'flagball.js');
  writeFileSync(js, 'var game = 1;\n'.repeat(500));
  execFileSync(process.execPath, [script, site]);
  const copy = readFileSync(js + '.br');
  check(brotliDecompressSync(copy).toString() === readFileSync(js, 'utf8'), 'the build\'s copy does not unpack to its file');
  const sent = async () => {
    const bytes = await raw(port, 'GET /flagball.js HTTP/1.1\r\nHost: x\r\nAccept-Encoding: br\r\nConnection: close\r\n\r\n',
                            { asBytes: true });
    return bytes.subarray(bytes.indexOf('\r\n\r\n') + 4);
  };
  check((await sent()).equals(copy), 'the build\'s brotli copy is not what is sent');
  writeFileSync(js, 'var game = 2;\n'.repeat(500));
  writeFileSync(js + '.br', 'not brotli at all');
  const hourAgo = new Date(Date.now() - 3600e3);
  utimesSync(js + '.br', hourAgo, hourAgo);
  let fresh = '';
  try {
    fresh = brotliDecompressSync(await sent()).toString();
  } catch (e) {
    fresh = String(e);
  }
  check(fresh === readFileSync(js, 'utf8'), `an old build's copy was sent: ${fresh.slice(0, 40)}`);
} finally {
  server.close();
  server.closeAllConnections?.();
  rmSync(base, { recursive: true, force: true });
}

console.log(failed ? `server test failed: ${failed} check(s)` : 'server test passed');
process.exit(failed ? 1 : 0);
