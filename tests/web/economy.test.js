'use strict';
// Browser test of the economy on a phone: headless Chromium with touch opens the game scene, checks the HUD
// (gem and money panels with their icons), taps to start, then presses the buy button and drags a cell onto
// the board with one finger. The carried cell follows the finger while the free slots' outlines are lit; the
// release buys the slot (the purchase's medium-impact vibration reaches navigator.vibrate). Pictures of each
// moment go to build/web-test for a look.
//
//   node tests/web/economy.test.js [web build folder]   (default: build/web)
const path = require('path');
const {check, expect, run, webBuild, withSite, PHONE, phonePage, canvasToPage, frames} = require('./harness');

// The medium-impact pattern of the browser platform (platform/web/VibrationPatterns.cpp).
const MEDIUM = 20;

// The buy button's centre in CSS pixels: anchored at the bottom centre, 110 reference units up, 260 tall.
function buyButton() {
  return canvasToPage(0, 110 + 130);
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: i, radiusX: 1, radiusY: 1, force: 1})),
  });
}

async function main() {
  const {site, outDir} = webBuild();
  await withSite(site, async (browser, base) => {
    const {context, page, cdp, errors} = await phonePage(browser, (c) => c.addInitScript(() => {
      window.__vibrations = [];
      navigator.vibrate = (pattern) => {
        window.__vibrations.push(Array.isArray(pattern) ? pattern.slice() : [pattern]);
        return true;
      };
    }));

    await check('the game opens with the gem and money panels in the top band', async () => {
      await page.goto(`${base}/?scene=scenes/game`);
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 30, null, {timeout: 60000});
      const s = await page.evaluate(() => window.hexhold.errors.slice());
      expect(s.length === 0 && errors.length === 0, `errors: ${s.concat(errors).join(' | ')}`);
      await page.screenshot({path: path.join(outDir, 'economy_hud.png')});
    });

    await check('a finger drags a bought cell from the buy button onto the board and buys the slot', async () => {
      await touch(cdp, 'touchStart', [{x: PHONE.width / 2, y: PHONE.height * 0.45}]);
      await touch(cdp, 'touchEnd', []);
      await frames(page, 90);  // the glide into play, then the buy button shows
      const before = await page.evaluate(() => window.__vibrations.length);
      const from = buyButton();
      await touch(cdp, 'touchStart', [from]);
      await frames(page, 2);
      // Towards the player's cells, left of the centre on the first level, in small steps.
      const to = {x: PHONE.width * 0.42, y: PHONE.height * 0.5};
      const steps = 12;
      for (let i = 1; i <= steps; ++i) {
        await touch(cdp, 'touchMove', [{x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps}]);
        await frames(page, 1);
      }
      await frames(page, 3);
      await page.screenshot({path: path.join(outDir, 'economy_drag.png')});
      await touch(cdp, 'touchEnd', []);
      await frames(page, 10);
      await page.screenshot({path: path.join(outDir, 'economy_bought.png')});
      const s = await page.evaluate(() => ({errors: window.hexhold.errors.slice(), vibrations: window.__vibrations.slice()}));
      expect(s.errors.length === 0 && errors.length === 0, `errors: ${s.errors.concat(errors).join(' | ')}`);
      const after = s.vibrations.slice(before);
      expect(after.some((p) => p.length === 1 && p[0] === MEDIUM),
             `no purchase vibration after the drop; vibrations since the press: ${JSON.stringify(after)}`);
    });
    await context.close();
  });
}

run(main);
