// Planar geometry shared by the stage generator, the stage checker and the
// previewer. Plain Node, no packages: the checker has to run on a bare CI box.
// A ring is an array of [x, y] points, not closed; a region is a list of rings.

export function signedArea(ring) {
  let a = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    a += (ring[j][0] - ring[i][0]) * (ring[j][1] + ring[i][1]);
  }
  return a / 2; // positive for counter-clockwise with y pointing up
}

export function bbox(rings) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const r of rings) for (const [x, y] of r) {
    if (x < x0) x0 = x; if (x > x1) x1 = x;
    if (y < y0) y0 = y; if (y > y1) y1 = y;
  }
  return { x0, y0, x1, y1, w: x1 - x0, h: y1 - y0 };
}

export function pointInRing(p, ring) {
  let inside = false;
  const [px, py] = p;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i], [xj, yj] = ring[j];
    if ((yi > py) !== (yj > py) && px < ((xj - xi) * (py - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

export function segmentDistance(p, a, b) {
  const dx = b[0] - a[0], dy = b[1] - a[1];
  const len2 = dx * dx + dy * dy;
  let t = len2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2 : 0;
  t = Math.max(0, Math.min(1, t));
  const ex = a[0] + t * dx - p[0], ey = a[1] + t * dy - p[1];
  return Math.hypot(ex, ey);
}

export function ringDistance(p, ring) {
  let d = Infinity;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) d = Math.min(d, segmentDistance(p, ring[j], ring[i]));
  return d;
}

// Signed distance from p to the border of a ring set: positive inside.
// Rings are treated as separate pieces (the region formats carry no holes).
export function clearance(p, rings) {
  let inside = false, d = Infinity;
  for (const r of rings) {
    if (pointInRing(p, r)) inside = true;
    d = Math.min(d, ringDistance(p, r));
  }
  return inside ? d : -d;
}

// Pole of inaccessibility of one ring: the interior point farthest from the
// border, found by refining square cells that could still beat the best one.
export function poleOfRing(ring, precision) {
  const b = bbox([ring]);
  const size = Math.min(b.w, b.h);
  if (size === 0) return { p: [b.x0, b.y0], d: 0 };
  const dist = (x, y) => clearance([x, y], [ring]);
  const cells = [];
  const mk = (x, y, h) => { const d = dist(x, y); return { x, y, h, d, max: d + h * Math.SQRT2 }; };
  let h = size / 2;
  for (let x = b.x0; x < b.x1; x += size) for (let y = b.y0; y < b.y1; y += size) cells.push(mk(x + h, y + h, h));
  // Start from the area centroid when it is inside; else from the bbox centre.
  let best = mk(b.x0 + b.w / 2, b.y0 + b.h / 2, 0);
  const c = centroid(ring);
  if (c) { const cc = mk(c[0], c[1], 0); if (cc.d > best.d) best = cc; }
  while (cells.length) {
    let k = 0;
    for (let i = 1; i < cells.length; i++) if (cells[i].max > cells[k].max) k = i;
    const cell = cells[k];
    cells[k] = cells[cells.length - 1];
    cells.pop();
    if (cell.d > best.d) best = cell;
    if (cell.max - best.d <= precision) continue;
    const q = cell.h / 2;
    cells.push(mk(cell.x - q, cell.y - q, q), mk(cell.x + q, cell.y - q, q), mk(cell.x - q, cell.y + q, q), mk(cell.x + q, cell.y + q, q));
  }
  return { p: [best.x, best.y], d: best.d };
}

export function centroid(ring) {
  let a = 0, cx = 0, cy = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const f = ring[j][0] * ring[i][1] - ring[i][0] * ring[j][1];
    a += f; cx += (ring[j][0] + ring[i][0]) * f; cy += (ring[j][1] + ring[i][1]) * f;
  }
  if (a === 0) return null;
  return [cx / (3 * a), cy / (3 * a)];
}

// Largest inscribed circle over all pieces of a region.
export function regionPole(rings, precision) {
  let best = null;
  for (const r of rings) {
    const pole = poleOfRing(r, precision);
    if (!best || pole.d > best.d) best = pole;
  }
  return best;
}

// Douglas-Peucker on an open polyline; both end points are always kept.
export function simplifyLine(points, tolerance) {
  if (points.length <= 2) return points.slice();
  const keep = new Uint8Array(points.length);
  keep[0] = keep[points.length - 1] = 1;
  const stack = [[0, points.length - 1]];
  while (stack.length) {
    const [s, e] = stack.pop();
    let md = -1, mi = -1;
    for (let i = s + 1; i < e; i++) {
      const d = segmentDistance(points[i], points[s], points[e]);
      if (d > md) { md = d; mi = i; }
    }
    if (md > tolerance) { keep[mi] = 1; stack.push([s, mi], [mi, e]); }
  }
  return points.filter((_, i) => keep[i]);
}

function segmentsCross(a, b, c, d) {
  const o = (p, q, r) => Math.sign((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]));
  const o1 = o(a, b, c), o2 = o(a, b, d), o3 = o(c, d, a), o4 = o(c, d, b);
  return o1 * o2 < 0 && o3 * o4 < 0;
}

