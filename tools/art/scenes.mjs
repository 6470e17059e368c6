// Full-screen pictures: a board background per location (by theme), the title art, the map
// with its road, home's room and its objects, and the map pins. 1080 x 1920, dark and dusky.
import { Palette as P, Rng, Icon, Svg, Linear, Radial, Rect, RoundRect, Path, Poly, Blob, Grime, Specks, VignetteDef, Mix, f } from './lib.mjs';

const W = 1080, H = 1920;

// Looks of the locations: sky, what stands on the horizon, what stands in front.
export const LocationThemes = {
  street:   { sky: ['#141A22', '#3A2A2A', '#8A4B2A'], skyline: 'city', props: ['lamp', 'car', 'lamp'], ground: '#1A1D20' },
  suburb:   { sky: ['#121822', '#2E2A30', '#7A4A2E'], skyline: 'houses', props: ['fence', 'lamp', 'tree'], ground: '#181B18' },
  forest:   { sky: ['#0E1416', '#1E2A26', '#4A5A3A'], skyline: 'trees', props: ['tree', 'tree', 'tree'], ground: '#141A14' },
  hospital: { sky: ['#10161C', '#22303A', '#5A6A6A'], skyline: 'hospital', props: ['lamp', 'car', 'fence'], ground: '#1A1E22' },
  mall:     { sky: ['#121420', '#2A2436', '#6A3A4A'], skyline: 'mall', props: ['car', 'car', 'lamp'], ground: '#1C1C20' },
  gas:      { sky: ['#14161C', '#34282A', '#9A5A2A'], skyline: 'gas', props: ['lamp', 'car', 'sign'], ground: '#1C1A18' },
  police:   { sky: ['#0E121C', '#1E2434', '#3A4A6A'], skyline: 'city', props: ['car', 'fence', 'lamp'], ground: '#181A1E' },
  farm:     { sky: ['#14161A', '#3A3024', '#8A6A3A'], skyline: 'farm', props: ['fence', 'tree', 'fence'], ground: '#1C1A14' },
  factory:  { sky: ['#121416', '#2A2A26', '#6A5030'], skyline: 'factory', props: ['fence', 'lamp', 'car'], ground: '#1A1A18' },
  school:   { sky: ['#121620', '#2A2C34', '#7A5A3A'], skyline: 'school', props: ['fence', 'tree', 'lamp'], ground: '#1A1C1C' },
  trader:   { sky: ['#141220', '#2A2238', '#6A4A7A'], skyline: 'city', props: ['lamp', 'sign', 'lamp'], ground: '#1A1820' },
  tutorial: { sky: ['#121822', '#2E2A30', '#7A4A2E'], skyline: 'houses', props: ['lamp', 'fence', 'car'], ground: '#181B1C' },
};
const FallbackOrder = ['street', 'suburb', 'forest', 'hospital', 'mall', 'gas', 'police', 'farm', 'factory', 'school'];
const Keywords = [
  [/hospital|clinic|medic|pharma/i, 'hospital'], [/forest|wood|park|camp|lake/i, 'forest'],
  [/mall|store|shop|market|super/i, 'mall'], [/gas|station|fuel|garage|motel|diner/i, 'gas'],
  [/police|prison|jail|barrack|army|military/i, 'police'], [/farm|barn|field|ranch/i, 'farm'],
  [/factory|warehouse|plant|dock|port|yard|industr/i, 'factory'], [/school|college|university|church|library/i, 'school'],
  [/house|suburb|home|street|avenue|neighbo/i, 'suburb'], [/city|downtown|centre|center|town|bridge|road/i, 'street'],
  [/trader/i, 'trader'], [/tutorial/i, 'tutorial'],
];

// The theme of a location: its own "theme" field, a word of its name, or the next in line.
export function ThemeOf(location, index) {
  if (location.theme && LocationThemes[location.theme]) return location.theme;
  for (const [re, theme] of Keywords) if (re.test(location.name || '')) return theme;
  return FallbackOrder[(index - 1 + FallbackOrder.length) % FallbackOrder.length];
}

function Windows(rng, x, y, w, h, lit) {
  let d = '', dl = '';
  for (let wy = y + 14; wy < y + h - 20; wy += 34) {
    for (let wx = x + 12; wx < x + w - 18; wx += 26) {
      const r = rng.next();
      if (r < lit) dl += `M${f(wx)},${f(wy)}h10v14h-10z`;
      else if (r < 0.5) d += `M${f(wx)},${f(wy)}h10v14h-10z`;
    }
  }
  return Path(d, '#0A0C0E', 'opacity="0.6"') + Path(dl, P.sodium, 'opacity="0.55"');
}

