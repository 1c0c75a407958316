'use strict';
// Browser test of the shipped levels: headless Chromium opens the level preview scene
// (content/scenes/level_preview.json), which places every level template side by side, and checks that all of
// them loaded in the browser build without an error. The number expected is the number of level files in
// content/levels, so a new level that the preview scene does not list yet fails here.
//
//   node tests/web/levels.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
// Prints one line per check and closes with "N passed, N failed"; exits non-zero when a check failed.
const fs = require('fs');
const path = require('path');
const {serve} = require('./serve');
const {launchBrowser, check, expect, run} = require('./harness');

const repo = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
const site = path.join(build, 'app', 'hexhold-web', 'site');
const outDir = path.join(repo, 'build', 'web-test');

async function main() {
  if (!fs.existsSync(path.join(site, 'hexhold-web.wasm'))) {
    throw new Error(`no ${path.join(site, 'hexhold-web.wasm')} (cmake --preset web && cmake --build --preset web)`);
  }
  fs.mkdirSync(outDir, {recursive: true});
  const levelFiles = fs.readdirSync(path.join(repo, 'content', 'levels')).filter((f) => f.endsWith('.json'));

  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({
      viewport: {width: 390, height: 844},
      deviceScaleFactor: 2,
      isMobile: true,
      hasTouch: true,
    });
    const page = await context.newPage();
    const pageErrors = [];
    page.on('console', (m) => {
      if (m.type() === 'error') pageErrors.push(m.text());
    });
    page.on('pageerror', (e) => pageErrors.push(String(e)));

    await check(`all ${levelFiles.length} level templates load in the browser build and the game runs on`, async () => {
      expect(levelFiles.length > 0, 'no level files in content/levels');
      await page.goto(`${base}/?scene=scenes/level_preview`);
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 10, null, {timeout: 60000});
      const s = await page.evaluate(() => ({
        errors: window.hexhold.errors.slice(),
        log: window.hexhold.log.map((l) => l.text),
      }));
      expect(s.errors.length === 0, `errors: ${s.errors.join(' | ')}`);
      expect(pageErrors.length === 0, `page errors: ${pageErrors.join(' | ')}`);
      const loaded = s.log.filter((t) => /^level preview: /.test(t));
      const wanted = `level preview: ${levelFiles.length} levels loaded`;
      expect(loaded.length === 1 && loaded[0] === wanted, `expected "${wanted}", the log has ${JSON.stringify(loaded)}`);
      await page.screenshot({path: path.join(outDir, 'levels.png')});
    });
    await check('the game scene starts in the browser: level 1 placed, start reported, no errors', async () => {
      const game = await context.newPage();
      const errors = [];
      game.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
      });
      game.on('pageerror', (e) => errors.push(String(e)));
      await game.goto(`${base}/?scene=scenes/game`);
      await game.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 30, null, {timeout: 60000});
      const s = await game.evaluate(() => ({
        errors: window.hexhold.errors.slice(),
        analytics: window.hexhold.analytics.map((a) => a.name),
      }));
      expect(s.errors.length === 0 && errors.length === 0, `errors: ${s.errors.concat(errors).join(' | ')}`);
      const wanted = ['first_game_launch', 'tutorial_started', 'level_1_started'];
      expect(JSON.stringify(s.analytics.slice(0, 3)) === JSON.stringify(wanted),
             `analytics ${JSON.stringify(s.analytics)}, expected to begin with ${JSON.stringify(wanted)}`);
      await game.screenshot({path: path.join(outDir, 'game.png')});
      await game.close();
    });
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
