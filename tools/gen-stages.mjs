// Builds assets/stages/NNN.json from the pinned atlas packages.
//
// Borders are simplified per shared arc of the topology, so two neighbours
// keep exactly the same border after simplification (no slivers, no gaps).
// The layout loop then picks the smallest camera size at which every node
// finds a spot inside its region with room around it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { spreadNodes, spreadStage } from './lib/spread-nodes.mjs';
import * as topojson from 'topojson-client';
import {
  signedArea, bbox, clearance, regionPole, simplifyLine, selfCrossings, round3, fitCamera, frameBand, mapViewBox, clipToBox, dedupe,
  ASPECT, CAMERA_DISTANCE, BAND_BOTTOM, BAND_TOP, MIN_NODE_SPACING,
} from './lib/geometry.mjs';
import { checkStage, requiredClearance, startSpreadNeeded, MAX_POINTS_PER_REGION, MAX_LAND_POINTS } from './lib/stage-rules.mjs';
import { STAGES, DISPLAY_NAMES, SPREAD_AFTER_LAYOUT } from './stage-list.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const outDir = path.resolve(here, '../assets/stages');
const MAP_SCALE = 3;
const band = frameBand(JSON.parse(fs.readFileSync(path.resolve(here, '../assets/scene_look.json'), 'utf8')));

function loadTopology(file, objectName) {
  const topo = JSON.parse(fs.readFileSync(path.join(here, 'node_modules', file), 'utf8'));
  // Undo the delta quantisation once so arcs hold plain coordinates.
  const [sx, sy] = topo.transform.scale, [tx, ty] = topo.transform.translate;
  const arcs = topo.arcs.map((arc) => {
    let x = 0, y = 0;
    return arc.map(([dx, dy]) => { x += dx; y += dy; return [x * sx + tx, y * sy + ty]; });
  });
  const byName = new Map(topo.objects[objectName].geometries.map((g) => [g.properties.name, g]));
  return { topo, arcs, byName };
}

const sources = {
  us: loadTopology('us-atlas/states-albers-10m.json', 'states'),
  world: loadTopology('world-atlas/countries-50m.json', 'countries'),
};

// The counties of one state. Their atlas holds the states too, drawn from the same arcs, so the land
// around a county map (the rest of the state and the states beyond) shares its borders point for point.
// County names repeat across states, never within one.
function countySource(stateName) {
  const atlas = loadTopology('us-atlas/counties-albers-10m.json', 'states');
  const state = atlas.byName.get(stateName);
  if (!state) throw new Error(`no state named "${stateName}" in the counties atlas`);
  const byName = new Map();
  for (const g of atlas.topo.objects.counties.geometries) {
    if (!g.id.startsWith(state.id)) continue;
    if (byName.has(g.properties.name)) throw new Error(`${stateName} has two counties named "${g.properties.name}"`);
    byName.set(g.properties.name, g);
  }
  return { ...atlas, byName, states: atlas.byName };
}

// A stage's atlas, and its regions in full: a county map without a list plays every county of its
// state (but those it names in `except`), in name order.
function resolveStage(def) {
  if (def.source !== 'counties') return { def, src: sources[def.source] };
  const src = countySource(def.state);
  const regions = def.regions || [...src.byName.keys()].filter((n) => !(def.except || []).includes(n)).sort();
  return { def: { ...def, regions }, src };
}
const albersSource = (def) => def.source === 'us' || def.source === 'counties';

// Polygons of a region as lists of arc-index rings (first ring outer).
function regionPolygons(src, entry) {
  const from = typeof entry === 'string' ? [entry] : entry.from;
  const geoms = from.map((n) => {
    const g = src.byName.get(n);
    if (!g) throw new Error(`no shape named "${n}" in the atlas`);
    return g;
  });
  const geom = geoms.length === 1 ? geoms[0] : topojson.mergeArcs(src.topo, geoms);
  if (geom.type === 'Polygon') return [geom.arcs];
  if (geom.type === 'MultiPolygon') return geom.arcs;
  throw new Error(`shape ${from.join('+')} is a ${geom.type}`);
}

function arcPoints(arcs, index) {
  return index >= 0 ? arcs[index] : arcs[~index].slice().reverse();
}

function buildRing(arcs, ringArcs) {
  const pts = [];
  for (const a of ringArcs) {
    const p = arcPoints(arcs, a);
    for (let i = pts.length ? 1 : 0; i < p.length; i++) pts.push(p[i]);
  }
  if (pts.length > 1) {
    const f = pts[0], l = pts[pts.length - 1];
    if (f[0] === l[0] && f[1] === l[1]) pts.pop();
  }
  return pts;
}