// What stands on the horizon line hy.
export function Skyline(kind, rng, hy, colour) {
  let out = '';
  const far = Mix(colour, '#3A434C', 0.25);
  const blocks = (minH, maxH, minW, maxW, c, lit, y0 = hy) => {
    let x = -20, s = '';
    while (x < W + 20) {
      const w = rng.range(minW, maxW), h = rng.range(minH, maxH);
      s += Rect(x, y0 - h, w, h + 4, c);
      if (rng.next() < 0.3) s += Rect(x + w * 0.3, y0 - h - rng.range(20, 60), 6, 60, c);
      if (lit > 0) s += Windows(rng, x, y0 - h, w, h, lit);
      x += w + rng.range(-4, 10);
    }
    return s;
  };
  const trees = (n, minH, maxH, c, y0 = hy) => {
    let s = '';
    for (let i = 0; i < n; i++) {
      const x = rng.range(-40, W + 40), h = rng.range(minH, maxH), w = h * rng.range(0.3, 0.45);
      s += Poly([[x - w / 2, y0 + 4], [x, y0 - h], [x + w / 2, y0 + 4]], c);
      s += Poly([[x - w * 0.4, y0 - h * 0.35], [x, y0 - h * 0.9], [x + w * 0.4, y0 - h * 0.35]], c);
    }
    return s;
  };
  switch (kind) {
    case 'city':
      out += blocks(160, 420, 60, 140, far, 0);
      out += blocks(80, 300, 90, 190, colour, 0.06);
      break;
    case 'houses':
      out += trees(20, 60, 140, far);
      for (let x = -40; x < W; x += rng.range(150, 230)) {
        const w = rng.range(120, 170), h = rng.range(70, 110);
        out += Rect(x, hy - h, w, h + 4, colour) + Poly([[x - 12, hy - h], [x + w / 2, hy - h - w * 0.4], [x + w + 12, hy - h]], colour);
        if (rng.next() < 0.4) out += Rect(x + w * 0.3, hy - h + 24, 22, 26, P.sodium, 'opacity="0.5"');
      }
      break;
    case 'trees':
      out += trees(40, 200, 420, far) + trees(30, 260, 560, colour, hy + 40);
      break;
    case 'hospital':
      out += blocks(120, 240, 60, 120, far, 0);
      out += Rect(260, hy - 430, 560, 434, colour) + Windows(rng, 260, hy - 430, 560, 430, 0.05);
      out += Rect(500, hy - 520, 80, 90, colour) + Rect(520, hy - 505, 40, 60, '#8A2A2A', 'opacity="0.7"') + Rect(510, hy - 490, 60, 30, '#8A2A2A', 'opacity="0.7"');
      break;
    case 'mall':
      out += blocks(100, 200, 80, 160, far, 0);
      out += Rect(80, hy - 220, 920, 224, colour) + Rect(80, hy - 240, 920, 24, Mix(colour, '#000000', 0.3));
      out += Rect(380, hy - 300, 320, 70, colour) + Windows(rng, 80, hy - 180, 920, 120, 0.03);
      break;
    case 'gas':
      out += trees(16, 80, 180, far);
      out += Rect(160, hy - 210, 620, 30, colour) + Rect(200, hy - 180, 18, 184, colour) + Rect(720, hy - 180, 18, 184, colour);
      out += Rect(330, hy - 90, 40, 94, colour) + Rect(560, hy - 90, 40, 94, colour) + Rect(820, hy - 160, 200, 164, colour);
      out += Rect(880, hy - 360, 14, 200, colour) + RoundRect(830, hy - 440, 120, 90, 10, colour);
      break;
    case 'farm':
      out += trees(14, 80, 200, far);
      out += Rect(560, hy - 190, 280, 194, colour) + Poly([[540, hy - 190], [700, hy - 300], [860, hy - 190]], colour);
      out += Rect(200, hy - 320, 90, 324, colour) + `<ellipse cx="245" cy="${hy - 320}" rx="45" ry="30" fill="${colour}"/>`;
      break;
    case 'factory':
      out += blocks(100, 200, 80, 160, far, 0);
      for (const [x, h] of [[150, 460], [260, 380], [820, 520]]) out += Rect(x, hy - h, 50, h + 4, colour);
      for (let x = 60; x < 1020; x += 160) out += Poly([[x, hy - 180], [x + 80, hy - 240], [x + 80, hy - 180], [x + 160, hy - 240], [x + 160, hy + 4], [x, hy + 4]], colour);
      break;
    case 'school':
      out += trees(18, 80, 200, far);
      out += Rect(120, hy - 200, 840, 204, colour) + Windows(rng, 120, hy - 200, 840, 200, 0.03);
      out += Rect(460, hy - 330, 160, 140, colour) + `<circle cx="540" cy="${hy - 270}" r="34" fill="${Mix(colour, '#E8E4DC', 0.15)}"/>`;
      break;
  }
  return out;
}

