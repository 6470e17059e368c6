// The contact sheet: every sprite on one page, grouped, so that the whole set can be looked
// at together. It refers to the sprite files (for rsvg-convert), it is not drawn by the game.
const Groups = ['cards', 'cardbg', 'cardicons', 'ui', 'icons', 'fx', 'ekg', 'home', 'map', 'bg'];

export function ContactSheet(sprites) {
  const width = 2400, pad = 16;
  let y = pad, body = '';
  for (const group of Groups) {
    const list = sprites.filter((s) => s.group === group);
    if (!list.length) continue;
    const cellH = group === 'bg' ? 520 : group === 'cardicons' ? 120 : 250;
    let x = pad, rowH = 0;
    for (const s of list) {
      const scale = Math.min(cellH / s.height, (group === 'bg' ? 400 : 420) / s.width, 1.5);
      const w = s.width * scale, h = s.height * scale;
      if (x + w > width - pad) { x = pad; y += rowH + pad; rowH = 0; }
      body += `<rect x="${x - 2}" y="${y - 2}" width="${w + 4}" height="${h + 4}" fill="#2A2F35"/>`;
      body += `<image x="${x}" y="${y}" width="${w}" height="${h}" href="art/${s.name}.svg"/>`;
      x += w + pad; rowH = Math.max(rowH, h);
    }
    y += rowH + 3 * pad;
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${width}" height="${y}" viewBox="0 0 ${width} ${y}">` +
    `<rect width="${width}" height="${y}" fill="#0B0D0F"/>${body}</svg>\n`;
}
