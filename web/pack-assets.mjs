// Lays out the browser build's assets: node web/pack-assets.mjs ASSETS STAGE SITE
// STAGE/assets becomes flagball.data (what a first visit downloads); the flag styles bodies wear only in
// a variant (every Flags/<style> folder the default flags do not come from) go instead into one pack
// each, SITE/packs/<folder with dashes>.data, fetched when a player first shows that style
// (src/engine/core/AssetPacks.hpp says the formats), and the faces of scripts other than Latin go to
// SITE/fonts/ (see below). STAGE/assets/packs.txt lists the packs and the
// size of each image in them, so the game knows their sprites before their pixels come.
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, posix } from 'node:path';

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
// The faces of every script but Latin's (Fonts/NotoSans*) go to SITE/fonts/ as they are, each fetched
// when a text first needs it (src/engine/render/Fonts.hpp): a player downloads only their script's.
const lateFont = (rel) => /^Fonts\/NotoSans[^/]*\.(ttf|otf)$/.test(rel);

rmSync(join(stage, 'assets'), { recursive: true, force: true });
mkdirSync(stage, { recursive: true });
cpSync(assets, join(stage, 'assets'), {
  recursive: true,
  filter: (src) => {
    const rel = src.slice(assets.length).replace(/^[/\\]+/, '').split('\\').join('/');
    return !rel.endsWith('README.md') && !lateFont(rel) && !packs.some((p) => rel === p || rel.startsWith(p + '/'));
  },
});
rmSync(join(site, 'fonts'), { recursive: true, force: true });
mkdirSync(join(site, 'fonts'), { recursive: true });
const fonts = readdirSync(join(assets, 'Fonts')).filter((n) => lateFont(`Fonts/${n}`)).sort();
for (const n of fonts) {
  cpSync(join(assets, 'Fonts', n), join(site, 'fonts', n));
}

const index = ['# Asset folders that come on demand (src/engine/core/AssetPacks.hpp), and their images\' sizes.'];
rmSync(join(site, 'packs'), { recursive: true, force: true });
mkdirSync(join(site, 'packs'), { recursive: true });
for (const folder of packs) {
  const file = `packs/${folder.replaceAll('/', '-')}.data`;
  const names = readdirSync(join(assets, folder)).filter((n) => statSync(join(assets, folder, n)).isFile()).sort();
  const bodiesOf = names.map((n) => readFileSync(join(assets, folder, n)));
  const head = ['flagball-pack 1', ...names.map((n, i) => `${bodiesOf[i].length} ${folder}/${n}`), '', ''].join('\n');
  writeFileSync(join(site, file), Buffer.concat([Buffer.from(head, 'utf8'), ...bodiesOf]));
  index.push(`pack ${file} ${folder}`);
  names.forEach((n, i) => {
    const size = imageSize(bodiesOf[i]);
    if (size) {
      index.push(`image ${folder}/${n} ${size[0]} ${size[1]}`);
    }
  });
}
writeFileSync(join(stage, 'assets', 'packs.txt'), index.join('\n') + '\n');
console.log(`assets staged; packs: ${packs.join(', ') || 'none'}; fonts apart: ${fonts.length}`);