// Things in front: lamps with their sodium glow, wrecked cars, fences, dead trees, a sign.
function Props(list, rng, gy, colour) {
  let out = '', defs = '';
  const slots = [140, 540, 940];
  list.forEach((kind, i) => {
    const x = slots[i] + rng.range(-60, 60), y = gy + rng.range(40, 180);
    const s = 0.9 + (y - gy) / 400;
    switch (kind) {
      case 'lamp':
        defs += Radial(`lamp${i}`, [[0, P.sodium, 0.55], [0.3, P.sodium, 0.18], [1, P.sodium, 0]]);
        out += `<ellipse cx="${f(x + 60 * s)}" cy="${f(y - 540 * s)}" rx="${f(300 * s)}" ry="${f(300 * s)}" fill="url(#lamp${i})"/>`;
        out += `<ellipse cx="${f(x + 60 * s)}" cy="${f(y + 40)}" rx="${f(180 * s)}" ry="${f(30 * s)}" fill="${P.sodium}" opacity="0.12"/>`;
        out += Rect(x - 8 * s, y - 560 * s, 16 * s, 560 * s, colour) + Path(`M${f(x)},${f(y - 556 * s)} q${f(30 * s)},${f(-40 * s)} ${f(80 * s)},${f(-20 * s)}`, 'none', `stroke="${colour}" stroke-width="${f(10 * s)}"`);
        out += RoundRect(x + 58 * s, y - 586 * s, 50 * s, 20 * s, 6 * s, colour) + Rect(x + 64 * s, y - 568 * s, 38 * s, 6 * s, '#FFD79A', 'opacity="0.9"');
        break;
      case 'car': {
        const w = 300 * s, h = 90 * s;
        out += Path(`M${f(x - w / 2)},${f(y)} v${f(-h * 0.6)} l${f(w * 0.15)},${f(-h * 0.1)} l${f(w * 0.12)},${f(-h * 0.5)} h${f(w * 0.4)} l${f(w * 0.14)},${f(h * 0.5)} l${f(w * 0.19)},${f(h * 0.15)} v${f(h * 0.55)} z`, colour,
          `transform="rotate(${f(rng.range(-6, 6))} ${f(x)} ${f(y)})"`);
        out += `<circle cx="${f(x - w * 0.28)}" cy="${f(y)}" r="${f(26 * s)}" fill="#0A0B0C"/><circle cx="${f(x + w * 0.3)}" cy="${f(y)}" r="${f(26 * s)}" fill="#0A0B0C"/>`;
        break;
      }
      case 'fence': {
        let d = '';
        for (let k = -4; k <= 4; k++) d += `M${f(x + k * 34 * s)},${f(y)} v${f(-150 * s + rng.range(-10, 10))}`;
        out += `<path d="${d} M${f(x - 150 * s)},${f(y - 120 * s)} h${f(300 * s)} M${f(x - 150 * s)},${f(y - 50 * s)} h${f(300 * s)}" stroke="${colour}" stroke-width="${f(8 * s)}" fill="none"/>`;
        break;
      }
      case 'tree': {
        const h = 520 * s;
        let d = `M${f(x - 14 * s)},${f(y)} L${f(x - 6 * s)},${f(y - h)} L${f(x + 6 * s)},${f(y - h)} L${f(x + 14 * s)},${f(y)}Z`;
        out += Path(d, colour);
        for (let k = 0; k < 7; k++) {
          const by = y - h * rng.range(0.35, 0.95), dir = rng.next() < 0.5 ? -1 : 1, len = rng.range(80, 200) * s;
          out += `<path d="M${f(x)},${f(by)} q${f(dir * len * 0.5)},${f(-len * 0.2)} ${f(dir * len)},${f(-len * 0.6)}" stroke="${colour}" stroke-width="${f(rng.range(5, 10) * s)}" fill="none" stroke-linecap="round"/>`;
        }
        break;
      }
      case 'sign':
        out += Rect(x - 6 * s, y - 400 * s, 12 * s, 400 * s, colour) + RoundRect(x - 110 * s, y - 460 * s, 220 * s, 120 * s, 10 * s, colour);
        out += RoundRect(x - 96 * s, y - 448 * s, 192 * s, 96 * s, 8 * s, '#5A2A16', 'opacity="0.7"');
        break;
    }
  });
  return { defs, out };
}