// Index pairs of crossing edges (adjacent edges are skipped); empty when simple.
export function selfCrossings(ring) {
  const n = ring.length, out = [];
  for (let i = 0; i < n; i++) {
    const a = ring[i], b = ring[(i + 1) % n];
    for (let j = i + 2; j < n; j++) {
      if (i === 0 && j === n - 1) continue;
      if (segmentsCross(a, b, ring[j], ring[(j + 1) % n])) out.push([i, j]);
    }
  }
  return out;
}

// Portrait screen of the game and the camera model of the battle scene: an
// orthographic camera at z = -10 looking along +Z, tilted by ax about X.
export const ASPECT = 9 / 16;
export const CAMERA_DISTANCE = 10;
// The band the layout scales a map to fill (it sets the map's size in world units, so node spacing).
export const BAND_BOTTOM = 0.10;
export const BAND_TOP = 0.88;
export const NODE_DIAMETER = 0.9;
export const MIN_NODE_SPACING = 1.3;

export function toView(stage, wx, wy) {
  const a = (stage.cameraAngle[0] * Math.PI) / 180;
  return [wx - stage.cameraPos[0], (wy - stage.cameraPos[1]) * Math.cos(a) + CAMERA_DISTANCE * Math.sin(a)];
}

// View point to a share of the screen: [0..1] left to right, [0..1] bottom to top.
export function toScreenShare(stage, vx, vy) {
  const h = 2 * stage.screenSize, w = h * ASPECT;
  return [vx / w + 0.5, vy / h + 0.5];
}

// The battle camera's framing on the design screen (1080 x 1920, 440 dpi), from the scene look:
// "mapBand" is the band of the height between the banner (50 dp) and the bottom of the battle's HUD
// (the pause button, 216 canvas units from the top), less "mapMargin", which also keeps the map off the
// sides; "mapNodeExtent" is what a node shows around its centre (side, below, above; view units: the
// ball, its count badge below it and the growth marker); "landShadowOffset" moves the land's shadow
// (world units). The game fits the same box to other screens.
export const DESIGN_WIDTH = 1080;
export function frameBand(look) {
  const [bottom, top] = look.mapBand;
  const [side, below, above] = look.mapNodeExtent;
  return { bottom, top, side: look.mapMargin / DESIGN_WIDTH, node: { side, below, above }, shadow: look.landShadowOffset };
}

// The view-space box a stage's map covers: outlines with their shadow, and what every node shows.
export function mapViewBox(stage, band) {
  const s = stage.mapScale[0];
  const { node, shadow } = band;
  const rings = [];
  for (const r of stage.regions) {
    for (const ring of r.outline) {
      rings.push(ring.map(([x, y]) => toView(stage, x * s, y * s)));
      rings.push(ring.map(([x, y]) => toView(stage, x * s + shadow[0], y * s + shadow[1])));
    }
    const [vx, vy] = toView(stage, r.node[0] * s, r.node[1] * s);
    rings.push([[vx - node.side, vy - node.below], [vx + node.side, vy + node.above]]);
  }
  return bbox(rings);
}

// The camera that fills the band with the map, on its limiting axis, centred on the other; only
// screenSize and cameraPos change (a move in the view plane), so nothing the battle reads moves.
export function fitCamera(stage, band) {
  const vb = mapViewBox(stage, band);
  const a = (stage.cameraAngle[0] * Math.PI) / 180;
  const widthShare = 1 - 2 * band.side, heightShare = band.top - band.bottom;
  // Rounded up, so the rounded camera never overfills.
  const size = Math.ceil(Math.max(vb.w / (2 * ASPECT * widthShare), vb.h / (2 * heightShare)) * 1000) / 1000;
  const dx = (vb.x0 + vb.x1) / 2;
  const dy = (vb.y0 + vb.y1) / 2 - ((band.bottom + band.top) / 2 - 0.5) * 2 * size;
  // The camera stays at z = -10: moving it by d along y shifts the view by d cos(ax).
  const [cx, cy, cz] = stage.cameraPos;
  return {
    screenSize: size,
    cameraPos: [round3(cx + dx), round3(cy + dy / Math.cos(a)), cz],
  };
}

