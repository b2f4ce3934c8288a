// Builds the skin catalogue: ball sprites for every body in every flag
// variant (assets/Flags/<variant>/<code>.webp), face and hat sprites from
// tools/art, the variant icons, and one JSON record per item under
// assets/Skins/. Items keep their number forever: append, never reorder.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { rasterise, dominantColour } from './lib/flag-colour.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const assets = path.resolve(here, '../assets');
const flagDir = path.join(here, 'node_modules/flag-icons/flags');
const art = path.join(here, 'art');

// Load order of the bodies. The first eight are picked for clearly different
// map colours (body 0 is the player's default); the rest follow.
const BODIES = [
  'br', 'tr', 'se', 'co', 'ne', 'kz', 'qa', 'ar',
  'us', 'fr', 'de', 'gb', 'it', 'es', 'jp', 'ca', 'mx', 'in', 'kr', 'no', 'fi', 'dk', 'nl', 'be',
  'ch', 'at', 'pl', 'ua', 'pt', 'gr', 'ie', 'au', 'nz', 'za', 'ng', 'eg', 'ke', 'cl', 'pe', 'th',
  'vn', 'id', 'ph', 'ma', 'cz', 'hu', 'ro', 'jm', 'gh', 'ee', 'bw',
  // Every other country and territory of the pinned flag set, in code order, after the shipped ones so
  // that no saved body id moves. The set's organisations and placeholders (eu, un, pc, xx) and its
  // regional flags are left out.
  'ad', 'ae', 'af', 'ag', 'ai', 'al', 'am', 'ao', 'aq', 'as', 'aw', 'ax', 'az', 'ba', 'bb', 'bd',
  'bf', 'bg', 'bh', 'bi', 'bj', 'bl', 'bm', 'bn', 'bo', 'bq', 'bs', 'bt', 'bv', 'by', 'bz', 'cc',
  'cd', 'cf', 'cg', 'ci', 'ck', 'cm', 'cn', 'cp', 'cr', 'cu', 'cv', 'cw', 'cx', 'cy', 'dg', 'dj',
  'dm', 'do', 'dz', 'ec', 'eh', 'er', 'et', 'fj', 'fk', 'fm', 'fo', 'ga', 'gd', 'ge', 'gf', 'gg',
  'gi', 'gl', 'gm', 'gn', 'gp', 'gq', 'gs', 'gt', 'gu', 'gw', 'gy', 'hk', 'hm', 'hn', 'hr', 'ht',
  'ic', 'il', 'im', 'io', 'iq', 'ir', 'is', 'je', 'jo', 'kg', 'kh', 'ki', 'km', 'kn', 'kp', 'kw',
  'ky', 'la', 'lb', 'lc', 'li', 'lk', 'lr', 'ls', 'lt', 'lu', 'lv', 'ly', 'mc', 'md', 'me', 'mf',
  'mg', 'mh', 'mk', 'ml', 'mm', 'mn', 'mo', 'mp', 'mq', 'mr', 'ms', 'mt', 'mu', 'mv', 'mw', 'my',
  'mz', 'na', 'nc', 'nf', 'ni', 'np', 'nr', 'nu', 'om', 'pa', 'pf', 'pg', 'pk', 'pm', 'pn', 'pr',
  'ps', 'pw', 'py', 're', 'rs', 'ru', 'rw', 'sa', 'sb', 'sc', 'sd', 'sg', 'sh', 'si', 'sj', 'sk',
  'sl', 'sm', 'sn', 'so', 'sr', 'ss', 'st', 'sv', 'sx', 'sy', 'sz', 'tc', 'td', 'tf', 'tg', 'tj',
  'tk', 'tl', 'tm', 'tn', 'to', 'tt', 'tv', 'tw', 'tz', 'ug', 'um', 'uy', 'uz', 'va', 'vc', 've',
  'vg', 'vi', 'vu', 'wf', 'ws', 'xk', 'ye', 'yt', 'zm', 'zw',
];
// Flag variants, in load order; `all` false means only the first bodies get it.
const VARIANTS = [
  { name: 'ball', all: true },
  { name: 'pixel', all: true },
  { name: 'vintage', all: false },
];
const VINTAGE_BODIES = 24;
// The name the shop shows and searches for each body: the country's name in the flag set.
const countryNames = new Map(
  JSON.parse(fs.readFileSync(path.join(here, 'node_modules/flag-icons/country.json'), 'utf8')).map((c) => [c.code, c.name]),
);
const bodyName = (code) => {
  const name = countryNames.get(code);
  if (!name) throw new Error(`flag set has no name for body "${code}"`);
  return name;
};
const FACES = ['happy', 'calm', 'angry', 'sleepy', 'wink', 'surprised', 'cool', 'starry', 'love'];
const HATS = ['none', 'crown', 'cap', 'tophat', 'cowboy', 'party', 'beanie', 'viking', 'chef', 'pirate', 'witch', 'propeller'];
// Shop names of the drawings that are not simply their file name in capitals.
const ART_NAMES = { none: 'No hat', tophat: 'Top hat', cowboy: 'Cowboy hat', party: 'Party hat', viking: 'Viking helmet', chef: 'Chef hat', pirate: 'Pirate hat', witch: 'Witch hat', propeller: 'Propeller cap' };
const artName = (name) => ART_NAMES[name] ?? name[0].toUpperCase() + name.slice(1);
const PACKS = [
  { name: 'carnival', body: 'br', hat: 'party', face: 'happy' },
  { name: 'royal', body: 'gb', hat: 'crown', face: 'calm' },
  { name: 'frontier', body: 'us', hat: 'cowboy', face: 'wink' },
  { name: 'raider', body: 'no', hat: 'viking', face: 'angry' },
  { name: 'bistro', body: 'fr', hat: 'chef', face: null },
];

