// Pictures of the random events: one dusky scene per event, each with one subject the
// player knows at a glance (the dog, the crate, the fire at the pumps ...), set against the
// backdrop of the location theme it belongs to.
//
// The event panel draws its picture at the board backgrounds' size (1080 x 1920 scaled to
// 876 wide) and shows it through a window of 876 x 456 whose rows are 605..1167 of the
// picture; the lowest 148 of those rows lie under the panel's shade. So every scene is
// drawn in a band of 1080 x 562 placed at row 605, its subject above the shade, and the rest
// of the picture only carries on the sky and the ground.
import { Palette as P, Rng, Icon, Svg, Linear, Radial, Rect, RoundRect, Path, Poly, Blob, Grime, Specks, VignetteDef, Mix, f } from './lib.mjs';
import { LocationThemes, Skyline } from './scenes.mjs';

export const EventW = 1080, EventH = 1920;
// The band the panel's window shows, in picture rows, and the first row under its shade.
export const EventBand = { top: 605, height: 562, shade: 414 };
const BW = 1080, BH = EventBand.height;

// A scene being drawn: its random source, gradients and elements.
function Scene(seed) {
  let n = 0;
  return { rng: Rng('event:' + seed), defs: '', body: '', id: (p) => `${p}${n++}` };
}

const Line = (d, colour, width, extra = '') =>
  `<path d="${d}" fill="none" stroke="${colour}" stroke-width="${f(width)}" stroke-linecap="round" stroke-linejoin="round" ${extra}/>`;
const Ellipse = (cx, cy, rx, ry, fill, extra = '') =>
  `<ellipse cx="${f(cx)}" cy="${f(cy)}" rx="${f(rx)}" ry="${f(ry)}" fill="${fill}" ${extra}/>`;
const Circle = (cx, cy, r, fill, extra = '') => `<circle cx="${f(cx)}" cy="${f(cy)}" r="${f(r)}" fill="${fill}" ${extra}/>`;
const Group = (transform, inner, extra = '') => `<g transform="${transform}" ${extra}>${inner}</g>`;
const PolyLine = (pts) => 'M' + pts.map(([x, y]) => `${f(x)},${f(y)}`).join(' L');

// A soft round light: strongest at the centre, gone at the rim.
function Glow(s, cx, cy, rx, ry, colour, alpha) {
  const id = s.id('glow');
  s.defs += Radial(id, [[0, colour, alpha], [0.35, colour, alpha * 0.45], [1, colour, 0]]);
  return Ellipse(cx, cy, rx, ry, `url(#${id})`);
}

// A cone of light falling from (x, y0) onto the ground at y1, fading as it goes down.
function LightCone(s, x, y0, topW, x1, y1, bottomW, colour, alpha) {
  const id = s.id('cone');
  s.defs += Linear(id, [[0, colour, alpha], [1, colour, alpha * 0.25]]);
  return Poly([[x - topW / 2, y0], [x + topW / 2, y0], [x1 + bottomW / 2, y1], [x1 - bottomW / 2, y1]], `url(#${id})`);
}

// The silhouette drawn twice: once shifted in the light's colour, once in its own, so that
// the edge towards the light shines.
const RimLit = (draw, rim, dark, dx = -4, dy = -4) => Group(`translate(${f(dx)},${f(dy)})`, draw(rim)) + draw(dark);

// The theme's dusk: sky, sun glow and clouds, the skyline (flattened by `flat` so that it
// fits the window), the wet ground and the fog on the horizon at row hy of the band.
function Setting(s, theme, { hy = 300, flat = 0.55, sunX = 540, road = false, skylineColour } = {}) {
  const t = LocationThemes[theme];
  const { rng } = s;
  const sky = s.id('sky'), ground = s.id('ground'), fog = s.id('fog'), sun = s.id('sun');
  s.defs += Linear(sky, [[0, t.sky[0]], [0.5, t.sky[1]], [1, t.sky[2]]]) +
    Linear(ground, [[0, Mix(t.ground, t.sky[2], 0.3)], [0.3, t.ground], [1, '#08090A']]) +
    Linear(fog, [[0, t.sky[2], 0], [0.5, t.sky[2], 0.25], [1, t.sky[2], 0]]) +
    Radial(sun, [[0, t.sky[2], 0.7], [1, t.sky[2], 0]]);
  let out = Rect(0, -EventBand.top, BW, EventBand.top + 2, t.sky[0]) + Rect(0, 0, BW, hy + 4, `url(#${sky})`);
  out += Ellipse(sunX, hy, 560, 220, `url(#${sun})`);
  for (let i = 0; i < 5; i++) {
    out += Ellipse(rng.range(0, BW), rng.range(20, hy - 70), rng.range(180, 380), rng.range(8, 20), t.sky[0], `opacity="${f(rng.range(0.35, 0.6))}"`);
  }
  const colour = skylineColour || Mix(t.sky[0], '#000000', 0.35);
  out += Group(`translate(0,${f(hy)}) scale(1,${f(flat)}) translate(0,${f(-hy)})`, Skyline(t.skyline, rng, hy, colour));
  out += Rect(0, hy, BW, BH - hy + 2, `url(#${ground})`) + Rect(0, BH, BW, EventH - EventBand.top - BH, '#08090A');
  if (road) {
    const rid = s.id('road');
    s.defs += Linear(rid, [[0, Mix(t.ground, t.sky[2], 0.35)], [1, '#0C0D0E']]);
    out += Poly([[road - 14, hy], [road + 14, hy], [BW + 260, BH], [-260, BH]], `url(#${rid})`);
    for (let i = 0; i < 7; i++) {
      const a = Math.pow(i / 7, 2), b = Math.pow((i + 0.45) / 7, 2);
      const y0 = hy + (BH - hy) * a, y1 = hy + (BH - hy) * b, w0 = 2 + 22 * a, w1 = 2 + 22 * b;
      out += Poly([[road - w0 / 2, y0], [road + w0 / 2, y0], [road + w1 / 2, y1], [road - w1 / 2, y1]], '#C9B48A', 'opacity="0.4"');
    }
  }
  out += Rect(0, hy - 60, BW, 130, `url(#${fog})`);
  for (let i = 0; i < 5; i++) {
    out += Ellipse(rng.range(0, BW), rng.range(hy + 40, BH - 20), rng.range(70, 220), rng.range(6, 16), t.sky[2], `opacity="${f(rng.range(0.06, 0.13))}"`);
  }
  return out;
}

