'use strict';
// Determinism across builds: the browser build's built-in player plays level 1 with seed 1 and must print the
// very line the desktop's `hexhold-sim --bot --levels 1..3 --seed 1` pins for level 1
// (tests/fixtures/bot/levels_1_3_seed_1.jsonl): the same result, frames and final state hash.
//
//   node tests/web/bot.test.js [web build folder]   (default: build/web)
const fs = require('fs');
const path = require('path');
const {serve} = require('./serve');
const {launchBrowser, check, expect, run} = require('./harness');

const repo = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
const site = path.join(build, 'app', 'hexhold-web', 'site');
const pinned = path.join(repo, 'tests', 'fixtures', 'bot', 'levels_1_3_seed_1.jsonl');

async function main() {
  if (!fs.existsSync(path.join(site, 'hexhold-web.wasm'))) {
    throw new Error(`no ${path.join(site, 'hexhold-web.wasm')} (cmake --preset web && cmake --build --preset web)`);
  }
  const wanted = fs.readFileSync(pinned, 'utf8').split('\n')[0];
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});
    const page = await context.newPage();
    const lines = [];
    const errors = [];
    page.on('console', (m) => {
      if (m.text().startsWith('bot: ')) lines.push(m.text().slice(5));
      if (m.type() === 'error') errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    await check('the browser build\'s bot plays level 1 to the line and hash the desktop pins', async () => {
      await page.goto(`${base}/?bot=1&seed=1`);
      const deadline = Date.now() + 90000;
      while (lines.length === 0 && errors.length === 0 && Date.now() < deadline) {
        await new Promise((resolve) => setTimeout(resolve, 200));
      }
      expect(errors.length === 0, `errors: ${errors.join(' | ')}`);
      expect(lines.length === 1, `expected one line from the bot, got ${JSON.stringify(lines)}`);
      expect(lines[0] === wanted, `browser: ${lines[0]}\n  desktop: ${wanted}`);
    });
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
