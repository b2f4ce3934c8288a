// Moves the nodes of the committed stage files whose shapes meet a neighbour's (see lib/spread-nodes.mjs)
// and writes the files back with nothing else changed. `node spread-stages.mjs [N ...]` does the
// stages named, every stage without an argument; the generator does the same as it lays a stage out.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { regionPole, round3, fitCamera, frameBand } from './lib/geometry.mjs';
import { requiredClearance } from './lib/stage-rules.mjs';
import { spreadNodes } from './lib/spread-nodes.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dir = path.join(here, '../assets/stages');
const wanted = process.argv.slice(2).map(Number);
let failed = false;
const band = frameBand(JSON.parse(fs.readFileSync(path.join(here, '../assets/scene_look.json'), 'utf8')));
for (const f of fs.readdirSync(dir).filter((f) => /^\d{3}\.json$/.test(f)).sort()) {
  if (wanted.length && !wanted.includes(Number(f.slice(0, 3)))) continue;
  const file = path.join(dir, f);
  let text = fs.readFileSync(file, 'utf8');
  const stage = JSON.parse(text);
  const cosTilt = Math.cos((stage.cameraAngle[0] * Math.PI) / 180);
  // At the stage's own scale first; where the regions are too small for their nodes there, the map
  // grows in steps of a tenth (the camera then frames it again, and the game zooms in where that
  // leaves its counts too small to read).
  const k0 = stage.mapScale[0];
  let k = k0, nodes, left;
  for (let grow = 0; grow <= 6; grow++) {
    k = round3(k0 * (1 + grow / 10));
    const regions = stage.regions.map((r) => r.outline.map((ring) => ring.map(([x, y]) => [x * k, y * k])));
    const poles = regions.map((rings) => regionPole(rings, 0.005));
    const need = poles.map((p) => requiredClearance(p.d) + 0.01);
    nodes = stage.regions.map((r) => [r.node[0] * k, r.node[1] * k]);
    ({ left } = spreadNodes(nodes, regions, need, poles, cosTilt));
    if (!left.length) break;
  }
  let moved = 0;
  stage.regions.forEach((r, i) => {
    const node = [round3(nodes[i][0] / k), round3(nodes[i][1] / k)];
    if (node[0] === r.node[0] && node[1] === r.node[1]) return;
    const from = `{ "name": ${JSON.stringify(r.name)}, "node": ${JSON.stringify(r.node)},`;
    if (!text.includes(from)) throw new Error(`${f}: cannot find ${from}`);
    text = text.replace(from, `{ "name": ${JSON.stringify(r.name)}, "node": ${JSON.stringify(node)},`);
    moved++;
  });
  // The camera frames the map again: what the nodes show is part of what it fits.
  const placed = { ...stage, mapScale: [k, k, k], regions: stage.regions.map((r, i) => ({ ...r, node: [round3(nodes[i][0] / k), round3(nodes[i][1] / k)] })) };
  const cam = fitCamera(placed, band);
  text = text.replace(`"screenSize": ${JSON.stringify(stage.screenSize)},`, `"screenSize": ${JSON.stringify(cam.screenSize)},`)
    .replace(`"cameraPos": ${JSON.stringify(stage.cameraPos)},`, `"cameraPos": ${JSON.stringify(cam.cameraPos)},`)
    .replace(`"mapScale": ${JSON.stringify(stage.mapScale)},`, `"mapScale": ${JSON.stringify([k, k, k])},`);
  fs.writeFileSync(file, text);
  const names = left.map(([a, b]) => `${stage.regions[a].name} and ${stage.regions[b].name}`);
  console.log(`${f} ${stage.name}: ${moved} node(s) moved${k !== k0 ? `, map scale ${k}` : ''}${names.length ? `, still meeting: ${names.join(', ')}` : ''}`);
  if (names.length) failed = true;
}
if (failed) process.exit(1);