function simplifyArc(points, tol) {
  const closed = points.length > 2 && points[0][0] === points[points.length - 1][0] && points[0][1] === points[points.length - 1][1];
  if (!closed) return simplifyLine(points, tol);
  // A closed arc (an island drawn in one stroke): split at its farthest point.
  let far = 0, fd = -1;
  for (let i = 1; i < points.length - 1; i++) {
    const d = Math.hypot(points[i][0] - points[0][0], points[i][1] - points[0][1]);
    if (d > fd) { fd = d; far = i; }
  }
  const a = simplifyLine(points.slice(0, far + 1), tol), b = simplifyLine(points.slice(far), tol);
  return a.concat(b.slice(1));
}

// Cuts an outer ring along a vertical line through a hole, giving two
// hole-free pieces (the stage format carries no holes).
function splitAroundHole(outer, hole) {
  const hb = bbox([hole]);
  let xc = (hb.x0 + hb.x1) / 2;
  const onVertex = (x) => outer.some((p) => p[0] === x) || hole.some((p) => p[0] === x);
  while (onVertex(xc)) xc += hb.w * 1e-4;
  const crossings = (ring) => {
    const out = [];
    for (let i = 0; i < ring.length; i++) {
      const a = ring[i], b = ring[(i + 1) % ring.length];
      if ((a[0] < xc) !== (b[0] < xc)) {
        const t = (xc - a[0]) / (b[0] - a[0]);
        out.push({ edge: i, y: a[1] + t * (b[1] - a[1]) });
      }
    }
    return out;
  };
  const hc = crossings(hole), oc = crossings(outer);
  const top = hc.reduce((m, c) => (c.y > m.y ? c : m)), bot = hc.reduce((m, c) => (c.y < m.y ? c : m));
  const A = oc.filter((c) => c.y > top.y).reduce((m, c) => (!m || c.y < m.y ? c : m), null);
  const B = oc.filter((c) => c.y < bot.y).reduce((m, c) => (!m || c.y > m.y ? c : m), null);
  if (!A || !B) return null;
  // Walk a ring forwards from point p1 on edge e1 to point p2 on edge e2.
  const walk = (ring, e1, p1, e2, p2) => {
    const out = [p1];
    const a = ring[e1], b = ring[(e1 + 1) % ring.length];
    const along = (p) => (p[0] - a[0]) * (b[0] - a[0]) + (p[1] - a[1]) * (b[1] - a[1]);
    if (!(e1 === e2 && along(p2) >= along(p1))) {
      for (let i = (e1 + 1) % ring.length; ; i = (i + 1) % ring.length) {
        out.push(ring[i]);
        if (i === e2) break;
      }
    }
    out.push(p2);
    return out;
  };
  const pA = [xc, A.y], pB = [xc, B.y], pT = [xc, top.y], pH = [xc, bot.y];
  const cwHole = signedArea(hole) < 0 ? hole : hole.slice().reverse();
  const hcw = crossings(cwHole);
  const hTop = hcw.reduce((m, c) => (c.y > m.y ? c : m)), hBot = hcw.reduce((m, c) => (c.y < m.y ? c : m));
  // Left piece: outer from A down the left to B, up the cut to the hole,
  // along the hole's left side (clockwise from its bottom) to its top.
  const left = walk(outer, A.edge, pA, B.edge, pB).concat(walk(cwHole, hBot.edge, pH, hTop.edge, pT));
  const right = walk(outer, B.edge, pB, A.edge, pA).concat(walk(cwHole, hTop.edge, pT, hBot.edge, pH));
  return [left, right];
}


