'use strict';
// Browser end to end of a fight: headless Chromium as a phone with touch plays the first level as a new player
// does. A tap starts the level; the buy button is dragged onto the slot next to the enemy; the attack is dragged
// from the inner player cell over the bought cell onto the enemy. The capture shows in the pixels (the enemy cell
// turns the player's colour) and in what the game reports (the tutorial's attack step left, the level completed);
// then the win screen shows its button, and a tap on it starts the next level.
//
//   node tests/web/fight.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
const fs = require('fs');
const path = require('path');
const {serve} = require('./serve');
const {launchBrowser, check, expect, run, webBuild, PHONE, phonePage, canvasToPage, frames, touch: rawTouch, photo: shoot,
  difference, canvasScale} = require('./harness');

let repo = null;
let outDir = null;
// The world positions of level 1's cells, by name, from the level's own file.
function levelCells() {
  const level = JSON.parse(fs.readFileSync(path.join(repo, 'content', 'levels', 'level_01.json'), 'utf8'));
  const cells = {};
  for (const child of level.children) {
    if (child.position) cells[child.name] = child.position;
  }
  return cells;
}

const uiToPage = canvasToPage;

// Where a world point shows on the page, through the game's main camera as it stands now.
const worldToPage = (page, at) => page.evaluate(([x, y, z]) => window.hexhold.worldToPage(x, y, z), at);

// A screenshot (also kept under `name`), read at points in CSS pixels.
async function photo(page, name) {
  return (await shoot(page, name ? path.join(outDir, name) : undefined)).at;
}
const touch = (cdp, type, point) => rawTouch(cdp, point ? type : 'touchEnd', point);
// One finger down at the first point, moving through the others (a few steps each, frames between), then up.
async function drag(page, cdp, points) {
  await touch(cdp, 'touchStart', points[0]);
  await frames(page, 3);
  for (let i = 1; i < points.length; ++i) {
    const from = points[i - 1], to = points[i];
    for (let step = 1; step <= 4; ++step) {
      const t = step / 4;
      await touch(cdp, 'touchMove', {x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t});
      await frames(page, 2);
    }
  }
  await frames(page, 2);
  await touch(cdp, 'touchEnd', null);
  await frames(page, 3);
}
const events = (page) => page.evaluate(() => window.hexhold.analytics.map((a) => a.name));
// A point of a cell's hexagon clear of its tower and its count label.
const surface = (at) => [at[0] - 1.3, at[1], at[2] + 0.9];

async function main() {
  const build = webBuild();
  repo = build.repo;
  outDir = build.outDir;
  const cells = levelCells();
  const server = await serve(build.site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser();
  try {
    const {context, page, cdp, errors: pageErrors} = await phonePage(browser);
    let before = null;

    await check('fight: a new player starts level 1 and buys the slot next to the enemy with a finger', async () => {
      await page.goto(`${base}/?scene=scenes/game`);
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 10, null, {timeout: 60000});
      await page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.4);
      await frames(page, 60);
      // The buy button: 300 x 260 canvas units, 110 above the bottom edge.
      await drag(page, cdp, [uiToPage(0, 110 + 130), await worldToPage(page, cells['Cell 12'])]);
      // The tutorial glides the camera to the attack.
      await frames(page, 60);
      const seen = await events(page);
      expect(seen.includes('tutorial_step1_installHex') && seen.includes('tutorial_step2_waitingAttackChance'),
          `the placing steps did not end: ${JSON.stringify(seen)}`);
      before = await photo(page, 'fight-before.png');
    });

    await check('fight: the attack dragged over the bought cell takes the enemy cell, on screen and in the game', async () => {
      expect(before !== null, 'no board to attack');
      const enemy = await worldToPage(page, surface(cells['Cell 13']));
      const home = await worldToPage(page, surface(cells['Cell 10']));
      const playerColour = before(home);
      const enemyBefore = before(enemy);
      expect(difference(playerColour, enemyBefore) > 120,
          `the enemy cell ${enemyBefore} looks like the player's ${playerColour} before the attack`);
      const path = [await worldToPage(page, cells['Cell 11']), await worldToPage(page, cells['Cell 12']),
        await worldToPage(page, cells['Cell 13'])];
      await touch(cdp, 'touchStart', path[0]);
      await frames(page, 3);
      for (const to of path.slice(1)) {
        await touch(cdp, 'touchMove', to);
        await frames(page, 3);
      }
      await photo(page, 'fight-dragging.png');
      await touch(cdp, 'touchEnd', null);
      // The capture decides the level (its only enemy cell); the board shows it until the win screen comes up.
      let captured = null;
      for (let i = 0; i < 200 && captured === null; ++i) {
        const shot = await photo(page, 'fight-captured.png');
        if (difference(shot(enemy), playerColour) < 40) captured = shot;
      }
      expect(captured !== null, "the enemy cell never showed the player's colour");
      await page.waitForFunction(() => window.hexhold.analytics.some((a) => a.name === 'level_1_completed'), null,
          {timeout: 30000});
      const seen = await events(page);
      expect(seen.includes('tutorial_step3_attack'), `the attack step did not end: ${JSON.stringify(seen)}`);
      const scroll = await page.evaluate(() => ({y: window.scrollY, zoom: window.visualViewport.scale}));
      expect(scroll.y === 0 && scroll.zoom === 1, `the page moved: ${JSON.stringify(scroll)}`);
    });

    await check('fight: the win screen shows its button, and a tap on it starts level 2', async () => {
      await frames(page, 90);
      const shot = await photo(page, 'fight-win.png');
      // The next button: 680 x 210 reference units, centred 302 below the middle of the screen.
      const next = {x: PHONE.width / 2, y: PHONE.height / 2 + 302 * canvasScale() / PHONE.deviceScaleFactor};
      expect(difference(shot(next), [0x30, 0xc0, 0x50]) < 60, `no green button at the thumb: ${shot(next)}`);
      await page.touchscreen.tap(next.x, next.y);
      await page.waitForFunction(() => window.hexhold.analytics.some((a) => a.name === 'level_2_started'), null,
          {timeout: 30000});
      const errors = await page.evaluate(() => window.hexhold.errors.slice());
      expect(errors.length === 0 && pageErrors.length === 0, `errors: ${errors.concat(pageErrors).join(' | ')}`);
    });
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
