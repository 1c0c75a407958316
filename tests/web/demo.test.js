'use strict';
// Browser test of the web build: headless Chromium as a phone (390 x 844 CSS pixels, device pixel ratio 2, touch)
// opens the demo scene from a small static server on 127.0.0.1, taps, drags and pinches like a player, and reads
// the results back from the page (window.hexhold, localStorage, a screenshot). Before that it runs the platform
// checks page (tests/web/PlatformChecks.cpp), whose glue to localStorage, navigator.vibrate and the console only
// a browser can run.
//
//   node tests/web/demo.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
// Prints one line per check and closes with "N passed, N failed"; exits non-zero when a check failed.
const fs = require('fs');
const path = require('path');
const {serve} = require('./serve');
const {launchBrowser, check, expect, run, decodePng} = require('./harness');

const repo = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
const site = path.join(build, 'app', 'hexhold-web', 'site');
const checksSite = path.join(build, 'tests', 'web', 'site');
const outDir = path.join(repo, 'build', 'web-test');

const PHONE = {width: 390, height: 844, deviceScaleFactor: 2};
// The demo scene's button (content/scenes/demo.json, /Canvas/ClickButton): bottom-centre anchor and pivot.
const BUTTON = {y: 200, width: 640, height: 220, color: [0x30, 0xc0, 0x50]};
const CANVAS_REFERENCE = {width: 1080, height: 1920, match: 0.5};

// ---------------------------------------------------------------------------------------------------------------
// Helpers.

// Where a point of the canvas layout lands on the page, in CSS pixels from the top-left corner. The canvas scales
// its 1080 x 1920 reference between matching width and height (engine/ui/Canvas.h).
function canvasToPage(viewport, x, y) {
  const w = viewport.width * viewport.deviceScaleFactor;
  const h = viewport.height * viewport.deviceScaleFactor;
  const m = CANVAS_REFERENCE.match;
  const scale = Math.pow(2, (1 - m) * Math.log2(w / CANVAS_REFERENCE.width) + m * Math.log2(h / CANVAS_REFERENCE.height));
  return {x: (w / 2 + x * scale) / viewport.deviceScaleFactor, y: (h - y * scale) / viewport.deviceScaleFactor};
}

// The button's centre and a point inside its left edge (free of the label's text), in CSS pixels.
function buttonPoints(viewport) {
  return {
    centre: canvasToPage(viewport, 0, BUTTON.y + BUTTON.height / 2),
    edge: canvasToPage(viewport, -BUTTON.width / 2 + 30, BUTTON.y + BUTTON.height / 2),
  };
}

function near(rgb, expected, tolerance) {
  return rgb.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
}

// ---------------------------------------------------------------------------------------------------------------
// The checks.

async function waitFrames(page, count) {
  const start = await page.evaluate(() => window.hexhold.frame());
  await page.waitForFunction((n) => window.hexhold.frame() >= n, start + count, {timeout: 20000});
}

async function state(page) {
  return page.evaluate(() => ({
    frame: window.hexhold.frame(),
    screen: window.hexhold.screen(),
    lastClick: window.hexhold.lastClick,
    errors: window.hexhold.errors.slice(),
    warnings: window.hexhold.log.filter((l) => l.level === 'warning').map((l) => l.text),
    analytics: window.hexhold.analytics.slice(),
    vibrations: window.__vibrations.slice(),
    scrollY: window.scrollY,
    zoom: window.visualViewport ? window.visualViewport.scale : 1,
  }));
}

async function open(page, base, query) {
  await page.goto(`${base}/${query}`);
  await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 10, null, {timeout: 30000});
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: i, radiusX: 1, radiusY: 1, force: 1})),
  });
}