// Grit and the dark edges over the whole band, then the band put in its place.
function Finish(s, body) {
  const vig = s.id('vig');
  s.defs += VignetteDef(vig, 0.8);
  body += Grime(s.rng, 0, 0, BW, BH, 2, '#000000', '#C8925C');
  body += Specks(s.rng, 0, 0, BW, BH, 260, '#000000', 2.5, 0.25);
  body += Rect(0, 0, BW, BH, `url(#${vig})`);
  return Svg(EventW, EventH, s.defs, Group(`translate(0,${EventBand.top})`, body));
}

// A person in silhouette standing on (x, y), h tall. The pose gives the joints in units of
// the height (feet at 0, the top of the head at -1, +x towards where the person faces);
// dir -1 mirrors it. Limbs are thick round strokes, the torso a tapered slab along the spine.
const Standing = {
  head: [0, -0.925], headR: 0.064, neck: [0, -0.83], hip: [0, -0.5], shoulders: 0.1, hips: 0.075,
  legs: [[[-0.035, -0.5], [-0.045, -0.27], [-0.05, -0.02]], [[0.035, -0.5], [0.045, -0.27], [0.05, -0.02]]],
  feet: [[[-0.05, -0.015], [-0.0, -0.01]], [[0.05, -0.015], [0.1, -0.01]]],
  arms: [[[-0.09, -0.8], [-0.12, -0.64], [-0.115, -0.48]], [[0.09, -0.8], [0.12, -0.64], [0.115, -0.48]]],
  leg: 0.068, arm: 0.048, coat: 0,
};

function Person(x, y, h, pose, colour, dir = 1) {
  const p = { ...Standing, ...pose };
  const at = ([u, v]) => [x + u * h * dir, y + v * h];
  let out = '';
  for (const leg of p.legs) out += Line(PolyLine(leg.map(at)), colour, p.leg * h);
  for (const foot of p.feet) out += Line(PolyLine(foot.map(at)), colour, p.leg * h * 0.7);
  const [nx, ny] = at(p.neck), [hx, hy] = at(p.hip);
  const len = Math.hypot(nx - hx, ny - hy) || 1, ux = (nx - hx) / len, uy = (ny - hy) / len;
  const px = -uy, py = ux, sw = p.shoulders * h, hw = p.hips * h, cw = (p.hips + p.coat) * h;
  const sh = [nx + ux * -0.03 * h, ny + uy * -0.03 * h];
  const bottom = p.coat ? [hx - ux * 0.12 * h, hy - uy * 0.12 * h] : [hx, hy];
  const bw = p.coat ? cw : hw;
  out += Path(`M${f(sh[0] + px * sw)},${f(sh[1] + py * sw)} Q${f(nx + px * sw * 0.8)},${f(ny + py * sw * 0.8)} ${f(nx)},${f(ny)} ` +
    `Q${f(nx - px * sw * 0.8)},${f(ny - py * sw * 0.8)} ${f(sh[0] - px * sw)},${f(sh[1] - py * sw)} ` +
    `L${f(bottom[0] - px * bw)},${f(bottom[1] - py * bw)} L${f(bottom[0] + px * bw)},${f(bottom[1] + py * bw)} Z`, colour,
  `stroke="${colour}" stroke-width="${f(0.02 * h)}" stroke-linejoin="round"`);
  out += Line(`M${f(nx)},${f(ny)} L${f(at(p.head)[0])},${f(at(p.head)[1])}`, colour, 0.05 * h);
  for (const arm of p.arms) out += Line(PolyLine(arm.map(at)), colour, p.arm * h);
  const [cx, cy] = at(p.head);
  out += Ellipse(cx, cy, p.headR * h * 0.92, p.headR * h, colour);
  if (p.extra) out += p.extra(at, h, colour);
  return out;
}

// Letters painted with a brush, in a box one unit high and 0.6 wide (y down).
const Brush = {
  B: 'M0,0 L0,1 M0,0 Q0.6,0 0.55,0.25 Q0.5,0.5 0,0.5 M0,0.5 Q0.65,0.5 0.6,0.75 Q0.55,1 0,1',
  I: 'M0.3,0 L0.3,1', T: 'M0,0 L0.6,0 M0.3,0 L0.3,1', E: 'M0.55,0 L0,0 L0,1 L0.55,1 M0,0.5 L0.45,0.5',
  N: 'M0,1 L0,0 L0.6,1 L0.6,0', K: 'M0,0 L0,1 M0.55,0 L0,0.55 M0.15,0.42 L0.6,1',
  P: 'M0,1 L0,0 Q0.65,0 0.6,0.27 Q0.55,0.52 0,0.52', O: 'M0.3,0 Q0.6,0 0.6,0.5 Q0.6,1 0.3,1 Q0,1 0,0.5 Q0,0 0.3,0',
  U: 'M0,0 L0,0.7 Q0,1 0.3,1 Q0.6,1 0.6,0.7 L0.6,0', D: 'M0,0 L0,1 Q0.62,1 0.6,0.5 Q0.6,0 0,0',
  S: 'M0.55,0.1 Q0.45,0 0.3,0 Q0,0 0.02,0.25 Q0.05,0.45 0.3,0.5 Q0.6,0.55 0.58,0.78 Q0.55,1 0.3,1 Q0.1,1 0,0.88',
};

// A word daubed in paint, centred on x with its top at y: each letter a little askew, a
// drip running down from some of them.
function Painted(rng, word, x, y, size, colour) {
  const advance = size * 0.82, width = advance * word.length - size * 0.22;
  let out = '';
  [...word].forEach((ch, i) => {
    if (!Brush[ch]) return;
    const lx = x - width / 2 + i * advance;
    out += Group(`translate(${f(lx)},${f(y + rng.range(-3, 3))}) rotate(${f(rng.range(-6, 6))} ${f(size * 0.3)} ${f(size * 0.5)}) scale(${f(size)})`,
      Line(Brush[ch], colour, 0.15));
    if (rng.next() < 0.4) out += Line(`M${f(lx + size * 0.1)},${f(y + size)} l0,${f(rng.range(6, 18))}`, colour, 3);
  });
  return out;
}

// ---------------------------------------------------------------------------------------
// The scenes.