// One board background.
export function LocationBackground(themeName, seed) {
  const t = LocationThemes[themeName];
  const rng = Rng('bg:' + seed);
  const hy = 820, gy = 1280;
  const sil = Mix(t.ground, '#000000', 0.45);
  let defs = Linear('sky', [[0, t.sky[0]], [0.55, t.sky[1]], [1, t.sky[2]]]) +
    Linear('ground', [[0, Mix(t.ground, t.sky[2], 0.25)], [0.25, t.ground], [1, '#08090A']]) +
    Linear('fog', [[0, t.sky[2], 0], [0.5, t.sky[2], 0.22], [1, t.sky[2], 0]]) +
    Radial('sun', [[0, t.sky[2], 0.6], [1, t.sky[2], 0]]) + VignetteDef('vig', 0.85);
  let body = Rect(0, 0, W, hy + 10, 'url(#sky)');
  body += `<ellipse cx="${f(rng.range(300, 780))}" cy="${hy}" rx="520" ry="260" fill="url(#sun)"/>`;
  // clouds: long dark smears
  for (let i = 0; i < 6; i++) {
    body += `<ellipse cx="${f(rng.range(0, W))}" cy="${f(rng.range(200, hy - 200))}" rx="${f(rng.range(200, 420))}" ry="${f(rng.range(14, 34))}" fill="${t.sky[0]}" opacity="${f(rng.range(0.3, 0.6))}"/>`;
  }
  body += Skyline(t.skyline, rng, hy, Mix(t.sky[0], '#000000', 0.35));
  body += Rect(0, hy, W, H - hy, 'url(#ground)');
  // wires between poles
  body += `<path d="M-20,${hy - 260} Q540,${hy - 180} 1100,${hy - 280} M-20,${hy - 230} Q540,${hy - 150} 1100,${hy - 250}" stroke="#07080A" stroke-width="3" fill="none" opacity="0.7"/>`;
  body += Rect(0, hy - 120, W, 260, 'url(#fog)');
  // wet ground: puddles catch the sky
  for (let i = 0; i < 7; i++) {
    const y = rng.range(hy + 120, H - 100);
    body += `<ellipse cx="${f(rng.range(0, W))}" cy="${f(y)}" rx="${f(rng.range(80, 260))}" ry="${f(rng.range(10, 30))}" fill="${t.sky[2]}" opacity="${f(rng.range(0.06, 0.14))}"/>`;
  }
  for (let i = 0; i < 10; i++) {
    const x = rng.range(0, W);
    body += `<path d="M${f(x)},${f(rng.range(hy + 60, H))} l${f(rng.range(-40, 40))},${f(rng.range(-160, 160))}" stroke="#000000" stroke-width="${f(rng.range(2, 5))}" opacity="0.25"/>`;
  }
  const props = Props(t.props, rng, gy, sil);
  defs += props.defs;
  body += props.out;
  body += Grime(rng, 0, 0, W, H, 3, '#000000', '#C8925C');
  body += Specks(rng, 0, 0, W, H, 500, '#000000', 3, 0.25);
  body += Rect(0, 0, W, H, 'url(#vig)');
  return Svg(W, H, defs, body);
}

