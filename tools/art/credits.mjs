#!/usr/bin/env node
// Rewrites the list of Game Icons in assets/CREDITS.md from a built manifest, after the
// art has changed which icons it draws (the asset test fails until this has been run).
//   node credits.mjs <build/assets/manifest.json> <assets/CREDITS.md>
import fs from 'node:fs';

const [manifestFile, creditsFile] = process.argv.slice(2);
if (!manifestFile || !creditsFile) {
  process.stderr.write('usage: credits.mjs <manifest.json> <CREDITS.md>\n');
  process.exit(2);
}
const icons = JSON.parse(fs.readFileSync(manifestFile, 'utf8')).icons;
const text = fs.readFileSync(creditsFile, 'utf8');
const start = text.indexOf('| Icon |\n|---|\n');
if (start < 0) {
  process.stderr.write('credits: no icon table found\n');
  process.exit(1);
}
const bodyStart = start + '| Icon |\n|---|\n'.length;
let end = bodyStart;
while (text.startsWith('| `', end)) end = text.indexOf('\n', end) + 1;
const table = icons.map((i) => `| \`${i}\` |\n`).join('');
fs.writeFileSync(creditsFile, text.slice(0, bodyStart) + table + text.slice(end));
process.stdout.write(`credits: ${icons.length} icons listed\n`);
