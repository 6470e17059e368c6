#!/usr/bin/env node
// Joins the sprite list of the art generator and the clip list of the synthesiser into
// assets/manifest.json, checking that every file it names is there.
//   node manifest.mjs <assets dir>
import fs from 'node:fs';
import path from 'node:path';

function Main() {
  const dir = process.argv[2];
  if (!dir) throw new Error('usage: manifest.mjs <assets dir>');
  const art = JSON.parse(fs.readFileSync(path.join(dir, 'art', 'sprites.json'), 'utf8'));
  const sounds = JSON.parse(fs.readFileSync(path.join(dir, 'sounds', 'sounds.json'), 'utf8'));
  let bytes = 0;
  const size = (file) => {
    if (!fs.existsSync(file)) throw new Error(`missing ${file}`);
    const n = fs.statSync(file).size;
    bytes += n;
    return n;
  };
  const sprites = art.sprites.map((s) => ({ ...s, file: `art/${s.name}.svg`, bytes: size(path.join(dir, 'art', s.name + '.svg')) }));
  const clips = sounds.clips.map((c) => ({ ...c, file: `sounds/${c.file}`, bytes: size(path.join(dir, 'sounds', c.file)) }));
  const manifest = {
    comment: 'Every generated picture and sound. Sprite and clip names are paths under art/ and sounds/ without extension.',
    totalBytes: bytes,
    sprites, clips,
    cards: art.cards, locations: art.locations, mapRoad: art.mapRoad, icons: art.icons,
  };
  fs.writeFileSync(path.join(dir, 'manifest.json'), JSON.stringify(manifest, null, 1) + '\n');
  process.stdout.write(`assets: ${sprites.length} sprites, ${clips.length} clips, ${(bytes / 1048576).toFixed(2)} MB\n`);
}

try {
  Main();
} catch (e) {
  process.stderr.write(`asset manifest: ${e.message}\n`);
  process.exit(1);
}
