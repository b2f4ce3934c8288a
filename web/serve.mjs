// Serves the browser build: node web/serve.mjs [FOLDER] [--host HOST] [--port PORT]
// FOLDER defaults to build/web, HOST to 127.0.0.1 (another device on the network needs 0.0.0.0), PORT to
// 8080 (0 picks a free one). Prints the address to open. Also used by the browser test.
//
// Only the files the build writes are served, and only from inside FOLDER: a request is decoded once,
// its path normalised and looked up in the list below, and the file found must still lie inside the
// folder once links are followed. A request that cannot be read is answered 400 and the server goes on.
import { createReadStream, readFileSync, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, isAbsolute, posix, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompress, constants as zlibConstants, gzip } from 'node:zlib';

// What scripts/build-web.sh leaves in the folder (cmake/WebSite.cmake and the link of flagball).
export const SITE_FILES = new Set([
  'index.html',
  'options.js',
  'flagball.js',
  'flagball.wasm',
  'flagball.data',
  'manifest.webmanifest',
  'sw.js',
  'icons/icon-192.png',
  'icons/icon-512.png',
  // The flag styles that come when a player first shows them (web/pack-assets.mjs).
  'packs/Flags-pixel.data',
  'packs/Flags-vintage.data',
  // What the first menu does not show, fetched in the background after it (web/pack-assets.mjs).
  'packs/stages.data',
  'packs/Sounds.data',
  'packs/Faces.data',
  'packs/Hats.data',
  'packs/Flags-ball.data',
  // The faces of the scripts other than Latin's, fetched when a text first needs one (web/pack-assets.mjs).
  'fonts/NotoSansArabic-Regular.ttf',
  'fonts/NotoSansArabic-Bold.ttf',
  'fonts/NotoSansDevanagari-Regular.ttf',
  'fonts/NotoSansDevanagari-Bold.ttf',
  'fonts/NotoSansCJKjp-Regular.otf',
  'fonts/NotoSansCJKjp-Bold.otf',
  'fonts/NotoSansCJKkr-Regular.otf',
  'fonts/NotoSansCJKkr-Bold.otf',
  'fonts/NotoSansCJKsc-Regular.otf',
  'fonts/NotoSansCJKsc-Bold.otf',
]);

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
};
// Pictures are compressed already; everything else shrinks several times over.
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.ttf', '.otf']);

