// Packs the logo into favicon.ico as six PNG images (16 to 256 px).
// Chromium renders the SVG at each size (ImageMagick here has no SVG reader);
// the ICO container is written by hand so every entry stays a PNG.
// Usage: node scripts/make-favicon.mjs  (run once, the result is committed)
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const svg = readFileSync(here('../public/lumra-logo.svg'), 'utf8');
const sizes = [16, 24, 32, 48, 64, 256];

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});
const page = await browser.newPage();
const images = [];
for (const size of sizes) {
  await page.setViewportSize({ width: size, height: size });
  await page.setContent(`<html><body style="margin:0;background:transparent">${svg.replace('width="100" height="100"', `width="${size}" height="${size}"`)}</body></html>`);
  images.push(await page.screenshot({ omitBackground: true, type: 'png' }));
}
await browser.close();

const header = Buffer.alloc(6);
header.writeUInt16LE(1, 2); // type: icon
header.writeUInt16LE(sizes.length, 4);
let offset = 6 + 16 * sizes.length;
const entries = sizes.map((size, i) => {
  const e = Buffer.alloc(16);
  e.writeUInt8(size % 256, 0); // 0 means 256
  e.writeUInt8(size % 256, 1);
  e.writeUInt16LE(1, 4); // planes
  e.writeUInt16LE(32, 6); // bits per pixel
  e.writeUInt32LE(images[i].length, 8);
  e.writeUInt32LE(offset, 12);
  offset += images[i].length;
  return e;
});
writeFileSync(here('../public/favicon.ico'), Buffer.concat([header, ...entries, ...images]));
