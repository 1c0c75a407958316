'use strict';
// Browser test of a player's first launch: headless Chromium as a phone (390 x 844 CSS pixels, device pixel ratio 2,
// touch) opens the game with an empty store, taps the start screen, places the bought cell the tutorial's hand
// shows and attacks along the second hand's path, all with touches. Screenshots of each step go to
// build/web-test/first-launch-*.png; each hand is checked there as the light pixels it adds to the picture.
//
//   node tests/web/firstlaunch.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
const fs = require('fs');
const path = require('path');
const {serve} = require('./serve');
const {launchBrowser, check, expect, run, decodePng} = require('./harness');

const repo = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
const site = path.join(build, 'app', 'hexhold-web', 'site');
const outDir = path.join(repo, 'build', 'web-test');

const PHONE = {width: 390, height: 844, deviceScaleFactor: 2};
const REFERENCE = {width: 1080, height: 1920, match: 0.5};
// The buy button's centre in canvas units from the bottom centre (content/scenes/game.json, /Canvas/BuyHex).
const BUY_BUTTON = {x: 0, y: 110 + 260 / 2};

// Canvas units (x from the centre, y from the bottom) to CSS pixels from the page's top-left corner.
function canvasToPage(x, y) {
  const w = PHONE.width * PHONE.deviceScaleFactor;
  const h = PHONE.height * PHONE.deviceScaleFactor;
  const m = REFERENCE.match;
  const scale = Math.pow(2, (1 - m) * Math.log2(w / REFERENCE.width) + m * Math.log2(h / REFERENCE.height));
  return {x: (w / 2 + x * scale) / PHONE.deviceScaleFactor, y: (h - y * scale) / PHONE.deviceScaleFactor};
}

// The first level's three tutorial anchors, from the level file.
function anchors() {
  const level = JSON.parse(fs.readFileSync(path.join(repo, 'content', 'levels', 'level_01.json'), 'utf8'));
  const at = (name) => {
    const child = level.children.find((c) => c.name === name);
    if (!child) throw new Error(`level_01 has no ${name}`);
    return child.position;
  };
  return {install: at('TutorInstall'), attackStart: at('TutorAttackStart'), attackEnd: at('TutorAttackEnd')};
}

async function waitFrames(page, count) {
  const start = await page.evaluate(() => window.hexhold.frame());
  await page.waitForFunction((n) => window.hexhold.frame() >= n, start + count, {timeout: 30000});
}

async function touch(cdp, type, point) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{x: point.x, y: point.y, id: 1, radiusX: 1, radiusY: 1, force: 1}],
  });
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

// Light pixels (a hand is white), counted on a screenshot that is also kept under `name`.
async function lightPixels(page, name) {
  const image = decodePng(await page.screenshot({path: path.join(outDir, `first-launch-${name}.png`)}));
  let light = 0;
  for (let y = 0; y < image.height; y += 2) {
    for (let x = 0; x < image.width; x += 2) {
      const [r, g, b] = image.at(x, y);
      if (r > 235 && g > 235 && b > 235) ++light;
    }
  }
  return light;
}

const tutorialEvents = (page) =>
  page.evaluate(() => window.hexhold.analytics.map((a) => a.name).filter((n) => n.startsWith('tutorial_step')));

async function main() {
  if (!fs.existsSync(path.join(site, 'hexhold-web.wasm'))) {
    throw new Error(`no ${path.join(site, 'hexhold-web.wasm')} (cmake --preset web && cmake --build --preset web)`);
  }
  fs.mkdirSync(outDir, {recursive: true});
  const spots = anchors();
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
    const cdp = await context.newCDPSession(page);
    const errors = [];
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    const onPage = (p) => page.evaluate(([x, y, z]) => window.hexhold.worldToPage(x, y, z), p);

    await check('first launch: the start screen waits for a tap', async () => {
      await page.goto(`${base}/?scene=scenes/game`);
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 30, null, {timeout: 60000});
      await lightPixels(page, '1-start');
      const names = await page.evaluate(() => window.hexhold.analytics.map((a) => a.name));
      expect(names[0] === 'first_game_launch' && names.includes('level_1_started'), `analytics ${JSON.stringify(names)}`);
    });

    await check('a tap starts the level; a second later the placing hand shows from the buy button', async () => {
      await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
      await page.waitForTimeout(300);
      const before = await lightPixels(page, '2-tapped');
      await page.waitForTimeout(1500);
      const after = await lightPixels(page, '3-placing-hand');
      expect(after - before > 800, `the hand added ${after - before} light pixels (${before} -> ${after})`);
    });

    await check('placing the bought cell where the hand points moves the tutorial on to the attack', async () => {
      const slot = await onPage(spots.install);
      await drag(page, cdp, canvasToPage(BUY_BUTTON.x, BUY_BUTTON.y), slot, 24);
      await page.waitForTimeout(200);
      const events = await tutorialEvents(page);
      expect(JSON.stringify(events) === JSON.stringify(['tutorial_step1_installHex', 'tutorial_step2_waitingAttackChance']),
             `tutorial events ${JSON.stringify(events)}`);
    });

    await check('a second later the attack hand shows; dragging along it sends the units and ends the lesson', async () => {
      const before = await lightPixels(page, '4-placed');
      await page.waitForTimeout(1600);
      const after = await lightPixels(page, '5-attack-hand');
      expect(after - before > 800, `the hand added ${after - before} light pixels (${before} -> ${after})`);
      await drag(page, cdp, await onPage(spots.attackStart), await onPage(spots.attackEnd), 20);
      await page.waitForTimeout(1500);
      await lightPixels(page, '6-attacked');
      const events = await tutorialEvents(page);
      expect(events.length === 3 && events[2] === 'tutorial_step3_attack', `tutorial events ${JSON.stringify(events)}`);
      const stored = await page.evaluate(() => Object.keys(window.localStorage).length);
      expect(stored > 0, 'nothing was saved');
      expect(errors.length === 0, `errors: ${errors.join(' | ')}`);
    });
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
