// Shared helpers of the art generators: the palette, a seeded random source, icon loading
// and the small SVG building blocks every picture is made of. Everything here must stay
// inside what the game's SVG loader draws: paths, basic shapes, groups with transforms,
// linear and radial gradients, opacity. No text, filters, masks, patterns or CSS.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

export const Palette = {
  deepest: '#111417', panel: '#1D2227', panelBorder: '#3A434C',
  text: '#E8E4DC', muted: '#9AA1A8', red: '#D94848', av: '#19A8DB',
  money: '#FFCC9D', reward: '#F2C94C', highlight: '#AB3934', success: '#4CC16B',
  rust: '#8A4B2A', sodium: '#F2A03D',
};

// Card kinds as the content names them, with the background gradient and the icon colour.
export const Kinds = {
  zombie:     { bg: ['#2B3A22', '#1A2214'], icon: '#9BC26B', glyph: 'biohazard' },
  melee:      { bg: ['#2E3338', '#1C1F23'], icon: '#C9D1D9', glyph: 'crossed-swords' },
  ranged:     { bg: ['#3A3224', '#221D15'], icon: '#E0B458', glyph: 'bullets' },
  explosive:  { bg: ['#3D2518', '#24150E'], icon: '#F0803C', glyph: 'fire-bomb' },
  heal:       { bg: ['#3A1E20', '#221213'], icon: '#F06A6A', glyph: 'health-normal' },
  syringe:    { bg: ['#1B3440', '#101F26'], icon: '#5CCFF0', glyph: 'drop' },
  toolbox:    { bg: ['#3A3418', '#221F0E'], icon: '#F2D04A', glyph: 'spanner' },
  money:      { bg: ['#3B3416', '#231F0D'], icon: '#F5D36B', glyph: 'coins' },
  searchable: { bg: ['#33261B', '#1E1610'], icon: '#C8925C', glyph: 'magnifying-glass' },
  trader:     { bg: ['#2D2440', '#1A1526'], icon: '#B89CF0', glyph: 'trade' },
};

// Kind of a card from its "kind" field, or from its identifier's prefix when the field is absent.
export function KindOf(card) {
  const aliases = { zombies: 'zombie', explosives: 'explosive', heals: 'heal', container: 'searchable',
    containers: 'searchable', weaponmelee: 'melee', weaponrange: 'ranged', range: 'ranged' };
  let k = String(card.kind || '').toLowerCase();
  k = aliases[k] || k;
  if (Kinds[k]) return k;
  const prefix = String(card.id || '').split('-')[0];
  const byPrefix = { Z: 'zombie', WM: 'melee', WR: 'ranged', WE: 'explosive', HL: 'heal', SYR: 'syringe',
    TOOL: 'toolbox', MNY: 'money', S: 'searchable', T: 'trader', TR: 'trader' };
  return byPrefix[prefix] || 'searchable';
}

