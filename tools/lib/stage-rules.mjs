// Every rule a stage file has to satisfy. The generator runs these while it
// lays a stage out and the checker runs them again on the committed files, so
// both agree on what "fits the screen" means.
import {
  signedArea, bbox, clearance, regionPole, selfCrossings, toView, toScreenShare, mapViewBox, ASPECT,
  BAND_BOTTOM, BAND_TOP, NODE_DIAMETER, MIN_NODE_SPACING, footprintOverlap,
} from './geometry.mjs';

export const STAGE_KEYS = ['name', 'screenSize', 'cameraPos', 'cameraAngle', 'mapScale', 'regions', 'fractionPosition'];
export const OPTIONAL_STAGE_KEYS = ['land'];
export const REGION_KEYS = ['name', 'node', 'outline'];
// A stronghold: a region whose node holds more than 10 while neutral, at the start and at most.
export const OPTIONAL_REGION_KEYS = ['units'];
export const MAX_NEUTRAL_UNITS = 50;
export const BALANCE_KEYS = ['EnemyAgression', 'EnemyToPlayerAgression', 'EnemyReaction', 'EnemyStartUnits', 'EnemyGrowLevel', 'EnemyCount', 'CanKillPlayer'];
// A record may name the computers' plan: one for all (Strategy) or one per computer (Strategies), and
// set the plans' numbers (each a non-negative number; counts whole).
export const STRATEGY_KNOBS = ['MostSenders', 'PressureSenders', 'PressureStartSeconds', 'PressureRampSeconds', 'EmptiedCount', 'EmptiedDrop', 'HelperCount', 'OpeningGraceSeconds'];
// EnemyProduction: units per second the computers' nodes grow (1 when absent).
export const OPTIONAL_BALANCE_KEYS = ['Strategy', 'Strategies', 'EnemyProduction', ...STRATEGY_KNOBS];
export const STRATEGIES = ['gather', 'defend', 'ambush', 'pressure'];

export const MAX_TILT = 12;
export const TEACHING_STAGES = 10;
export const LATE_BAND_MEAN = 12;
export const SIDE_MARGIN = 0.02;      // layout: hard limit; the layout aims at 5 %
export const MIN_WIDTH_FILL = 0.85;   // layout: share of the screen width the map spans...
export const MIN_HEIGHT_FILL = 0.70;  // ...unless a tall map spans this share of the height
export const FRAME_FILL = 0.99;       // framing: share of the band the map spans on its limiting axis
export const FRAME_CENTRING = 0.01;   // framing: largest difference between opposite gaps (screen share)
export const START_SPREAD = 0.4;      // player to computer start, share of the map diagonal...
export const LATE_START_SPREAD = 0.2; // ...and past the early levels, where a map may ring the player
export const EARLY_LEVELS = 30;
// Point budgets: a screen shows no more detail than this, and the checks below cost the square of a
// ring's points, so an outline over budget is refused before they run.
export const MAX_POINTS_PER_REGION = 500;
export const MAX_POINTS_PER_STAGE = 4000; // every region's outline together
export const MAX_LAND_POINTS = 3000;   // the land drawn around a stage, all pieces together

const isNum = (v) => typeof v === 'number' && Number.isFinite(v);
const isVec = (v, n) => Array.isArray(v) && v.length === n && v.every(isNum);

// Clearance a node needs from its region border, in world units: a fixed
// margin, relaxed for regions too small to offer it.
export function requiredClearance(poleRadiusWorld) {
  return Math.min(0.2, 0.5 * poleRadiusWorld);
}

export function computerCount(stage) {
  return Array.isArray(stage.fractionPosition) ? stage.fractionPosition.length - 1 : 0;
}

// Distance a computer start keeps from the player's on a level (0-based): a share of the map
// diagonal, or most of the widest node span when the map is too compact.
export function startSpreadNeeded(nodes, diag, level = 0) {
  let span = 0;
  for (let a = 0; a < nodes.length; a++) for (let b = a + 1; b < nodes.length; b++) {
    span = Math.max(span, Math.hypot(nodes[a][0] - nodes[b][0], nodes[a][1] - nodes[b][1]));
  }
  return Math.min((level < EARLY_LEVELS ? START_SPREAD : LATE_START_SPREAD) * diag, 0.75 * span);
}