function projectStage(def, src) {
  const regions = def.regions.map((entry) => {
    const sourceName = typeof entry === 'string' ? entry : entry.name;
    return {
      name: DISPLAY_NAMES[sourceName] || sourceName,
      clip: typeof entry === 'string' ? null : entry.clip || null,
      polygons: regionPolygons(src, entry),
    };
  });
  // Keep only polygons inside the stage box (and the region's own clip box).
  const inBox = (b, box) => {
    const cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    return cx >= box[0] && cx <= box[2] && cy >= box[1] && cy <= box[3];
  };
  for (const r of regions) {
    r.dropped = [];
    r.polygons = r.polygons.filter((poly) => {
      const b = bbox([buildRing(src.arcs, poly[0])]);
      const keep = !(def.box && !inBox(b, def.box)) && !(r.clip && !inBox(b, r.clip));
      if (!keep) r.dropped.push(poly);
      return keep;
    });
    if (!r.polygons.length) throw new Error(`${def.name}: ${r.name} has no shape inside the stage box`);
  }
  // Projection: the US file is already Albers (y down); the world is
  // equirectangular around the stage's mean latitude.
  let project, fromCentre = null;
  if (albersSource(def)) project = ([x, y]) => [x, -y];
  else {
    const all = bbox(regions.flatMap((r) => r.polygons.map((p) => buildRing(src.arcs, p[0]))));
    const lat0 = ((all.y0 + all.y1) / 2) * Math.PI / 180;
    const lon0 = (all.x0 + all.x1) / 2;
    // Longitude from the stage's centre, within half a turn either way (the land around the stage
    // can lie across the date line; the stage's own regions never need the wrap).
    fromCentre = (lon) => {
      const d = lon - lon0;
      return d < -180 ? d + 360 : d >= 180 ? d - 360 : d;
    };
    project = ([lon, lat]) => [fromCentre(lon) * Math.cos(lat0), lat];
  }
  const used = new Set();
  for (const r of regions) for (const poly of r.polygons) for (const ring of poly) for (const a of ring) used.add(a < 0 ? ~a : a);
  const arcs = [];
  for (const a of used) arcs[a] = src.arcs[a].map(project);
  return { regions, arcs, project, fromCentre, src };
}

// Normalised geometry: map width 1, centred on the origin, islands dropped.
function normalise(def, proj, tolerance) {
  const ringsOf = (arcs, poly) => poly.map((ring) => dedupe(buildRing(arcs, ring)));
  const rough = proj.regions.map((r) => r.polygons.map((p) => ringsOf(proj.arcs, p)));
  const all = bbox(rough.flat().map((p) => p[0]));
  const s = 1 / all.w, ox = (all.x0 + all.x1) / 2, oy = (all.y0 + all.y1) / 2;
  const mapArea = all.w * all.h;
  const norm = proj.arcs.map((arc) => arc && arc.map(([x, y]) => [(x - ox) * s, (y - oy) * s]));
  const tol = norm.map(() => tolerance);
  const simple = norm.map((arc) => arc && simplifyArc(arc, tolerance));
  // Simplifying can fold a fjord over itself; re-simplify the arcs of any
  // such ring more finely until it is simple again.
  for (let pass = 0; pass < 6; pass++) {
    let folded = false;
    for (const r of proj.regions) for (const poly of r.polygons) for (const ringArcs of poly) {
      const ring = dedupe(buildRing(simple, ringArcs));
      if (ring.length < 4 || !selfCrossings(ring).length) continue;
      folded = true;
      for (const a of ringArcs) {
        const i = a < 0 ? ~a : a;
        tol[i] /= 2;
        simple[i] = simplifyArc(norm[i], tol[i]);
      }
    }
    if (!folded) break;
  }
  const out = proj.regions.map((r, ri) => {
    const pieces = [];
    const kept = r.polygons.filter((_, k) => Math.abs(signedArea(rough[ri][k][0])) >= 4e-4 * mapArea);
    // A region made only of tiny pieces keeps its largest one.
    const polys = kept.length ? kept : [r.polygons.reduce((m, p, k) => (Math.abs(signedArea(rough[ri][k][0])) > Math.abs(signedArea(rough[ri][m.k][0])) ? { k } : m), { k: 0 })].map((o) => r.polygons[o.k]);
    r.unplayed = r.polygons.filter((p) => !polys.includes(p));
    for (const poly of polys) {
      const rings = ringsOf(simple, poly).filter((ring) => ring.length >= 3);
      if (!rings.length) continue;
      let outer = rings[0];
      if (signedArea(outer) < 0) outer = outer.slice().reverse();
      let parts = [outer];
      for (const hole of rings.slice(1)) {
        if (Math.abs(signedArea(hole)) < 1e-3 * signedArea(outer)) continue; // a pinprick enclave
        const host = parts.findIndex((p) => clearance(hole[0], [p]) > 0);
        if (host < 0) continue;
        const cut = splitAroundHole(parts[host], hole);
        if (cut) parts.splice(host, 1, ...cut.map(dedupe));
      }
      for (const p of parts) if (p.length >= 3 && signedArea(p) > 0) pieces.push(p);
    }
    return { name: r.name, pieces };
  });
  // The land around the stage is drawn from the same arcs: it needs the transform and the arcs as the
  // regions simplified them, so shared borders match point for point.
  out.arcs = { toNorm: ([x, y]) => [(x - ox) * s, (y - oy) * s], simple, tolerance, mapArea: s * s * mapArea };
  return out;
}

