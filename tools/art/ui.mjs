// Interface pictures: slots, panels, buttons, bars, menu icons, badges, effects, the exit
// sign, the heartbeat monitor, the pointing hand, the logo and the game's icon.
import { Palette as P, Rng, Icon, Svg, Linear, Radial, Rect, RoundRect, Path, Grime, Specks, Mix, f } from './lib.mjs';
import { Word, WordWidth, Mark, Slash } from './logo.mjs';

const sprites = [];
const add = (name, width, height, group, svg) => sprites.push({ name, width, height, group, svg });

function Slots() {
  const w = 280, h = 392, r = 22;
  add('ui/slot', w, h, 'ui', Svg(w, h, '',
    RoundRect(4, 4, w - 8, h - 8, r, '#000000', 'opacity="0.28"') +
    RoundRect(6, 6, w - 12, h - 12, r, 'none', `stroke="${P.panelBorder}" stroke-width="4" stroke-dasharray="18 12" opacity="0.8"`)));
  // White, so that the colour the slot gives it shows as it is.
  add('ui/slot_highlight', w, h, 'ui', Svg(w, h, Radial('g', [[0, '#FFFFFF', 0.1], [0.7, '#FFFFFF', 0.25], [1, '#FFFFFF', 0.55]]),
    RoundRect(3, 3, w - 6, h - 6, r, 'url(#g)') + RoundRect(5, 5, w - 10, h - 10, r, 'none', 'stroke="#FFFFFF" stroke-width="10"')));
}

// A panel: corner radius 24 and a 4-unit border, drawn so that it can be cut in nine.
function Panels() {
  const panel = (name, w, h, fill, border, opacity = 0.92) => add(name, w, h, 'ui', Svg(w, h, '',
    RoundRect(2, 2, w - 4, h - 4, 24, fill, `opacity="${opacity}"`) +
    RoundRect(2, 2, w - 4, h - 4, 24, 'none', `stroke="${border}" stroke-width="4"`)));
  panel('ui/panel', 400, 400, P.panel, P.panelBorder);
  panel('ui/panel_dark', 400, 400, '#15191D', P.panelBorder, 0.96);
  panel('ui/panel_plate', 320, 80, '#15191D', P.panelBorder, 0.9);
  add('ui/backdrop', 16, 16, 'ui', Svg(16, 16, '', Rect(0, 0, 16, 16, '#000000', 'opacity="0.55"')));
  const rng = Rng('header');
  add('ui/header', 1080, 230, 'ui', Svg(1080, 230, Linear('h', [[0, '#0B0D0F', 0.96], [1, '#1D2227', 0.9]]),
    Rect(0, 0, 1080, 230, 'url(#h)') + Grime(rng, 0, 0, 1080, 230, 0.8) + Rect(0, 226, 1080, 4, P.panelBorder)));
  add('ui/menu_bar', 1080, 110, 'ui', Svg(1080, 110, Linear('m', [[0, '#1D2227', 0.92], [1, '#0B0D0F', 0.96]]),
    Rect(0, 0, 1080, 110, 'url(#m)') + Rect(0, 0, 1080, 3, P.panelBorder) + Rect(0, 107, 1080, 3, '#000000', 'opacity="0.6"')));
}

