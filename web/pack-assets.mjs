// Lays out the browser build's assets: node web/pack-assets.mjs ASSETS STAGE SITE
// STAGE/assets becomes flagball.data (what a first visit downloads before the menu); the flag styles
// bodies wear only in a variant (every Flags/<style> folder the default flags do not come from) go
// instead into one pack each, SITE/packs/<folder with dashes>.data, fetched when a player first shows
// that style (src/engine/core/AssetPacks.hpp says the formats); what the menu does not show goes to
// packs fetched in the background after it (see LATER); and the faces of scripts other than Latin go to
// SITE/fonts/ (see below). STAGE/assets/packs.txt lists the packs and the
// size of each image in them, so the game knows their sprites before their pixels come.
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, posix } from 'node:path';
import { promisify } from 'node:util';

const [assets, stage, site] = process.argv.slice(2);
if (!assets || !stage || !site) {
  console.error('usage: node web/pack-assets.mjs ASSETS STAGE SITE');
  process.exit(2);
}

// The size an image declares in its header (PNG or WebP), or null.
export function imageSize(bytes) {
  if (bytes.length >= 24 && bytes.readUInt32BE(0) === 0x89504e47 && bytes.toString('latin1', 12, 16) === 'IHDR') {
    return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
  }
  if (bytes.length >= 30 && bytes.toString('latin1', 0, 4) === 'RIFF' && bytes.toString('latin1', 8, 12) === 'WEBP') {
    const kind = bytes.toString('latin1', 12, 16);
    if (kind === 'VP8X') {
      return [bytes.readUIntLE(24, 3) + 1, bytes.readUIntLE(27, 3) + 1];
    }
    if (kind === 'VP8L' && bytes[20] === 0x2f) {
      const bits = bytes.readUInt32LE(21);
      return [(bits & 0x3fff) + 1, ((bits >>> 14) & 0x3fff) + 1];
    }
    if (kind === 'VP8 ') {
      return [bytes.readUInt16LE(26) & 0x3fff, bytes.readUInt16LE(28) & 0x3fff];
    }
  }
  return null;
}

// The folders of the flags bodies wear by default, and of those they wear only in a variant.
const eager = new Set();
const lazy = new Set();
const bodies = join(assets, 'Skins', 'Bodes');
for (const f of readdirSync(bodies).filter((n) => n.endsWith('.json')).sort()) {
  const flags = JSON.parse(readFileSync(join(bodies, f), 'utf8')).flagVariants || [];
  flags.forEach((path, slot) => {
    if (typeof path === 'string') {
      (slot === 0 ? eager : lazy).add(posix.dirname(path));
    }
  });
}
const packs = [...lazy].filter((folder) => !eager.has(folder)).sort();

// What the first menu does not show comes after it, fetched in the background in this order (and at
// once where something asks for it first): the stages (a battle waits for them), the sounds, then the
// faces, hats and flags of the skins not worn. The default skin's pictures stay in the start-up
// download, so a first visit's menu is whole.
const first = (folder) => readdirSync(join(assets, 'Skins', folder)).filter((n) => n.endsWith('.json')).sort()[0];
const skin = (folder) => JSON.parse(readFileSync(join(assets, 'Skins', folder, first(folder)), 'utf8'));
const kept = new Set([skin('Bodes').flagVariants[0], ...skin('Faces').eyeVariants, ...skin('Faces').mouthVariants,
                      ...skin('Hats').hatVariants]);
const LATER = [
  { folder: 'stages', take: () => true },
  { folder: 'Sounds', take: () => true },
  { folder: 'Faces', take: (n) => !kept.has(`Faces/${n}`) },
  { folder: 'Hats', take: (n) => !kept.has(`Hats/${n}`) },
  { folder: posix.dirname(skin('Bodes').flagVariants[0]), take: (n, folder) => !kept.has(`${folder}/${n}`) },
];
const filesOf = (folder) => readdirSync(join(assets, folder)).filter((n) => statSync(join(assets, folder, n)).isFile()).sort();
// Each pack: its folder, the files of it that it holds, and whether it comes in the background.
const packed = [
  ...packs.map((folder) => ({ folder, names: filesOf(folder), later: false })),
  ...LATER.map(({ folder, take }) => ({ folder, names: filesOf(folder).filter((n) => take(n, folder)), later: true })),
];
const inPack = new Set(packed.flatMap(({ folder, names }) => names.map((n) => `${folder}/${n}`)));
// The faces of every script but Latin's (Fonts/NotoSans*) go to SITE/fonts/ as they are, each fetched
// when a text first needs it (src/engine/render/Fonts.hpp): a player downloads only their script's.
const lateFont = (rel) => /^Fonts\/NotoSans[^/]*\.(ttf|otf)$/.test(rel);

