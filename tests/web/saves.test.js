'use strict';
// Browser test of the player's saved record in localStorage: a record this build cannot read (here one written by
// a newer build, with a field appended) is not destroyed by the first save but kept under "saveKey.unreadable",
// and a storage that refuses every write (full) leaves the game running with one warning.
//
//   node tests/web/saves.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
const fs = require('fs');
const path = require('path');
const {serve} = require('./serve');
const {launchBrowser, check, expect, run} = require('./harness');

const repo = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
const site = path.join(build, 'app', 'hexhold-web', 'site');
const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const KEY = 'hexhold.saveKey';
const ASIDE = 'hexhold.saveKey.unreadable';

// Opens the game scene and waits until the first launch has been reported (the record is saved just before).
async function playUntilLaunched(page, base) {
  await page.goto(`${base}/?scene=scenes/game`);
  await page.waitForFunction(
      () => window.hexhold && window.hexhold.analytics.some((a) => a.name === 'level_1_started'), null,
      {timeout: 60000});
  const start = await page.evaluate(() => window.hexhold.frame());
  await page.waitForFunction((n) => window.hexhold.frame() >= n, start + 30, {timeout: 30000});
  return page.evaluate(() => ({
    errors: window.hexhold.errors.slice(),
    warnings: window.hexhold.log.filter((l) => l.level === 'warning').map((l) => l.text),
    analytics: window.hexhold.analytics.map((a) => a.name),
    stored: localStorage.getItem('hexhold.saveKey'),
    aside: localStorage.getItem('hexhold.saveKey.unreadable'),
  }));
}

async function main() {
  if (!fs.existsSync(path.join(site, 'hexhold-web.wasm'))) throw new Error(`no web build in ${site}`);
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser();
  try {
    await check('a record from a newer build survives under "saveKey.unreadable"; the game starts afresh and saves', async () => {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      const pageErrors = [];
      page.on('pageerror', (e) => pageErrors.push(String(e)));
      // A first run stores a record of this build; one more field at its end is what a newer build would write.
      await page.goto(`${base}/?scene=scenes/game`);
      await page.evaluate(() => localStorage.clear());
      const first = await playUntilLaunched(page, base);
      expect(first.stored && first.stored.startsWith('s:'), `first run stored ${first.stored}`);
      const bytes = Buffer.from(first.stored.slice(2), 'base64');
      const newer = 's:' + Buffer.concat([bytes, Buffer.from([0, 0, 0, 7])]).toString('base64');
      await page.evaluate(([key, value]) => localStorage.setItem(key, value), [KEY, newer]);

      const s = await playUntilLaunched(page, base);
      expect(s.errors.length === 0 && pageErrors.length === 0, `errors ${JSON.stringify(s.errors.concat(pageErrors))}`);
      expect(s.aside === newer, `"${ASIDE}" holds ${JSON.stringify(s.aside)}, expected ${JSON.stringify(newer)}`);
      expect(s.stored && s.stored !== newer && s.stored.startsWith('s:'), `"${KEY}" holds ${JSON.stringify(s.stored)}`);
      const told = s.warnings.filter((w) => w.includes("'saveKey'") && w.includes("'saveKey.unreadable'"));
      expect(told.length === 1, `warnings ${JSON.stringify(s.warnings)}`);
      expect(s.analytics[0] === 'first_game_launch', `the defaults start afresh: ${JSON.stringify(s.analytics)}`);
      await context.close();
    });

    await check('a full storage refuses the save: one warning, nothing stored, and the game runs on', async () => {
      const context = await browser.newContext(PHONE);
      await context.addInitScript(() => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (key, value) {
          if (String(key).startsWith('hexhold.saveKey')) {
            throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
          }
          return setItem.call(this, key, value);
        };
      });
      const page = await context.newPage();
      const pageErrors = [];
      page.on('pageerror', (e) => pageErrors.push(String(e)));
      await page.goto(`${base}/?scene=scenes/game`);
      await page.evaluate(() => localStorage.clear());
      const s = await playUntilLaunched(page, base);
      expect(s.errors.length === 0 && pageErrors.length === 0, `errors ${JSON.stringify(s.errors.concat(pageErrors))}`);
      expect(s.stored === null, `stored ${s.stored}`);
      const told = s.warnings.filter((w) => w.includes("cannot save 'saveKey'") && w.includes('QuotaExceededError'));
      expect(told.length === 1, `warnings ${JSON.stringify(s.warnings)}`);
      await context.close();
    });
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