// Returns a list of messages; empty when the stage is fine. With a framing band (frameBand of the
// scene look) the camera must fill that band with the map; without one only the layout's own band is
// checked (the generator's layout pass, before it frames the camera). `level` (0-based) sets how far
// the computers start from the player.
export function checkStage(stage, frame = null, level = 0) {
  const errors = [];
  const err = (m) => errors.push(m);
  if (typeof stage !== 'object' || stage === null || Array.isArray(stage)) return ['not a JSON object'];
  const keys = Object.keys(stage);
  for (const k of STAGE_KEYS) if (!keys.includes(k)) err(`missing key "${k}"`);
  for (const k of keys) if (!STAGE_KEYS.includes(k) && !OPTIONAL_STAGE_KEYS.includes(k)) err(`unknown key "${k}"`);
  if (errors.length) return errors;

  if (typeof stage.name !== 'string' || !stage.name.trim()) err('name must be a non-empty string');
  if (!isNum(stage.screenSize) || stage.screenSize <= 0) err('screenSize must be a positive number');
  if (!isVec(stage.cameraPos, 3) || stage.cameraPos[2] !== -10) err('cameraPos must be [x, y, -10]');
  if (!isVec(stage.cameraAngle, 3) || stage.cameraAngle[1] !== 0 || stage.cameraAngle[2] !== 0 ||
      stage.cameraAngle[0] < 0 || stage.cameraAngle[0] > MAX_TILT) err(`cameraAngle must be [ax, 0, 0] with 0 <= ax <= ${MAX_TILT}`);
  if (!isVec(stage.mapScale, 3) || !stage.mapScale.every((v) => v > 0) ||
      stage.mapScale[0] !== stage.mapScale[1]) err('mapScale must be three positive numbers with equal x and y');
  if (!Array.isArray(stage.regions) || stage.regions.length < 2) err('regions must list at least two regions');
  if (errors.length) return errors;

  const scale = stage.mapScale[0];
  const names = new Set();
  const worldRegions = [];
  let malformed = false;
  let stagePoints = 0;
  stage.regions.forEach((r, i) => {
    const label = `region ${i} "${r && r.name}"`;
    const rk = r && typeof r === 'object' ? Object.keys(r) : [];
    if (REGION_KEYS.some((k) => !rk.includes(k)) || rk.some((k) => !REGION_KEYS.includes(k) && !OPTIONAL_REGION_KEYS.includes(k))) {
      err(`${label}: keys must be ${REGION_KEYS.join(', ')}, and may add ${OPTIONAL_REGION_KEYS.join(', ')}`);
      malformed = true;
      return;
    }
    if (typeof r.name !== 'string' || !r.name.trim()) err(`${label}: empty name`);
    if ('units' in r && (!Number.isInteger(r.units) || r.units <= 10 || r.units > MAX_NEUTRAL_UNITS)) err(`${label}: units must be a whole number from 11 to ${MAX_NEUTRAL_UNITS}`);
    if ('units' in r && Array.isArray(stage.fractionPosition) && stage.fractionPosition.includes(i)) err(`${label}: a start region cannot be a stronghold`);
    if (names.has(r.name)) err(`${label}: name used twice`);
    names.add(r.name);
    if (!isVec(r.node, 2)) { err(`${label}: node must be [x, y]`); malformed = true; return; }
    if (!Array.isArray(r.outline) || r.outline.length === 0) { err(`${label}: outline must hold at least one polygon`); malformed = true; return; }
    const points = r.outline.reduce((sum, ring) => sum + (Array.isArray(ring) ? ring.length : 0), 0);
    stagePoints += points;
    if (points > MAX_POINTS_PER_REGION) {
      err(`${label}: ${points} outline points, keep it under ${MAX_POINTS_PER_REGION}`);
      malformed = true;
      return;
    }
    let ok = true;
    r.outline.forEach((ring, k) => {
      if (!Array.isArray(ring) || ring.length < 3 || !ring.every((p) => isVec(p, 2))) {
        err(`${label}: polygon ${k} needs at least 3 [x, y] points`); ok = false; return;
      }
      const f = ring[0], l = ring[ring.length - 1];
      if (f[0] === l[0] && f[1] === l[1]) err(`${label}: polygon ${k} is closed (first point repeated)`);
      const a = signedArea(ring);
      if (!(a > 0)) err(`${label}: polygon ${k} must be counter-clockwise with positive area (area ${a})`);
      const cross = selfCrossings(ring);
      if (cross.length) err(`${label}: polygon ${k} crosses itself at edges ${cross[0].join(' and ')}`);
    });
    if (!ok) { malformed = true; return; }
    worldRegions.push({
      i, label,
      node: [r.node[0] * scale, r.node[1] * scale],
      rings: r.outline.map((ring) => ring.map(([x, y]) => [x * scale, y * scale])),
    });
  });
  if (stagePoints > MAX_POINTS_PER_STAGE) {
    err(`${stagePoints} outline points in all, keep them under ${MAX_POINTS_PER_STAGE}`);
    return errors;
  }
  if (malformed) return errors;

  // Nodes: inside their own region with clearance, in no other region, apart.
  for (const wr of worldRegions) {
    const pole = regionPole(wr.rings, 0.005);
    const need = requiredClearance(pole.d);
    const have = clearance(wr.node, wr.rings);
    if (have <= 0) err(`${wr.label}: node is outside its region`);
    else if (have < need - 1e-3) err(`${wr.label}: node only ${have.toFixed(3)} from its border, needs ${need.toFixed(3)}`);
    for (const other of worldRegions) {
      if (other !== wr && clearance(wr.node, other.rings) > 0) err(`${wr.label}: node lies inside ${other.label}`);
    }
  }
  for (let a = 0; a < worldRegions.length; a++) for (let b = a + 1; b < worldRegions.length; b++) {
    const A = worldRegions[a], B = worldRegions[b];
    const d = Math.hypot(A.node[0] - B.node[0], A.node[1] - B.node[1]);
    if (d < MIN_NODE_SPACING) err(`${A.label} and ${B.label}: nodes ${d.toFixed(3)} apart, need ${MIN_NODE_SPACING}`);
    // As the camera sees them (the tilt squeezes heights), a node's ball, hat and count badge stay
    // clear of every other node's (tools/spread-stages.mjs moves nodes apart).
    const va = toView(stage, ...A.node), vb = toView(stage, ...B.node);
    const overlap = footprintOverlap(va, vb);
    if (overlap > 1e-6) err(`${A.label} and ${B.label}: their balls, hats or count badges meet (by ${overlap.toFixed(3)}); node spread-stages.mjs moves them apart`);
  }

  if (stage.land !== undefined) for (const e of checkLand(stage.land)) err(e);
  if (frame) for (const e of checkFraming(stage, frame)) err(e);
  else {
    // Layout: outlines inside the side margins and the layout band, node balls too.
    const viewRings = worldRegions.flatMap((w) => w.rings).map((ring) => ring.map(([x, y]) => toScreenShare(stage, ...toView(stage, x, y))));
    const vb = bbox(viewRings);
    if (vb.x0 < SIDE_MARGIN || vb.x1 > 1 - SIDE_MARGIN) err(`map spans ${vb.x0.toFixed(3)}..${vb.x1.toFixed(3)} of the width, must stay inside ${SIDE_MARGIN}..${1 - SIDE_MARGIN}`);
    if (vb.y0 < BAND_BOTTOM - 1e-6 || vb.y1 > BAND_TOP + 1e-6) err(`map spans ${vb.y0.toFixed(3)}..${vb.y1.toFixed(3)} of the height, must stay inside ${BAND_BOTTOM}..${BAND_TOP}`);
    if (vb.w < MIN_WIDTH_FILL && vb.h < MIN_HEIGHT_FILL) err(`map fills only ${(vb.w * 100).toFixed(0)} % of the width and ${(vb.h * 100).toFixed(0)} % of the height`);
    const h = 2 * stage.screenSize, w = h * ASPECT;
    for (const wr of worldRegions) {
      const [sx, sy] = toScreenShare(stage, ...toView(stage, ...wr.node));
      const rx = NODE_DIAMETER / 2 / w, ry = NODE_DIAMETER / 2 / h;
      if (sx - rx < 0 || sx + rx > 1 || sy - ry < BAND_BOTTOM || sy + ry > BAND_TOP) err(`${wr.label}: node ball leaves the visible band`);
    }
  }

  // Start regions.
  const fp = stage.fractionPosition;
  if (!Array.isArray(fp) || fp.length < 2 || fp.length > 4) err('fractionPosition must hold the player and 1 to 3 computer starts');
  else if (!fp.every((v) => Number.isInteger(v) && v >= 0 && v < worldRegions.length)) err('fractionPosition holds an index that is not a region');
  else if (new Set(fp).size !== fp.length) err('fractionPosition names a region twice');
  else {
    const mb = bbox(worldRegions.flatMap((w) => w.rings));
    const diag = Math.hypot(mb.w, mb.h);
    const need = startSpreadNeeded(worldRegions.map((w) => w.node), diag, level);
    const p = worldRegions[fp[0]].node;
    for (let k = 1; k < fp.length; k++) {
      const c = worldRegions[fp[k]].node;
      const d = Math.hypot(p[0] - c[0], p[1] - c[1]);
      if (d < need - 1e-6) err(`computer ${k} starts in ${worldRegions[fp[k]].label}, only ${(d / diag * 100).toFixed(0)} % of the map diagonal from the player`);
    }
  }
  return errors;
}