// Title art: a road running into a dead town at dusk, street lamps on both sides.
function TitleArt() {
  const rng = Rng('title');
  const hy = 1000, vx = 540;
  let defs = Linear('sky', [[0, '#0C1016'], [0.45, '#2A2230'], [0.8, '#8A4B2A'], [1, '#D98A3A']]) +
    Linear('road', [[0, '#2A2624'], [1, '#0E0F10']]) + Linear('ground', [[0, '#241E1A'], [1, '#090A0B']]) +
    Radial('sun', [[0, '#F2A03D', 0.85], [0.3, '#D9702A', 0.35], [1, '#8A4B2A', 0]]) +
    Linear('fog', [[0, '#D98A3A', 0], [0.5, '#D98A3A', 0.25], [1, '#D98A3A', 0]]) + VignetteDef('vig', 0.9);
  let body = Rect(0, 0, W, hy + 4, 'url(#sky)');
  body += `<ellipse cx="${vx}" cy="${hy - 30}" rx="560" ry="360" fill="url(#sun)"/>`;
  body += `<circle cx="${vx + 10}" cy="${hy - 70}" r="70" fill="#F2B060" opacity="0.55"/>`;
  for (let i = 0; i < 7; i++) body += `<ellipse cx="${f(rng.range(0, W))}" cy="${f(rng.range(250, hy - 240))}" rx="${f(rng.range(220, 460))}" ry="${f(rng.range(12, 30))}" fill="#0C1016" opacity="${f(rng.range(0.35, 0.7))}"/>`;
  // town on the horizon, taller towards the sides
  let x = -20;
  while (x < W + 20) {
    const w = rng.range(40, 110), dist = Math.abs(x + w / 2 - vx) / vx;
    const h = rng.range(40, 120) + dist * 260;
    body += Rect(x, hy - h, w, h + 4, '#0E0D10');
    if (rng.next() < 0.25) body += Rect(x + w * 0.4, hy - h - 40, 5, 40, '#0E0D10');
    x += w + rng.range(-6, 6);
  }
  body += Rect(0, hy, W, H - hy, 'url(#ground)');
  body += Poly([[vx - 8, hy], [vx + 8, hy], [W + 420, H], [-420, H]], 'url(#road)');
  // centre dashes in perspective
  for (let i = 0; i < 14; i++) {
    const t0 = Math.pow(i / 14, 2), t1 = Math.pow((i + 0.45) / 14, 2);
    const y0 = hy + (H - hy) * t0, y1 = hy + (H - hy) * t1, w0 = 2 + 26 * t0, w1 = 2 + 26 * t1;
    body += Poly([[vx - w0 / 2, y0], [vx + w0 / 2, y0], [vx + w1 / 2, y1], [vx - w1 / 2, y1]], '#C9B48A', 'opacity="0.5"');
  }
  // lamps along both sides, nearer ones bigger
  for (let i = 1; i < 7; i++) {
    const t = Math.pow(i / 7, 1.8), y = hy + (H - hy) * t, s = 0.08 + t * 1.1;
    for (const side of [-1, 1]) {
      const lx = vx + side * (40 + 700 * t);
      const lit = rng.next() < 0.6;
      if (lit) {
        defs += Radial(`l${i}${side}`, [[0, '#F2A03D', 0.5], [1, '#F2A03D', 0]]);
        body += `<ellipse cx="${f(lx - side * 50 * s)}" cy="${f(y - 560 * s)}" rx="${f(220 * s)}" ry="${f(220 * s)}" fill="url(#l${i}${side})"/>`;
      }
      body += Rect(lx - 7 * s, y - 560 * s, 14 * s, 560 * s, '#08090A');
      body += Path(`M${f(lx)},${f(y - 556 * s)} q${f(-side * 30 * s)},${f(-40 * s)} ${f(-side * 70 * s)},${f(-14 * s)}`, 'none', `stroke="#08090A" stroke-width="${f(9 * s)}"`);
      if (lit) body += Rect(lx - side * 70 * s - 16 * s, y - 574 * s, 32 * s, 8 * s, '#FFD79A');
    }
  }
  // a wrecked car on the shoulder, a figure far down the road
  body += Path('M120,1640 v-70 l50,-12 l40,-60 h150 l50,60 l70,18 v64 z', '#07080A', 'transform="rotate(-8 250 1640)"');
  body += `<circle cx="180" cy="1640" r="30" fill="#050506"/><circle cx="400" cy="1614" r="30" fill="#050506"/>`;
  body += Path(`M${vx + 60},1110 l6,-30 l-4,-18 a6,6 0 1,1 10,0 l4,18 l8,12 l-6,2 l-4,-8 l2,24 z`, '#050506');
  body += Rect(0, hy - 60, W, 160, 'url(#fog)');
  body += Grime(rng, 0, 0, W, H, 3, '#000000', '#C8925C');
  body += Specks(rng, 0, 0, W, H, 400, '#000000', 3, 0.3);
  body += Rect(0, 0, W, H, 'url(#vig)');
  return Svg(W, H, defs, body);
}