// A wooden crate with a faded red cross in the middle of the road, under a street lamp.
function Crate() {
  const s = Scene('crate');
  let b = Setting(s, 'hospital', { hy: 290, road: 540, flat: 0.5 });
  b += LightCone(s, 600, 40, 60, 560, 450, 520, P.sodium, 0.16);
  b += Glow(s, 560, 430, 360, 70, P.sodium, 0.45);
  b += Glow(s, 600, 44, 160, 80, '#FFD79A', 0.7);
  b += Rect(830, -40, 16, 500, '#0B0D0F') + Line('M838,40 Q760,0 640,36', '#0B0D0F', 12) + RoundRect(566, 26, 80, 16, 5, '#0B0D0F') + Rect(574, 40, 64, 5, '#FFD79A');
  // the crate: front, side and top faces, battens, a loose board and the stencil
  const front = [[380, 262], [650, 262], [650, 440], [380, 440]];
  const side = [[650, 262], [712, 226], [712, 400], [650, 440]];
  const top = [[380, 262], [442, 226], [712, 226], [650, 262]];
  b += Ellipse(560, 446, 230, 22, '#000000', 'opacity="0.6"');
  b += Poly(front, '#6E4C2C') + Poly(side, '#3A2818') + Poly(top, '#A07A4A');
  for (let y = 262 + 36; y < 440; y += 36) b += Line(`M380,${y} L650,${y}`, '#3E2A18', 3);
  // the lid's boards, running back from the front edge
  for (let k = 1; k < 4; k++) b += Line(`M${f(380 + 62 * k / 4)},${f(262 - 36 * k / 4)} L${f(650 + 62 * k / 4)},${f(262 - 36 * k / 4)}`, '#6E4C2C', 3);
  for (const [x0, y0, x1, y1] of [[380, 262, 380, 440], [650, 262, 650, 440], [380, 262, 650, 262], [380, 440, 650, 440]]) {
    b += Line(`M${x0},${y0} L${x1},${y1}`, '#3A2616', 14);
  }
  b += Line('M388,432 L642,270', '#4A3220', 12);
  b += Line('M650,262 L712,226 L712,400 L650,440', '#24180E', 10) + Line('M380,262 L442,226 L712,226', '#C29A62', 6);
  // the faded red cross, with a worn patch through it
  b += Group('translate(515,351)', Rect(-22, -62, 44, 124, '#B83A32') + Rect(-62, -22, 124, 44, '#B83A32'), 'opacity="0.8"');
  b += Path(Blob(s.rng, 540, 330, 30, 0.6, 9), '#6E4C2C', 'opacity="0.55"');
  // the loose board, lifted at one end, with its bent nail
  b += Poly([[452, 236], [708, 222], [720, 204], [462, 214]], '#B08A58', 'stroke="#3A2616" stroke-width="4"');
  b += Line('M718,206 l8,-18 l10,4', '#C9D1D9', 3);
  b += Grime(s.rng, 380, 226, 332, 214, 1.2, '#000000', '#E8C090');
  return Finish(s, b);
}

// A thin dog growling in an alley, a dead man's backpack behind it.
function Dog() {
  const s = Scene('dog');
  let b = Setting(s, 'suburb', { hy: 300, flat: 0.5 });
  b += Glow(s, 540, 300, 420, 200, '#F2A03D', 0.55);
  // alley walls closing in on both sides, bins on the right
  b += Poly([[0, -40], [230, 120], [230, 372], [0, 520]], '#17191B') + Poly([[1080, -40], [850, 120], [850, 372], [1080, 520]], '#151719');
  for (let y = 140; y < 372; y += 28) b += Line(`M0,${f(y + (372 - y) * 0.2)} L230,${y}`, '#0C0E10', 2, 'opacity="0.7"');
  b += Line('M230,120 L230,372 M850,120 L850,372', '#6A4A2E', 3, 'opacity="0.6"');
  const bins = (c) => RoundRect(800, 300, 120, 150, 8, c) + RoundRect(788, 290, 144, 22, 6, c) + RoundRect(910, 320, 110, 140, 8, c);
  b += RimLit(bins, '#6A5238', '#1E2428', -3, -3);
  // the dead man: legs in dark trousers and boots reaching out from behind the bins
  const legs = (c) => Line('M830,440 L700,424', c, 30) + Line('M840,458 L716,454', c, 30) +
    Path('M700,404 L676,402 L668,440 L704,442 Z', c) + Path('M716,436 L690,434 L684,470 L720,472 Z', c);
  b += RimLit(legs, '#7A5A3A', '#121314', 0, -3);
  // the backpack, lying half open with its things spilling out
  b += Ellipse(560, 452, 120, 14, '#000000', 'opacity="0.55"');
  b += Icon('backpack', 500, 330, 130, '#6A6A44', { rotate: -18, stroke: '#15170F', strokeWidth: 22 });
  b += RoundRect(618, 428, 50, 20, 5, '#D8D0BC', 'transform="rotate(-10 643 438)"') + Rect(600, 442, 30, 14, '#B83A32');
  // the dog, head low, hackles up, facing us from the left
  const dog = (c) => {
    const x = 150, y = 452, k = 300;
    const at = (u, v) => `${f(x + u * k)},${f(y + v * k)}`;
    const d = `M${at(0.2, -0.58)} L${at(0.24, -0.66)} L${at(0.28, -0.6)} L${at(0.32, -0.69)} L${at(0.36, -0.61)} L${at(0.41, -0.67)} L${at(0.44, -0.6)} ` +
      `Q${at(0.62, -0.56)} ${at(0.86, -0.62)} Q${at(0.96, -0.56)} ${at(0.92, -0.4)} Q${at(0.84, -0.33)} ${at(0.74, -0.38)} ` +
      `Q${at(0.6, -0.42)} ${at(0.46, -0.34)} Q${at(0.3, -0.28)} ${at(0.18, -0.38)} Z`;
    let o = Path(d, c);
    // neck and lowered head, ears pinned back, jaw open
    o += Path(`M${at(0.26, -0.62)} Q${at(0.14, -0.6)} ${at(0.08, -0.52)} L${at(0.03, -0.55)} L${at(0.08, -0.58)} L${at(0.0, -0.53)} ` +
      `Q${at(-0.08, -0.51)} ${at(-0.17, -0.44)} L${at(-0.18, -0.4)} L${at(-0.06, -0.4)} L${at(-0.15, -0.35)} Q${at(-0.02, -0.31)} ${at(0.08, -0.34)} ` +
      `Q${at(0.18, -0.34)} ${at(0.24, -0.4)} Z`, c);
    // legs: forelegs braced, hind legs bent at the hock
    o += Line(`M${at(0.24, -0.42)} L${at(0.2, -0.2)} L${at(0.16, -0.02)}`, c, 0.07 * k);
    o += Line(`M${at(0.34, -0.42)} L${at(0.34, -0.2)} L${at(0.3, -0.02)}`, c, 0.065 * k);
    o += Path(`M${at(0.76, -0.56)} Q${at(0.94, -0.5)} ${at(0.9, -0.3)} L${at(0.84, -0.14)} L${at(0.78, -0.16)} L${at(0.8, -0.34)} Z`, c);
    o += Line(`M${at(0.84, -0.15)} L${at(0.82, -0.02)}`, c, 0.06 * k) + Line(`M${at(0.72, -0.4)} L${at(0.74, -0.24)} L${at(0.69, -0.13)} L${at(0.7, -0.02)}`, c, 0.06 * k);
    o += Line(`M${at(0.11, 0)} L${at(0.2, 0)} M${at(0.26, 0)} L${at(0.34, 0)} M${at(0.64, 0)} L${at(0.72, 0)} M${at(0.76, 0)} L${at(0.85, 0)}`, c, 0.045 * k);
    // a low, stiff tail
    o += Line(`M${at(0.9, -0.57)} Q${at(1.02, -0.52)} ${at(1.05, -0.36)}`, c, 0.05 * k);
    return o;
  };
  b += Ellipse(320, 454, 190, 14, '#000000', 'opacity="0.6"');
  b += RimLit(dog, '#D08A44', '#0E0F10', 4, -5);
  // eyes and bared teeth shine
  b += Circle(136, 310, 5, '#F2C94C') + Circle(136, 310, 14, '#F2C94C', 'opacity="0.3"');
  b += Poly([[104, 333], [112, 342], [117, 333], [123, 342], [128, 333], [133, 341], [137, 333]], '#E8E4DC');
  return Finish(s, b);
}