// The checks page reports one "ok"/"FAIL" line per check; each becomes a check here. Then a tap on the page, after
// which haptics reach navigator.vibrate, and the analytics lines as the page received them.
async function platformChecks(context, url) {
  const page = await context.newPage();
  await page.goto(`${url}/`);
  await page.waitForFunction(() => window.checks && window.checks.done, null, {timeout: 30000});
  const report = await page.evaluate(() => window.checks);
  for (const line of report.lines) {
    const m = /^(ok  |FAIL) (.*)$/.exec(line);
    if (m) await check(`platform: ${m[2].replace(/: .*$/, '')}`, async () => expect(m[1] === 'ok  ', m[2]));
  }
  await check('platform: the checks program ran to its end', async () => {
    expect(report.done && !report.done.abort && report.done.passed + report.done.failed > 0,
        `done ${JSON.stringify(report.done)}`);
  });
  await check('platform: haptics reach navigator.vibrate once the page was tapped', async () => {
    await page.touchscreen.tap(100, 100);
    const accepted = await page.evaluate(() => Module._check_haptics_after_tap());
    const vibrations = await page.evaluate(() => window.__vibrations);
    expect(accepted === 1, `accepted ${accepted}`);
    expect(JSON.stringify(vibrations) === '[[20,60,30]]', `vibrations ${JSON.stringify(vibrations)}`);
  });
  await check('platform: analytics are JSON lines with escaped names and null for what is not finite', async () => {
    const events = report.analytics.map((line) => JSON.parse(line));
    const expected = [
      {name: 'level_1_started', value: 0},
      {name: 'quote" back\\ new\nline \ufffd', value: 2.5},
      {name: 'not_finite', value: null},
    ];
    expect(JSON.stringify(events) === JSON.stringify(expected), `events ${JSON.stringify(events)}`);
    expect(report.analytics.every((line) => !line.includes('\n')), 'a line holds a raw newline');
  });
  await context.close();
}

