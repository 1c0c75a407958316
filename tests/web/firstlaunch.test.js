'use strict';
// Browser test of a player's first launch to the first win: headless Chromium as a phone (390 x 844 CSS pixels,
// device pixel ratio 2, touch) opens the game with an empty store, taps the start screen, places the bought cell
// the tutorial's hand shows and attacks along the second hand's path, all with touches, until the win screen;
// then the page is reloaded, and the game must open level 2 as the store says. Screenshots of each step go to
// build/web-test/first-launch-*.png and are read as a player would: each hand as the light pixels it adds, the
// HUD's gem and coin icons, the outlines between free slots, the counts against their cells, the win screen, and
// the margin the tutorial's hint and the upgrade panel keep from the sides of the narrow phone.
//
//   node tests/web/firstlaunch.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
const fs = require('fs');
const path = require('path');
const {
  check, expect, run, webBuild, withSite, PHONE, phonePage, canvasToPage, frames, touch, photo, lightPixelCount,
  luminance, contrast, whiteTextContrast, pixelsNear, sideMargins, canvasScale,
} = require('./harness');

// The buy button's centre in canvas units from the bottom centre (content/scenes/game.json, /Canvas/BuyHex).
const BUY_BUTTON = {x: 0, y: 110 + 260 / 2};
// The HUD's icons (content/scenes/game.json, /Canvas/Top) and the win screen's next button (/ResultCanvas).
const GEM = [0x36, 0xc5, 0xe6];
const COIN = [0xf5, 0xb8, 0x2e];
const NEXT_BUTTON = [0x30, 0xc0, 0x50];
// What lies around the board (the main camera's background colour).
const BACKGROUND = [0x1b, 0x28, 0x38];
// The least a panel or hint keeps from either side of the screen, CSS pixels (the HUD keeps 40 canvas units).
const SIDE_MARGIN = 15;
// Where a cell's count label sits over the cell (content/prefabs/hex_cell.json, Count).
const COUNT_OFFSET = [0, 0.4, -0.75];

// The first level's three tutorial anchors and its cells' positions, from the level file.
function levelOne(repo) {
  const level = JSON.parse(fs.readFileSync(path.join(repo, 'content', 'levels', 'level_01.json'), 'utf8'));
  const at = (name) => {
    const child = level.children.find((c) => c.name === name);
    if (!child) throw new Error(`level_01 has no ${name}`);
    return child.position;
  };
  return {
    install: at('TutorInstall'), attackStart: at('TutorAttackStart'), attackEnd: at('TutorAttackEnd'), cell: (i) => at(`Cell ${i}`),
  };
}
const waitFrames = frames;

// Screenshot rows (device pixels) of a band of the canvas given in canvas units from its top or bottom edge.
function rowsFromTop(fromUnits, toUnits) {
  return {y0: fromUnits * canvasScale(), y1: toUnits * canvasScale()};
}
function rowsFromBottom(fromUnits, toUnits) {
  const h = PHONE.height * PHONE.deviceScaleFactor;
  return {y0: h - toUnits * canvasScale(), y1: h - fromUnits * canvasScale()};
}
// A box of the result screens (their elements sit about the middle of the canvas: content/scenes/game.json,
// /ResultCanvas), in screenshot device pixels.
function resultBox(centreY, width, height) {
  const s = canvasScale();
  const w = PHONE.width * PHONE.deviceScaleFactor;
  const h = PHONE.height * PHONE.deviceScaleFactor;
  const y = h / 2 - centreY * s;
  return {x0: w / 2 - (width / 2) * s, x1: w / 2 + (width / 2) * s, y0: y - (height / 2) * s, y1: y + (height / 2) * s};
}
// Both sides of the band keep SIDE_MARGIN, and something is drawn in it (else it would pass on an empty band).
function expectSideMargins(image, rows, what) {
  const m = sideMargins(image, rows, BACKGROUND, 24);
  const least = SIDE_MARGIN * PHONE.deviceScaleFactor;
  expect(m.left < image.width / 4 && m.right < image.width / 4, `${what} does not show: ${JSON.stringify(m)}`);
  expect(m.left >= least && m.right >= least,
         `${what} comes within ${Math.min(m.left, m.right) / PHONE.deviceScaleFactor} CSS px of the sides ${JSON.stringify(m)}`);
}

