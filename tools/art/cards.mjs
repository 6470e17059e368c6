// Card faces: one picture per card of the catalogue, a background per kind with the card's
// icon in the kind's colour, room for the numbers at the top and the name panel below.
// Also the card back, the card border and the kind backgrounds on their own.
import { Kinds, KindOf, Rng, Icon, HasIcon, Svg, Linear, Radial, Rect, RoundRect, Path, Grime, Specks, Mix, f } from './lib.mjs';
import { Mark } from './logo.mjs';

export const CardW = 500, CardH = 700, CardR = 30;

// The name of the icon a card is drawn with, after the renames and the kind's fallback.
export function CardIcon(card, art) {
  const own = (art.cards[card.id] || {}).icon || card.icon;
  const renamed = own ? (art.rename[own] || own) : null;
  if (renamed && HasIcon(renamed)) return renamed;
  if (renamed) process.stderr.write(`card ${card.id}: no icon "${renamed}", using the kind's\n`);
  return art.kindIcons[KindOf(card)];
}

function Background(kind, rng, idp) {
  const k = Kinds[kind];
  const defs = Linear(`${idp}bg`, [[0, k.bg[0]], [1, k.bg[1]]]) +
    Radial(`${idp}glow`, [[0, k.icon, 0.22], [0.55, k.icon, 0.06], [1, k.icon, 0]], 0.5, 0.5, 0.5) +
    Linear(`${idp}sheen`, [[0, '#FFFFFF', 0.07], [0.35, '#FFFFFF', 0], [1, '#000000', 0.25]]);
  let body = RoundRect(0, 0, CardW, CardH, CardR, `url(#${idp}bg)`);
  body += Grime(rng, 10, 10, CardW - 20, CardH - 20, 1.2, '#000000', '#FFFFFF');
  body += Specks(rng, 14, 14, CardW - 28, CardH - 28, 140, Mix(k.bg[0], '#000000', 0.5), 2.2, 0.35);
  body += `<ellipse cx="250" cy="345" rx="235" ry="235" fill="url(#${idp}glow)"/>`;
  body += RoundRect(0, 0, CardW, CardH, CardR, `url(#${idp}sheen)`);
  return { defs, body };
}

// How many numbers a kind shows at the top: zombies HP and damage, weapons damage and
// uses or rounds, explosives damage, heals, syringes and money their amount.
const NumberPlates = { zombie: 2, melee: 2, ranged: 2, explosive: 1, heal: 1, syringe: 1, money: 1, toolbox: 0, searchable: 0, trader: 0 };

// The kinds a player holds in the hand. In the fan each card shows only its left strip
// (the next card covers the rest), so these carry their name on a spine down the left
// edge and their numbers in one column beside it, one above the other.
export const HandKinds = new Set(['melee', 'ranged', 'explosive', 'heal', 'syringe', 'toolbox']);
// The spine and the column of plates of a hand card, in picture units.
export const Spine = { x: 12, y: 16, w: 84, h: 668 };
export const Column = { x: 104, w: 120, h: 104, y: [18, 130] };

// The plates the numbers are written on and the name panel, with the kind's glyph in its
// full colour where no number is: between the corner plates of a board card, in the top
// right corner of a hand card.
function Plates(kind) {
  const k = Kinds[kind];
  const edge = Mix(k.icon, '#000000', 0.55);
  const plates = NumberPlates[kind];
  const plate = (x, y, w, h, r, op) => RoundRect(x, y, w, h, r, '#0B0D0F', `opacity="${op}" stroke="${edge}" stroke-width="3"`);
  let body = '';
  if (HandKinds.has(kind)) {
    body += plate(Spine.x, Spine.y, Spine.w, Spine.h, 20, 0.8);
    for (let i = 0; i < plates; i++) body += plate(Column.x, Column.y[i], Column.w, Column.h, 20, 0.78);
    body += Icon(k.glyph, 386, 22, 96, k.icon, { stroke: '#0B0D0F', strokeWidth: 36 });
    return body;
  }
  if (plates >= 1) body += plate(18, 18, 128, 104, 20, 0.72);
  if (plates >= 2) body += plate(CardW - 146, 18, 128, 104, 20, 0.72);
  body += plate(18, 566, CardW - 36, 116, 18, 0.78);
  body += Icon(k.glyph, 202, 22, 96, k.icon, { stroke: '#0B0D0F', strokeWidth: 36 });
  return body;
}

function Frame(kind) {
  const k = Kinds[kind];
  return RoundRect(4, 4, CardW - 8, CardH - 8, CardR - 3, 'none', `stroke="${Mix(k.icon, '#000000', 0.35)}" stroke-width="8"`) +
    RoundRect(14, 14, CardW - 28, CardH - 28, CardR - 12, 'none', `stroke="#000000" stroke-width="2" opacity="0.45"`);
}

