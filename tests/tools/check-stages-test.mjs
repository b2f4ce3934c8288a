// The stage checker (tools/check-stages.mjs) against outlines no screen can show: a region of 100,000
// points, a stage whose regions together hold too many, and land of 100,000 points are refused with
// the budget named (promptly: the point count comes before the checks that cost its square); two nodes
// whose drawings meet are refused, and so is a stronghold where a fraction starts; the shipped stages pass.
//   node tests/tools/check-stages-test.mjs        (plain node, no packages; CTest runs it)
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const checker = join(root, 'tools', 'check-stages.mjs');
const shipped = join(root, 'assets');

// A circle of n points round a centre, counter-clockwise.
const circle = ([cx, cy], radius, n) =>
  Array.from({ length: n }, (_, i) => [cx + radius * Math.cos((2 * Math.PI * i) / n), cy + radius * Math.sin((2 * Math.PI * i) / n)]);
// The same ring with points added along its edges, n in all.
function densified(ring, n) {
  const out = [];
  const per = Math.floor(n / ring.length);
  ring.forEach((a, i) => {
    const b = ring[(i + 1) % ring.length];
    const extra = per + (i < n - per * ring.length ? 1 : 0);
    for (let k = 0; k < extra; k++) out.push([a[0] + ((b[0] - a[0]) * k) / extra, a[1] + ((b[1] - a[1]) * k) / extra]);
  });
  return out;
}

// name | the stage file changed | what the checker must say
const cases = [
  ['a region of 100,000 points', '000.json', (s) => {
    s.regions[0].outline = [densified(s.regions[0].outline[0], 100000)];
  }, /region 0 "[^"]*": 100000 outline points, keep it under 500/],
  ['regions over the stage budget together', '029.json', (s) => {
    for (const r of s.regions) r.outline = r.outline.map((ring) => densified(ring, Math.max(ring.length, Math.floor(490 / r.outline.length))));
  }, /outline points in all, keep them under 4000/],
  ['land of 100,000 points', '000.json', (s) => {
    s.land = [circle([0, 0], 50, 100000)];
  }, /land holds 100000 points, keep it under 3000/],
  ['a stronghold on a start region', '000.json', (s) => {
    s.regions[s.fractionPosition[1]].units = 30;
  }, /a start region cannot be a stronghold/],
  ['a node whose hat reaches up into the count badge of the node above', '000.json', (s) => {
    const k = s.mapScale[0];
    s.regions[1].node = [s.regions[0].node[0] + 0.3 / k, s.regions[0].node[1] - 1.4 / k];
  }, /: their balls, hats or count badges meet/],
];

let failed = 0;
const run = (assets) => spawnSync(process.execPath, [checker, assets], { encoding: 'utf8', timeout: 60000 });
const base = mkdtempSync(join(tmpdir(), 'flagball-check-stages-'));
try {
  const good = run(shipped);
  if (good.status !== 0) {
    failed++;
    console.log(`FAIL  the shipped stages: ${good.stderr}`);
  }
  cases.forEach(([name, file, change, want], i) => {
    const assets = join(base, String(i));
    cpSync(join(shipped, 'stages'), join(assets, 'stages'), { recursive: true });
    for (const f of ['scene_look.json', 'balance.json']) cpSync(join(shipped, f), join(assets, f));
    const path = join(assets, 'stages', file);
    const stage = JSON.parse(readFileSync(path, 'utf8'));
    change(stage);
    writeFileSync(path, JSON.stringify(stage));
    const r = run(assets);
    if (r.status !== 1 || !want.test(r.stderr)) {
      failed++;
      console.log(`FAIL  ${name}: exit ${r.status}${r.error ? ` (${r.error.code})` : ''}, said: ${(r.stderr || '').slice(0, 400)}`);
    }
  });
} finally {
  rmSync(base, { recursive: true, force: true });
}
console.log(failed ? `stage checker test failed: ${failed} case(s)` : 'stage checker test passed');
process.exit(failed ? 1 : 0);
