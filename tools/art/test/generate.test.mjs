// The art generator on small made-up content: icon traps, fallbacks, refusals, content
// that tries to name files outside the art folder, and the same output on every run.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const generator = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'generate.mjs');

const made = [];
after(() => made.forEach((d) => fs.rmSync(d, { recursive: true, force: true })));

function Run(cards, extra = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'talom-art-'));
  made.push(dir);
  const content = path.join(dir, 'content');
  fs.mkdirSync(content);
  fs.writeFileSync(path.join(content, 'cards.json'), JSON.stringify({ cards }));
  for (const [name, doc] of Object.entries(extra)) fs.writeFileSync(path.join(content, name), JSON.stringify(doc));
  const out = path.join(dir, 'out');
  const r = spawnSync(process.execPath, [generator, '--cards', path.join(content, 'cards.json'), '--content', content, '--out', out], { encoding: 'utf8' });
  const sprites = r.status === 0 ? JSON.parse(fs.readFileSync(path.join(out, 'art', 'sprites.json'), 'utf8')) : null;
  return { ...r, dir, out, sprites };
}

function AllFiles(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory() ? AllFiles(path.join(dir, e.name)) : [path.join(dir, e.name)]));
}

const Cards = [
  { id: 'Z-01', kind: 'zombie', name: 'Walker', icon: 'shambling-zombie' },
  { id: 'WR-03', kind: 'ranged', name: 'Shotgun', icon: 'shotgun' },
  { id: 'WR-04', kind: 'ranged', name: 'Rifle', icon: 'rifle' },
  { id: 'HL-01', kind: 'heal', name: 'Mystery', icon: 'no-such-icon-anywhere' },
  { id: 'MNY-01', name: 'Cash' },
];

test('icons that draw the wrong thing are swapped and unknown ones fall back to the kind', () => {
  const r = Run(Cards);
  assert.equal(r.status, 0, r.stderr);
  for (const want of ['sawed-off-shotgun', 'winchester-rifle', 'medical-pack', 'money-stack']) assert.ok(r.sprites.icons.includes(want), want);
  for (const unwanted of ['shotgun', 'rifle', 'no-such-icon-anywhere']) assert.ok(!r.sprites.icons.includes(unwanted), unwanted);
  assert.match(r.stderr, /HL-01: no icon "no-such-icon-anywhere"/);
  assert.deepEqual(r.sprites.cards.map((c) => c.kind), ['zombie', 'ranged', 'ranged', 'heal', 'money']);
  for (const c of Cards) assert.ok(fs.existsSync(path.join(r.out, 'art', 'cards', c.id + '.svg')), c.id);
});

test('no picture keeps currentColor or uses what the game cannot draw', () => {
  const r = Run(Cards);
  assert.equal(r.status, 0, r.stderr);
  const svgs = AllFiles(path.join(r.out, 'art')).filter((f) => f.endsWith('.svg'));
  assert.ok(svgs.length > 100);
  for (const file of svgs) {
    const svg = fs.readFileSync(file, 'utf8');
    assert.ok(!svg.includes('currentColor'), file);
    assert.ok(!/<(text|filter|mask|pattern|image|style)\b/.test(svg), file);
    assert.ok(!/(x1|y1|x2|y2|cx|cy|r)="0?\.\d+"/.test(svg.match(/<(linear|radial)Gradient[^>]*>/g)?.join('') || ''), `${file}: gradient in fractions`);
  }
});

test('a repeated or missing card id is refused with a clear message', () => {
  const twice = Run([Cards[0], { ...Cards[0] }]);
  assert.equal(twice.status, 1);
  assert.match(twice.stderr, /repeated id "Z-01"/);
  const none = Run([{ kind: 'zombie', name: 'Nobody' }]);
  assert.equal(none.status, 1);
});

test('content names only pictures inside the art folder; anything else gets our own name', () => {
  const locations = { locations: [
    { name: 'Gas Station', theme: 'gas', background: 'bg/location_1' },
    { name: 'Escape', background: '../../../escaped', thumbnail: 'bg/../x' },
    { name: 'St. Jude Hospital' },
  ] };
  const maps = { maps: [{ background: '/abs/evil', pins: [{ x: 200, y: 300 }, { x: 800, y: 900 }], trader: { x: 900, y: 200 } }] };
  const r = Run(Cards, { 'locations.json': locations, 'maps.json': maps });
  assert.equal(r.status, 0, r.stderr);
  assert.deepEqual(r.sprites.locations.map((l) => [l.background, l.theme]),
    [['bg/location_1', 'gas'], ['bg/location_2', 'suburb'], ['bg/location_3', 'hospital']]);
  assert.ok(AllFiles(r.dir).every((f) => f.startsWith(path.join(r.dir, 'content')) || f.startsWith(r.out)));
  assert.ok(r.sprites.sprites.some((s) => s.name === 'bg/map'));
  assert.deepEqual(r.sprites.mapRoad, [{ x: 200, y: 300 }, { x: 800, y: 900 }]);
});

test('without locations a few themed backgrounds are still made', () => {
  const r = Run(Cards);
  assert.equal(r.status, 0, r.stderr);
  for (let i = 1; i <= 6; i++) assert.ok(fs.existsSync(path.join(r.out, 'art', 'bg', `location_${i}.svg`)), `location_${i}`);
});

test('the same content gives the same pictures', () => {
  const a = Run(Cards), b = Run(Cards);
  const files = AllFiles(path.join(a.out, 'art')).map((f) => path.relative(a.out, f)).sort();
  assert.deepEqual(files, AllFiles(path.join(b.out, 'art')).map((f) => path.relative(b.out, f)).sort());
  for (const f of files) assert.equal(fs.readFileSync(path.join(a.out, f), 'utf8'), fs.readFileSync(path.join(b.out, f), 'utf8'), f);
});
