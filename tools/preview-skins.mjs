// Contact sheet of the skin catalogue, layered the way a node is drawn
// (body, eyes, mouth, hat): `node tools/preview-skins.mjs OUT.png`.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const assets = path.resolve(here, '../assets');
const out = process.argv[2];
if (!out) {
  console.error('usage: node preview-skins.mjs OUT.png');
  process.exit(2);
}
const list = (kind) => fs.readdirSync(path.join(assets, 'Skins', kind)).filter((f) => f.endsWith('.json')).sort()
  .map((f) => JSON.parse(fs.readFileSync(path.join(assets, 'Skins', kind, f), 'utf8')));
const bodies = list('Bodes'), faces = list('Faces'), hats = list('Hats'), packs = list('Packs');
const load = (rel) => JSON.parse(fs.readFileSync(path.join(assets, rel), 'utf8'));

const cell = 96, cols = 12;
const parts = [];
let row = 0;
const uri = (rel) => `data:image/png;base64,${fs.readFileSync(path.join(assets, rel)).toString('base64')}`;
const img = (rel, x, y, w, h) => `<image href="${uri(rel)}" x="${x}" y="${y}" width="${w}" height="${h}"/>`;
// A node cell: the 256x384 hat canvas sits with its lower 256x256 on the ball.
function node(x, y, body, face, hat, variant = 0) {
  const s = cell / 384 * 1.0, bx = x + (cell - 256 * s) / 2, by = y + 128 * s;
  const flag = body.flagVariants[variant] || body.flagVariants[0];
  let g = img(flag, bx, by, 256 * s, 256 * s);
  if (face) g += img(face.eyeVariants[0], bx, by, 256 * s, 256 * s) + img(face.mouthVariants[0], bx, by, 256 * s, 256 * s);
  if (hat) g += img(hat.hatVariants[0], bx, y, 256 * s, 384 * s);
  const [r, gr, b] = body.fractionColor.map((v) => Math.round(v * 255));
  g += `<rect x="${x + 4}" y="${y + cell - 10}" width="${cell - 8}" height="8" fill="rgb(${r},${gr},${b})"/>`;
  return g;
}
const place = (items, draw) => {
  items.forEach((it, i) => { parts.push(draw(it, (i % cols) * cell, (row + Math.floor(i / cols)) * cell)); });
  row += Math.ceil(items.length / cols);
};
for (let v = 0; v < 3; v++) place(bodies, (b, x, y) => node(x, y, b, null, null, v));
place(faces, (f, x, y) => node(x, y, bodies[0], f, null));
place(hats, (h, x, y) => node(x, y, bodies[1], faces[0], h));
place(packs, (p, x, y) => node(x, y, p.body ? load(p.body) : bodies[0], p.face ? load(p.face) : null, p.hat ? load(p.hat) : null));
const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${cols * cell}" height="${row * cell}"><rect width="100%" height="100%" fill="#dfe9f3"/>${parts.join('')}</svg>`;
const tmp = out.replace(/\.png$/, '') + '.svg';
fs.writeFileSync(tmp, svg);
execFileSync('rsvg-convert', ['-o', out, tmp]);
fs.unlinkSync(tmp);
console.log(`wrote ${out}`);