// A flat slab in the panel border colour; pressed is 15 % darker.
function Buttons() {
  const slab = (name, w, h, base, edge) => {
    const defs = Linear('b', [[0, Mix(base, '#FFFFFF', 0.08)], [1, Mix(base, '#000000', 0.12)]]);
    add(name, w, h, 'ui', Svg(w, h, defs,
      RoundRect(2, 6, w - 4, h - 8, 20, '#000000', 'opacity="0.45"') +
      RoundRect(2, 2, w - 4, h - 8, 20, 'url(#b)') +
      RoundRect(2, 2, w - 4, h - 8, 20, 'none', `stroke="${edge}" stroke-width="4"`) +
      RoundRect(14, 8, w - 28, 4, 2, '#FFFFFF', 'opacity="0.08"')));
  };
  const dark = (c) => Mix(c, '#000000', 0.15);
  slab('ui/button', 400, 140, P.panelBorder, '#4D5863');
  slab('ui/button_pressed', 400, 140, dark(P.panelBorder), dark('#4D5863'));
  slab('ui/button_primary', 600, 170, '#9A4A26', '#C8693A');
  slab('ui/button_primary_pressed', 600, 170, dark('#9A4A26'), dark('#C8693A'));
  slab('ui/button_danger', 400, 140, '#7A2828', P.red);
  slab('ui/button_danger_pressed', 400, 140, dark('#7A2828'), dark(P.red));
  slab('ui/button_round', 140, 140, P.panelBorder, '#4D5863');
}

// Bars of the header (HP and AV), the search progress bar, the text field.
function Bars() {
  const frame = (name, w, h) => add(name, w, h, 'ui', Svg(w, h, '',
    RoundRect(2, 2, w - 4, h - 4, h / 2 - 2, '#0B0D0F', 'opacity="0.9"') +
    RoundRect(2, 2, w - 4, h - 4, h / 2 - 2, 'none', `stroke="${P.panelBorder}" stroke-width="4"`)));
  const fill = (name, w, h, c) => add(name, w, h, 'ui', Svg(w, h,
    Linear('f', [[0, Mix(c, '#FFFFFF', 0.25)], [0.5, c], [1, Mix(c, '#000000', 0.3)]]),
    RoundRect(0, 0, w, h, h / 2, 'url(#f)') + RoundRect(h / 3, 3, w - h / 1.5, 4, 2, '#FFFFFF', 'opacity="0.25"')));
  frame('ui/bar_frame', 420, 44);
  fill('ui/bar_hp', 420, 44, P.red);
  fill('ui/bar_av', 420, 44, P.av);
  frame('ui/progress_frame', 600, 48);
  fill('ui/progress_fill', 600, 48, P.reward);
  add('ui/text_field', 800, 120, 'ui', Svg(800, 120, '',
    RoundRect(2, 2, 796, 116, 18, '#0B0D0F', 'opacity="0.95"') + RoundRect(2, 2, 796, 116, 18, 'none', `stroke="${P.muted}" stroke-width="4"`)));
}

// Drop areas over the board: use, discard, sell, backpack.
function DropAreas() {
  const area = (name, icon, colour) => {
    const w = 1000, h = 300;
    add(name, w, h, 'ui', Svg(w, h, Radial('d', [[0, colour, 0.28], [1, colour, 0.08]]),
      RoundRect(6, 6, w - 12, h - 12, 36, 'url(#d)') +
      RoundRect(6, 6, w - 12, h - 12, 36, 'none', `stroke="${colour}" stroke-width="8" stroke-dasharray="34 20"`) +
      Icon(icon, w / 2 - 100, h / 2 - 100, 200, colour, { opacity: 0.85 })));
  };
  area('ui/drop_use', 'health-increase', P.success);
  area('ui/drop_discard', 'trash-can', P.red);
  area('ui/drop_sell', 'coins', P.money);
  area('ui/drop_backpack', 'backpack', P.text);
}

