// The colour that stands for a flag on the map: the most common colour of
// its pixels once white, near-white and black are set aside.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { PNG } from 'pngjs';

export function rasterise(svgFile, width, height) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'flagball-'));
  const out = path.join(tmp, 'f.png');
  execFileSync('rsvg-convert', ['-w', String(width), '-h', String(height), '-o', out, svgFile]);
  const png = PNG.sync.read(fs.readFileSync(out));
  fs.rmSync(tmp, { recursive: true });
  return png;
}

export function dominantColour(png) {
  const buckets = new Map();
  const d = png.data;
  for (let i = 0; i < d.length; i += 4) {
    if (d[i + 3] < 200) continue;
    const r = d[i], g = d[i + 1], b = d[i + 2];
    const max = Math.max(r, g, b), min = Math.min(r, g, b);
    if (max < 60) continue; // black
    if (min > 215 || (min > 180 && max - min < 30)) continue; // white and near-white
    const key = ((r >> 5) << 6) | ((g >> 5) << 3) | (b >> 5);
    let e = buckets.get(key);
    if (!e) buckets.set(key, (e = { key, n: 0, r: 0, g: 0, b: 0 }));
    e.n++; e.r += r; e.g += g; e.b += b;
  }
  if (!buckets.size) return [0.5, 0.5, 0.5, 1];
  const top = [...buckets.values()].sort((a, b) => b.n - a.n || a.key - b.key)[0];
  const c = (v) => Math.round((v / top.n / 255) * 1000) / 1000;
  return [c(top.r), c(top.g), c(top.b), 1];
}