// The icon with its shadow and the card's overlays.
// Overlays of a card, in its base icon's units: other icons, or plain circles.
function Overlays(list, colour) {
  let out = '';
  for (const o of list || []) {
    if (o.shape === 'circle') {
      out += `<circle cx="${o.cx}" cy="${o.cy}" r="${o.r}" fill="${o.colour || colour}"` +
        (o.stroke ? ` stroke="${o.stroke}" stroke-width="${o.strokeWidth || 8}"` : '') + '/>';
      continue;
    }
    out += Icon(o.icon, o.x, o.y, o.size, o.colour || colour,
      { stroke: o.stroke, strokeWidth: o.strokeWidth, rotate: o.rotate, flip: o.flip, opacity: o.opacity });
  }
  return out;
}

function Figure(card, art, kind) {
  const k = Kinds[kind];
  const name = CardIcon(card, art);
  const extra = art.cards[card.id] || {};
  const crop = extra.crop || art.iconCrops[name];
  // A hand card's figure stands right of its spine and plates; a board card's in the middle.
  const box = HandKinds.has(kind) ? { x: 112, y: 196, size: 370 } : { x: 60, y: 144, size: 380 };
  const overlays = Overlays(extra.overlays, k.icon);
  const shadow = Icon(name, box.x + 8, box.y + 12, box.size, '#000000', { crop, opacity: 0.55, flip: extra.flip });
  const main = Icon(name, box.x, box.y, box.size, extra.colour || k.icon,
    { crop, stroke: Mix(k.bg[1], '#000000', 0.6), strokeWidth: 18, flip: extra.flip, children: overlays });
  let second = '';
  if (extra.second) {
    const s = extra.second;
    second = Icon(s.icon, s.x, s.y, s.size, s.colour || k.icon, { stroke: '#0B0D0F', strokeWidth: 22, rotate: s.rotate });
  }
  return shadow + main + second;
}

// A card's face, the sprite "cards/<id>".
export function CardFace(card, art) {
  const kind = KindOf(card);
  const rng = Rng('card:' + card.id);
  const bg = Background(kind, rng, 'c');
  const body = bg.body + Figure(card, art, kind) + Plates(kind) + Frame(kind);
  return Svg(CardW, CardH, bg.defs, body);
}

// A card's small picture for lists (backpack slots, storage): the icon alone, "cardicons/<id>".
export function CardListIcon(card, art) {
  const kind = KindOf(card);
  const k = Kinds[kind];
  const name = CardIcon(card, art);
  const extra = art.cards[card.id] || {};
  const overlays = Overlays(extra.overlays, k.icon);
  const crop = extra.crop || art.iconCrops[name];
  return Svg(256, 256, '', Icon(name, 16, 16, 224, extra.colour || k.icon,
    { crop, stroke: '#0B0D0F', strokeWidth: 26, flip: extra.flip, children: overlays }));
}

// The kind's background alone, "cards/bg_<kind>" (the card view may tint and reuse it).
export function KindBackground(kind) {
  const rng = Rng('kindbg:' + kind);
  const bg = Background(kind, rng, 'k');
  return Svg(CardW, CardH, bg.defs, bg.body + Frame(kind));
}

// The back of every card: dark weathered plates with the game's mark.
export function CardBack() {
  const rng = Rng('card-back');
  const defs = Linear('b', [[0, '#2A2F35'], [1, '#15181B']]) +
    Radial('bm', [[0, '#8A4B2A', 0.45], [1, '#8A4B2A', 0]]);
  let body = RoundRect(0, 0, CardW, CardH, CardR, 'url(#b)');
  // diagonal plate seams
  for (let i = -6; i < 12; i++) {
    const x = i * 70;
    body += `<path d="M${x},0 L${x + 700},700" stroke="#0C0E10" stroke-width="5" opacity="0.55"/>`;
    body += `<path d="M${x + 3},0 L${x + 703},700" stroke="#FFFFFF" stroke-width="1.5" opacity="0.04"/>`;
  }
  body += Grime(rng, 10, 10, CardW - 20, CardH - 20, 2.0, '#000000', '#C8925C');
  body += Specks(rng, 10, 10, CardW - 20, CardH - 20, 260, '#8A4B2A', 2.6, 0.3);
  body += `<ellipse cx="250" cy="350" rx="210" ry="210" fill="url(#bm)"/>`;
  body += `<circle cx="250" cy="350" r="150" fill="#111417" opacity="0.85" stroke="#8A4B2A" stroke-width="10"/>`;
  body += `<circle cx="250" cy="350" r="128" fill="none" stroke="#E8E4DC" stroke-width="3" opacity="0.35"/>`;
  body += Mark(250, 350, 190, '#E8E4DC', '#B8442F');
  body += RoundRect(4, 4, CardW - 8, CardH - 8, CardR - 3, 'none', 'stroke="#3A434C" stroke-width="8"');
  body += RoundRect(24, 24, CardW - 48, CardH - 48, CardR - 14, 'none', 'stroke="#8A4B2A" stroke-width="3" opacity="0.6"');
  return Svg(CardW, CardH, defs, body);
}

// The card's outer border, drawn over the face (transparent inside).
export function CardBorder(colour = '#3A434C', width = 10) {
  return Svg(CardW, CardH, '', RoundRect(width / 2, width / 2, CardW - width, CardH - width, CardR - width / 2, 'none', `stroke="${colour}" stroke-width="${width}"`));
}