// Light icons: the menu and header icons (the code dims or tints them).
function Icons() {
  const icon = (name, icon, size, colour, stroke = '#0B0D0F') => add(name, size, size, 'icons',
    Svg(size, size, '', Icon(icon, size * 0.06, size * 0.06, size * 0.88, colour, { stroke, strokeWidth: 30 })));
  icon('icons/menu_exit', 'exit-door', 160, P.text);
  icon('icons/menu_discard', 'trash-can', 160, P.text);
  icon('icons/menu_journal', 'notebook', 160, P.text);
  icon('icons/menu_backpack', 'backpack', 160, P.text);
  icon('icons/hp', 'heart-beats', 96, P.red);
  icon('icons/av', 'power-lightning', 96, P.av);
  icon('icons/money', 'two-coins', 96, P.money);
  icon('icons/supplies', 'cardboard-box-closed', 96, P.reward);
  icon('icons/day', 'sunrise', 96, P.reward);
  icon('icons/zombies_killed', 'death-skull', 96, P.text);
  icon('icons/close', 'cancel', 96, P.text);
  icon('icons/info', 'info', 96, P.text);
  icon('icons/leaderboard', 'podium', 128, P.reward);
  icon('icons/home', 'house', 128, P.text);
  icon('icons/loadout', 'backpack', 128, P.text);
  icon('icons/raid', 'crossed-swords', 128, P.text);
  icon('icons/radio', 'pocket-radio', 128, P.text);
  icon('icons/storage', 'lockers', 128, P.text);
  icon('icons/trader', 'trade', 128, '#B89CF0');
  icon('icons/advert', 'film-strip', 128, P.reward);
  icon('icons/settings', 'cog', 128, P.text);
  icon('icons/stats', 'histogram', 128, P.reward);
  // Badges on board cards: a dark disc with the icon.
  const badge = (name, icon, colour) => add(name, 96, 96, 'icons', Svg(96, 96, '',
    `<circle cx="48" cy="48" r="44" fill="#0B0D0F" opacity="0.9" stroke="${colour}" stroke-width="4"/>` +
    Icon(icon, 20, 20, 56, colour)));
  badge('icons/padlock', 'padlock', P.reward);
  badge('icons/magnifier', 'magnifying-glass', P.text);
  // The leaderboard's mark of a run the service played again and found true, and "watch".
  badge('icons/verified', 'checked-shield', P.success);
  icon('icons/watch', 'play-button', 128, P.text);
}

// The exit sign: drawn light, the sign's tint (yellow, green, white) gives the colour.
function ExitSign() {
  const s = 160;
  const plate = (inner) => Svg(s, s, '',
    RoundRect(6, 6, s - 12, s - 12, 22, '#3A3A3A', 'stroke="#0B0D0F" stroke-width="6"') +
    RoundRect(14, 14, s - 28, s - 28, 16, '#F4F4F4') + inner);
  add('exit/unclear', s, s, 'icons', plate(Icon('cancel', 34, 34, 92, '#303030')));
  add('exit/clear', s, s, 'icons', plate(Icon('run', 28, 26, 104, '#303030')));
  add('exit/exit', s, s, 'icons', plate(Icon('exit-door', 28, 28, 104, '#303030')));
}

// The heartbeat monitor: per state a background (screen and grid) and a trace.
function Ekg() {
  const w = 240, h = 120;
  const states = {
    fine: { c: '#4CC16B', beats: [[0.25, 1], [0.75, 1]] },
    caution: { c: '#F2C94C', beats: [[0.18, 0.9], [0.5, 0.9], [0.82, 0.9]] },
    serious: { c: '#F0803C', beats: [[0.15, 0.7], [0.36, 1.1], [0.62, 0.6], [0.85, 1.0]] },
    danger: { c: '#D94848', beats: [[0.1, 1.1], [0.26, 1.1], [0.42, 1.1], [0.58, 1.1], [0.74, 1.1], [0.9, 1.1]] },
    dead: { c: '#7A2020', beats: [] },
  };
  for (const [name, st] of Object.entries(states)) {
    let grid = '';
    for (let x = 20; x < w; x += 20) grid += `M${x},8 V${h - 8}`;
    for (let y = 20; y < h; y += 20) grid += `M8,${y} H${w - 8}`;
    add(`ekg/${name}_bg`, w, h, 'ekg', Svg(w, h, Radial('s', [[0, Mix(st.c, '#0B0D0F', 0.8)], [1, '#070809']]),
      RoundRect(2, 2, w - 4, h - 4, 14, 'url(#s)') +
      `<path d="${grid}" stroke="${st.c}" stroke-width="1" opacity="0.18"/>` +
      RoundRect(2, 2, w - 4, h - 4, 14, 'none', `stroke="${Mix(st.c, '#3A434C', 0.5)}" stroke-width="4"`)));
    const mid = h / 2;
    let d = `M10,${mid}`;
    for (const [at, amp] of st.beats) {
      const x = 10 + at * (w - 20), a = amp * 38;
      d += ` L${f(x - 14)},${mid} L${f(x - 9)},${f(mid - 6)} L${f(x - 5)},${mid} L${f(x - 2)},${f(mid + 8)} L${f(x + 2)},${f(mid - a)}` +
        ` L${f(x + 6)},${f(mid + a * 0.45)} L${f(x + 10)},${mid} L${f(x + 18)},${f(mid - 5)} L${f(x + 24)},${mid}`;
    }
    d += ` L${w - 10},${mid}`;
    add(`ekg/${name}_trace`, w, h, 'ekg', Svg(w, h, '',
      `<path d="${d}" fill="none" stroke="${st.c}" stroke-width="10" stroke-linejoin="round" stroke-linecap="round" opacity="0.25"/>` +
      `<path d="${d}" fill="none" stroke="${Mix(st.c, '#FFFFFF', 0.3)}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>`));
  }
}