function placeNodes(regions, cosTilt, spread) {
  const poles = regions.map((r) => regionPole(r.pieces, 0.002));
  const need = poles.map((p) => requiredClearance(p.d) + 0.03);
  const nodes = poles.map((p) => p.p.slice());
  const target = MIN_NODE_SPACING + 0.1;
  const ok = (i, p) => clearance(p, regions[i].pieces) >= need[i] &&
    regions.every((r, j) => j === i || clearance(p, r.pieces) <= 0);
  const tryMove = (i, dx, dy) => {
    for (const f of [1, 0.5, 0.25]) for (const rot of [0, 0.5, -0.5, 1, -1]) {
      const c = Math.cos(rot), s = Math.sin(rot);
      const p = [nodes[i][0] + f * (dx * c - dy * s), nodes[i][1] + f * (dx * s + dy * c)];
      if (ok(i, p)) { nodes[i] = p; return true; }
    }
    return false;
  };
  for (let iter = 0; iter < 400; iter++) {
    let worst = Infinity;
    for (let a = 0; a < nodes.length; a++) for (let b = a + 1; b < nodes.length; b++) {
      const dx = nodes[b][0] - nodes[a][0], dy = nodes[b][1] - nodes[a][1];
      const d = Math.hypot(dx, dy);
      worst = Math.min(worst, d);
      if (d >= target) continue;
      const ux = d > 0 ? dx / d : 1, uy = d > 0 ? dy / d : 0;
      const m = (target - d) / 2 + 0.01;
      // Roomier regions give way first, so tiny ones keep their only spot.
      const [first, second] = poles[a].d >= poles[b].d ? [a, b] : [b, a];
      const sign = first === a ? -1 : 1;
      const movedFirst = tryMove(first, sign * ux * m * 1.5, sign * uy * m * 1.5);
      tryMove(second, -sign * ux * m * (movedFirst ? 0.5 : 1.5), -sign * uy * m * (movedFirst ? 0.5 : 1.5));
    }
    if (worst >= target) break;
  }
  // Then no node's ball, hat or count badge may meet another's (an early map spreads its file instead).
  if (spread) spreadNodes(nodes, regions.map((r) => r.pieces), need, poles, cosTilt);
  return { nodes, poles };
}

// Start regions: the player and the computers as far apart as the map
// allows, first the player's distance to its nearest opponent, then how far
// the opponents are from each other; the player prefers the lower half,
// where the thumb rests.
function pickStarts(nodes, computers, diag, level) {
  const n = nodes.length;
  const dist = (a, b) => Math.hypot(nodes[a][0] - nodes[b][0], nodes[a][1] - nodes[b][1]);
  const ys = nodes.map((p) => p[1]);
  const y0 = Math.min(...ys), y1 = Math.max(...ys);
  let best = null, bestScore = -Infinity;
  const combos = (from, k, acc, out) => {
    if (acc.length === k) { out.push(acc.slice()); return; }
    for (let i = from; i < n; i++) { acc.push(i); combos(i + 1, k, acc, out); acc.pop(); }
  };
  const sets = [];
  combos(0, computers, [], sets);
  const need = startSpreadNeeded(nodes, diag, level);
  for (let p = 0; p < n; p++) {
    const low = y1 > y0 ? (y1 - nodes[p][1]) / (y1 - y0) : 0;
    for (const set of sets) {
      if (set.includes(p)) continue;
      const toPlayer = Math.min(...set.map((c) => dist(p, c)));
      let apart = diag;
      for (let i = 0; i < set.length; i++) for (let j = i + 1; j < set.length; j++) apart = Math.min(apart, dist(set[i], set[j]));
      const score = (toPlayer >= need + 0.05 ? 1e6 : 0) + toPlayer + apart + 0.1 * diag * low;
      if (score > bestScore + 1e-9) { bestScore = score; best = [p, ...set]; }
    }
  }
  return best;
}

// World units per normalised unit: the map filling the layout band at this camera size.
function layoutScale(def, norm, screenSize, fill) {
  const a = (def.tilt * Math.PI) / 180;
  const all = bbox(norm.flatMap((r) => r.pieces));
  const bandH = (BAND_TOP - BAND_BOTTOM) * 2 * screenSize;
  return Math.min((fill * 2 * screenSize * ASPECT) / all.w, (0.96 * bandH) / (all.h * Math.cos(a)));
}