// The site path a request names ('index.html', 'icons/icon-192.png'), or a status to answer with.
export function sitePath(url) {
  if (typeof url !== 'string' || !url.startsWith('/')) {
    return { status: 400 };
  }
  const raw = url.split(/[?#]/, 1)[0];
  let path;
  try {
    path = decodeURIComponent(raw);
  } catch {
    return { status: 400 }; // a malformed escape: "/%", "/%zz", an overlong UTF-8 sequence
  }
  if (path.includes('\0') || path.includes('\\')) {
    return { status: 400 };
  }
  path = posix.normalize(path);
  if (path.endsWith('/')) {
    path += 'index.html';
  }
  path = path.replace(/^\/+/, '');
  return SITE_FILES.has(path) ? { path } : { status: 404 };
}

// True when file lies inside folder, compared component by component ("/a/web" is not inside "/a/w").
function inside(folder, file) {
  const rel = relative(folder, file);
  return rel !== '' && rel !== '..' && !rel.startsWith('..' + sep) && !isAbsolute(rel);
}

// The encoding to answer with: brotli or gzip when the client takes it, else none.
function encoding(req, ext) {
  if (!COMPRESSED.has(ext)) {
    return null;
  }
  const accepted = String(req.headers['accept-encoding'] || '')
    .split(',')
    .map((part) => part.trim().split(';'))
    .filter(([, q]) => !q || Number(q.trim().replace(/^q=/, '')) > 0)
    .map(([name]) => name.trim().toLowerCase());
  return accepted.includes('br') ? 'br' : accepted.includes('gzip') ? 'gzip' : null;
}

// Starts serving; resolves to the server once it listens. headersTimeout (ms) drops a client that has
// not sent its whole request head by then.
export function serve(folder, { host = '127.0.0.1', port = 8080, headersTimeout = 20000 } = {}) {
  const root = resolve(folder);
  // Each file is compressed once per build: the key holds its size and time. The build's own copies
  // (web/precompress.mjs: FILE.br, FILE.gz, carrying the file's time) are sent where they are there.
  const packed = new Map();
  const pack = (file, st, how) => {
    const key = `${file}\n${st.size}\n${st.mtimeMs}\n${how}`;
    if (!packed.has(key)) {
      const copy = `${file}.${how === 'br' ? 'br' : 'gz'}`;
      try {
        if (Math.abs(statSync(copy).mtimeMs - st.mtimeMs) < 1) {
          packed.set(key, Promise.resolve(readFileSync(copy)));
          return packed.get(key);
        }
      } catch {
        // no copy of the build's: compressed here
      }
      for (const k of packed.keys()) {
        if (k.startsWith(file + '\n') && k.endsWith('\n' + how)) {
          packed.delete(k);
        }
      }
      packed.set(key, new Promise((done, fail) => {
        const stream = createReadStream(file);
        const chunks = [];
        stream.on('data', (c) => chunks.push(c));
        stream.on('error', fail);
        stream.on('end', () => {
          const body = Buffer.concat(chunks);
          const finished = (err, out) => (err ? fail(err) : done(out));
          if (how === 'br') {
            brotliCompress(body, { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 5,
                                             [zlibConstants.BROTLI_PARAM_SIZE_HINT]: body.length } }, finished);
          } else {
            gzip(body, { level: 6 }, finished);
          }
        });
      }).catch((err) => {
        packed.delete(key);
        throw err;
      }));
    }
    return packed.get(key);
  };

  const answer = (res, status, text) => {
    res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
    res.end(text);
  };

  // The timeouts are checked every so often; a quarter of the head's allowance keeps the check close.
  const checking = Math.max(100, Math.min(5000, Math.floor(headersTimeout / 4)));
  const server = createServer({ connectionsCheckingInterval: checking, headersTimeout,
                                requestTimeout: Math.max(headersTimeout, 60000) }, async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.setHeader('Allow', 'GET, HEAD');
        answer(res, 405, 'only GET and HEAD');
        return;
      }
      const asked = sitePath(req.url);
      if (asked.status) {
        answer(res, asked.status, asked.status === 400 ? 'bad request' : 'not found');
        return;
      }
      let file;
      let st;
      try {
        const realRoot = realpathSync(root);
        file = realpathSync(resolve(realRoot, ...asked.path.split('/')));
        st = statSync(file);
        if (!inside(realRoot, file) || !st.isFile()) {
          throw new Error('not a file of the site');
        }
      } catch {
        answer(res, 404, 'not found');
        return;
      }
      const ext = extname(file);
      const how = encoding(req, ext);
      // A copy the browser (or the service worker filling its cache) already holds is confirmed with a
      // 304 and not sent again; each encoding of a file is a representation of its own.
      const tag = `"${st.size.toString(36)}-${Math.floor(st.mtimeMs).toString(36)}${how ? '-' + how : ''}"`;
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        // Every build replaces these files under the same names: the browser asks again each time,
        // and the service worker keeps the copy for offline starts.
        'Cache-Control': 'no-cache',
        ETag: tag,
        'Last-Modified': new Date(Math.floor(st.mtimeMs / 1000) * 1000).toUTCString(),
        'X-Content-Type-Options': 'nosniff',
      };
      if (COMPRESSED.has(ext)) {
        headers.Vary = 'Accept-Encoding';
      }
      const held = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
      if (held.includes(tag) || held.includes('*')) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      if (how) {
        const body = await pack(file, st, how);
        res.writeHead(200, { ...headers, 'Content-Encoding': how, 'Content-Length': body.length });
        res.end(req.method === 'HEAD' ? undefined : body);
        return;
      }
      res.writeHead(200, { ...headers, 'Content-Length': st.size });
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      const stream = createReadStream(file);
      stream.on('error', () => res.destroy());
      stream.pipe(res);
    } catch {
      // Whatever went wrong with this one request, the server answers the next.
      if (!res.headersSent) {
        answer(res, 500, 'server error');
      } else {
        res.destroy();
      }
    }
  });
  // A client that stops reading or sends garbage loses its own connection, nothing more.
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.writableEnded) {
      const status = err.code === 'HPE_HEADER_OVERFLOW' ? '431 Request Header Fields Too Large'
        : err.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? '408 Request Timeout' : '400 Bad Request';
      socket.end(`HTTP/1.1 ${status}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    } else {
      socket.destroy();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args.splice(i, 2)[1] : fallback;
  };
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  const folder = args[0] || 'build/web';
  const server = await serve(folder, { host, port });
  const actual = server.address().port;
  if (host === '0.0.0.0') {
    for (const list of Object.values(networkInterfaces())) {
      for (const a of list || []) {
        if (a.family === 'IPv4' && !a.internal) {
          console.log(`Flagball on this network: http://${a.address}:${actual}/`);
        }
      }
    }
  }
  console.log(`Flagball: http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${actual}/ (Ctrl+C stops)`);
}
