#!/usr/bin/env node
// Writes every picture of the game into the build tree: card faces from the catalogue,
// the interface, the backgrounds, the map and title art; then the list of sprites.
//   node generate.mjs --cards <cards.json> [--content <content dir>] --out <assets dir>
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { KindOf, Kinds, UsedIcons } from './lib.mjs';
import { CardFace, CardListIcon, KindBackground, CardBack, CardBorder, CardW, CardH } from './cards.mjs';
import { InterfaceSprites } from './ui.mjs';
import { SceneSprites, LocationThemes } from './scenes.mjs';
import { ContactSheet } from './contact.mjs';
import { EventSprites } from './events.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function Args(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  return out;
}

function ReadJson(file, what) {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    throw new Error(`cannot read ${what} ${file}: ${e.message}`);
  }
}

// A sprite name the content asks for, when it is a plain name under the given folder
// (content never chooses where a file is written beyond that).
function SpriteName(value, folder) {
  return typeof value === 'string' && new RegExp(`^${folder}/[A-Za-z0-9_-]+$`).test(value) ? value : null;
}

// The locations of the content, in file order; none when the content has none yet.
function Locations(contentDir) {
  if (!contentDir) return [];
  for (const name of ['locations.json', 'levels.json']) {
    const file = path.join(contentDir, name);
    if (!fs.existsSync(file)) continue;
    const doc = ReadJson(file, 'locations');
    const list = Array.isArray(doc) ? doc : (doc.locations || doc.levels || []);
    return list.map((l, i) => ({
      index: i + 1, name: String(l.name || `Location ${i + 1}`), theme: String(l.theme || ''),
      sprite: SpriteName(l.background, 'bg') || `bg/location_${i + 1}`,
      thumbnail: SpriteName(l.thumbnail, 'bg'),
    }));
  }
  return [];
}

// The maps of the content: the picture's name, the pins in order and the trader's pin,
// in canvas units (origin bottom-left).
function Maps(contentDir) {
  const file = contentDir ? path.join(contentDir, 'maps.json') : null;
  if (!file || !fs.existsSync(file)) return [];
  const doc = ReadJson(file, 'maps');
  const list = Array.isArray(doc) ? doc : (doc.maps || []);
  const point = (p) => (p && Number.isFinite(+p.x) && Number.isFinite(+p.y) ? { x: +p.x, y: +p.y } : null);
  return list.map((m, i) => ({
    sprite: SpriteName(m.background, 'bg') || (i === 0 ? 'bg/map' : `bg/map_${i + 1}`),
    pins: (m.pins || []).map(point).filter(Boolean),
    trader: point(m.trader),
  }));
}

// Refuses pictures the game's loader would misread: attributes given twice, elements it
// does not draw (text, filters, masks, patterns, images, styles, clip paths).
function CheckSvg(name, svg) {
  const banned = svg.match(/<(text|filter|mask|pattern|image|style|clipPath|use|foreignObject)\b/);
  if (banned) throw new Error(`${name}: <${banned[1]}> is not drawn by the game's SVG loader`);
  for (const tag of svg.match(/<[a-zA-Z][^>]*>/g) || []) {
    const names = [...tag.matchAll(/\s([a-zA-Z:-]+)=/g)].map((m) => m[1]);
    const dup = names.find((n, i) => names.indexOf(n) !== i);
    if (dup) throw new Error(`${name}: attribute "${dup}" given twice in ${tag.slice(0, 80)}`);
  }
}

function Main() {
  const args = Args(process.argv.slice(2));
  if (!args.cards || !args.out) throw new Error('usage: generate.mjs --cards <cards.json> [--content <dir>] --out <assets dir>');
  const art = ReadJson(path.join(here, 'card-art.json'), 'card composition');
  const catalogue = ReadJson(args.cards, 'card catalogue');
  const cards = catalogue.cards || [];
  const artDir = path.join(args.out, 'art');
  const sprites = [];
  const put = (name, svg, w, h, group) => {
    CheckSvg(name, svg);
    const file = path.join(artDir, name + '.svg');
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, svg);
    sprites.push({ name, width: w, height: h, group });
  };

  const seen = new Set();
  for (const card of cards) {
    if (!card.id || seen.has(card.id)) throw new Error(`card catalogue: missing or repeated id "${card.id}"`);
    seen.add(card.id);
    put(`cards/${card.id}`, CardFace(card, art), CardW, CardH, 'cards');
    put(`cardicons/${card.id}`, CardListIcon(card, art), 256, 256, 'cardicons');
  }
  for (const kind of Object.keys(Kinds)) put(`cards/bg_${kind}`, KindBackground(kind), CardW, CardH, 'cardbg');
  put('cards/back', CardBack(), CardW, CardH, 'ui');
  put('cards/border', CardBorder(), CardW, CardH, 'ui');
  put('cards/border_highlight', CardBorder('#F2C94C', 14), CardW, CardH, 'ui');

  for (const s of InterfaceSprites()) put(s.name, s.svg, s.width, s.height, s.group);
  const locations = Locations(args.content);
  const scene = SceneSprites(locations, Maps(args.content));
  for (const s of scene.sprites) put(s.name, s.svg, s.width, s.height, s.group);
  for (const s of EventSprites()) put(s.name, s.svg, s.width, s.height, s.group);

  const manifest = {
    generator: 'tools/art',
    sprites: sprites.map((s) => ({ name: s.name, width: s.width, height: s.height, group: s.group })),
    cards: cards.map((c) => ({ id: c.id, kind: KindOf(c), face: `cards/${c.id}`, icon: `cardicons/${c.id}` })),
    locations: scene.locations,
    mapRoad: scene.mapRoad,
    icons: UsedIcons(),
  };
  fs.writeFileSync(path.join(artDir, 'sprites.json'), JSON.stringify(manifest, null, 1) + '\n');
  fs.writeFileSync(path.join(args.out, 'contact-sheet.svg'), ContactSheet(manifest.sprites));
}

try {
  Main();
} catch (e) {
  process.stderr.write(`art generator: ${e.message}\n`);
  process.exit(1);
}