function layout(def, norm, screenSize, fill) {
  const ax = def.tilt;
  const a = (ax * Math.PI) / 180;
  const k = layoutScale(def, norm, screenSize, fill);
  const regions = norm.map((r) => ({ name: r.name, pieces: r.pieces.map((ring) => ring.map(([x, y]) => [x * k, y * k])) }));
  const { nodes } = def.placed ? { nodes: def.placed.nodes.map(([x, y]) => [x * MAP_SCALE, y * MAP_SCALE]) } : placeNodes(regions, Math.cos(a), !def.spreadAfter);
  const world = bbox(regions.flatMap((r) => r.pieces));
  const diag = Math.hypot(world.w, world.h);
  // A set piece names its start regions (the player's first); every other map spreads them.
  const starts = def.starts ? def.starts.map((name) => {
    const i = regions.findIndex((r) => r.name === (DISPLAY_NAMES[name] || name));
    if (i < 0) throw new Error(`${def.name}: start region "${name}" is not on the map`);
    return i;
  }) : pickStarts(nodes, def.computers, diag, def.level);
  const strongholds = new Map(Object.entries(def.strongholds || {}).map(([name, units]) => [DISPLAY_NAMES[name] || name, units]));
  for (const name of strongholds.keys()) if (!regions.some((r) => r.name === name)) throw new Error(`${def.name}: stronghold "${name}" is not on the map`);
  const cx = (world.x0 + world.x1) / 2, cy0 = (world.y0 + world.y1) / 2;
  const bandCentre = ((BAND_BOTTOM + BAND_TOP) / 2 - 0.5) * 2 * screenSize;
  const cy = cy0 - (bandCentre - CAMERA_DISTANCE * Math.sin(a)) / Math.cos(a);
  const loc = (v) => round3(v / MAP_SCALE);
  return {
    name: def.name,
    screenSize: round3(screenSize),
    cameraPos: [round3(cx), round3(cy), -10],
    cameraAngle: [ax, 0, 0],
    mapScale: [MAP_SCALE, MAP_SCALE, MAP_SCALE],
    regions: regions.map((r, i) => ({
      name: r.name,
      node: [loc(nodes[i][0]), loc(nodes[i][1])],
      outline: r.pieces.map((ring) => dedupe(ring.map(([x, y]) => [loc(x), loc(y)]))),
      ...(strongholds.has(r.name) ? { units: strongholds.get(r.name) } : {}),
    })),
    fractionPosition: starts,
  };
}

function tooClose(stage) {
  const n = stage.regions.map((r) => [r.node[0] * MAP_SCALE, r.node[1] * MAP_SCALE]);
  for (let a = 0; a < n.length; a++) for (let b = a + 1; b < n.length; b++) {
    if (Math.hypot(n[a][0] - n[b][0], n[a][1] - n[b][1]) < MIN_NODE_SPACING) return true;
  }
  return false;
}

// The layout fixes where everything stands; the camera is then drawn in as close as the framing band
// allows.
function frame(stage, level) {
  const framed = { ...stage, ...fitCamera(stage, band) };
  const errors = checkStage(framed, band, level);
  if (errors.length) throw new Error(`${stage.name}: framing failed:\n  ${errors.join('\n  ')}`);
  return framed;
}

// Land outside the stage: every shape of the atlas that is not a stage region, and the pieces of the
// regions the stage leaves out (islands, outlying parts), drawn muted behind the map so it sits in its
// world. Only what a screen can show is kept: the polygons are clipped to the design view widened
// by LAND_VIEW (a tablet shows a third more width, a 9:21 phone a third more height) and by what the
// widest landscape screen shows (LANDSCAPE: the map fills the band between the banner and the HUD, a
// share of the height, and the screen shows its aspect's worth of width around it), simplified more
// coarsely than the regions except along the borders they share with them, which keep the regions'
// own points.
const LAND_VIEW = [1.4, 1.4];
// 21:9 and a little more; the map's band is at least this share of a landscape screen's height (a phone's
// banner and HUD take the rest) and of its width.
const LANDSCAPE = { aspect: 2.4, heightShare: 0.62, widthShare: 0.9 };
const LAND_TOLERANCE = 4;         // times the regions' simplification tolerance
const LAND_MIN_AREA = 1e-3;       // share of the map's bounding box below which a piece is dropped
const US_INSETS = new Set(['Alaska', 'Hawaii']); // drawn off the coast of the lower 48 in the atlas
// The box, map-local, that any screen may show of a stage framed as `view` (the stage's camera, map
// scale, regions and nodes): the portrait views around the camera and the widest landscape one around
// the map.
function landBox(view) {
  const a = (view.cameraAngle[0] * Math.PI) / 180;
  const scale = view.mapScale[0];
  const vb = mapViewBox(view, band);
  const hv = vb.h / LANDSCAPE.heightShare / 2;
  const wv = Math.max(vb.w / LANDSCAPE.widthShare, LANDSCAPE.aspect * 2 * hv) / 2;
  // The band sits off the screen's middle by up to the banner's share below and the HUD's above.
  const mx = (vb.x0 + vb.x1) / 2, my = (vb.y0 + vb.y1) / 2, slack = 0.25 * hv;
  const hw = view.screenSize * ASPECT * LAND_VIEW[0], hh = view.screenSize * LAND_VIEW[1];
  const v = [Math.min(-hw, mx - wv), Math.min(-hh, my - hv - slack), Math.max(hw, mx + wv), Math.max(hh, my + hv + slack)];
  const [cx, cy] = view.cameraPos;
  const yAt = (vy) => cy + (vy - CAMERA_DISTANCE * Math.sin(a)) / Math.cos(a);
  return [(cx + v[0]) / scale, yAt(v[1]) / scale, (cx + v[2]) / scale, yAt(v[3]) / scale];
}