// A smooth path through the points (Catmull-Rom turned into cubic curves).
function SmoothPath(pts) {
  let d = `M${f(pts[0][0])},${f(pts[0][1])}`;
  for (let i = 0; i < pts.length - 1; i++) {
    const p0 = pts[Math.max(0, i - 1)], p1 = pts[i], p2 = pts[i + 1], p3 = pts[Math.min(pts.length - 1, i + 2)];
    d += ` C${f(p1[0] + (p2[0] - p0[0]) / 6)},${f(p1[1] + (p2[1] - p0[1]) / 6)} ${f(p2[0] - (p3[0] - p1[0]) / 6)},${f(p2[1] - (p3[1] - p1[1]) / 6)} ${f(p2[0])},${f(p2[1])}`;
  }
  return d;
}

const DefaultRoad = [{ x: 300, y: 260 }, { x: 640, y: 420 }, { x: 420, y: 620 }, { x: 760, y: 820 }, { x: 360, y: 1000 },
  { x: 660, y: 1200 }, { x: 300, y: 1380 }, { x: 700, y: 1560 }];

// The map: dark land seen from above, a river, blocks of town and woods, and one road
// winding from the bottom to the top through the pins, with a track out to the trader.
// Returns the picture and the road's points in canvas units.
function MapArt(map, seed) {
  const rng = Rng('map:' + seed);
  const pins = map && map.pins.length >= 2 ? map.pins : DefaultRoad;
  const stops = pins.map((p) => [p.x, H - p.y]);
  const road = [[stops[0][0] + 60, H + 80], ...stops, [stops[stops.length - 1][0] - 40, -80]];
  const d = SmoothPath(road);
  const near = (x, y, r) => road.some(([rx, ry], i) => {
    if (i === 0) return false;
    const [px, py] = road[i - 1];
    for (let t = 0; t <= 1; t += 0.1) if (Math.hypot(px + (rx - px) * t - x, py + (ry - py) * t - y) < r) return true;
    return false;
  });
  let defs = Radial('land', [[0, '#2A2E26'], [1, '#121512']], 0.5, 0.5, 0.8) + VignetteDef('vig', 0.9);
  let body = Rect(0, 0, W, H, 'url(#land)');
  for (let i = 0; i < 14; i++) body += Path(Blob(rng, rng.range(0, W), rng.range(0, H), rng.range(80, 220), 0.5, 10), rng.pick(['#30352A', '#24281F', '#2E2A22']), 'opacity="0.7"');
  for (let i = 0; i < 12; i++) {
    const x = rng.range(0, W), y = rng.range(0, H), w = rng.range(120, 260), h = rng.range(80, 180);
    body += Rect(x, y, w, h, rng.pick(['#3A3826', '#2E3422', '#3A3022']), `opacity="0.45" transform="rotate(${f(rng.range(-20, 20))} ${f(x)} ${f(y)})"`);
  }
  const river = 'M-40,420 C200,520 260,760 160,980 S120,1400 300,1560 S620,1820 700,1980';
  body += `<path d="${river}" stroke="#1E3038" stroke-width="70" fill="none"/><path d="${river}" stroke="#2A4450" stroke-width="40" fill="none" opacity="0.8"/>`;
  for (let i = 0; i < 320; i++) {
    const cx = rng.range(0, W), cy = rng.range(0, H);
    if (near(cx, cy, 70)) continue;
    body += `<circle cx="${f(cx)}" cy="${f(cy)}" r="${f(rng.range(10, 22))}" fill="${rng.pick(['#1A2416', '#202C1A', '#162012'])}" opacity="0.9"/>`;
  }
  // a few houses around each stop, kept off the road
  for (const [sx, sy] of stops) {
    for (let k = 0; k < 9; k++) {
      const x = sx + rng.range(-190, 190), y = sy + rng.range(-130, 130);
      if (near(x, y, 50) || Math.hypot(x - sx, y - sy) < 90) continue;
      body += Rect(x - 18, y - 18, rng.range(24, 48), rng.range(24, 48), rng.pick(['#3A3A3A', '#443C34', '#2E3236']), 'opacity="0.9" stroke="#0B0D0F" stroke-width="3"');
    }
  }
  if (map && map.trader) {
    const t = [map.trader.x, H - map.trader.y];
    let best = stops[0];
    for (const s of stops) if (Math.hypot(s[0] - t[0], s[1] - t[1]) < Math.hypot(best[0] - t[0], best[1] - t[1])) best = s;
    const mid = [(best[0] + t[0]) / 2 + 40, (best[1] + t[1]) / 2 - 30];
    const track = `M${f(best[0])},${f(best[1])} Q${f(mid[0])},${f(mid[1])} ${f(t[0])},${f(t[1])}`;
    body += `<path d="${track}" stroke="#0B0D0F" stroke-width="30" fill="none" stroke-linecap="round"/>`;
    body += `<path d="${track}" stroke="#5A4A38" stroke-width="20" fill="none" stroke-linecap="round" stroke-dasharray="30 12"/>`;
  }
  body += `<path d="${d}" stroke="#0B0D0F" stroke-width="64" fill="none" stroke-linecap="round"/>`;
  body += `<path d="${d}" stroke="#4A4640" stroke-width="50" fill="none" stroke-linecap="round"/>`;
  body += `<path d="${d}" stroke="#C9B48A" stroke-width="5" fill="none" stroke-dasharray="26 22" opacity="0.7"/>`;
  // a worn patch of tarmac where each pin stands
  for (const [sx, sy] of stops) body += `<ellipse cx="${f(sx)}" cy="${f(sy)}" rx="46" ry="30" fill="#5A5650" opacity="0.8" stroke="#0B0D0F" stroke-width="4"/>`;
  body += Grime(rng, 0, 0, W, H, 4, '#000000', '#C8925C');
  body += Specks(rng, 0, 0, W, H, 600, '#000000', 3, 0.3);
  let grid = '';
  for (let x = 180; x < W; x += 180) grid += `M${x},0 V${H}`;
  for (let y = 180; y < H; y += 180) grid += `M0,${y} H${W}`;
  body += `<path d="${grid}" stroke="#E8E4DC" stroke-width="1.5" opacity="0.06"/>`;
  body += Rect(0, 0, W, H, 'url(#vig)');
  return { svg: Svg(W, H, defs, body), points: pins.map((p) => ({ x: p.x, y: p.y })) };
}

