// Validates assets/stages/*.json and assets/balance.json; exits non-zero
// with one line per problem. Plain Node, no packages, so CI runs it bare.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkStage, checkCatalogue } from './lib/stage-rules.mjs';
import { frameBand } from './lib/geometry.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const assets = path.resolve(process.argv[2] || path.join(here, '../assets'));
const stageDir = path.join(assets, 'stages');
const problems = [];

const readJson = (file) => {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    problems.push(`${path.relative(assets, file)}: ${e.message}`);
    return null;
  }
};

const look = readJson(path.join(assets, 'scene_look.json'));
const framed = look && Array.isArray(look.mapBand) && Array.isArray(look.mapNodeExtent) && Array.isArray(look.landShadowOffset) && typeof look.mapMargin === 'number';
const band = framed ? frameBand(look) : null;
if (look && !band) problems.push('scene_look.json: the framing needs "mapBand", "mapMargin", "mapNodeExtent" and "landShadowOffset"');
const files = fs.existsSync(stageDir) ? fs.readdirSync(stageDir).filter((f) => f.endsWith('.json')).sort() : [];
files.forEach((f, i) => {
  const expected = `${String(i).padStart(3, '0')}.json`;
  if (f !== expected) problems.push(`stages/${f}: expected ${expected} (stage files are numbered without gaps from 000)`);
});
const stages = [];
for (const [level, f] of files.entries()) {
  const stage = readJson(path.join(stageDir, f));
  if (!stage) continue;
  for (const e of checkStage(stage, band, level)) problems.push(`stages/${f}: ${e}`);
  stages.push(stage);
}
const balance = readJson(path.join(assets, 'balance.json'));
for (const e of checkCatalogue(stages, balance)) problems.push(e);

if (problems.length) {
  for (const p of problems) console.error(p);
  console.error(`stage check failed: ${problems.length} problem(s)`);
  process.exit(1);
}
console.log(`stage check passed: ${stages.length} stages, ${balance.levels.length} balance records`);
