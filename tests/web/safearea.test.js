'use strict';
// Browser test of the safe area: headless Chromium as a phone with a notch and a home indicator (the insets
// emulated through the DevTools protocol, so env(safe-area-inset-*) reads them as a phone's page would). The board
// draws edge to edge, but no pixel of the HUD lies in the top inset band, and the buy button keeps out of the
// bottom one; on a phone without insets the HUD does sit in that band, so the check can tell. Screenshots go to
// build/web-test/safe-area-*.png.
//
//   node tests/web/safearea.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
const path = require('path');
const {check, expect, run, webBuild, withSite, PHONE, phonePage, frames, photo, pixelsNear} = require('./harness');

// A notched phone's insets, CSS pixels.
const NOTCH = {top: 47, bottom: 34, left: 0, right: 0};
// What the HUD draws (content/scenes/game.json, /Canvas/Top): the pills, the gem and coin icons, white text;
// and the buy button's panel (/Canvas/BuyHex/HexButton, the pills' colour).
const HUD = [['pill', [0x22, 0x31, 0x3f], 8], ['gem', [0x36, 0xc5, 0xe6], 40], ['coin', [0xf5, 0xb8, 0x2e], 40],
  ['text', [0xff, 0xff, 0xff], 20]];
const PANEL = [0x22, 0x31, 0x3f];

// HUD pixels of each kind in a band of rows (CSS pixels).
function hudPixels(image, fromY, toY) {
  const box = {x0: 0, x1: image.width, y0: fromY * PHONE.deviceScaleFactor, y1: toY * PHONE.deviceScaleFactor};
  const found = {};
  for (const [name, colour, tolerance] of HUD) found[name] = pixelsNear(image, box, colour, tolerance);
  return found;
}

async function openGame(browser, base, insets) {
  const phone = await phonePage(browser);
  if (insets) await phone.cdp.send('Emulation.setSafeAreaInsetsOverride', {insets});
  await phone.page.goto(`${base}/?scene=scenes/game`);
  await phone.page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 30, null, {timeout: 60000});
  return phone;
}

async function main() {
  const build = webBuild();
  await withSite(build.site, async (browser, base) => {
    await check('without insets the HUD sits in what would be the notch\'s band', async () => {
      const {context, page} = await openGame(browser, base, null);
      const {image} = await photo(page, path.join(build.outDir, 'safe-area-none.png'));
      const band = hudPixels(image, 0, NOTCH.top);
      expect(band.gem > 100 && band.coin > 100 && band.text > 100, `the HUD in the top ${NOTCH.top} px: ${JSON.stringify(band)}`);
      await context.close();
    });

    await check('with a notch the board draws edge to edge while no HUD pixel lies in the inset band', async () => {
      const {context, page, errors} = await openGame(browser, base, NOTCH);
      const cover = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height, env: getComputedStyle(
            document.getElementById('hexhold-safe-area-probe')).paddingTop};
      });
      expect(cover.left === 0 && cover.top === 0 && cover.width === PHONE.width && cover.height === PHONE.height,
          `the canvas covers ${JSON.stringify(cover)}`);
      expect(cover.env === `${NOTCH.top}px`, `the page reads a top inset of ${cover.env}`);
      const {image} = await photo(page, path.join(build.outDir, 'safe-area-notch.png'));
      const band = hudPixels(image, 0, NOTCH.top);
      expect(Object.values(band).every((n) => n === 0), `HUD pixels under the notch: ${JSON.stringify(band)}`);
      const below = hudPixels(image, NOTCH.top, NOTCH.top + 60);
      expect(below.gem > 100 && below.coin > 100 && below.text > 100, `the HUD below the notch: ${JSON.stringify(below)}`);

      // Play begins: the buy button comes up above the home indicator.
      await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
      await page.waitForTimeout(1500);
      await frames(page, 10);
      const played = await photo(page, path.join(build.outDir, 'safe-area-notch-play.png'));
      const bottom = {x0: 0, x1: played.image.width, y0: (PHONE.height - NOTCH.bottom) * PHONE.deviceScaleFactor,
        y1: played.image.height};
      const above = {...bottom, y0: bottom.y0 - 80 * PHONE.deviceScaleFactor, y1: bottom.y0};
      const inBand = pixelsNear(played.image, bottom, PANEL, 8);
      const atThumb = pixelsNear(played.image, above, PANEL, 8);
      expect(inBand === 0 && atThumb > 2000, `buy button pixels: ${inBand} in the home indicator's band, ${atThumb} above it`);
      expect(errors.length === 0, `errors: ${errors.join(' | ')}`);
      await context.close();
    });
  });
}

run(main);