// One finger from `from` to `to`, a frame per step, held a moment at both ends.
async function drag(page, cdp, from, to, steps = 16) {
  await touch(cdp, 'touchStart', from);
  await waitFrames(page, 3);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touch(cdp, 'touchMove', {x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t});
    await waitFrames(page, 1);
  }
  await waitFrames(page, 3);
  await touch(cdp, 'touchEnd', to);
  await waitFrames(page, 3);
}

// Light pixels (a hand is white), counted on a screenshot that is also kept under `name`; the picture is kept
// for the checks that follow in `shots[name]`.
const shots = {};
let outDir = null;
async function lightPixels(page, name) {
  const {image} = await photo(page, path.join(outDir, `first-launch-${name}.png`));
  shots[name] = image;
  return lightPixelCount(image);
}

const tutorialEvents = (page) =>
  page.evaluate(() => window.hexhold.analytics.map((a) => a.name).filter((n) => n.startsWith('tutorial_step')));

// The HUD's gem and coin icons: each colour shows in the top band of the screen.
function expectHudIcons(image, stage) {
  const band = {x0: 0, y0: 0, x1: image.width, y1: image.height * 0.12};
  for (const [name, colour] of [['gem', GEM], ['coin', COIN]]) {
    const seen = pixelsNear(image, band, colour, 60);
    expect(seen > 300, `${stage}: the ${name} icon shows ${seen} pixels of its colour in the HUD band`);
  }
}

