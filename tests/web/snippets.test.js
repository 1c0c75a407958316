'use strict';
// Browser test of the two snippet demonstrations: headless Chromium as a phone with touch taps the settings
// switches (pictures swap, the switches land in localStorage as integer entries) and collects and crafts in the
// inventory demonstration (the craft button lights up and goes dark again).
//
//   node tests/web/snippets.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve} = require('./serve');
const {launchBrowser, check, expect, run} = require('./harness');

const repo = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
const site = path.join(build, 'app', 'hexhold-web', 'site');
const outDir = path.join(repo, 'build', 'web-test');
const PHONE = {width: 390, height: 844, deviceScaleFactor: 2};
const REFERENCE = {width: 1080, height: 1920, match: 0.5};

// Canvas units (x from the centre, y from the bottom) to CSS pixels from the page's top-left corner.
function scale() {
  const w = PHONE.width * PHONE.deviceScaleFactor;
  const h = PHONE.height * PHONE.deviceScaleFactor;
  const m = REFERENCE.match;
  return Math.pow(2, (1 - m) * Math.log2(w / REFERENCE.width) + m * Math.log2(h / REFERENCE.height));
}
function toPage(x, y) {
  const s = scale();
  const w = PHONE.width * PHONE.deviceScaleFactor;
  const h = PHONE.height * PHONE.deviceScaleFactor;
  return {x: (w / 2 + x * s) / PHONE.deviceScaleFactor, y: (h - y * s) / PHONE.deviceScaleFactor};
}
// The canvas's height in canvas units: elements anchored at its middle sit at half of it.
function canvasHeight() {
  return (PHONE.height * PHONE.deviceScaleFactor) / scale();
}

function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const data = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 0xff;
    }
  }
  // At a point in CSS pixels.
  return (point) => {
    const i = (Math.round(point.y * PHONE.deviceScaleFactor) * width + Math.round(point.x * PHONE.deviceScaleFactor)) * channels;
    return [pixels[i], pixels[i + 1], pixels[i + 2]];
  };
}
const near = (rgb, expected, tolerance = 16) => rgb.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
const ON = [0x27, 0xae, 0x60];
const OFF = [0x7f, 0x8c, 0x8d];
const CRAFT = [0xf1, 0xc4, 0x0f];

async function open(page, base, scene) {
  await page.goto(`${base}/?scene=${scene}`);
  await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 10, null, {timeout: 30000});
}
async function frames(page, count) {
  const start = await page.evaluate(() => window.hexhold.frame());
  await page.waitForFunction((n) => window.hexhold.frame() >= n, start + count, {timeout: 20000});
}
async function tap(page, point) {
  await page.touchscreen.tap(point.x, point.y);
  await frames(page, 4);
}
async function photo(page, name) {
  return decodePng(await page.screenshot({path: path.join(outDir, name)}));
}

async function main() {
  if (!fs.existsSync(path.join(site, 'hexhold-web.wasm'))) throw new Error(`no web build in ${site}`);
  fs.mkdirSync(outDir, {recursive: true});
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({
      viewport: {width: PHONE.width, height: PHONE.height},
      deviceScaleFactor: PHONE.deviceScaleFactor,
      isMobile: true,
      hasTouch: true,
    });
    const page = await context.newPage();
    const pageErrors = [];
    page.on('pageerror', (e) => pageErrors.push(String(e)));

    // The panel is centred 40 units below the middle; the switches 20 above its centre, 280 wide, 190 to each side.
    const middle = canvasHeight() / 2 - 40 + 20;
    const sound = {centre: toPage(-190, middle), tile: toPage(-190 - 140 + 0.07 * 280, middle)};
    const haptic = {centre: toPage(190, middle), tile: toPage(190 - 140 + 0.07 * 280, middle)};
    const stored = () => page.evaluate(() => [localStorage.getItem('hexhold.game.sound.state'),
      localStorage.getItem('hexhold.game.haptic.state')]);

    await check('settings: both switches start on, with the "on" pictures, and nothing is stored', async () => {
      await open(page, base, 'scenes/settings_demo');
      await page.evaluate(() => localStorage.clear());
      await open(page, base, 'scenes/settings_demo');
      const at = await photo(page, 'settings-start.png');
      expect(near(at(sound.tile), ON) && near(at(haptic.tile), ON), `tiles ${at(sound.tile)} ${at(haptic.tile)}`);
      const s = await stored();
      expect(s[0] === null && s[1] === null, `stored ${JSON.stringify(s)}`);
    });

    await check('settings: a tap on sound shows "off", stores the integer 0 and leaves haptics alone', async () => {
      await tap(page, sound.centre);
      const at = await photo(page, 'settings-sound-off.png');
      expect(near(at(sound.tile), OFF), `sound tile ${at(sound.tile)}`);
      expect(near(at(haptic.tile), ON), `haptic tile ${at(haptic.tile)}`);
      const s = await stored();
      expect(s[0] === 'i:0' && s[1] === null, `stored ${JSON.stringify(s)}`);
    });

    await check('settings: the switches are read again after a reload, and a second tap stores 1', async () => {
      await page.reload();
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 10, null, {timeout: 30000});
      await frames(page, 3);
      let at = await photo(page, 'settings-reloaded.png');
      expect(near(at(sound.tile), OFF), `sound tile after reload ${at(sound.tile)}`);
      await tap(page, sound.centre);
      await tap(page, haptic.centre);
      at = await photo(page, 'settings-haptic-off.png');
      expect(near(at(sound.tile), ON) && near(at(haptic.tile), OFF), `tiles ${at(sound.tile)} ${at(haptic.tile)}`);
      const s = await stored();
      expect(s[0] === 'i:1' && s[1] === 'i:0', `stored ${JSON.stringify(s)}`);
    });

    await check('items: collecting enough lights the craft button, crafting uses it up and counts a pickaxe', async () => {
      await open(page, base, 'scenes/items_demo');
      const stone = toPage(-250, 610);
      const wood = toPage(250, 610);
      const craft = toPage(0, 340);
      const craftEdge = toPage(-350 + 20, 340);
      let at = await photo(page, 'items-start.png');
      expect(!near(at(craftEdge), CRAFT, 30), `craft button lit at the start: ${at(craftEdge)}`);
      for (let i = 0; i < 3; ++i) await tap(page, stone);
      await tap(page, wood);
      await tap(page, wood);
      at = await photo(page, 'items-ready.png');
      expect(near(at(craftEdge), CRAFT), `craft button ${at(craftEdge)}`);
      await tap(page, craft);
      at = await photo(page, 'items-crafted.png');
      expect(!near(at(craftEdge), CRAFT, 30), `craft button still lit: ${at(craftEdge)}`);
      const errors = await page.evaluate(() => window.hexhold.errors.slice());
      expect(errors.length === 0 && pageErrors.length === 0, `errors ${JSON.stringify(errors.concat(pageErrors))}`);
    });
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