// A gas station in a ball of flame, an overturned ambulance, burning fuel across the road.
function Explosion() {
  const s = Scene('explosion');
  let b = Setting(s, 'gas', { hy: 320, flat: 0.6, sunX: 380, skylineColour: '#0A0A0C' });
  b += Glow(s, 380, 210, 620, 330, '#F0803C', 0.75);
  // smoke rising out of the top of the window
  for (let i = 0; i < 12; i++) {
    const y = 150 - i * 22, x = 360 + s.rng.range(-70, 110) + i * 10;
    b += Path(Blob(s.rng, x, y, 70 + i * 8, 0.45, 10), Mix('#1A1414', '#3A2A24', s.rng.next()), `opacity="${f(0.75 - i * 0.03)}"`);
  }
  // the fireball over the canopy, layered from dark red to a white-hot core
  for (const [r, c, a] of [[200, '#8A2A10', 0.8], [165, '#C9441A', 0.9], [125, '#F0803C', 0.95], [80, '#F8B04A', 1], [40, '#FFE3A0', 1]]) {
    for (let k = 0; k < 3; k++) b += Path(Blob(s.rng, 380 + s.rng.range(-30, 30), 215 + s.rng.range(-20, 20) - (200 - r) * 0.15, r * s.rng.range(0.8, 1.05), 0.5, 11), c, `opacity="${f(a * 0.7)}"`);
  }
  // burning fuel spreading across the road
  b += Glow(s, 540, 400, 620, 70, '#F0803C', 0.6);
  for (let i = 0; i < 34; i++) {
    const x = i * 33 + s.rng.range(-8, 8), base = 395 + Math.sin(i * 0.7) * 8 + s.rng.range(-6, 6), h = s.rng.range(28, 80);
    const w = s.rng.range(18, 30);
    b += Path(`M${f(x - w)},${f(base)} Q${f(x - w * 0.3)},${f(base - h * 0.5)} ${f(x + s.rng.range(-8, 8))},${f(base - h)} Q${f(x + w * 0.2)},${f(base - h * 0.45)} ${f(x + w)},${f(base)} Z`,
      s.rng.next() < 0.5 ? '#F0803C' : '#D9541E', 'opacity="0.9"');
    b += Path(`M${f(x - w * 0.45)},${f(base)} Q${f(x)},${f(base - h * 0.35)} ${f(x + 2)},${f(base - h * 0.6)} Q${f(x + w * 0.2)},${f(base - h * 0.25)} ${f(x + w * 0.45)},${f(base)} Z`, '#FFD27A');
  }
  b += Rect(0, 398, BW, 14, '#F8B04A', 'opacity="0.35"');
  // the ambulance on its roof, rear doors hanging open
  const amb = (c, light) => {
    let o = Group('rotate(-4 790 330)',
      RoundRect(640, 250, 300, 120, 10, c) + Rect(600, 300, 60, 70, c) + RoundRect(586, 330, 40, 40, 8, c) +
      (light ? Rect(640, 300, 300, 16, '#B83A32') + Group('translate(790,338)', Rect(-10, -26, 20, 52, '#B83A32') + Rect(-26, -10, 52, 20, '#B83A32')) +
        Rect(606, 320, 40, 28, '#1A1C1E') : '') +
      Circle(680, 240, 26, '#0A0A0B') + Circle(890, 240, 26, '#0A0A0B'));
    return o;
  };
  b += Ellipse(790, 378, 200, 16, '#000000', 'opacity="0.6"');
  b += Group('translate(-4,-5)', amb('#0C0C0D', false));
  b += amb('#A8A29A', true);
  b += Poly([[936, 266], [990, 250], [1004, 352], [944, 368]], '#8A847C', 'stroke="#1A1A1A" stroke-width="4"');
  b += Glow(s, 700, 300, 160, 90, '#F0803C', 0.35);
  return Finish(s, b);
}