const pad = (i) => String(i).padStart(3, '0');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'flagball-skins-'));

function svgToPng(svg, out, width, height) {
  const file = path.join(tmp, 'in.svg');
  fs.writeFileSync(file, svg);
  fs.mkdirSync(path.dirname(out), { recursive: true });
  const args = ['-o', out];
  if (width) args.push('-w', String(width), '-h', String(height));
  execFileSync('rsvg-convert', [...args, file]);
}

// Flags are most of the download: lossy WebP at a quality that keeps their edges and small print
// (a third of the PNG's size), the alpha of the ball's rim kept exactly.
function svgToWebp(svg, out) {
  const png = path.join(tmp, 'flag.png');
  svgToPng(svg, png);
  fs.mkdirSync(path.dirname(out), { recursive: true });
  execFileSync('cwebp', ['-quiet', '-q', '90', '-alpha_q', '100', '-m', '6', png, '-o', out]);
}

function resetDir(dir, pattern) {
  fs.mkdirSync(dir, { recursive: true });
  for (const f of fs.readdirSync(dir)) if (pattern.test(f)) fs.unlinkSync(path.join(dir, f));
}

const writeJson = (file, value) => {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, JSON.stringify(value, null, 2) + '\n');
};

// --- ball sprites -------------------------------------------------------

const C = 128, R = 116;
const shading = `
  <defs>
    <radialGradient id="shade" cx="0.42" cy="0.36" r="0.68">
      <stop offset="0.55" stop-color="#000" stop-opacity="0"/>
      <stop offset="1" stop-color="#000" stop-opacity="0.38"/>
    </radialGradient>
    <radialGradient id="gloss" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0" stop-color="#fff" stop-opacity="0.75"/>
      <stop offset="1" stop-color="#fff" stop-opacity="0"/>
    </radialGradient>
    <clipPath id="ball"><circle cx="${C}" cy="${C}" r="${R}"/></clipPath>
  </defs>`;
const overlay = `
  <circle cx="${C}" cy="${C}" r="${R}" fill="url(#shade)"/>
  <ellipse cx="92" cy="72" rx="46" ry="30" transform="rotate(-30 92 72)" fill="url(#gloss)"/>
  <circle cx="${C}" cy="${C}" r="${R}" fill="none" stroke="#1b1d2a" stroke-width="7"/>`;

