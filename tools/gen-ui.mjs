// Rasterises the UI sprites drawn in tools/art/ui to assets/UI, and the app
// icon to data/icons. Each sprite keeps its SVG canvas size.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const src = path.join(here, 'art/ui');
const out = path.resolve(here, '../assets/UI');
const icons = path.resolve(here, '../data/icons');
fs.mkdirSync(out, { recursive: true });
fs.mkdirSync(icons, { recursive: true });

const files = fs.readdirSync(src).filter((f) => f.endsWith('.svg')).sort();
for (const f of files) {
  execFileSync('rsvg-convert', ['-o', path.join(out, f.replace(/\.svg$/, '.png')), path.join(src, f)]);
}
fs.copyFileSync(path.join(src, 'icon.svg'), path.join(icons, 'flagball.svg'));
execFileSync('rsvg-convert', ['-w', '256', '-h', '256', '-o', path.join(icons, 'flagball.png'), path.join(src, 'icon.svg')]);
console.log(`ui: ${files.length} sprites, app icon`);
