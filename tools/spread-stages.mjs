// Moves the nodes of the committed stage files whose shapes meet a neighbour's (see lib/spread-nodes.mjs)
// and writes the files back with nothing else changed. `node spread-stages.mjs [N ...]` does the
// stages named, every stage without an argument; the generator does the same as it lays a stage out.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { frameBand } from './lib/geometry.mjs';
import { spreadStage } from './lib/spread-nodes.mjs';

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
  const { stage: spread, left } = spreadStage(stage, band);
  let moved = 0;
  stage.regions.forEach((r, i) => {
    const node = spread.regions[i].node;
    if (node[0] === r.node[0] && node[1] === r.node[1]) return;
    const from = `{ "name": ${JSON.stringify(r.name)}, "node": ${JSON.stringify(r.node)},`;
    if (!text.includes(from)) throw new Error(`${f}: cannot find ${from}`);
    text = text.replace(from, `{ "name": ${JSON.stringify(r.name)}, "node": ${JSON.stringify(node)},`);
    moved++;
  });
  for (const key of ['screenSize', 'cameraPos', 'mapScale']) {
    text = text.replace(`"${key}": ${JSON.stringify(stage[key])},`, `"${key}": ${JSON.stringify(spread[key])},`);
  }
  fs.writeFileSync(file, text);
  const k = spread.mapScale[0], k0 = stage.mapScale[0];
  const names = left.map(([a, b]) => `${stage.regions[a].name} and ${stage.regions[b].name}`);
  console.log(`${f} ${stage.name}: ${moved} node(s) moved${k !== k0 ? `, map scale ${k}` : ''}${names.length ? `, still meeting: ${names.join(', ')}` : ''}`);
  if (names.length) failed = true;
}
if (failed) process.exit(1);
