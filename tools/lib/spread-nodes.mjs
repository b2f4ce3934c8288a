// Moves nodes whose shapes (ball, hat, count badge) would meet a neighbour's to the nearest spot of
// their own region where they meet none, keeping the border clearance and the node spacing. Roomier
// regions give way first, so a small region keeps its only spot; where neither of two nodes finds a
// spot alone, both move. World units; cosTilt squeezes the map's height as the tilted camera sees it.
import { clearance, footprintOverlap, MIN_NODE_SPACING, bbox, regionPole, round3, fitCamera } from './geometry.mjs';
import { requiredClearance } from './stage-rules.mjs';

export function spreadNodes(nodes, regions, need, poles, cosTilt, { step = 0.05 } = {}) {
  const view = (p) => [p[0], p[1] * cosTilt];
  // Every spot a region's node may take on a grid: inside it with its clearance, in no other region.
  const allowed = regions.map((rings, i) => {
    const b = bbox(rings);
    const out = [];
    for (let x = b.x0; x <= b.x1; x += step) for (let y = b.y0; y <= b.y1; y += step) {
      const p = [x, y];
      if (clearance(p, rings) >= need[i] && regions.every((r, j) => j === i || clearance(p, r) <= 0)) out.push(p);
    }
    return out;
  });
  const fits = (i, p, ignore = -1) => {
    for (let j = 0; j < nodes.length; j++) {
      if (j === i || j === ignore) continue;
      if (Math.hypot(p[0] - nodes[j][0], p[1] - nodes[j][1]) < MIN_NODE_SPACING) return false;
      // Short of touching by more than the files' rounding of a node's place.
      if (footprintOverlap(view(p), view(nodes[j])) > -0.005) return false;
    }
    return true;
  };
  const overlapping = () => {
    const out = [];
    for (let a = 0; a < nodes.length; a++) for (let b = a + 1; b < nodes.length; b++) {
      if (footprintOverlap(view(nodes[a]), view(nodes[b])) > 0) out.push([a, b]);
    }
    return out;
  };
  // A region's spots, nearest to where its node stands first.
  const spots = (i) => {
    const [nx, ny] = nodes[i];
    return allowed[i].slice().sort((p, q) => Math.hypot(p[0] - nx, p[1] - ny) - Math.hypot(q[0] - nx, q[1] - ny));
  };
  for (let round = 0; round < 4 * nodes.length; round++) {
    const pairs = overlapping();
    if (!pairs.length) return { nodes, left: [] };
    let moved = false;
    for (const [a, b] of pairs) {
      if (footprintOverlap(view(nodes[a]), view(nodes[b])) <= 0) continue;
      const order = poles[a].d >= poles[b].d ? [a, b] : [b, a];
      let done = false;
      for (const i of order) {
        const spot = spots(i).find((p) => fits(i, p));
        if (spot) { nodes[i] = spot; moved = done = true; break; }
      }
      const [first, second] = order;
      const seconds = done ? [] : spots(second);
      for (const p of done ? [] : spots(first)) {
        if (!fits(first, p, second)) continue;
        const keep = nodes[first];
        nodes[first] = p;
        const q = seconds.find((c) => fits(second, c));
        if (q) { nodes[second] = q; moved = true; break; }
        nodes[first] = keep;
      }
    }
    if (!moved) break;
  }
  return { nodes, left: overlapping() };
}

// Spreads a stage as its file stands (map-local nodes at the file's rounding): at its own map scale
// first; where the regions are too small for their nodes there, the map grows in steps of a tenth
// (the camera then frames it again, and the game zooms in where that leaves its counts too small to
// read). Returns the stage with its nodes, map scale and camera, and the pairs still meeting.
export function spreadStage(stage, band) {
  const cosTilt = Math.cos((stage.cameraAngle[0] * Math.PI) / 180);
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
  const placed = {
    ...stage,
    mapScale: [k, k, k],
    regions: stage.regions.map((r, i) => ({ ...r, node: [round3(nodes[i][0] / k), round3(nodes[i][1] / k)] })),
  };
  // The camera frames the map again: what the nodes show is part of what it fits.
  return { stage: { ...placed, ...fitCamera(placed, band) }, left };
}