// A long table laid in a front yard at dusk: candles, stew, bread, a family waiting.
function Food() {
  const s = Scene('food');
  let b = Setting(s, 'farm', { hy: 270, flat: 0.6 });
  b += Glow(s, 540, 330, 520, 190, '#F2A03D', 0.45);
  // a fence along the yard and the gate where guests leave their things
  b += Line('M0,300 L1080,300 M0,336 L1080,336', '#121110', 8);
  for (let x = 10; x < BW; x += 46) b += Line(`M${x},285 L${x},350`, '#121110', 9);
  b += Rect(905, 250, 16, 200, '#1A1510') + Rect(1040, 250, 16, 200, '#1A1510');
  b += Line('M921,290 L1040,290 M921,400 L1040,400 M921,400 L1040,290', '#2A2018', 12);
  b += Icon('baseball-bat', 920, 330, 110, '#7A6A52', { rotate: 20, stroke: '#120F0C', strokeWidth: 26 }) + Icon('backpack', 960, 370, 80, '#5A5E3C', { stroke: '#120F0C', strokeWidth: 26 });
  // the family behind the table: the father with an arm raised to call us over
  const family = (c) => {
    let o = Person(330, 420, 300, {
      arms: [[[-0.09, -0.8], [-0.2, -0.9], [-0.26, -1.04]], [[0.09, -0.8], [0.12, -0.64], [0.1, -0.5]]], coat: 0.03,
    }, c);
    o += Person(470, 420, 260, { coat: 0.09, headR: 0.07 }, c);
    o += Person(620, 420, 190, {}, c) + Person(720, 420, 230, { coat: 0.06 }, c);
    return o;
  };
  b += RimLit(family, '#9A5A2A', '#0D0C0B', 0, -5);
  // the table: cloth to the ground, legs, then the meal
  b += Rect(230, 352, 620, 18, '#D8CDB8') + Path('M230,368 L230,412 Q260,420 290,410 Q320,420 350,410 Q380,420 410,410 Q440,420 470,410 Q500,420 530,410 Q560,420 590,410 Q620,420 650,410 Q680,420 710,410 Q740,420 770,410 Q800,420 830,410 L850,412 L850,368 Z', '#B8AC98');
  b += Rect(250, 410, 14, 40, '#1A1510') + Rect(816, 410, 14, 40, '#1A1510');
  b += Ellipse(540, 452, 340, 16, '#000000', 'opacity="0.5"');
  b += Path('M470,352 Q470,318 510,316 L570,316 Q610,318 610,352 Z', '#4A3E36') + Rect(462, 312, 156, 10, '#5A4E44') + Line('M478,340 Q482,324 510,322', '#C8925C', 4, 'opacity="0.7"');
  for (let i = 0; i < 3; i++) b += Line(`M${510 + i * 30},300 q-12,-20 0,-40 q12,-20 0,-40`, '#E8E4DC', 4, 'opacity="0.3"');
  b += Ellipse(360, 344, 50, 16, '#C8925C') + Line('M322,340 l14,-6 M346,340 l14,-6 M370,340 l14,-6', '#8A5A30', 4);
  b += Ellipse(700, 348, 36, 8, '#8A8078') + Ellipse(770, 348, 30, 7, '#8A8078') + Ellipse(420, 350, 26, 6, '#8A8078');
  // candles
  for (const x of [280, 650, 820]) {
    b += Glow(s, x, 298, 140, 120, '#FFC060', 0.7);
    b += Rect(x - 6, 310, 12, 42, '#E8E0CC') + Path(`M${x},286 Q${x + 8},302 ${x},310 Q${x - 8},302 ${x},286 Z`, '#FFD27A');
  }
  return Finish(s, b);
}

// A woman alone on a bench under a street lamp, her arm wrapped in a blood-soaked scarf.
function Lady() {
  const s = Scene('lady');
  let b = Setting(s, 'mall', { hy: 290, flat: 0.55 });
  b += LightCone(s, 390, 20, 50, 560, 450, 560, P.sodium, 0.18);
  b += Glow(s, 560, 430, 340, 70, P.sodium, 0.45) + Glow(s, 392, 24, 140, 80, '#FFD79A', 0.75);
  b += Rect(300, -40, 14, 490, '#0B0D0F') + Line('M307,10 Q330,-20 380,12', '#0B0D0F', 10) + RoundRect(360, 8, 62, 16, 5, '#0B0D0F');
  b += Rect(366, 22, 50, 5, '#FFD79A');
  let w = '';
  // the bench
  const bench = (c) => Rect(400, 370, 380, 16, c) + Rect(404, 300, 372, 14, c) + Rect(404, 326, 372, 14, c) +
    Rect(420, 300, 12, 150, c) + Rect(750, 300, 12, 150, c) + Rect(440, 384, 12, 66, c) + Rect(728, 384, 12, 66, c);
  w += Ellipse(590, 452, 230, 14, '#000000', 'opacity="0.6"');
  w += RimLit(bench, '#8A6A44', '#1A1814', 0, -3);
  // the woman, hunched over her wounded arm, hair falling over her face
  const woman = (c) => Path('M668,372 Q672,300 636,262 Q618,252 604,262 Q588,282 590,330 Q592,356 600,372 Z', c) +
    Line('M650,368 L580,370 L574,446', c, 30) + Line('M636,372 L568,378 L556,446', c, 26) +
    Path('M560,440 L540,446 L540,452 L578,452 Z', c) + Path('M578,440 L560,446 L560,452 L596,452 Z', c) +
    Line('M612,276 L600,330 L566,348', c, 20) + Line('M634,280 L622,334 L592,344', c, 18) +
    Line('M612,262 L598,248', c, 18) + Ellipse(592, 240, 21, 24, c) +
    Path('M600,216 Q628,222 628,266 Q630,300 616,318 Q608,280 596,252 Z', c);
  const hair = Path('M598,214 Q630,220 630,266 Q632,300 616,318 Q612,286 604,262 Q596,244 590,232 Z', '#16121A');
  w += RimLit(woman, '#E0A458', '#2A2230', -4, -3) + hair;
  w += Path('M580,234 Q572,246 578,258 Q586,262 588,252 Z', '#B89A80', 'opacity="0.75"');
  // the scarf, soaked red, and what has dripped from it
  w += Line('M596,334 L568,348', '#B02A2A', 22) + Line('M594,328 L572,340', '#D94848', 5, 'opacity="0.8"');
  w += Line('M586,350 L584,366', '#8A1E1E', 5) + Circle(583, 392, 3, '#8A1E1E') + Circle(585, 412, 2.5, '#8A1E1E');
  w += Ellipse(584, 452, 26, 5, '#7A1A1A', 'opacity="0.85"');
  b += Group('translate(590,452) scale(1.22) translate(-590,-452)', w);
  return Finish(s, b);
}

