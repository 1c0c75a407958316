'use strict';
// Page load to first drawn frame in headless Chromium, for scripts/bench: a phone context (390 x 844 CSS pixels,
// ratio 2, touch) opens the web build's page from a local server, N times, each in a new context with an empty
// cache, and reports per run the milliseconds from the start of the navigation (performance.timeOrigin) to the
// first animation frame after the game has counted one finished frame of its own.
//
//   node bench/web/first_frame.js SITE_FOLDER [RUNS]   (prints one JSON document)
//
// Uses the browser tests' harness (tests/web: npm ci there first) and Chromium on PATH or CHROMIUM.
const path = require('path');

const webTests = path.resolve(__dirname, '..', '..', 'tests', 'web');
const {serve} = require(path.join(webTests, 'serve'));
const {launchBrowser} = require(path.join(webTests, 'harness'));

async function main() {
  const site = process.argv[2];
  const runs = Number(process.argv[3] || 5);
  if (!site || !(runs >= 1)) {
    console.error('usage: node bench/web/first_frame.js SITE_FOLDER [RUNS]');
    process.exit(2);
  }
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser();
  const times = [];
  const phases = [];
  const errors = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({
        viewport: {width: 390, height: 844},
        deviceScaleFactor: 2,
        isMobile: true,
        hasTouch: true,
      });
      // Watches from the first script of the page on: every animation frame asks the game how many frames it
      // has finished; the first frame it reports one is taken. The poll costs one call per frame.
      await context.addInitScript(() => {
        window.__firstFrameMs = null;
        window.__readyMs = null;
        const poll = () => {
          const hook = window.hexhold;
          if (hook && hook.ready && window.__readyMs === null) window.__readyMs = performance.now();
          if (hook && hook.frame() >= 1) {
            window.__firstFrameMs = performance.now();
            return;
          }
          requestAnimationFrame(poll);
        };
        requestAnimationFrame(poll);
      });
      const page = await context.newPage();
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(`${base}/`);
      await page.waitForFunction(() => window.__firstFrameMs !== null, null, {timeout: 60000});
      const run = await page.evaluate(() => {
        // Where the time went: the downloads, then the runtime's start (compiling the program, mounting its
        // data, main), then the first frame.
        const fetched = {};
        for (const e of performance.getEntriesByType('resource')) {
          fetched[e.name.split('/').pop()] = Math.round(e.responseEnd);
        }
        // The page notes when the runtime came up (before main() runs); the poll only sees it at the next
        // animation frame, after main() and often after the first frame too.
        const readyAt = window.hexhold && window.hexhold.readyAt;
        return {firstFrame: window.__firstFrameMs, runtimeReady: readyAt != null ? readyAt : window.__readyMs, fetched};
      });
      times.push(run.firstFrame);
      phases.push(run);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(JSON.stringify({ms: times, phases, errors}));
}

main().catch((e) => {
  console.error(`first_frame: ${e && e.stack ? e.stack : e}`);
  process.exit(1);
});