// Land around the stage: plain polygons like the outlines, within a point budget.
function checkLand(land) {
  if (!Array.isArray(land)) return ['land must be a list of polygons'];
  const errors = [];
  const points = land.reduce((sum, ring) => sum + (Array.isArray(ring) ? ring.length : 0), 0);
  if (points > MAX_LAND_POINTS) return [`land holds ${points} points, keep it under ${MAX_LAND_POINTS}`];
  land.forEach((ring, k) => {
    if (!Array.isArray(ring) || ring.length < 3 || !ring.every((p) => isVec(p, 2))) { errors.push(`land polygon ${k} needs at least 3 [x, y] points`); return; }
    if (!(signedArea(ring) > 0)) errors.push(`land polygon ${k} must be counter-clockwise with positive area`);
    const cross = selfCrossings(ring);
    if (cross.length) errors.push(`land polygon ${k} crosses itself at edges ${cross[0].join(' and ')}`);
  });
  return errors;
}

// The camera on the design screen: the map (outlines, their shadow and what the nodes show) inside the framing band
// and its side margins, filling the band on its limiting axis and centred on the other.
export function checkFraming(stage, band) {
  const errors = [];
  const vb = mapViewBox(stage, band);
  const [x0, y0] = toScreenShare(stage, vb.x0, vb.y0), [x1, y1] = toScreenShare(stage, vb.x1, vb.y1);
  const eps = 1e-3;
  const left = x0 - band.side, right = 1 - band.side - x1, below = y0 - band.bottom, above = band.top - y1;
  if (left < -eps || right < -eps) errors.push(`map spans ${x0.toFixed(3)}..${x1.toFixed(3)} of the width, must stay inside ${band.side}..${1 - band.side}`);
  if (below < -eps || above < -eps) errors.push(`map spans ${y0.toFixed(3)}..${y1.toFixed(3)} of the height, must stay inside ${band.bottom}..${band.top} (banner below, progress bar above)`);
  const wFill = (x1 - x0) / (1 - 2 * band.side), hFill = (y1 - y0) / (band.top - band.bottom);
  if (Math.max(wFill, hFill) < FRAME_FILL) errors.push(`camera too far out: the map spans ${(wFill * 100).toFixed(0)} % of the band's width and ${(hFill * 100).toFixed(0)} % of its height, one must reach ${FRAME_FILL * 100} %`);
  if (Math.abs(left - right) > FRAME_CENTRING) errors.push(`map off centre: ${left.toFixed(3)} left of it, ${right.toFixed(3)} right`);
  if (Math.abs(below - above) > FRAME_CENTRING) errors.push(`map off centre: ${below.toFixed(3)} of the band below it, ${above.toFixed(3)} above`);
  return errors;
}