// The PNG pictures travel as lossless WebP under their own names (the image loader goes by the bytes,
// not the name, and a lossless WebP decodes to the same pixels): some 40% fewer bytes. Each picture is
// converted once; the copies are kept by content in STAGE/webp-cache.
const cache = join(stage, 'webp-cache');
mkdirSync(cache, { recursive: true });
const run = promisify(execFile);
const webpOf = new Map(); // source file -> WebP bytes
async function shrink(file) {
  const bytes = readFileSync(file);
  const copy = join(cache, createHash('sha256').update(bytes).digest('hex') + '.webp');
  if (!existsSync(copy)) {
    await run('cwebp', ['-quiet', '-lossless', '-z', '9', '-exact', '-metadata', 'none', file, '-o', copy + '.part']);
    renameSync(copy + '.part', copy);
  }
  const webp = readFileSync(copy);
  webpOf.set(file, webp.length < bytes.length ? webp : bytes);
}
const pngs = [];
const walk = (folder) => {
  for (const n of readdirSync(folder)) {
    const path = join(folder, n);
    if (statSync(path).isDirectory()) {
      walk(path);
    } else if (n.endsWith('.png')) {
      pngs.push(path);
    }
  }
};
walk(assets);
for (let i = 0; i < pngs.length; i += 8) {
  await Promise.all(pngs.slice(i, i + 8).map(shrink));
}
const bytesOf = (file) => webpOf.get(file) || readFileSync(file);

rmSync(join(stage, 'assets'), { recursive: true, force: true });
mkdirSync(stage, { recursive: true });
cpSync(assets, join(stage, 'assets'), {
  recursive: true,
  filter: (src) => {
    const rel = src.slice(assets.length).replace(/^[/\\]+/, '').split('\\').join('/');
    return !rel.endsWith('README.md') && !lateFont(rel) && !inPack.has(rel);
  },
});
for (const file of pngs) {
  const rel = file.slice(assets.length).replace(/^[/\\]+/, '');
  if (existsSync(join(stage, 'assets', rel))) {
    writeFileSync(join(stage, 'assets', rel), bytesOf(file));
  }
}
rmSync(join(site, 'fonts'), { recursive: true, force: true });
mkdirSync(join(site, 'fonts'), { recursive: true });
const fonts = readdirSync(join(assets, 'Fonts')).filter((n) => lateFont(`Fonts/${n}`)).sort();
for (const n of fonts) {
  cpSync(join(assets, 'Fonts', n), join(site, 'fonts', n));
}

const index = ['# Asset folders that come on demand (src/engine/core/AssetPacks.hpp), and their images\' sizes.'];
rmSync(join(site, 'packs'), { recursive: true, force: true });
mkdirSync(join(site, 'packs'), { recursive: true });
for (const { folder, names, later } of packed) {
  const file = `packs/${folder.replaceAll('/', '-')}.data`;
  const bodiesOf = names.map((n) => bytesOf(join(assets, folder, n)));
  const head = ['flagball-pack 1', ...names.map((n, i) => `${bodiesOf[i].length} ${folder}/${n}`), '', ''].join('\n');
  writeFileSync(join(site, file), Buffer.concat([Buffer.from(head, 'utf8'), ...bodiesOf]));
  index.push(`pack ${file} ${folder}`);
  if (later) {
    index.push(`later ${file}`);
  }
  names.forEach((n, i) => {
    const size = imageSize(bodiesOf[i]);
    if (size) {
      index.push(`image ${folder}/${n} ${size[0]} ${size[1]}`);
    }
  });
}
writeFileSync(join(stage, 'assets', 'packs.txt'), index.join('\n') + '\n');

// STAGE/assets.stamp changes when what was staged does (the link that packages it depends on it), and
// only then: an unchanged tree does not make the game link again.
const digest = createHash('sha256');
const hashTree = (folder, prefix) => {
  for (const n of readdirSync(folder).sort()) {
    const path = join(folder, n);
    if (statSync(path).isDirectory()) {
      hashTree(path, `${prefix}${n}/`);
    } else {
      digest.update(`${prefix}${n}\n`).update(readFileSync(path));
    }
  }
};
hashTree(join(stage, 'assets'), '');
const stamp = join(stage, 'assets.stamp');
const sum = digest.digest('hex') + '\n';
if (!existsSync(stamp) || readFileSync(stamp, 'utf8') !== sum) {
  writeFileSync(stamp, sum);
}
console.log(`assets staged; packs: ${packed.map((p) => p.folder).join(', ')}; fonts apart: ${fonts.length}`);