async function main() {
  for (const file of [path.join(site, 'hexhold-web.wasm'), path.join(checksSite, 'web-platform-checks.wasm')]) {
    if (!fs.existsSync(file)) throw new Error(`no ${file} (cmake --preset web && cmake --build --preset web)`);
  }
  fs.mkdirSync(outDir, {recursive: true});

  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  // Another port is another origin, so the checks' localStorage is not the demo's.
  const checksServer = await serve(checksSite);
  const browser = await launchBrowser();
  const phone = async () => {
    const context = await browser.newContext({
      viewport: {width: PHONE.width, height: PHONE.height},
      deviceScaleFactor: PHONE.deviceScaleFactor,
      isMobile: true,
      hasTouch: true,
    });
    // Records what the page asks of the vibration motor, then passes it on.
    await context.addInitScript(() => {
      window.__vibrations = [];
      const original = typeof navigator.vibrate === 'function' ? navigator.vibrate.bind(navigator) : null;
      navigator.vibrate = (pattern) => {
        window.__vibrations.push(Array.isArray(pattern) ? pattern.slice() : [pattern]);
        return original ? original(pattern) : false;
      };
    });
    return context;
  };

  try {
    await platformChecks(await phone(), `http://127.0.0.1:${checksServer.address().port}`);
  } finally {
    checksServer.close();
  }

  const context = await phone();
  const page = await context.newPage();
  const consoleErrors = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || /Blocked call to navigator\.vibrate/.test(m.text())) consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  const viewport = {...PHONE};
  let button = buttonPoints(viewport);

  try {
    await check('the demo loads, runs frames and draws to a full-viewport canvas at the device pixel ratio', async () => {
      await open(page, base, '?scene=scenes/demo');
      await waitFrames(page, 20);
      const s = await state(page);
      expect(s.errors.length === 0, `errors: ${s.errors.join(' | ')}`);
      expect(s.screen.width === 780 && s.screen.height === 1688, `screen ${JSON.stringify(s.screen)}`);
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return {width: c.width, height: c.height, css: c.getBoundingClientRect().toJSON()};
      });
      expect(canvas.width === 780 && canvas.height === 1688, `canvas buffer ${canvas.width}x${canvas.height}`);
      expect(canvas.css.width === 390 && canvas.css.height === 844, `canvas css ${JSON.stringify(canvas.css)}`);
      await page.evaluate(() => window.localStorage.clear());
    });

    await check('a tap beside the button clicks nothing, and nothing vibrates before the first tap', async () => {
      const before = await state(page);
      expect(before.vibrations.length === 0, `vibrated before any tap: ${JSON.stringify(before.vibrations)}`);
      await page.touchscreen.tap(PHONE.width / 2, 300);
      await waitFrames(page, 5);
      const s = await state(page);
      expect(s.lastClick === null, `clicked ${s.lastClick}`);
    });

    await check('a tap on the button clicks it once: log line, analytics event, selection vibration', async () => {
      await page.touchscreen.tap(button.centre.x, button.centre.y);
      await page.waitForFunction(() => window.hexhold.lastClick === 1, null, {timeout: 5000});
      await waitFrames(page, 3);
      const s = await state(page);
      expect(s.lastClick === 1, `lastClick ${s.lastClick}`);
      const clicks = s.analytics.filter((e) => e.name === 'demo_click');
      expect(clicks.length === 1 && clicks[0].value === 1, `analytics ${JSON.stringify(s.analytics)}`);
      expect(JSON.stringify(s.vibrations) === '[[8]]', `vibrations ${JSON.stringify(s.vibrations)}`);
      const stored = await page.evaluate(() => window.localStorage.getItem('hexhold.demo.clicks'));
      expect(stored === 'i:1', `stored ${JSON.stringify(stored)}`);
    });

    await check('the screenshot shows the board, the button and the background', async () => {
      const png = await page.screenshot({path: path.join(outDir, 'demo.png')});
      const image = decodePng(png);
      expect(image.width === 780 && image.height === 1688, `screenshot ${image.width}x${image.height}`);
      const edge = image.at(button.edge.x * 2, button.edge.y * 2);
      expect(near(edge, BUTTON.color, 8), `button pixel ${edge}`);
      const background = image.at(10, 10);
      // The board sits in the middle: many pixels there differ clearly from the background.
      let board = 0;
      for (let y = 700; y < 1000; y += 4) {
        for (let x = 150; x < 630; x += 4) {
          const p = image.at(x, y);
          if (!near(p, background, 40) && p[2] > p[0] + 40) ++board;
        }
      }
      expect(board > 2000, `only ${board} board pixels (background ${background})`);
    });

    await check('a drag that starts on the button and leaves it does not click; the page neither scrolls nor zooms', async () => {
      const from = button.centre;
      await touch(cdp, 'touchStart', [from]);
      for (let i = 1; i <= 8; ++i) {
        await touch(cdp, 'touchMove', [{x: from.x, y: from.y - i * 40}]);
        await page.waitForTimeout(16);
      }
      await touch(cdp, 'touchEnd', []);
      // A pinch on the board: two fingers moving apart.
      const c = {x: PHONE.width / 2, y: 420};
      await touch(cdp, 'touchStart', [{x: c.x - 20, y: c.y}, {x: c.x + 20, y: c.y}]);
      for (let i = 1; i <= 8; ++i) {
        await touch(cdp, 'touchMove', [{x: c.x - 20 - i * 12, y: c.y}, {x: c.x + 20 + i * 12, y: c.y}]);
        await page.waitForTimeout(16);
      }
      await touch(cdp, 'touchEnd', []);
      await waitFrames(page, 5);
      const s = await state(page);
      expect(s.lastClick === 1, `lastClick ${s.lastClick}`);
      expect(s.scrollY === 0 && s.zoom === 1, `scrollY ${s.scrollY}, zoom ${s.zoom}`);
    });

    await check('the count is kept in localStorage across a reload', async () => {
      await page.reload();
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 10, null, {timeout: 30000});
      await page.touchscreen.tap(button.centre.x, button.centre.y);
      await page.waitForFunction(() => window.hexhold.lastClick !== null, null, {timeout: 5000});
      const s = await state(page);
      expect(s.lastClick === 2, `lastClick ${s.lastClick}`);
      const stored = await page.evaluate(() => window.localStorage.getItem('hexhold.demo.clicks'));
      expect(stored === 'i:2', `stored ${JSON.stringify(stored)}`);
    });

    await check('a damaged stored count is reported once and starts over; other pages\' keys stay', async () => {
      await page.evaluate(() => {
        window.localStorage.setItem('hexhold.demo.clicks', 'i:lots');
        window.localStorage.setItem('other.app.key', 'keep me');
      });
      await page.reload();
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 10, null, {timeout: 30000});
      await page.touchscreen.tap(button.centre.x, button.centre.y);
      await page.waitForFunction(() => window.hexhold.lastClick !== null, null, {timeout: 5000});
      const s = await state(page);
      expect(s.lastClick === 1, `lastClick ${s.lastClick}`);
      const damaged = s.warnings.filter((w) => /hexhold\.demo\.clicks.*damaged/.test(w));
      expect(damaged.length === 1, `warnings ${JSON.stringify(s.warnings)}`);
      const kept = await page.evaluate(() => [localStorage.getItem('hexhold.demo.clicks'), localStorage.getItem('other.app.key')]);
      expect(kept[0] === 'i:1' && kept[1] === 'keep me', `storage ${JSON.stringify(kept)}`);
    });

    await check('turning the phone resizes the canvas, the screen and the layout the taps land on', async () => {
      viewport.width = PHONE.height;
      viewport.height = PHONE.width;
      await page.setViewportSize({width: viewport.width, height: viewport.height});
      await waitFrames(page, 5);
      let s = await state(page);
      expect(s.screen.width === 1688 && s.screen.height === 780, `screen ${JSON.stringify(s.screen)}`);
      button = buttonPoints(viewport);
      await page.touchscreen.tap(button.centre.x, button.centre.y);
      await page.waitForFunction(() => window.hexhold.lastClick === 2, null, {timeout: 5000});
      await page.screenshot({path: path.join(outDir, 'demo-landscape.png')});
      viewport.width = PHONE.width;
      viewport.height = PHONE.height;
      await page.setViewportSize({width: viewport.width, height: viewport.height});
      await waitFrames(page, 5);
      s = await state(page);
      expect(s.screen.width === 780 && s.screen.height === 1688, `screen back ${JSON.stringify(s.screen)}`);
      button = buttonPoints(viewport);
    });

    await check('a lost WebGL context pauses drawing, and the game draws again when it comes back', async () => {
      await page.evaluate(() => {
        const gl = document.getElementById('canvas').getContext('webgl2');
        window.__loseContext = gl.getExtension('WEBGL_lose_context');
        window.__loseContext.loseContext();
      });
      await waitFrames(page, 10);
      await page.evaluate(() => window.__loseContext.restoreContext());
      await page.waitForFunction(() => window.hexhold.log.some((l) => /context is back/.test(l.text)), null, {timeout: 5000});
      await waitFrames(page, 5);
      await page.touchscreen.tap(button.centre.x, button.centre.y);
      await page.waitForFunction(() => window.hexhold.lastClick === 3, null, {timeout: 5000});
      await waitFrames(page, 3);
      const image = decodePng(await page.screenshot());
      const edge = image.at(button.edge.x * 2, button.edge.y * 2);
      expect(near(edge, BUTTON.color, 8), `button pixel after restore ${edge}`);
      const s = await state(page);
      expect(s.errors.length === 0, `errors: ${s.errors.join(' | ')}`);
    });

    await check('no console errors or refused vibrations on the way', async () => {
      expect(consoleErrors.length === 0, consoleErrors.join(' | '));
    });
    await check('a scene in the address that cannot be opened is reported on the page', async () => {
      await page.goto(`${base}/?scene=..%2Fsecret`);
      await page.waitForFunction(() => window.hexhold && window.hexhold.errors.length > 0, null, {timeout: 30000});
      const s = await page.evaluate(() => ({errors: window.hexhold.errors, status: document.getElementById('status').textContent}));
      expect(/cannot open the scene '\.\.\/secret'/.test(s.errors[0]), `errors ${JSON.stringify(s.errors)}`);
      // The page then starts the first scene of the build list, as without a scene; the status shows the newest
      // error.
      expect(s.errors.includes(s.status), `status ${JSON.stringify(s.status)}`);
    });

  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