function withLand(stage, def, proj, norm, k, view = stage) {
  const { toNorm, simple, tolerance, mapArea } = norm.arcs;
  const named = new Set(def.regions.flatMap((e) => (typeof e === 'string' ? [e] : e.from)));
  const box = landBox(view);
  // Each layer of land: its atlas, how its points reach the stage's plane, the arcs the regions already
  // simplified (shared borders keep their points) and its outer rings, as arc lists. Later layers are
  // drawn over earlier ones.
  const layers = [];
  if (albersSource(def)) {
    // The states atlas holds no other country: Canada, Mexico and the Caribbean come from the world
    // atlas in the same projection, under the states.
    const near = (ringArcs) => ringArcs.some((arc) => sources.world.arcs[arc < 0 ? ~arc : arc].some(([lon, lat]) => lon > -170 && lon < -40 && lat > 5));
    // Canada's shape runs through the Great Lakes to the border: where a screen would show the lakes,
    // it is left out rather than drawn over their northern halves.
    const lakes = [[-87.5, 47.7], [-82.3, 44.8], [-81.2, 42.2], [-77.8, 43.7]].map(([lon, lat]) => {
      const [x, y] = toNorm((([px, py]) => [px, -py])(albersUsa(lon, lat)));
      return [(x * k) / MAP_SCALE, (y * k) / MAP_SCALE];
    });
    const showsLakes = lakes.some(([x, y]) => x > box[0] && x < box[2] && y > box[1] && y < box[3]);
    const rings = [];
    for (const [name, g] of sources.world.byName) {
      if (name === 'United States of America' || (name === 'Canada' && showsLakes)) continue;
      for (const poly of g.type === 'Polygon' ? [g.arcs] : g.type === 'MultiPolygon' ? g.arcs : []) if (near(poly[0])) rings.push(poly[0]);
    }
    layers.push({ src: sources.world, project: ([lon, lat]) => { const [x, y] = albersUsa(lon, lat); return [x, -y]; }, simple: [], rings });
  }
  const outerRings = (g) => (g.type === 'Polygon' ? [g.arcs[0]] : g.type === 'MultiPolygon' ? g.arcs.map((poly) => poly[0]) : []);
  if (def.source === 'counties') {
    // The states around the county map's own, from the counties atlas (their arcs are the counties').
    const rings = [];
    for (const [name, g] of proj.src.states) if (name !== def.state && !US_INSETS.has(name)) rings.push(...outerRings(g));
    layers.push({ src: proj.src, project: proj.project, simple, rings });
  }
  const rings = [];
  for (const [name, g] of proj.src.byName) {
    if (named.has(name) || (def.source === 'us' && US_INSETS.has(name))) continue;
    if (g.type === 'Polygon') rings.push(g.arcs[0]);
    else if (g.type === 'MultiPolygon') rings.push(...g.arcs.map((poly) => poly[0]));
  }
  for (const r of proj.regions) rings.push(...[...r.dropped, ...(r.unplayed || [])].map((poly) => poly[0]));
  layers.push({ src: proj.src, project: proj.project, simple, rings, fromCentre: proj.fromCentre });

  const minArea = LAND_MIN_AREA * mapArea * (k / MAP_SCALE) ** 2;
  // Coarser again where a wide box would hold more points than a stage may.
  let land = [];
  for (let coarsest = LAND_TOLERANCE; coarsest <= 4 * LAND_TOLERANCE; coarsest *= 2) {
    land = landPieces(layers, toNorm, tolerance, coarsest, minArea, k, box);
    if (land.reduce((n, r) => n + r.length, 0) <= MAX_LAND_POINTS) break;
  }
  const framed = { ...stage, land };
  const errors = checkStage(framed, band, def.level);
  if (errors.length) throw new Error(`${stage.name}: land around the map:\n  ${errors.join('\n  ')}`);
  return framed;
}

