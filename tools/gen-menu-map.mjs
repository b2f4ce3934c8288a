// Builds assets/menu_map.json, the world map the menu stands on, from the pinned world atlas.
//
// Miller's cylindrical projection from 56 degrees south (below it only the Southern Ocean and the
// ice) to 80 north, longitude 0 in the middle; one map unit is ten degrees of longitude. The land's
// coasts are simplified and clipped to that box; its inland seas and lakes (the rings inside the land)
// are kept apart, to be drawn over it in the sea's colour. A graticule every 30 degrees goes with it as
// thin bands. The game scales the box to cover the screen, whatever its aspect, so a phone held
// upright sees the Atlantic with Europe and Africa, and a wide screen sees the whole world.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as topojson from 'topojson-client';
import { signedArea, simplifyLine, selfCrossings, round3, clipToBox, dedupe } from './lib/geometry.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.resolve(here, '../assets/menu_map.json');

const SOUTH = -56, NORTH = 80;
const UNIT = 10;             // degrees of longitude per map unit
const TOLERANCE = 0.02;      // map units; a fifth of a degree
const MIN_AREA = 0.02;       // square map units below which an island or a lake is dropped
const GRID = 30;             // degrees between graticule lines
const GRID_WIDTH = 0.035;    // map units

const rad = Math.PI / 180;
const miller = (lat) => (1.25 * Math.log(Math.tan(Math.PI / 4 + 0.4 * lat * rad))) / rad / UNIT;
const project = ([lon, lat]) => [lon / UNIT, miller(Math.max(-89, Math.min(89, lat)))];
const box = [-180 / UNIT, miller(SOUTH), 180 / UNIT, miller(NORTH)];



// A closed ring simplified as a line from its first point to its farthest and back, so both halves
// keep their ends; finer again where the coarse pass folds a coast over itself.
function simplifyRing(ring, tolerance) {
  let far = 0, fd = -1;
  for (let i = 1; i < ring.length; i++) {
    const d = Math.hypot(ring[i][0] - ring[0][0], ring[i][1] - ring[0][1]);
    if (d > fd) { fd = d; far = i; }
  }
  const a = simplifyLine(ring.slice(0, far + 1), tolerance);
  const b = simplifyLine([...ring.slice(far), ring[0]], tolerance);
  return [...a, ...b.slice(1, -1)];
}

// A ring in longitude and latitude with its longitudes made continuous: a coast that crosses the
// meridian of 180 degrees (the far east of Russia) runs on past it instead of jumping back across the
// whole map.
function unwrap(ring) {
  const outRing = [];
  let shift = 0;
  for (let i = 0; i < ring.length; i++) {
    if (i > 0) {
      const step = ring[i][0] + shift - outRing[i - 1][0];
      if (step > 180) shift -= 360;
      else if (step < -180) shift += 360;
    }
    outRing.push([ring[i][0] + shift, ring[i][1]]);
  }
  return outRing;
}

// The ring's pieces inside the box, projected, simplified and counter-clockwise: the ring itself, and
// where it runs past one side of the map, its copy a world away that comes in on the other side.
function finish(ring) {
  const pieces = [];
  const unwrapped = unwrap(ring);
  for (const shift of [0, -360, 360]) {
    const moved = unwrapped.map(([lon, lat]) => [lon + shift, lat]);
    const lons = moved.map((p) => p[0]);
    if (Math.max(...lons) <= -180 || Math.min(...lons) >= 180) continue;
    const piece = finishPiece(moved);
    if (piece) pieces.push(piece);
  }
  return pieces;
}

function finishPiece(ring) {
  for (let tolerance = TOLERANCE; tolerance >= TOLERANCE / 8; tolerance /= 2) {
    let r = dedupe(clipToBox(dedupe(ring.map(project)), box));
    if (r.length < 3) return null;
    r = dedupe(simplifyRing(r, tolerance).map(([x, y]) => [round3(x), round3(y)]));
    if (r.length < 3 || Math.abs(signedArea(r)) < MIN_AREA) return null;
    if (signedArea(r) < 0) r.reverse();
    if (!selfCrossings(r).length) return r;
  }
  return null;
}

// The countries merged into one shape: unlike the atlas's land layer, it keeps the inland seas between
// countries (the Caspian) as holes.
const topo = JSON.parse(fs.readFileSync(path.join(here, 'node_modules/world-atlas/countries-110m.json'), 'utf8'));
const land = [], lakes = [];
{
  const g = topojson.merge(topo, topo.objects.countries.geometries);
  const polygons = g.type === 'Polygon' ? [g.coordinates] : g.coordinates;
  for (const [outer, ...holes] of polygons) {
    const pieces = finish(outer);
    if (!pieces.length) continue;
    land.push(...pieces);
    for (const hole of holes) lakes.push(...finish(hole));
  }
}

// Meridians and parallels as thin bands across the box.
const graticule = [];
const w = GRID_WIDTH / 2;
for (let lon = -180 + GRID; lon < 180; lon += GRID) {
  const x = lon / UNIT;
  graticule.push([[x - w, box[1]], [x + w, box[1]], [x + w, box[3]], [x - w, box[3]]].map(([a, b]) => [round3(a), round3(b)]));
}
for (let lat = -GRID; lat < NORTH; lat += GRID) {
  const y = miller(lat);
  graticule.push([[box[0], y - w], [box[2], y - w], [box[2], y + w], [box[0], y + w]].map(([a, b]) => [round3(a), round3(b)]));
}

const points = land.reduce((n, r) => n + r.length, 0) + lakes.reduce((n, r) => n + r.length, 0);
const json = {
  min: [round3(box[0]), round3(box[1])],
  max: [round3(box[2]), round3(box[3])],
  land,
  lakes,
  graticule,
};
fs.writeFileSync(out, JSON.stringify(json) + '\n');
console.log(`menu map: ${land.length} coasts, ${lakes.length} lakes, ${points} points`);