// Effects: check mark, claw marks over the screen, the two impacts and their backing.
function Effects() {
  add('fx/check_mark', 200, 200, 'fx', Svg(200, 200, '', Icon('check-mark', 10, 10, 180, '#FFFFFF', { stroke: '#0B0D0F', strokeWidth: 40 })));
  const rng = Rng('claws');
  let claws = '';
  for (const [cx, cy, rot, sc] of [[560, 860, -28, 1.0], [420, 1240, 150, 0.7]]) {
    let g = '';
    for (let i = 0; i < 4; i++) {
      const ox = (i - 1.5) * 110;
      const d = `M${f(ox - 60)},-420 Q${f(ox + 50 + rng.range(-20, 20))},0 ${f(ox - 10)},420 Q${f(ox + 10)},0 ${f(ox - 60)},-420 Z`;
      g += Path(d, '#5A0E0E', 'opacity="0.55" stroke="#5A0E0E" stroke-width="26" stroke-linejoin="round"');
      g += Path(d, '#B3201E', 'opacity="0.9"');
      for (let k = 0; k < 3; k++) {
        const dy = rng.range(-200, 300), dx = ox + rng.range(-20, 30);
        g += Path(`M${f(dx)},${f(dy)} q6,${f(rng.range(40, 120))} 0,${f(rng.range(60, 160))} q-6,-20 0,-${f(rng.range(60, 160))}Z`, '#8E1414', 'opacity="0.8"');
      }
    }
    claws += `<g transform="translate(${cx},${cy}) rotate(${rot}) scale(${sc})">${g}</g>`;
  }
  add('fx/claw_marks', 1080, 1920, 'fx', Svg(1080, 1920, Radial('v', [[0, '#7A0000', 0], [0.7, '#7A0000', 0.12], [1, '#5A0000', 0.55]]),
    Rect(0, 0, 1080, 1920, 'url(#v)') + claws));
  // Drawn white with a dark rim: the impact's primary colour tints them.
  const burst = (n, r1, r2, jitter, seed) => {
    const rr = Rng(seed);
    let d = '';
    for (let i = 0; i < n * 2; i++) {
      const a = (i / (n * 2)) * Math.PI * 2, r = i % 2 ? r1 * rr.range(1 - jitter, 1) : r2 * rr.range(1 - jitter, 1 + jitter / 2);
      d += `${i ? 'L' : 'M'}${f(150 + Math.cos(a) * r)},${f(150 + Math.sin(a) * r)}`;
    }
    return d + 'Z';
  };
  const slash = (i) => `<path d="M${60 + i * 40},${250 - i * 10} Q${150 + i * 20},${150 - i * 10} ${250 - i * 10 + 30},${40 + i * 30}" stroke="#FFFFFF" stroke-width="${22 - i * 4}" stroke-linecap="round" fill="none"/>`;
  add('fx/impact_melee', 300, 300, 'fx', Svg(300, 300, '',
    Path(burst(9, 60, 140, 0.3, 'melee'), '#FFFFFF', 'stroke="#1A1A1A" stroke-width="8" stroke-linejoin="round"') +
    Path(burst(9, 30, 80, 0.3, 'melee2'), '#1A1A1A', 'opacity="0.25"') + slash(0) + slash(1)));
  add('fx/impact_ranged', 300, 300, 'fx', Svg(300, 300, '',
    Path(burst(14, 40, 120, 0.45, 'ranged'), '#FFFFFF', 'stroke="#1A1A1A" stroke-width="8" stroke-linejoin="round"') +
    '<circle cx="150" cy="150" r="26" fill="#1A1A1A"/><circle cx="150" cy="150" r="14" fill="#000000"/>'));
  add('fx/impact_bg', 300, 300, 'fx', Svg(300, 300, Radial('i', [[0, '#000000', 0.75], [0.6, '#000000', 0.4], [1, '#000000', 0]]),
    '<circle cx="150" cy="150" r="150" fill="url(#i)"/>'));
}

