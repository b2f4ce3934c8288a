// Writes assets/balance.json: one opponent tuning record per stage, ramping
// from a gentle tutorial to quick, aggressive opponents on the last maps.
// Each record's EnemyCount mirrors its stage's number of computer starts.
// The fields tools/balance-ramp.json lists (written by tools/balance-lab --tune, one value per
// record) replace the formula's: the opponents' start units and reaction time are tuned by playing.
// tools/balance-strategies.json names the computers' plan per level (as players count them, 1 the
// tutorial): one name for every computer of the level, or a list with one per computer. The ramp may
// also set the plans' numbers (the knobs of tools/lib/stage-rules.mjs); a null there keeps the game's
// default for that record.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { STRATEGY_KNOBS } from './lib/stage-rules.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const assets = path.resolve(here, '../assets');
const stageFiles = fs.readdirSync(path.join(assets, 'stages')).filter((f) => /^\d{3}\.json$/.test(f)).sort();
const computers = stageFiles.map((f) => JSON.parse(fs.readFileSync(path.join(assets, 'stages', f), 'utf8')).fractionPosition.length - 1);
const count = Math.max(30, stageFiles.length);
const r2 = (v) => Math.round(v * 100) / 100;
const rampFile = path.join(here, 'balance-ramp.json');
const ramp = fs.existsSync(rampFile) ? JSON.parse(fs.readFileSync(rampFile, 'utf8')) : {};
// The first ramp climbs over the first 32 levels; the levels after it climb again up to level 100,
// from opponents a little above the middle of the first ramp to quick, aggressive ones, while the maps,
// the number of computers and their plans carry more of the challenge.
const FIRST_RAMP = 32;
const SECOND_RAMP_END = 99;

const levels = [];
for (let i = 0; i < count; i++) {
  const first = i < FIRST_RAMP;
  const t = first ? i / (FIRST_RAMP - 1) : Math.min(1, (i - FIRST_RAMP) / (SECOND_RAMP_END - FIRST_RAMP));
  // Every fifth level is a breather: the map grows, the opponents ease off a little.
  const ease = i > 0 && i % 5 === 0 ? 0.06 : 0;
  levels.push(first ? {
    EnemyAgression: i === 0 ? 0.15 : r2(0.25 + 0.5 * t - ease),
    EnemyToPlayerAgression: i === 0 ? 0.05 : r2(0.12 + 0.58 * t - ease),
    EnemyReaction: i === 0 ? 3 : r2(2.8 - 1.6 * t + ease * 2),
    EnemyStartUnits: Math.round(8 * t),
    EnemyGrowLevel: Math.floor(4 * t),
    EnemyCount: computers[i] ?? computers[computers.length - 1],
    // Every level can be lost; the opening ones stay forgiving through their low aggression.
    CanKillPlayer: true,
  } : {
    EnemyAgression: r2(0.45 + 0.3 * t - ease),
    EnemyToPlayerAgression: r2(0.35 + 0.35 * t - ease),
    EnemyReaction: r2(2 - t + ease * 2),
    EnemyStartUnits: Math.round(6 + 18 * t),
    EnemyGrowLevel: 2 + Math.floor(2 * t),
    EnemyCount: computers[i] ?? computers[computers.length - 1],
    CanKillPlayer: true,
  });
}
for (const [field, values] of Object.entries(ramp)) {
  if (!(field in levels[0] || field === 'EnemyProduction' || STRATEGY_KNOBS.includes(field)) || !Array.isArray(values) || values.length !== levels.length) {
    throw new Error(`balance-ramp.json: ${field} needs one value for each of the ${levels.length} records`);
  }
  values.forEach((v, i) => { if (v !== null) levels[i][field] = v; });
}
const plansFile = path.join(here, 'balance-strategies.json');
const plans = fs.existsSync(plansFile) ? JSON.parse(fs.readFileSync(plansFile, 'utf8')).levels : {};
for (const [level, plan] of Object.entries(plans)) {
  const record = levels[Number(level) - 1];
  if (!record) throw new Error(`balance-strategies.json: no record for level ${level}`);
  if (Array.isArray(plan)) record.Strategies = plan;
  else record.Strategy = plan;
}
const body = levels.map((l) => '    ' + JSON.stringify(l)).join(',\n');
fs.writeFileSync(path.join(assets, 'balance.json'), `{\n  "levels": [\n${body}\n  ]\n}\n`);
console.log(`balance.json: ${levels.length} records`);
