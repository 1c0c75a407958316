'use strict';
// Browser test of turning the phone: headless Chromium as a phone held upright opens the game from a fresh store,
// is turned to landscape on the start screen, back upright in play and to landscape again, and after each turn the
// board must fill the new shape (not keep the framing worked out for the old one: too small in landscape, cut off at
// the sides upright; in landscape play it stands near the middle, the buy button docked bottom right). Screenshots go to build/web-test/turning-*.png.
//
//   node tests/web/turning.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
const path = require('path');
const {check, expect, run, webBuild, withSite, PHONE, phonePage, frames, photo} = require('./harness');

// A free slot's lit surface.
const SLOT = [0x8e, 0x98, 0xa3];

// The smallest box (device pixels, top-left origin) holding every pixel near the slots' colour right of `from`
// and below `top`, on every other row and column.
function boardBox(image, from = 0, top = 0) {
  const box = {x0: image.width, y0: image.height, x1: 0, y1: 0};
  for (let y = top; y < image.height; y += 2) {
    for (let x = from; x < image.width; x += 2) {
      const [r, g, b] = image.at(x, y);
      if (Math.abs(r - SLOT[0]) + Math.abs(g - SLOT[1]) + Math.abs(b - SLOT[2]) <= 8) {
        box.x0 = Math.min(box.x0, x);
        box.y0 = Math.min(box.y0, y);
        box.x1 = Math.max(box.x1, x + 1);
        box.y1 = Math.max(box.y1, y + 1);
      }
    }
  }
  return box;
}

async function main() {
  const build = webBuild();
  await withSite(build.site, async (browser, base) => {
    await check('turning the phone refits the board on the start screen and in play', async () => {
      const {context, page, errors} = await phonePage(browser);
      await page.goto(`${base}/?scene=scenes/game`);
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 30, null, {timeout: 60000});

      await page.setViewportSize({width: PHONE.height, height: PHONE.width});
      await frames(page, 10);
      // Right of the palette button at the top left, whose label's edges blend to the slots' grey.
      const start = (await photo(page, path.join(build.outDir, 'turning-start-landscape.png'))).image;
      const wide = boardBox(start, Math.round(0.12 * start.width));
      // Level 1's five rows fill most of the height between the HUD and the prompt (kept for the upright
      // phone they took under a third of it).
      expect(wide.y1 - wide.y0 > 0.4 * start.height, `the board is ${JSON.stringify(wide)} on a ${start.height} px high screen`);

      await page.touchscreen.tap(PHONE.height / 2, PHONE.width / 2);
      await page.waitForTimeout(1500);
      await page.setViewportSize({width: PHONE.width, height: PHONE.height});
      await frames(page, 10);
      const upright = boardBox((await photo(page, path.join(build.outDir, 'turning-play-upright.png'))).image);
      const uprightWidth = PHONE.width * PHONE.deviceScaleFactor;
      expect(upright.x0 > 8 && upright.x1 < uprightWidth - 8, `the board runs off the sides: ${JSON.stringify(upright)}`);
      expect(upright.x1 - upright.x0 > 0.5 * uprightWidth, `the board is squeezed to ${JSON.stringify(upright)}`);

      // Turned to landscape in play, the buy button docks bottom right and the board plays near the middle.
      await page.setViewportSize({width: PHONE.height, height: PHONE.width});
      await frames(page, 10);
      // Below the HUD, whose gem counter's digits blend to the slots' grey at their edges.
      const wideWidth = PHONE.height * PHONE.deviceScaleFactor;
      const shot = (await photo(page, path.join(build.outDir, 'turning-play-landscape.png'))).image;
      const play = boardBox(shot, 0, Math.round(0.2 * shot.height));
      const middle = (play.x0 + play.x1) / 2;
      expect(Math.abs(middle - wideWidth / 2) < 0.15 * wideWidth,
             `the board's middle is at ${middle} of ${wideWidth} px: ${JSON.stringify(play)}`);
      expect(errors.length === 0, `errors: ${errors.join(' | ')}`);
      await context.close();
    });
  });
}

run(main);