// The tutorial's pointing hand, light with a dark rim. The finger points down and to the left;
// its tip sits at about (15, 160) of 220 x 220, where the scene builder puts the hand's pivot.
function Hand() {
  add('ui/hand_pointer', 220, 220, 'ui', Svg(220, 220, '',
    Icon('pointing', 18, 24, 190, '#000000', { opacity: 0.4, flip: true }) +
    Icon('pointing', 10, 10, 190, '#F3E6D6', { stroke: '#1A1410', strokeWidth: 28, flip: true })));
}

// The logo: "TALOM" in blocky capitals with a rust shadow and a claw strike.
export function Logo(x, y, h) {
  const w = WordWidth('TALOM', h);
  let out = Word('TALOM', x + h * 0.05, y + h * 0.06, h, '#5A2A16');
  out += Word('TALOM', x, y, h, '#E8E4DC');
  for (let i = 0; i < 3; i++) {
    const ox = x + w * 0.6 + i * h * 0.17;
    const a = [ox, y - h * 0.1], b = [ox + h * 0.16, y + h * 1.1];
    out += Slash(a[0], a[1], b[0], b[1], h * 0.06, h * 0.07, '#0B0D0F', 'opacity="0.8"');
    out += Slash(a[0], a[1], b[0], b[1], h * 0.06, h * 0.045, '#B8442F');
  }
  return { svg: out, width: w };
}

function LogoAndIcon() {
  const h = 200;
  const l = Logo(40, 40, h);
  add('ui/logo', Math.ceil(l.width + 100), 300, 'ui', Svg(Math.ceil(l.width + 100), 300, '', l.svg));
  const s = 512, rng = Rng('game-icon');
  add('icons/game', s, s, 'icons', Svg(s, s,
    Linear('g', [[0, '#2A2F35'], [1, '#111417']]) + Radial('r', [[0, '#F2A03D', 0.5], [1, '#F2A03D', 0]]),
    RoundRect(0, 0, s, s, 96, 'url(#g)') + Grime(rng, 0, 0, s, s, 1.5) + `<circle cx="256" cy="256" r="220" fill="url(#r)"/>` +
    `<circle cx="256" cy="256" r="180" fill="#111417" stroke="#8A4B2A" stroke-width="14"/>` + Mark(256, 256, 250, '#E8E4DC', '#B8442F')));
}

export function InterfaceSprites() {
  sprites.length = 0;
  Slots(); Panels(); Buttons(); Bars(); DropAreas(); Icons(); ExitSign(); Ekg(); Effects(); Hand(); LogoAndIcon();
  return sprites;
}