// Home: a boarded room at dusk; bed, radio, storage and package are separate pictures.
function HomeArt() {
  const rng = Rng('home');
  let defs = Linear('wall', [[0, '#22262A'], [1, '#16181A']]) + Linear('floor', [[0, '#2A2420'], [1, '#0E0C0B']]) +
    Linear('win', [[0, '#2A2230'], [0.7, '#8A4B2A'], [1, '#D98A3A']]) +
    Radial('light', [[0, '#F2A03D', 0.35], [1, '#F2A03D', 0]]) + VignetteDef('vig', 0.9);
  let body = Rect(0, 0, W, 1300, 'url(#wall)') + Rect(0, 1300, W, 620, 'url(#floor)');
  for (let y = 80; y < 1300; y += 90) body += `<path d="M0,${y} H${W}" stroke="#0C0E10" stroke-width="3" opacity="0.5"/>`;
  for (let y = 1330; y < H; y += 70) body += `<path d="M0,${y} H${W}" stroke="#000000" stroke-width="4" opacity="0.35"/>`;
  body += Rect(300, 360, 480, 420, 'url(#win)') + Rect(290, 350, 500, 440, 'none', 'stroke="#0C0D0E" stroke-width="22"');
  for (const [y, r] of [[430, -8], [560, 6], [690, -4]]) body += Rect(250, y, 580, 56, '#3A2C22', `transform="rotate(${r} 540 ${y + 28})" stroke="#120E0B" stroke-width="5"`);
  body += `<ellipse cx="540" cy="1100" rx="600" ry="520" fill="url(#light)"/>`;
  body += Grime(rng, 0, 0, W, H, 4, '#000000', '#C8925C') + Specks(rng, 0, 0, W, H, 500, '#000000', 3, 0.3);
  body += Rect(0, 0, W, H, 'url(#vig)');
  return Svg(W, H, defs, body);
}

// An object of home: its icon in warm light with a shadow under it.
function HomeObject(icon, colour, w = 420, h = 340) {
  const size = Math.min(w, h) - 40;
  return Svg(w, h, Radial('sh', [[0, '#000000', 0.6], [1, '#000000', 0]]),
    `<ellipse cx="${w / 2}" cy="${h - 40}" rx="${w * 0.42}" ry="34" fill="url(#sh)"/>` +
    Icon(icon, (w - size) / 2, 10, size, colour, { stroke: '#0B0D0F', strokeWidth: 26 }));
}