function ballSvg(content, extraDefs = '') {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">${shading}${extraDefs}
  <g clip-path="url(#ball)">${content}</g>${overlay}
</svg>`;
}

const dataUri = (file) => `data:image/svg+xml;base64,${fs.readFileSync(file).toString('base64')}`;
const flagImage = (file, filter = '') =>
  `<image x="${C - R}" y="${C - R}" width="${2 * R}" height="${2 * R}" preserveAspectRatio="none" href="${dataUri(file)}"${filter}/>`;

function pixelFlag(file) {
  const n = 12, png = rasterise(file, n, n), cell = (2 * R) / n;
  let rects = '';
  for (let y = 0; y < n; y++) for (let x = 0; x < n; x++) {
    const i = (y * n + x) * 4;
    const hex = [0, 1, 2].map((k) => png.data[i + k].toString(16).padStart(2, '0')).join('');
    rects += `<rect x="${(C - R + x * cell).toFixed(2)}" y="${(C - R + y * cell).toFixed(2)}" width="${(cell + 0.4).toFixed(2)}" height="${(cell + 0.4).toFixed(2)}" fill="#${hex}"/>`;
  }
  // Thin grid lines sell the blocky look.
  let grid = '';
  for (let k = 1; k < n; k++) {
    const p = (C - R + k * cell).toFixed(2);
    grid += `<line x1="${p}" y1="0" x2="${p}" y2="256"/><line x1="0" y1="${p}" x2="256" y2="${p}"/>`;
  }
  return `${rects}<g stroke="#000" stroke-opacity="0.12" stroke-width="1.5">${grid}</g>`;
}

const vintageDefs = `
  <filter id="sepia" color-interpolation-filters="sRGB">
    <feColorMatrix type="matrix" values="0.39 0.77 0.19 0 0.04  0.35 0.69 0.17 0 0.02  0.27 0.53 0.13 0 0  0 0 0 1 0"/>
  </filter>
  <radialGradient id="vignette" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0.6" stop-color="#5a3a12" stop-opacity="0"/>
    <stop offset="1" stop-color="#5a3a12" stop-opacity="0.55"/>
  </radialGradient>`;

function variantContent(variant, file) {
  if (variant === 'ball') return { body: flagImage(file), defs: '' };
  if (variant === 'pixel') return { body: pixelFlag(file), defs: '' };
  return {
    body: `${flagImage(file, ' filter="url(#sepia)"')}<circle cx="${C}" cy="${C}" r="${R}" fill="url(#vignette)"/>`,
    defs: vintageDefs,
  };
}

// A made-up tricolour stands for "every flag" on the variant icons.
const sampleFlag = path.join(tmp, 'sample.svg');
fs.writeFileSync(sampleFlag, `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
  <rect width="512" height="171" fill="#2f80ed"/><rect y="171" width="512" height="171" fill="#f2c94c"/><rect y="341" width="512" height="171" fill="#eb5757"/>
  <circle cx="256" cy="256" r="70" fill="#fff"/></svg>`);

resetDir(path.join(assets, 'Skins/Bodes'), /\.json$/);
for (const v of VARIANTS) resetDir(path.join(assets, 'Flags', v.name), /\.(png|webp)$/);
BODIES.forEach((code, i) => {
  const square = path.join(flagDir, '1x1', `${code}.svg`);
  const wide = path.join(flagDir, '4x3', `${code}.svg`);
  const slots = VARIANTS.map((v) => {
    if (!v.all && i >= VINTAGE_BODIES) return null;
    const { body, defs } = variantContent(v.name, square);
    const rel = `Flags/${v.name}/${code}.webp`;
    svgToWebp(ballSvg(body, defs), path.join(assets, rel));
    return rel;
  });
  writeJson(path.join(assets, 'Skins/Bodes', `${pad(i)}_${code}.json`), {
    name: bodyName(code),
    showIfLocked: true,
    fractionColor: dominantColour(rasterise(wide, 96, 72)),
    flagVariants: slots,
  });
});

resetDir(path.join(assets, 'Skins/FlagVariants'), /\.json$/);
VARIANTS.forEach((v, i) => {
  const { body, defs } = variantContent(v.name, sampleFlag);
  svgToPng(ballSvg(body, defs), path.join(assets, `UI/variant_${v.name}.png`), 128, 128);
  writeJson(path.join(assets, 'Skins/FlagVariants', `${pad(i)}_${v.name}.json`), { showIfLocked: true, icon: `UI/variant_${v.name}.png` });
});

// --- faces and hats, drawn in tools/art ------------------------------------

resetDir(path.join(assets, 'Faces'), /\.png$/);
resetDir(path.join(assets, 'Skins/Faces'), /\.json$/);
FACES.forEach((name, i) => {
  for (const part of ['eyes', 'mouth']) {
    svgToPng(fs.readFileSync(path.join(art, 'faces', `${part}_${name}.svg`), 'utf8'), path.join(assets, 'Faces', `${part}_${name}.png`));
  }
  writeJson(path.join(assets, 'Skins/Faces', `${pad(i)}_${name}.json`), {
    name: artName(name),
    showIfLocked: true,
    eyeVariants: [`Faces/eyes_${name}.png`],
    mouthVariants: [`Faces/mouth_${name}.png`],
  });
});

resetDir(path.join(assets, 'Hats'), /\.png$/);
resetDir(path.join(assets, 'Skins/Hats'), /\.json$/);
HATS.forEach((name, i) => {
  svgToPng(fs.readFileSync(path.join(art, 'hats', `${name}.svg`), 'utf8'), path.join(assets, 'Hats', `${name}.png`));
  writeJson(path.join(assets, 'Skins/Hats', `${pad(i)}_${name}.json`), {
    name: artName(name),
    showIfLocked: true,
    hatVariants: [`Hats/${name}.png`],
  });
});

resetDir(path.join(assets, 'Skins/Packs'), /\.json$/);
const itemPath = (kind, list, key) => {
  if (key === null) return null;
  const i = list.indexOf(key);
  if (i < 0) throw new Error(`pack names unknown ${kind} "${key}"`);
  return `Skins/${kind}/${pad(i)}_${key}.json`;
};
PACKS.forEach((p, i) => {
  writeJson(path.join(assets, 'Skins/Packs', `${pad(i)}_${p.name}.json`), {
    body: itemPath('Bodes', BODIES, p.body),
    hat: itemPath('Hats', HATS, p.hat),
    face: itemPath('Faces', FACES, p.face),
  });
});

fs.rmSync(tmp, { recursive: true });
console.log(`skins: ${BODIES.length} bodies, ${VARIANTS.length} flag variants, ${FACES.length} faces, ${HATS.length} hats, ${PACKS.length} packs`);