async function main() {
  const build = webBuild();
  outDir = build.outDir;
  const spots = levelOne(build.repo);
  await withSite(build.site, async (browser, base) => {
    const {context, page, cdp, errors} = await phonePage(browser);
    const onPage = (p) => page.evaluate(([x, y, z]) => window.hexhold.worldToPage(x, y, z), p);
    // In device pixels, as the screenshots are.
    const onShot = async (p) => {
      const at = await onPage(p);
      return {x: at.x * PHONE.deviceScaleFactor, y: at.y * PHONE.deviceScaleFactor};
    };
    const countOf = (cell) => onShot(cell.map((v, i) => v + COUNT_OFFSET[i]));
    const events = () => page.evaluate(() => window.hexhold.analytics.map((a) => a.name));

    await check('first launch: the start screen waits for a tap, with the HUD\'s icons and legible counts', async () => {
      await page.goto(`${base}/?scene=scenes/game`);
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 30, null, {timeout: 60000});
      await lightPixels(page, '1-start');
      const names = await events();
      expect(names[0] === 'first_game_launch' && names.includes('level_1_started'), `analytics ${JSON.stringify(names)}`);
      expectHudIcons(shots['1-start'], 'start screen');
      // The two player cells and the enemy: white counts on blue and red, outlined.
      for (const i of [10, 11, 13]) {
        const c = whiteTextContrast(shots['1-start'], await countOf(spots.cell(i)), 28);
        expect(c >= 4.5, `the count of cell ${i} reads at ${c.toFixed(2)}:1 against its cell`);
      }
    });

    await check('a tap starts the level; a second later the placing hand shows from the buy button', async () => {
      await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
      await page.waitForTimeout(300);
      const before = await lightPixels(page, '2-tapped');
      await page.waitForTimeout(1500);
      const after = await lightPixels(page, '3-placing-hand');
      expect(after - before > 800, `the hand added ${after - before} light pixels (${before} -> ${after})`);
      // The hint below the HUD (/Canvas/Tutor/PlaceHint: 230 to 400 units below the top).
      expectSideMargins(shots['3-placing-hand'], rowsFromTop(250, 380), 'the hint');
    });

    await check('placing the bought cell where the hand points moves the tutorial on to the attack', async () => {
      const slot = await onPage(spots.install);
      await drag(page, cdp, canvasToPage(BUY_BUTTON.x, BUY_BUTTON.y), slot, 24);
      await page.waitForTimeout(200);
      const steps = await tutorialEvents(page);
      expect(JSON.stringify(steps) === JSON.stringify(['tutorial_step1_installHex', 'tutorial_step2_waitingAttackChance']),
             `tutorial events ${JSON.stringify(steps)}`);
    });

    await check('a second later the attack hand shows over a board of outlined slots; the drag along it ends the lesson', async () => {
      const before = await lightPixels(page, '4-placed');
      await page.waitForTimeout(1600);
      const after = await lightPixels(page, '5-attack-hand');
      expect(after - before > 800, `the hand added ${after - before} light pixels (${before} -> ${after})`);
      // The two free slots side by side in the top row: a darker line runs between them.
      const image = shots['5-attack-hand'];
      const a = await onShot(spots.cell(0));
      const b = await onShot(spots.cell(1));
      const lum = (t) => luminance(image.at(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
      const surface = Math.min(lum(0.3), lum(0.7));
      let darkest = 1;
      for (let t = 0.42; t <= 0.58; t += 0.01) darkest = Math.min(darkest, lum(t));
      expect(contrast(surface, darkest) >= 3, `free slots run together: ${contrast(surface, darkest).toFixed(2)}:1`);
      const c = whiteTextContrast(image, await countOf(spots.install), 28);
      expect(c >= 4.5, `the placed cell's count reads at ${c.toFixed(2)}:1`);

      await drag(page, cdp, await onPage(spots.attackStart), await onPage(spots.attackEnd), 20);
      await page.waitForTimeout(1500);
      await lightPixels(page, '6-attacked');
      const steps = await tutorialEvents(page);
      expect(steps.length === 3 && steps[2] === 'tutorial_step3_attack', `tutorial events ${JSON.stringify(steps)}`);
    });

    await check('the capture wins the level: the win screen shows its title and the green button, and the win is saved', async () => {
      await page.waitForFunction(() => window.hexhold.analytics.some((a) => a.name === 'level_1_completed'), null,
          {timeout: 30000});
      await frames(page, 90);
      await lightPixels(page, '7-win');
      const image = shots['7-win'];
      // The next button: 680 x 210 reference units, 302 below the middle; the title 298 above it.
      const button = resultBox(-302, 680, 210);
      const green = pixelsNear(image, button, NEXT_BUTTON, 40);
      expect(green > 0.5 * (button.x1 - button.x0) * (button.y1 - button.y0), `the next button shows ${green} green pixels`);
      const title = {...resultBox(298, 940, 180), x0: 0, x1: image.width};
      const written = pixelsNear(image, title, [255, 255, 255], 30);
      expect(written > 1500, `the title shows ${written} white pixels`);
      const stored = await page.evaluate(() => localStorage.getItem('hexhold.saveKey'));
      expect(stored && stored.startsWith('s:'), `the record is ${stored}`);
    });

    await check('a reload at the win screen opens level 2 as the store says, not the first launch again', async () => {
      await page.reload();
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 30, null, {timeout: 60000});
      await lightPixels(page, '8-reloaded');
      const names = await events();
      expect(names.includes('level_2_started') && !names.includes('first_game_launch') && !names.includes('level_1_started'),
             `analytics after the reload ${JSON.stringify(names)}`);
      expectHudIcons(shots['8-reloaded'], 'level 2 start screen');
      // The upgrade panel is in (/Canvas/UpgradeWindow: 60 to 700 units above the bottom).
      await frames(page, 40);
      await lightPixels(page, '9-upgrade-panel');
      expectSideMargins(shots['9-upgrade-panel'], rowsFromBottom(120, 640), 'the upgrade panel');
      expect(errors.length === 0, `errors: ${errors.join(' | ')}`);
    });
    await context.close();
  });
}

run(main);