// Map pins: a marker per state and the plate under it.
function Pin(fill, icon, iconColour) {
  const w = 160, h = 200;
  return Svg(w, h, Radial('pg', [[0, '#000000', 0.55], [1, '#000000', 0]]),
    `<ellipse cx="80" cy="186" rx="44" ry="12" fill="url(#pg)"/>` +
    Path('M80,190 C60,150 20,118 20,78 A60,60 0 1,1 140,78 C140,118 100,150 80,190 Z', fill, 'stroke="#0B0D0F" stroke-width="8"') +
    `<circle cx="80" cy="78" r="42" fill="#111417" opacity="0.85"/>` + Icon(icon, 50, 48, 60, iconColour));
}

export function SceneSprites(locations, maps = []) {
  const sprites = [];
  const add = (name, width, height, group, svg) => sprites.push({ name, width, height, group, svg });
  for (const theme of Object.keys(LocationThemes)) {
    const name = theme === 'trader' || theme === 'tutorial' ? `bg/${theme}` : `bg/theme_${theme}`;
    add(name, W, H, 'bg', LocationBackground(theme, theme));
  }
  // One background per location of the content, by its place in the list; without content
  // a few themed ones so that the board always has something to show.
  const list = locations.length ? locations
    : FallbackOrder.slice(0, 6).map((t, i) => ({ index: i + 1, name: '', theme: t, sprite: `bg/location_${i + 1}` }));
  const placed = [];
  const made = new Set(sprites.map((s) => s.name));
  for (const loc of list) {
    const theme = ThemeOf(loc, loc.index);
    if (!made.has(loc.sprite)) add(loc.sprite, W, H, 'bg', LocationBackground(theme, `${theme}:${loc.index}:${loc.name}`));
    made.add(loc.sprite);
    if (loc.thumbnail && !made.has(loc.thumbnail)) {
      add(loc.thumbnail, W, H, 'bg', LocationBackground(theme, `${theme}:${loc.index}:${loc.name}`));
      made.add(loc.thumbnail);
    }
    placed.push({ index: loc.index, name: loc.name, theme, background: loc.sprite });
  }
  add('bg/title', W, H, 'bg', TitleArt());
  const mapList = maps.length ? maps : [{ sprite: 'bg/map', pins: [], trader: null }];
  let mapRoad = null;
  for (const m of mapList) {
    if (made.has(m.sprite)) continue;
    const art = MapArt(m, m.sprite);
    add(m.sprite, W, H, 'bg', art.svg);
    made.add(m.sprite);
    mapRoad = mapRoad || art.points;
  }
  if (!made.has('bg/map')) add('bg/map', W, H, 'bg', MapArt(null, 'bg/map').svg);
  add('bg/home', W, H, 'bg', HomeArt());
  add('home/bed', 460, 340, 'home', HomeObject('bed', '#B89A7A', 460, 340));
  add('home/radio', 300, 260, 'home', HomeObject('pocket-radio', '#C8B07A', 300, 260));
  add('home/storage', 360, 360, 'home', HomeObject('lockers', '#8E979F', 360, 360));
  add('home/package', 300, 260, 'home', HomeObject('cardboard-box-closed', '#C8925C', 300, 260));
  add('map/pin', 160, 200, 'map', Pin('#C8693A', 'position-marker', '#F2C94C'));
  add('map/pin_locked', 160, 200, 'map', Pin('#4A525A', 'padlock', '#9AA1A8'));
  add('map/pin_cleared', 160, 200, 'map', Pin('#3E8A52', 'check-mark', '#E8E4DC'));
  add('map/pin_trader', 160, 200, 'map', Pin('#6A4A9A', 'trade', '#E8E4DC'));
  add('map/pin_home', 160, 200, 'map', Pin('#8A6A3A', 'house', '#E8E4DC'));
  // The daily challenge: a dawn-gold pin while today's run is open, grey once it is used.
  add('map/pin_daily', 160, 200, 'map', Pin('#B8862E', 'sunrise', '#F2C94C'));
  add('map/pin_daily_used', 160, 200, 'map', Pin('#4A525A', 'podium', '#E8E4DC'));
  return { sprites, locations: placed, mapRoad: mapRoad || DefaultRoad };
}