// Small deterministic random source (mulberry32) seeded from a text.
export function Rng(seedText) {
  let h = 1779033703 ^ seedText.length;
  for (let i = 0; i < seedText.length; i++) {
    h = Math.imul(h ^ seedText.charCodeAt(i), 3432918353);
    h = (h << 13) | (h >>> 19);
  }
  let a = h >>> 0;
  const next = () => {
    a |= 0; a = (a + 0x6D2B79F5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    range: (lo, hi) => lo + (hi - lo) * next(),
    int: (lo, hi) => Math.floor(lo + (hi - lo) * next()),
    pick: (list) => list[Math.floor(next() * list.length)],
  };
}

export const f = (v) => (Math.round(v * 100) / 100).toString();

let iconSet = null;
// The icon set, loaded once. Throws a clear error when the npm packages are not installed.
export function IconSet() {
  if (!iconSet) {
    try {
      iconSet = require('@iconify-json/game-icons/icons.json');
    } catch (e) {
      throw new Error('The Game Icons set is missing: run ./scripts/run or ./scripts/test once (they run npm install).');
    }
  }
  return iconSet;
}

const usedIcons = new Set();
// Names of the icons drawn so far, for the credits check.
export function UsedIcons() { return [...usedIcons].sort(); }

function Entry(name) {
  const set = IconSet();
  let entry = set.icons[name];
  let hFlip = false;
  if (!entry && set.aliases && set.aliases[name]) {
    const alias = set.aliases[name];
    entry = set.icons[alias.parent];
    hFlip = !!alias.hFlip;
  }
  if (!entry) throw new Error(`Game Icons has no icon "${name}"`);
  usedIcons.add(name);
  return { entry, hFlip, w: entry.width || set.width || 512, h: entry.height || set.height || 512 };
}

// The icon's own paths with every "currentColor" replaced by a real colour, in its 512 box;
// with a stroke colour, a wide dark outline of the same paths goes under the fill.
export function IconBody(name, colour, extra = {}) {
  const { entry, hFlip, w } = Entry(name);
  let body = entry.body.replace(/currentColor/g, colour);
  if (extra.stroke) {
    const outline = entry.body.replace(/fill="currentColor"/g,
      `fill="${extra.stroke}" stroke="${extra.stroke}" stroke-width="${f(extra.strokeWidth || 24)}" stroke-linejoin="round"`)
      .replace(/currentColor/g, extra.stroke);
    body = outline + body;
  }
  if (hFlip !== !!extra.flip) body = `<g transform="translate(${f(w)},0) scale(-1,1)">${body}</g>`;
  return body;
}

// A Game Icons icon placed so that its box (or the crop [x, y, w, h] of it, in icon units)
// fits the square (x, y, size), centred. Children given in icon units follow the same
// placement (overlays such as a helmet on a zombie's head).
export function Icon(name, x, y, size, colour, extra = {}) {
  const { w, h } = Entry(name);
  const crop = extra.crop || [0, 0, w, h];
  const s = size / Math.max(crop[2], crop[3]);
  const tx = x + size / 2 - (crop[0] + crop[2] / 2) * s;
  const ty = y + size / 2 - (crop[1] + crop[3] / 2) * s;
  const rot = extra.rotate ? ` rotate(${f(extra.rotate)} ${f(w / 2)} ${f(h / 2)})` : '';
  const op = extra.opacity !== undefined ? ` opacity="${f(extra.opacity)}"` : '';
  return `<g transform="translate(${f(tx)},${f(ty)}) scale(${f(s * 1000) / 1000})${rot}"${op}>` +
    IconBody(name, colour, extra) + (extra.children || '') + '</g>';
}

// True when the set has an icon (or alias) of this name.
export function HasIcon(name) {
  const set = IconSet();
  return !!(set.icons[name] || (set.aliases && set.aliases[name]));
}

// A document of the given size; the body is the list of elements.
export function Svg(w, h, defs, body) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">` +
    (defs ? `<defs>${defs}</defs>` : '') + body + '</svg>\n';
}

// Gradients over the shape's box; positions are written as percentages, the only form of
// box units the game's loader reads.
const pc = (v) => `${f(v * 100)}%`;

export function Linear(id, stops, x1 = 0, y1 = 0, x2 = 0, y2 = 1) {
  return `<linearGradient id="${id}" x1="${pc(x1)}" y1="${pc(y1)}" x2="${pc(x2)}" y2="${pc(y2)}">` +
    stops.map(([o, c, a = 1]) => `<stop offset="${o}" stop-color="${c}" stop-opacity="${a}"/>`).join('') +
    '</linearGradient>';
}

export function Radial(id, stops, cx = 0.5, cy = 0.5, r = 0.5) {
  return `<radialGradient id="${id}" cx="${pc(cx)}" cy="${pc(cy)}" r="${pc(r)}">` +
    stops.map(([o, c, a = 1]) => `<stop offset="${o}" stop-color="${c}" stop-opacity="${a}"/>`).join('') +
    '</radialGradient>';
}

export function Rect(x, y, w, h, fill, extra = '') {
  return `<rect x="${f(x)}" y="${f(y)}" width="${f(w)}" height="${f(h)}" fill="${fill}" ${extra}/>`;
}

export function RoundRect(x, y, w, h, r, fill, extra = '') {
  return `<rect x="${f(x)}" y="${f(y)}" width="${f(w)}" height="${f(h)}" rx="${f(r)}" ry="${f(r)}" fill="${fill}" ${extra}/>`;
}

export function Path(d, fill, extra = '') {
  return `<path d="${d}" fill="${fill}" ${extra}/>`;
}

