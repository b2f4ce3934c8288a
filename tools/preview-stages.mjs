// Renders every stage as the battle camera frames it on a 540x960 portrait
// screen: usage `node tools/preview-stages.mjs OUTDIR`. Needs rsvg-convert.
// Grey bands mark the HUD (top) and the ad banner (bottom), each with the framing margin.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { toView, frameBand, ASPECT, NODE_DIAMETER } from './lib/geometry.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const stageDir = path.resolve(here, '../assets/stages');
const band = frameBand(JSON.parse(fs.readFileSync(path.resolve(here, '../assets/scene_look.json'), 'utf8')));
const outDir = process.argv[2];
if (!outDir) {
  console.error('usage: node preview-stages.mjs OUTDIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const W = 540, H = 960;
const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
// Pastel hues spread by the golden angle so neighbours rarely match.
const pastel = (i) => `hsl(${(i * 137.508) % 360}, 65%, 78%)`;

function render(stage) {
  const h = 2 * stage.screenSize, w = h * ASPECT;
  const px = (wx, wy) => {
    const [vx, vy] = toView(stage, wx, wy);
    return [(vx / w + 0.5) * W, (0.5 - vy / h) * H];
  };
  const s = stage.mapScale[0];
  const out = [];
  out.push(`<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${H}" viewBox="0 0 ${W} ${H}">`);
  out.push(`<rect width="${W}" height="${H}" fill="#dfe9f3"/>`);
  const ring = (r) => 'M' + r.map(([x, y]) => px(x * s, y * s).map((v) => v.toFixed(1)).join(',')).join('L') + 'Z';
  if (stage.land) out.push(`<path d="${(stage.land || []).map(ring).join('')}" fill="#b5c4bd" stroke="#95a8a8" stroke-width="0.6"/>`);
  stage.regions.forEach((r, i) => {
    const d = r.outline.map((ring) => 'M' + ring.map(([x, y]) => px(x * s, y * s).map((v) => v.toFixed(1)).join(',')).join('L') + 'Z').join('');
    out.push(`<path d="${d}" fill="${pastel(i)}" stroke="#2b3340" stroke-width="1.2" stroke-linejoin="round"/>`);
  });
  const rPx = (NODE_DIAMETER / 2 / w) * W;
  const starts = new Map(stage.fractionPosition.map((idx, k) => [idx, k]));
  stage.regions.forEach((r, i) => {
    const [x, y] = px(r.node[0] * s, r.node[1] * s);
    out.push(`<circle cx="${x.toFixed(1)}" cy="${y.toFixed(1)}" r="${rPx.toFixed(1)}" fill="#ffffff" fill-opacity="0.85" stroke="#2b3340" stroke-width="1.5"/>`);
    // A stronghold shows what it holds.
    if (r.units) out.push(`<text x="${x.toFixed(1)}" y="${(y + 5).toFixed(1)}" font-family="DejaVu Sans" font-weight="bold" font-size="14" text-anchor="middle" fill="#5a4a12">${r.units}</text>`);
    if (starts.has(i)) {
      const player = starts.get(i) === 0;
      out.push(`<circle cx="${x.toFixed(1)}" cy="${y.toFixed(1)}" r="${(rPx + 4).toFixed(1)}" fill="none" stroke="${player ? '#1fa84a' : '#d8342c'}" stroke-width="4"/>`);
      out.push(`<text x="${x.toFixed(1)}" y="${(y + 5).toFixed(1)}" font-family="DejaVu Sans" font-weight="bold" font-size="14" text-anchor="middle" fill="${player ? '#1fa84a' : '#d8342c'}">${player ? 'P' : 'C' + starts.get(i)}</text>`);
    }
    out.push(`<text x="${x.toFixed(1)}" y="${(y + rPx + 13).toFixed(1)}" font-family="DejaVu Sans" font-size="11" text-anchor="middle" fill="#1b1f27" stroke="#ffffff" stroke-width="2.5" paint-order="stroke">${esc(r.name)}</text>`);
  });
  out.push(`<rect y="0" width="${W}" height="${((1 - band.top) * H).toFixed(1)}" fill="#000" fill-opacity="0.18"/>`);
  out.push(`<rect y="${((1 - band.bottom) * H).toFixed(1)}" width="${W}" height="${(band.bottom * H).toFixed(1)}" fill="#000" fill-opacity="0.18"/>`);
  out.push(`<text x="10" y="24" font-family="DejaVu Sans" font-weight="bold" font-size="18" fill="#1b1f27">${esc(stage.name)} · ${stage.regions.length} regions · size ${stage.screenSize} · tilt ${stage.cameraAngle[0]}°</text>`);
  out.push('</svg>');
  return out.join('\n');
}

const files = fs.readdirSync(stageDir).filter((f) => /^\d{3}\.json$/.test(f)).sort();
for (const f of files) {
  const stage = JSON.parse(fs.readFileSync(path.join(stageDir, f), 'utf8'));
  const svg = path.join(outDir, f.replace('.json', '.svg'));
  fs.writeFileSync(svg, render(stage));
  execFileSync('rsvg-convert', ['-o', svg.replace('.svg', '.png'), svg]);
  fs.unlinkSync(svg);
}
console.log(`rendered ${files.length} stages to ${outDir}`);