// A man limping down the middle of the road, waving one arm, a shotgun on his back.
function LimpingMan() {
  const s = Scene('limping');
  let b = Setting(s, 'street', { hy: 300, road: 540, flat: 0.7, sunX: 560 });
  b += Glow(s, 560, 290, 380, 230, '#F2A03D', 0.55);
  const pose = {
    hip: [0.0, -0.49], neck: [-0.05, -0.82], head: [-0.06, -0.92], leg: 0.082, arm: 0.056, coat: 0.035, headR: 0.068,
    legs: [[[-0.02, -0.49], [-0.03, -0.27], [-0.03, -0.02]], [[0.04, -0.49], [0.15, -0.3], [0.26, -0.06]]],
    feet: [[[-0.03, -0.015], [0.03, -0.01]], [[0.26, -0.06], [0.31, -0.015]]],
    arms: [[[-0.13, -0.78], [-0.17, -0.62], [-0.13, -0.49]], [[0.05, -0.8], [0.17, -0.93], [0.2, -1.1]]],
  };
  const man = (c) => Person(560, 440, 330, pose, c);
  b += Ellipse(580, 444, 130, 10, '#000000', 'opacity="0.55"');
  // the sawed-off shotgun slung across his back, its barrels up over his left shoulder
  b += Line('M600,282 L494,142', '#0B0C0D', 12) + Line('M600,282 L612,300', '#0B0C0D', 20) + Line('M590,270 L496,144', '#6A6A66', 3);
  b += RimLit(man, '#D9903A', '#0B0C0D', 3, -4);
  // a bloody bandage round the bad knee
  b += Line('M594,329 L614,342', '#C8C0B0', 16) + Circle(606, 338, 5, '#B02A2A');
  // the bad leg drags a scuff behind it
  b += Line('M650,432 Q700,436 760,436', '#8A7A62', 3, 'opacity="0.45"');
  return Finish(s, b);
}

// A steel case by a crashed army truck, caught in the truck's one working headlight.
function MilitaryCase() {
  const s = Scene('case');
  let b = Setting(s, 'factory', { hy: 290, flat: 0.55 });
  // the truck, nose down against a post
  const truck = (c, canvas) => Group('rotate(7 760 330)',
    Path('M640,180 Q640,140 680,140 L1010,140 Q1050,140 1050,180 L1050,360 L640,360 Z', canvas) +
    Rect(520, 230, 130, 130, c) + Path('M520,230 L560,180 L650,180 L650,230 Z', c) + Rect(490, 300, 40, 60, c) +
    Rect(560, 196, 70, 44, '#1A2024') + Circle(580, 370, 38, '#0A0A0B') + Circle(880, 370, 38, '#0A0A0B') + Circle(970, 370, 38, '#0A0A0B'));
  b += LightCone(s, 492, 292, 30, 330, 450, 460, '#FFF0C0', 0.3);
  b += Ellipse(700, 430, 340, 22, '#000000', 'opacity="0.6"');
  b += truck('#2E3322', '#3A4028');
  for (let x = 680; x < 1050; x += 60) b += Line(`M${x},142 L${x - 20},358`, '#2A301E', 4, 'transform="rotate(7 760 330)"');
  // the driver, still strapped in, starting to move
  b += Group('rotate(7 760 330)', Circle(596, 214, 12, '#0C0E0C') + Path('M578,240 Q590,222 612,226 L618,240 Z', '#0C0E0C') + Circle(592, 212, 2.5, '#9BC26B'));
  b += Glow(s, 496, 290, 60, 36, '#FFF0C0', 0.95);
  for (let i = 0; i < 5; i++) b += Path(Blob(s.rng, 520 + i * 20, 200 - i * 34, 34 + i * 8, 0.5, 9), '#2A2A28', `opacity="${f(0.5 - i * 0.07)}"`);
  // the case in the light: steel lid, hazard stripes, heavy lock
  b += Ellipse(320, 452, 210, 16, '#000000', 'opacity="0.6"');
  b += Poly([[140, 360], [500, 360], [480, 440], [160, 440]], '#3E4436') + Poly([[170, 300], [470, 300], [500, 360], [140, 360]], '#6A7260');
  b += Line('M140,360 L500,360', '#9AA390', 5) + Line('M170,300 L470,300', '#8A927E', 4);
  for (let i = 0; i < 6; i++) b += Poly([[190 + i * 52, 372], [214 + i * 52, 372], [196 + i * 52, 428], [172 + i * 52, 428]], '#D9B23A', 'opacity="0.85"');
  b += Icon('syringe', 196, 300, 58, '#D9B23A', { rotate: 90, opacity: 0.85 }) + Group('translate(420,330) scale(1,0.55)', Rect(-8, -26, 16, 52, '#D9B23A') + Rect(-26, -8, 52, 16, '#D9B23A'), 'opacity="0.85"');
  b += RoundRect(290, 356, 60, 40, 6, '#2A2E26', 'stroke="#A8B0A0" stroke-width="3"') + Line('M302,358 Q320,330 338,358', '#A8B0A0', 6);
  b += RoundRect(230, 288, 44, 14, 6, '#22261E') + RoundRect(366, 288, 44, 14, 6, '#22261E');
  return Finish(s, b);
}

// A bitten officer sitting against his patrol car, the light bar still flashing.
function Officer() {
  const s = Scene('officer');
  let b = Setting(s, 'police', { hy: 290, flat: 0.6 });
  b += Glow(s, 470, 150, 360, 220, '#D94848', 0.4) + Glow(s, 640, 150, 380, 230, '#19A8DB', 0.45);
  let w = '';
  // the patrol car, seen from the side
  const car = (c, door) => Path('M230,420 L230,330 Q240,300 300,296 L380,292 L440,226 Q450,216 470,216 L660,216 Q680,216 692,228 L760,292 L850,300 Q880,304 880,330 L880,420 Z', c) +
    (door ? Rect(452, 300, 200, 110, door) + Path('M462,290 L476,236 L560,236 L560,290 Z', '#1A2434') + Path('M572,290 L572,236 L650,236 L690,290 Z', '#1A2434') : '') +
    Circle(330, 420, 42, '#070809') + Circle(780, 420, 42, '#070809');
  w += Ellipse(555, 438, 360, 18, '#000000', 'opacity="0.6"');
  w += Group('translate(0,-4)', car('#0A0C10', null));
  w += car('#151B26', '#8A929E');
  w += Rect(500, 204, 130, 14, '#0A0C10') + RoundRect(504, 196, 58, 12, 4, '#FF6A6A') + RoundRect(568, 196, 58, 12, 4, '#6ACFFF');
  w += Glow(s, 533, 202, 80, 40, '#D94848', 0.9) + Glow(s, 597, 202, 80, 40, '#19A8DB', 0.9);
  // the officer, slumped against the door, cap on, the revolver in his lap
  const man = (c) => Path('M668,446 Q690,380 676,330 Q664,306 640,310 Q618,316 616,350 Q612,400 624,446 Z', c) +
    Line('M640,436 L566,404 L508,440', c, 34) + Line('M628,446 L548,438 L480,446', c, 30) +
    Path('M500,420 L484,420 L480,452 L514,452 Z', c) + Path('M474,428 L460,430 L458,452 L488,452 Z', c) +
    Line('M672,336 L690,394 L700,440', c, 22) + Line('M630,338 L612,392 L580,412', c, 22) +
    Line('M646,316 L640,296', c, 22) + Ellipse(636, 282, 24, 27, c) +
    RoundRect(606, 252, 60, 14, 4, c) + Path('M604,262 L590,270 L632,268 Z', c) + Path('M612,254 Q636,236 662,254 Z', c);
  w += Glow(s, 560, 446, 260, 40, '#19A8DB', 0.5) + Glow(s, 470, 446, 160, 30, '#D94848', 0.35);
  w += RimLit(man, '#5AB0E0', '#0E1420', -3, -4);
  w += Path('M616,274 Q610,290 618,302 Q626,304 628,292 Z', '#9AA4A8', 'opacity="0.8"') + Circle(636, 258, 4, '#C9B060');
  // the bite on his neck
  w += Circle(652, 314, 7, '#B02A2A') + Line('M652,318 L656,340', '#8A1E1E', 4);
  w += Icon('revolver', 548, 380, 64, '#A8B0BA', { rotate: 8, stroke: '#0A0C10', strokeWidth: 30 });
  w += Ellipse(800, 452, 160, 8, '#19A8DB', 'opacity="0.12"');
  b += Group('translate(0,-30)', w);
  return Finish(s, b);
}