export function round3(v) {
  const r = Math.round(v * 1000) / 1000;
  return Object.is(r, -0) ? 0 : r;
}

// What a node draws around its centre, in view units, at its largest (a ball of 25 units or more, whose
// owner has grown it): the ball, the hat over it and the count badge under it. The battle's scene look
// sets these (a node of scale 1.5, its ball 7.8 x 2.56 x 0.03 x 1.5 / 2 across at most, the hats' drawn
// part from 0.55 to 1.93 ball radii above its centre and 0.92 radii to each side, the badge 0.02 x 1.5
// under the ball, 0.54 x 0.375 for two digits). Two nodes whose shapes meet hide each other's count
// or hat, so the stage tools keep them apart.
export const BALL_RADIUS = 0.449;
export const HAT_BOX = { side: 0.92 * BALL_RADIUS, bottom: 0.55 * BALL_RADIUS, top: 1.93 * BALL_RADIUS };
export const BADGE_BOX = { side: 0.27, top: BALL_RADIUS + 0.03, bottom: BALL_RADIUS + 0.03 + 0.375 };
// A little air between two nodes' shapes, so they read as two.
export const FOOTPRINT_GAP = 0.04;

function footprintBoxes([x, y]) {
  return [
    [x - HAT_BOX.side, y + HAT_BOX.bottom, x + HAT_BOX.side, y + HAT_BOX.top],
    [x - BADGE_BOX.side, y - BADGE_BOX.bottom, x + BADGE_BOX.side, y - BADGE_BOX.top],
  ];
}

// How far two nodes' shapes (view points a and b) overlap, in view units; 0 or less: apart by at least
// the gap.
export function footprintOverlap(a, b) {
  const g = FOOTPRINT_GAP;
  let worst = 2 * BALL_RADIUS + g - Math.hypot(a[0] - b[0], a[1] - b[1]);
  const A = footprintBoxes(a), B = footprintBoxes(b);
  const boxBox = (p, q) => Math.min(p[2] + g - q[0], q[2] + g - p[0], p[3] + g - q[1], q[3] + g - p[1]);
  const ballBox = ([cx, cy], q) => {
    const dx = Math.max(q[0] - cx, 0, cx - q[2]), dy = Math.max(q[1] - cy, 0, cy - q[3]);
    return BALL_RADIUS + g - Math.hypot(dx, dy);
  };
  for (const p of A) for (const q of B) worst = Math.max(worst, boxBox(p, q));
  for (const q of B) worst = Math.max(worst, ballBox(a, q));
  for (const p of A) worst = Math.max(worst, ballBox(b, p));
  return worst;
}

// A ring without repeated points in a row, nor its first point repeated at its end.
export function dedupe(ring) {
  const out = [];
  for (const p of ring) {
    const l = out[out.length - 1];
    if (!l || l[0] !== p[0] || l[1] !== p[1]) out.push(p);
  }
  while (out.length > 1 && out[0][0] === out[out.length - 1][0] && out[0][1] === out[out.length - 1][1]) out.pop();
  return out;
}

// Sutherland-Hodgman against an axis-aligned box [x0, y0, x1, y1]; the box edge closes what it cuts.
export function clipToBox(ring, [x0, y0, x1, y1]) {
  const edges = [
    [(p) => p[0] >= x0, (p, q) => [x0, p[1] + ((x0 - p[0]) * (q[1] - p[1])) / (q[0] - p[0])]],
    [(p) => p[0] <= x1, (p, q) => [x1, p[1] + ((x1 - p[0]) * (q[1] - p[1])) / (q[0] - p[0])]],
    [(p) => p[1] >= y0, (p, q) => [p[0] + ((y0 - p[1]) * (q[0] - p[0])) / (q[1] - p[1]), y0]],
    [(p) => p[1] <= y1, (p, q) => [p[0] + ((y1 - p[1]) * (q[0] - p[0])) / (q[1] - p[1]), y1]],
  ];
  let out = ring;
  for (const [inside, cut] of edges) {
    const input = out;
    out = [];
    for (let i = 0; i < input.length; i++) {
      const p = input[i], q = input[(i + 1) % input.length];
      if (inside(p)) out.push(p);
      if (inside(p) !== inside(q)) out.push(cut(p, q));
    }
    if (!out.length) break;
  }
  return out;
}