// Rules over the whole list: stage count, region ramp, balance records.
export function checkCatalogue(stages, balance) {
  const errors = [];
  if (stages.length < 30) errors.push(`only ${stages.length} stages, need at least 30`);
  const counts = stages.map((s) => (Array.isArray(s.regions) ? s.regions.length : 0));
  if (counts.length && (counts[0] < 5 || counts[0] > 8)) errors.push(`stage 0 has ${counts[0]} regions, the first map needs 5 to 8`);
  // The first maps teach: one computer on a small map.
  counts.slice(0, TEACHING_STAGES).forEach((c, i) => {
    if (c > 8) errors.push(`stage ${i} has ${c} regions, the first ${TEACHING_STAGES} maps keep to 8`);
    if (computerCount(stages[i]) !== 1) errors.push(`stage ${i} has ${computerCount(stages[i])} computers, the first ${TEACHING_STAGES} maps have one`);
  });
  // Later maps mix sizes, but no stretch of the campaign is all small maps: past the first twenty
  // stages, each band of ten averages at least LATE_BAND_MEAN regions and holds a map of 20 or more.
  for (let b = 2; b * 10 < counts.length; b++) {
    const band = counts.slice(b * 10, b * 10 + 10);
    const mean = band.reduce((a, c) => a + c, 0) / band.length;
    const at = `stages ${b * 10} to ${b * 10 + band.length - 1}`;
    if (mean < LATE_BAND_MEAN) errors.push(`${at} average ${mean.toFixed(1)} regions, need ${LATE_BAND_MEAN}`);
    if (band.length === 10 && Math.max(...band) < 20) errors.push(`${at} hold no map of 20 regions or more`);
  }
  if (counts.length && Math.max(...counts) < 20) errors.push('no late stage reaches 20 regions');
  if (counts.some((c) => c > 30)) errors.push('a stage has more than 30 regions');
  const names = new Set();
  stages.forEach((s, i) => { if (names.has(s.name)) errors.push(`stage ${i}: name "${s.name}" used twice`); names.add(s.name); });

  if (!balance || typeof balance !== 'object' || !Array.isArray(balance.levels)) {
    errors.push('balance.json must be {"levels": [...]}');
    return errors;
  }
  const levels = balance.levels;
  if (levels.length < 30) errors.push(`balance.json has ${levels.length} records, need at least 30`);
  if (levels.length < stages.length) errors.push(`balance.json has ${levels.length} records for ${stages.length} stages`);
  levels.forEach((l, i) => {
    const at = `balance record ${i}`;
    const k = Object.keys(l || {});
    if (BALANCE_KEYS.some((x) => !k.includes(x)) || k.some((x) => !BALANCE_KEYS.includes(x) && !OPTIONAL_BALANCE_KEYS.includes(x))) { errors.push(`${at}: keys must be ${BALANCE_KEYS.join(', ')}, and may add ${OPTIONAL_BALANCE_KEYS.join(', ')}`); return; }
    if ('Strategy' in l && !STRATEGIES.includes(l.Strategy)) errors.push(`${at}: Strategy must be one of ${STRATEGIES.join(', ')}`);
    if ('Strategies' in l && (!Array.isArray(l.Strategies) || l.Strategies.length > l.EnemyCount || !l.Strategies.every((s) => STRATEGIES.includes(s)))) errors.push(`${at}: Strategies must list at most EnemyCount of ${STRATEGIES.join(', ')}`);
    if ('EnemyProduction' in l && (!isNum(l.EnemyProduction) || l.EnemyProduction < 0.5 || l.EnemyProduction > 10)) errors.push(`${at}: EnemyProduction must be 0.5..10 units per second`);
    for (const f of STRATEGY_KNOBS) if (f in l && (!isNum(l[f]) || l[f] < 0 || (!f.endsWith('Seconds') && !Number.isInteger(l[f])))) errors.push(`${at}: ${f} must be a non-negative ${f.endsWith('Seconds') ? 'number' : 'integer'}`);
    for (const f of ['EnemyAgression', 'EnemyToPlayerAgression']) if (!isNum(l[f]) || l[f] < 0 || l[f] > 1) errors.push(`${at}: ${f} must be within 0..1`);
    if (!isNum(l.EnemyReaction) || l.EnemyReaction < 0.5 || l.EnemyReaction > 5) errors.push(`${at}: EnemyReaction must be 0.5..5 seconds`);
    for (const f of ['EnemyStartUnits', 'EnemyGrowLevel', 'EnemyCount']) if (!Number.isInteger(l[f]) || l[f] < 0) errors.push(`${at}: ${f} must be a non-negative integer`);
    if (typeof l.CanKillPlayer !== 'boolean') errors.push(`${at}: CanKillPlayer must be true or false`);
    if (i < stages.length && l.EnemyCount !== computerCount(stages[i])) errors.push(`${at}: EnemyCount ${l.EnemyCount} but stage ${i} has ${computerCount(stages[i])} computer starts`);
  });
  if (levels.length) {
    if (!(levels[0].EnemyToPlayerAgression <= 0.1)) errors.push('balance record 0 (tutorial) must keep the computer gentle towards the player (EnemyToPlayerAgression <= 0.1)');
    const first = levels[0], last = levels[levels.length - 1];
    if (!(last.EnemyReaction < first.EnemyReaction)) errors.push('EnemyReaction must get shorter from the first to the last record');
    if (!(last.EnemyToPlayerAgression > first.EnemyToPlayerAgression)) errors.push('EnemyToPlayerAgression must rise from the first to the last record');
  }
  return errors;
}