// A padlocked shed in an overgrown yard under a low moon; through a broken plank, tools
// on the wall and two eyes in the dark.
function Shed() {
  const s = Scene('shed');
  let b = Setting(s, 'forest', { hy: 300, flat: 0.5 });
  b += Glow(s, 690, 120, 300, 220, '#C8D0A8', 0.45) + Circle(690, 120, 46, '#D8DCC4', 'opacity="0.7"');
  const shed = (c) => Poly([[330, 214], [540, 104], [750, 214], [750, 440], [330, 440]], c);
  b += Ellipse(540, 444, 270, 16, '#000000', 'opacity="0.6"');
  b += RimLit(shed, '#B8C098', '#4A3A28', 3, -5);
  for (let x = 352; x < 750; x += 26) b += Line(`M${x},${f(x < 540 ? 214 - (x - 330) * 0.524 + 10 : 104 + (x - 540) * 0.524 + 10)} L${x},440`, '#2A2016', 3);
  b += Grime(s.rng, 330, 110, 420, 330, 1.5, '#000000', '#C8B890');
  b += Poly([[310, 220], [540, 96], [770, 220], [770, 236], [540, 114], [310, 236]], '#16120E');
  // the broken plank: the dark inside, a sickle and a hammer on the wall, two eyes low down
  b += Path('M612,238 L660,232 L664,270 L652,300 L668,340 L660,440 L620,440 L608,380 L618,320 L604,280 Z', '#0A0806');
  b += Icon('sickle', 612, 244, 46, '#8A8A80') + Icon('claw-hammer', 622, 300, 36, '#7A7A72');
  b += Glow(s, 636, 356, 30, 16, '#9BC26B', 0.7) + Circle(628, 356, 3.5, '#C8F090') + Circle(644, 357, 3.5, '#C8F090');
  // the door, its hasp and padlock
  b += Rect(430, 250, 140, 190, '#3A2C1E', 'stroke="#16120E" stroke-width="6"') + Line('M438,262 L562,430 M438,430 L562,262', '#251C12', 12);
  b += Rect(550, 330, 34, 10, '#8A8A80') + Icon('padlock', 550, 336, 38, '#C8C0A8', { stroke: '#16120E', strokeWidth: 30 });
  // tall grass and weeds in front, the tips catching the moon
  for (let i = 0; i < 110; i++) {
    const x = s.rng.range(-10, BW + 10), h = s.rng.range(30, 120), lean = s.rng.range(-24, 24);
    b += Line(`M${f(x)},${f(462)} q${f(lean * 0.3)},${f(-h * 0.5)} ${f(lean)},${f(-h)}`, s.rng.pick(['#1A2216', '#2A3820', '#3A4A2A']), s.rng.range(3, 6));
  }
  return Finish(s, b);
}

// Three men blocking the road in front of a school bus: a bat and knives.
function ThreeMen() {
  const s = Scene('threemen');
  let b = Setting(s, 'school', { hy: 280, road: 540, flat: 0.55 });
  // the bus, long and yellow under the dust, its lights on
  b += Ellipse(540, 388, 430, 16, '#000000', 'opacity="0.55"');
  b += RoundRect(110, 180, 860, 190, 18, '#8A6A24') + Rect(110, 300, 860, 12, '#1A1408') + Rect(110, 330, 860, 8, '#1A1408');
  for (let x = 170; x < 880; x += 74) b += RoundRect(x, 200, 58, 66, 6, '#1A1A1E');
  b += RoundRect(884, 196, 70, 150, 6, '#14141A') + Rect(110, 180, 860, 10, '#A8883A');
  b += Circle(250, 370, 36, '#0A0A0B') + Circle(820, 370, 36, '#0A0A0B');
  b += Glow(s, 966, 336, 70, 40, '#FFE3A0', 0.9) + Glow(s, 114, 336, 40, 30, '#D94848', 0.8);
  b += Grime(s.rng, 110, 180, 860, 190, 1.5, '#000000', '#C8A060');
  // the three men: the tallest in the middle with a bat on his shoulder
  const men = (c) => {
    let o = Person(540, 446, 330, {
      legs: [[[-0.04, -0.5], [-0.08, -0.27], [-0.1, -0.02]], [[0.04, -0.5], [0.08, -0.27], [0.1, -0.02]]],
      feet: [[[-0.1, -0.015], [-0.05, -0.01]], [[0.1, -0.015], [0.15, -0.01]]],
      arms: [[[-0.09, -0.8], [-0.15, -0.66], [-0.06, -0.82]], [[0.09, -0.8], [0.14, -0.64], [0.13, -0.49]]], coat: 0.02,
    }, c);
    o += Person(370, 446, 280, {
      legs: [[[-0.04, -0.5], [-0.09, -0.27], [-0.11, -0.02]], [[0.04, -0.5], [0.07, -0.27], [0.09, -0.02]]],
      arms: [[[-0.09, -0.8], [-0.16, -0.64], [-0.22, -0.52]], [[0.09, -0.8], [0.12, -0.64], [0.12, -0.48]]],
    }, c);
    o += Person(720, 446, 290, {
      legs: [[[-0.04, -0.5], [-0.07, -0.27], [-0.09, -0.02]], [[0.04, -0.5], [0.09, -0.27], [0.11, -0.02]]],
      arms: [[[-0.09, -0.8], [-0.12, -0.64], [-0.12, -0.48]], [[0.09, -0.8], [0.16, -0.64], [0.23, -0.55]]],
      coat: 0.03,
    }, c);
    return o;
  };
  b += RimLit(men, '#D9903A', '#0B0C0D', 0, -4);
  b += Line('M505,183 L438,80', '#1A1410', 14) + Line('M438,80 L428,64', '#1A1410', 20);
  b += Line('M310,300 L284,324', '#C9D1D9', 5) + Line('M785,287 L812,272', '#C9D1D9', 5);
  b += Ellipse(540, 452, 300, 12, '#000000', 'opacity="0.45"');
  return Finish(s, b);
}

