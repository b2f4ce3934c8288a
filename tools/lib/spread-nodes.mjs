// Moves nodes whose shapes (ball, hat, count badge) would meet a neighbour's to the nearest spot of
// their own region where they meet none, keeping the border clearance and the node spacing. Roomier
// regions give way first, so a small region keeps its only spot; where neither of two nodes finds a
// spot alone, both move. World units; cosTilt squeezes the map's height as the tilted camera sees it.
import { clearance, footprintOverlap, MIN_NODE_SPACING, bbox } from './geometry.mjs';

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
