// The game's logo and mark, drawn as paths (the game's SVG loader draws no text): blocky
// capitals in the spirit of the display face.
import { Path, f } from './lib.mjs';

// Letters on an 80 x 100 grid; each is a path with even-odd holes.
const Glyphs = {
  T: 'M0,0 H80 V22 H51 V100 H29 V22 H0 Z',
  A: 'M0,100 L27,0 H53 L80,100 H58 L53,80 H27 L22,100 Z M32,61 H48 L40,28 Z',
  L: 'M0,0 H22 V78 H72 V100 H0 Z',
  O: 'M18,0 H62 Q80,0 80,18 V82 Q80,100 62,100 H18 Q0,100 0,82 V18 Q0,0 18,0 Z M26,22 Q22,22 22,26 V74 Q22,78 26,78 H54 Q58,78 58,74 V26 Q58,22 54,22 Z',
  M: 'M0,100 V0 H22 L40,38 L58,0 H80 V100 H60 V44 L45,74 H35 L20,44 V100 Z',
};
const Advance = { T: 88, A: 88, L: 80, O: 88, M: 88 };

// A word drawn at (x, y) with letters h high.
export function Word(text, x, y, h, colour) {
  const s = h / 100;
  let out = '', cx = 0;
  for (const ch of text) {
    out += `<g transform="translate(${f(x + cx * s)},${f(y)}) scale(${f(s)})">` +
      Path(Glyphs[ch], colour, 'fill-rule="evenodd"');
    out += '</g>';
    cx += Advance[ch];
  }
  return out;
}

// Width of a word drawn h high.
export function WordWidth(text, h) {
  let w = 0;
  for (const ch of text) w += Advance[ch];
  return (w - 8) * h / 100;
}

// The mark: a bold T struck through by three claw slashes, centred on (cx, cy), size across.
export function Mark(cx, cy, size, colour, slash) {
  const s = size / 100;
  const t = `<g transform="translate(${f(cx - 40 * s * 0.78)},${f(cy - 50 * s * 0.78)}) scale(${f(s * 0.78)})">` +
    Path(Glyphs.T, colour) + '</g>';
  let claws = '';
  for (let i = 0; i < 3; i++) {
    const ox = (i - 1) * 20 * s;
    const a = [cx + ox - 24 * s, cy - 42 * s], b = [cx + ox + 22 * s, cy + 44 * s];
    claws += Slash(a[0], a[1], b[0], b[1], 6 * s, 7 * s, '#0B0D0F');
    claws += Slash(a[0], a[1], b[0], b[1], 6 * s, 4.5 * s, slash);
  }
  return t + claws;
}

// One claw slash: a tapered crescent from (x1, y1) to (x2, y2), bowed sideways by `bend`,
// `width` at its widest.
export function Slash(x1, y1, x2, y2, bend, width, fill, extra = '') {
  const mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  const len = Math.hypot(x2 - x1, y2 - y1) || 1;
  const nx = -(y2 - y1) / len, ny = (x2 - x1) / len;
  const c1x = mx + nx * (bend + width), c1y = my + ny * (bend + width);
  const c2x = mx + nx * (bend - width), c2y = my + ny * (bend - width);
  return `<path d="M${f(x1)},${f(y1)} Q${f(c1x)},${f(c1y)} ${f(x2)},${f(y2)} Q${f(c2x)},${f(c2y)} ${f(x1)},${f(y1)} Z" fill="${fill}" ${extra}/>`;
}