// A battered van stopped with its engine running, the driver leaning out of the window.
function WanderingVan() {
  const s = Scene('van');
  let b = Setting(s, 'trader', { hy: 290, flat: 0.55 });
  b += Glow(s, 560, 300, 460, 200, '#B89CF0', 0.35);
  // exhaust smoke behind
  for (let i = 0; i < 6; i++) b += Path(Blob(s.rng, 880 + i * 34, 400 - i * 26, 30 + i * 10, 0.5, 9), '#3A3444', `opacity="${f(0.55 - i * 0.07)}"`);
  // the van: boxy, rusted, a roof rack of junk
  b += Ellipse(560, 448, 340, 18, '#000000', 'opacity="0.6"');
  const van = (c) => Path('M250,420 L250,290 Q252,236 300,226 L360,180 Q372,170 392,170 L860,170 Q880,170 880,190 L880,420 Z', c);
  b += RimLit(van, '#9A80C8', '#3A4A44', 0, -4);
  b += Path('M300,236 L366,186 L430,186 L430,250 L300,250 Z', '#15161E') + Rect(446, 186, 120, 64, '#15161E');
  b += Line('M250,330 L880,330', '#26302C', 6) + Line('M440,190 L440,420 M580,190 L580,420', '#26302C', 4);
  for (const [x, y, r] of [[620, 250, 40], [760, 370, 30], [330, 380, 24]]) b += Path(Blob(s.rng, x, y, r, 0.7, 8), '#6A3A22', 'opacity="0.8"');
  b += Rect(400, 150, 420, 10, '#1A1A20') + RoundRect(430, 110, 90, 42, 4, '#5A4630') + RoundRect(540, 118, 70, 34, 4, '#4A4A52') +
    Ellipse(690, 136, 56, 18, '#111113') + Ellipse(690, 136, 24, 8, '#2A2A30');
  b += Circle(350, 420, 40, '#08080A') + Circle(350, 420, 16, '#3A3A40') + Circle(780, 420, 40, '#08080A') + Circle(780, 420, 16, '#3A3A40');
  // the driver leaning out, one arm on the door
  b += Circle(470, 210, 24, '#0D0C10') + Path('M446,250 Q452,226 476,228 Q500,230 500,250 Z', '#0D0C10') + Line('M450,250 L420,262 L400,262', '#0D0C10', 14);
  // headlights on, beams towards us
  b += LightCone(s, 256, 320, 24, 40, 460, 340, '#FFF0C0', 0.22);
  b += Glow(s, 258, 320, 60, 36, '#FFF0C0', 0.95) + RoundRect(246, 306, 22, 26, 4, '#FFF6D8');
  return Finish(s, b);
}

// The hardware store's stockroom door, boarded up, a warning daubed across it in red.
function Store() {
  const s = Scene('store');
  let b = Setting(s, 'mall', { hy: 300, flat: 0.5 });
  // the shop front filling the frame
  b += Rect(120, 60, 840, 400, '#1E2022') + Rect(100, 40, 880, 40, '#141618');
  b += Rect(160, 90, 760, 64, '#2A2420', 'stroke="#0E0F10" stroke-width="6"');
  // the shop's sign: a hammer and a saw
  b += Icon('claw-hammer', 440, 94, 56, '#8A7A62', { rotate: -30 }) + Path('M560,140 L640,104 L648,118 L572,150 Z', '#8A7A62') + RoundRect(530, 134, 40, 22, 5, '#6A4A30', 'transform="rotate(-24 550 145)"');
  // the broken display windows, boarded
  for (const x of [150, 730]) {
    b += Rect(x, 190, 200, 200, '#0B0C0E') + Poly([[x + 20, 200], [x + 120, 280], [x + 60, 380]], '#2A3440', 'opacity="0.5"');
    b += Rect(x - 10, 240, 220, 24, '#5A4630', `transform="rotate(-8 ${x + 100} 252)"`) + Rect(x - 10, 320, 220, 24, '#4E3E2A', `transform="rotate(6 ${x + 100} 332)"`);
  }
  // a flickering tube over the stockroom door
  b += Glow(s, 540, 200, 260, 150, '#CFE8D8', 0.45) + RoundRect(470, 176, 140, 10, 4, '#E8F6EE');
  b += LightCone(s, 540, 186, 140, 540, 450, 420, '#CFE8D8', 0.08);
  b += Rect(400, 196, 280, 256, '#3A3E40', 'stroke="#141618" stroke-width="8"') + Rect(650, 330, 14, 30, '#8A8E90');
  // planks nailed across the door, and the warning painted over them
  b += Rect(380, 262, 320, 30, '#6A5234', 'transform="rotate(-9 540 277)" stroke="#2A1E12" stroke-width="4"');
  b += Rect(380, 372, 320, 30, '#5E4A2E', 'transform="rotate(7 540 387)" stroke="#2A1E12" stroke-width="4"');
  b += Painted(s.rng, 'BITTEN', 540, 214, 46, '#C0302A') + Painted(s.rng, 'INSIDE', 540, 290, 46, '#C0302A') +
    Painted(s.rng, 'KEEP OUT', 540, 362, 34, '#C0302A');
  b += Ellipse(540, 452, 340, 14, '#000000', 'opacity="0.5"');
  for (let i = 0; i < 8; i++) b += Path(Blob(s.rng, s.rng.range(140, 940), s.rng.range(436, 458), s.rng.range(8, 22), 0.7, 7), '#24262A');
  return Finish(s, b);
}

// Every event picture, by sprite name.
export function EventSprites() {
  const list = [['crate', Crate], ['dog', Dog], ['explosion', Explosion], ['feast', Food], ['bench', Lady],
    ['limping_man', LimpingMan], ['military_case', MilitaryCase], ['officer', Officer], ['shed', Shed],
    ['three_men', ThreeMen], ['van', WanderingVan], ['hardware_store', Store]];
  return list.map(([name, draw]) => ({ name: `event/${name}`, width: EventW, height: EventH, group: 'event', svg: draw() }));
}