// The land's pieces from its layers, simplified at most `coarsest` times the regions' tolerance and
// clipped to the box.
function landPieces(layers, toNorm, tolerance, coarsest, minArea, k, box) {
  const land = [];
  for (const layer of layers) {
    const { src, project, fromCentre } = layer;
    // A ring across the meridian opposite the stage lies on the far side of the globe, and projected
    // it would run across the whole map: it is left out.
    const acrossTheBack = (ringArcs) => {
      if (!fromCentre) return false;
      let last = null;
      for (const arc of ringArcs) {
        for (const [lon] of src.arcs[arc < 0 ? ~arc : arc]) {
          const d = fromCentre(lon);
          if (last !== null && Math.abs(d - last) > 180) return true;
          last = d;
        }
      }
      return false;
    };
    const coarse = new Map();
    const arcPointsAt = (i, tol) => {
      if (layer.simple[i]) return layer.simple[i];
      const key = `${i}:${tol}`;
      if (!coarse.has(key)) coarse.set(key, simplifyArc(src.arcs[i].map((p) => toNorm(project(p))), tol));
      return coarse.get(key);
    };
    const ringAt = (ringArcs, tol) => {
      const pts = [];
      for (const arc of ringArcs) {
        const p = arc >= 0 ? arcPointsAt(arc, tol) : arcPointsAt(~arc, tol).slice().reverse();
        for (let j = pts.length ? 1 : 0; j < p.length; j++) pts.push(p[j]);
      }
      let ring = clipToBox(dedupe(pts).map(([x, y]) => [(x * k) / MAP_SCALE, (y * k) / MAP_SCALE]), box);
      ring = dedupe(ring.map(([x, y]) => [round3(x), round3(y)]));
      if (ring.length >= 3 && signedArea(ring) < 0) ring.reverse();
      return ring;
    };
    for (const ringArcs of layer.rings) {
      if (acrossTheBack(ringArcs)) continue;
      // A coast that folds over itself when simplified (a sound, a fjord) is tried again finer.
      for (let f = coarsest; f >= 0.25; f /= 2) {
        const ring = ringAt(ringArcs, tolerance * f);
        if (ring.length < 3 || signedArea(ring) < minArea) break;
        if (!selfCrossings(ring).length) { land.push(ring); break; }
      }
    }
  }
  return land;
}

// The projection the states atlas was drawn in (a conic equal-area one for the lower 48, scaled and
// placed as its file is), so the world atlas's countries line up with its states.
function albersUsa(lon, lat) {
  const rad = Math.PI / 180;
  const sy0 = Math.sin(29.5 * rad), n = (sy0 + Math.sin(45.5 * rad)) / 2, c = 1 + sy0 * (2 * n - sy0), r0 = Math.sqrt(c) / n;
  const raw = (l, p) => {
    const r = Math.sqrt(c - 2 * n * Math.sin(p)) / n;
    return [r * Math.sin(l * n), r0 - r * Math.cos(l * n)];
  };
  const centre = raw(-0.6 * rad, 38.7 * rad);
  const q = raw((lon + 96) * rad, lat * rad);
  return [487.5 + 1300 * (q[0] - centre[0]), 305 - 1300 * (q[1] - centre[1])];
}


// The checker's word for nodes whose shapes meet, which an early map's layout leaves to its spreading.
const MEET = /balls, hats or count badges meet/;

// `view`: a committed stage whose land is made again (its regions, nodes and framing kept).
function buildStage(def, src, index, view) {
  const proj = projectStage(def, src);
  const base = 6 + 0.2 * (def.regions.length - 5);
  let lastErrors = [];
  // Coarser first for fjord coasts that would blow the point budget, finer
  // again if a coarse pass folds an outline over itself.
  for (const tolerance of def.placed ? [def.placed.tolerance] : [0.0025, 0.0035, 0.005, 0.007]) {
    const norm = normalise(def, proj, tolerance);
    if (norm.some((r) => r.pieces.some((p) => selfCrossings(p).length))) { lastErrors = ['outline crosses itself']; continue; }
    if (norm.some((r) => r.pieces.reduce((n, p) => n + p.length, 0) > MAX_POINTS_PER_REGION * 0.9)) { lastErrors = ['too many outline points']; continue; }
    if (def.placed) {
      const { size, fill, mapScale } = def.placed;
      const stage = { ...layout(def, norm, size, fill), mapScale: [mapScale, mapScale, mapScale] };
      return withLand(view ? { ...view, land: [] } : frame(stage, def.level), def, proj, norm, layoutScale(def, norm, size, fill), view || undefined);
    }
    // Wide maps whose nodes need room for their hats and counts reach furthest.
    for (let s = base; s <= base + 10; s += 0.25) {
      for (const fill of [0.9, 0.86]) {
        const stage = layout(def, norm, s, fill);
        if (tooClose(stage)) { lastErrors = ['nodes closer than the minimum spacing']; continue; }
        const errors = checkStage(stage, null, def.level).filter((e) => !(def.spreadAfter && MEET.test(e)));
        if (errors.length) { lastErrors = errors; continue; }
        const k = layoutScale(def, norm, s, fill);
        if (def.spreadAfter && !view) {
          const { stage: spread, left } = spreadStage({ ...stage, ...fitCamera(stage, band) }, band);
          if (left.length) throw new Error(`${def.name}: nodes still meet after spreading: ${left.map(([a, b]) => `${spread.regions[a].name} and ${spread.regions[b].name}`).join(', ')}`);
          return withLand(spread, def, proj, norm, k);
        }
        if (!view) return withLand(frame(stage, def.level), def, proj, norm, layoutScale(def, norm, s, fill));
        return withLand({ ...view, land: [] }, def, proj, norm, layoutScale(def, norm, s, fill), view);
      }
    }
  }
  throw new Error(`stage ${index} "${def.name}" does not fit:\n  ${lastErrors.slice(0, 8).join('\n  ')}`);
}