export function Poly(points, fill, extra = '') {
  return `<polygon points="${points.map(([x, y]) => `${f(x)},${f(y)}`).join(' ')}" fill="${fill}" ${extra}/>`;
}

// An irregular blob around (cx, cy): a closed path of jittered points.
export function Blob(rng, cx, cy, r, jitter = 0.35, n = 9) {
  const pts = [];
  for (let i = 0; i < n; i++) {
    const a = (i / n) * Math.PI * 2;
    const rr = r * (1 - jitter / 2 + rng.next() * jitter);
    pts.push([cx + Math.cos(a) * rr, cy + Math.sin(a) * rr]);
  }
  let d = `M${f(pts[0][0])},${f(pts[0][1])}`;
  for (let i = 0; i < n; i++) {
    const p = pts[(i + 1) % n], q = pts[(i + 2) % n];
    d += ` Q${f(p[0])},${f(p[1])} ${f((p[0] + q[0]) / 2)},${f((p[1] + q[1]) / 2)}`;
  }
  return d + 'Z';
}

// Grime over an area: dark stains, pale scuffs and thin scratches, all faint.
export function Grime(rng, x, y, w, h, amount = 1, dark = '#000000', light = '#FFFFFF') {
  let out = '';
  const stains = Math.round(7 * amount);
  for (let i = 0; i < stains; i++) {
    const r = rng.range(0.03, 0.12) * Math.min(w, h);
    out += Path(Blob(rng, x + rng.next() * w, y + rng.next() * h, r, 0.6, 10), dark, `opacity="${f(rng.range(0.05, 0.12))}"`);
  }
  const scuffs = Math.round(4 * amount);
  for (let i = 0; i < scuffs; i++) {
    const r = rng.range(0.02, 0.08) * Math.min(w, h);
    out += Path(Blob(rng, x + rng.next() * w, y + rng.next() * h, r, 0.7, 8), light, `opacity="${f(rng.range(0.025, 0.05))}"`);
  }
  const scratches = Math.round(6 * amount);
  for (let i = 0; i < scratches; i++) {
    const sx = x + rng.next() * w, sy = y + rng.next() * h;
    const len = rng.range(0.08, 0.3) * w, a = rng.range(-0.6, 0.6) + (rng.next() < 0.5 ? 0 : Math.PI / 2);
    const ex = sx + Math.cos(a) * len, ey = sy + Math.sin(a) * len;
    const mx = (sx + ex) / 2 + rng.range(-8, 8), my = (sy + ey) / 2 + rng.range(-8, 8);
    out += `<path d="M${f(sx)},${f(sy)} Q${f(mx)},${f(my)} ${f(ex)},${f(ey)}" fill="none" stroke="${rng.next() < 0.5 ? light : dark}" stroke-width="${f(rng.range(1, 2.5))}" stroke-linecap="round" opacity="${f(rng.range(0.05, 0.12))}"/>`;
  }
  return out;
}

// Specks of dust or rust: many tiny dots.
export function Specks(rng, x, y, w, h, n, colour, maxR = 2.5, opacity = 0.12) {
  let d = '';
  for (let i = 0; i < n; i++) {
    const cx = x + rng.next() * w, cy = y + rng.next() * h, r = rng.range(0.6, maxR);
    d += `M${f(cx - r)},${f(cy)}a${f(r)},${f(r)} 0 1,0 ${f(2 * r)},0a${f(r)},${f(r)} 0 1,0 ${f(-2 * r)},0`;
  }
  return Path(d, colour, `opacity="${f(opacity)}"`);
}

// Darkens towards the edges (a radial gradient must be declared by the caller with this id).
export function VignetteDef(id, strength = 0.75) {
  return Radial(id, [[0, '#000000', 0], [0.6, '#000000', strength * 0.25], [1, '#000000', strength]], 0.5, 0.5, 0.75);
}

// Mixes two colours given as "#RRGGBB" (t = 0 gives a, 1 gives b).
export function Mix(a, b, t) {
  const pa = [1, 3, 5].map((i) => parseInt(a.slice(i, i + 2), 16));
  const pb = [1, 3, 5].map((i) => parseInt(b.slice(i, i + 2), 16));
  return '#' + pa.map((v, i) => Math.round(v + (pb[i] - v) * t).toString(16).padStart(2, '0')).join('').toUpperCase();
}
