// Serves the browser build: node web/serve.mjs [FOLDER] [--host HOST] [--port PORT]
// FOLDER defaults to build/web, HOST to 127.0.0.1 (another device on the network needs 0.0.0.0), PORT to
// 8080 (0 picks a free one). Prints the address to open. Also used by the browser test.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { networkInterfaces } from 'node:os';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Starts serving; resolves to the server once it listens.
export function serve(folder, { host = '127.0.0.1', port = 8080 } = {}) {
  const root = resolve(folder);
  const server = createServer((req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path.endsWith('/')) {
      path += 'index.html';
    }
    const file = normalize(join(root, path));
    let size = -1;
    try {
      const st = statSync(file);
      size = st.isFile() && file.startsWith(root) ? st.size : -1;
    } catch {
      size = -1;
    }
    if (size < 0) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      // Every build replaces these files; the service worker keeps the copy for offline starts.
      'Cache-Control': 'no-cache',
    });
    createReadStream(file).pipe(res);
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