fs.mkdirSync(outDir, { recursive: true });
// `node gen-stages.mjs N` rebuilds stage N alone. Without an argument every
// stage is rebuilt, one child process per stage, since layouts are slow. `--land` before them makes
// only the land around the committed stages again, leaving their regions, nodes and framing as they are
// (tools/spread-stages.mjs moves nodes after the layout).
const landOnly = process.argv[2] === '--land';
const args = process.argv.slice(landOnly ? 3 : 2);
const only = args.length ? Number(args[0]) : null;
if (only === null) {
  if (!landOnly) for (const f of fs.readdirSync(outDir)) if (/^\d{3}\.json$/.test(f)) fs.unlinkSync(path.join(outDir, f));
  const queue = STAGES.map((_, i) => i);
  const logs = [];
  let failed = false;
  const worker = async () => {
    while (queue.length) {
      const i = queue.shift();
      const child = spawn(process.execPath, [fileURLToPath(import.meta.url), ...(landOnly ? ['--land'] : []), String(i)], { stdio: ['ignore', 'pipe', 'pipe'] });
      let text = '';
      child.stdout.on('data', (d) => { text += d; });
      child.stderr.on('data', (d) => { text += d; });
      const code = await new Promise((resolve) => child.on('close', resolve));
      logs[i] = text.trim();
      if (code !== 0) failed = true;
    }
  };
  await Promise.all(Array.from({ length: Math.max(1, Math.min(os.cpus().length, Number(process.env.JOBS) || 8)) }, worker));
  console.log(logs.join('\n'));
  if (failed) process.exit(1);
} else {
  const { def, src } = resolveStage({ ...STAGES[only], level: only, spreadAfter: SPREAD_AFTER_LAYOUT.has(only) });
  const file = path.join(outDir, `${String(only).padStart(3, '0')}.json`);
  const committed = landOnly ? JSON.parse(fs.readFileSync(file, 'utf8')) : null;
  const built = buildStage(def, src, only, committed);
  const stage = landOnly ? { ...committed, land: built.land } : built;
  fs.writeFileSync(file, formatStage(stage));
  const pts = stage.regions.reduce((n, r) => n + r.outline.reduce((m, p) => m + p.length, 0), 0);
  const landPts = stage.land.reduce((n, r) => n + r.length, 0);
  console.log(`${path.basename(file)} ${def.name}: ${stage.regions.length} regions, size ${stage.screenSize}, ${pts} points, land ${stage.land.length} pieces ${landPts} points`);
}

// One region per line block keeps diffs readable without bloating the file.
function formatStage(s) {
  const j = (v) => JSON.stringify(v);
  const regions = s.regions.map((r) => `    { "name": ${j(r.name)}, "node": ${j(r.node)},${'units' in r ? ` "units": ${j(r.units)},` : ''}\n      "outline": ${j(r.outline)} }`).join(',\n');
  const land = s.land.map((ring) => `    ${j(ring)}`).join(',\n');
  return `{\n  "name": ${j(s.name)},\n  "screenSize": ${j(s.screenSize)},\n  "cameraPos": ${j(s.cameraPos)},\n  "cameraAngle": ${j(s.cameraAngle)},\n  "mapScale": ${j(s.mapScale)},\n  "regions": [\n${regions}\n  ],\n  "fractionPosition": ${j(s.fractionPosition)},\n  "land": [\n${land}\n  ]\n}\n`;
}
