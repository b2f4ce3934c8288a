// Compresses the browser build's files once, at their strongest, next to them (FILE.br, FILE.gz), so the
// server (web/serve.mjs) sends those rather than compressing each file quickly at its first request:
// node web/precompress.mjs SITE
// Only what shrinks is compressed (the game's code, its asset packs, the page, the fonts); pictures and
// sounds in them are compressed already, and the rest around them still shrinks.
import { readdirSync, readFileSync, renameSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip } from 'node:zlib';

const SHRINKS = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.ttf', '.otf']);
const brotli = promisify(brotliCompress);
const gz = promisify(gzip);

const site = process.argv[2];
if (!site) {
  console.error('usage: node web/precompress.mjs SITE');
  process.exit(2);
}

function* files(folder) {
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) {
      yield* files(path);
    } else if (SHRINKS.has(extname(name))) {
      yield path;
    }
  }
}

// A copy is written under a temporary name and then put in place, and carries the time of the file it
// was made from, so the server never sends a half-written copy or one of an older build.
async function compress(path) {
  const st = statSync(path);
  const out = [[`${path}.br`, brotli], [`${path}.gz`, gz]];
  if (out.every(([copy]) => {
    try {
      return Math.abs(statSync(copy).mtimeMs - st.mtimeMs) < 1;
    } catch {
      return false;
    }
  })) {
    return 0;
  }
  const body = readFileSync(path);
  const [br, gzipped] = await Promise.all([
    brotli(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24,
                             [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }),
    gz(body, { level: 9 }),
  ]);
  for (const [[copy], bytes] of [[out[0], br], [out[1], gzipped]]) {
    writeFileSync(`${copy}.part`, bytes);
    renameSync(`${copy}.part`, copy);
    utimesSync(copy, st.atime, st.mtime);
  }
  return body.length;
}

const list = [...files(site)];
const done = await Promise.all(list.map(compress));
console.log(`compressed ${done.filter((n) => n > 0).length} of ${list.length} files`);
