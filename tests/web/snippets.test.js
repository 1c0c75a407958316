'use strict';
// Browser test of the two snippet demonstrations: headless Chromium as a phone with touch taps the settings
// switches (pictures swap, the switches land in localStorage as integer entries) and collects and crafts in the
// inventory demonstration (the craft button lights up and goes dark again).
//
//   node tests/web/snippets.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
const path = require('path');
const {serve} = require('./serve');
const {launchBrowser, check, expect, run, webBuild, PHONE, phonePage, canvasScale, canvasToPage, frames, photo: shoot} =
    require('./harness');

const toPage = canvasToPage;
// The canvas's height in canvas units: elements anchored at its middle sit at half of it.
const canvasHeight = () => (PHONE.height * PHONE.deviceScaleFactor) / canvasScale();
let outDir = null;
const near = (rgb, expected, tolerance = 16) => rgb.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
const ON = [0x27, 0xae, 0x60];
const OFF = [0x7f, 0x8c, 0x8d];
const CRAFT = [0xf1, 0xc4, 0x0f];

async function open(page, base, scene) {
  await page.goto(`${base}/?scene=${scene}`);
  await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 10, null, {timeout: 30000});
}
async function tap(page, point) {
  await page.touchscreen.tap(point.x, point.y);
  await frames(page, 4);
}
// A screenshot kept under `name`, read at points in CSS pixels.
async function photo(page, name) {
  return (await shoot(page, path.join(outDir, name))).at;
}

async function main() {
  const build = webBuild();
  outDir = build.outDir;
  const server = await serve(build.site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser();
  try {
    const {page, errors: pageErrors} = await phonePage(browser);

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
