'use strict';
// Page load to first drawn frame in headless Chromium, for scripts/bench: a phone context (390 x 844 CSS pixels,
// ratio 2, touch) opens the web build's page from a local server, N times, each in a new context with an empty
// cache, and reports per run the milliseconds from the start of the navigation (performance.timeOrigin) to the
// first animation frame after the game has counted one finished frame of its own.
//
//   node bench/web/first_frame.js SITE_FOLDER [RUNS] [--summary]
//
// Prints one JSON document: the runs' times ("ms") and, per run, the page's timeline ("phases": when each file
// arrived, when the WebAssembly module was compiled and instantiated, and the page's and the program's own
// performance marks, "page:..." and "hexhold:..."). --summary prints a readable table to stderr too: the median
// and range of the first frame and of each step.
//
// Uses the browser tests' harness (tests/web: npm ci there first) and Chromium on PATH or CHROMIUM.
const path = require('path');

const webTests = path.resolve(__dirname, '..', '..', 'tests', 'web');
const {serve} = require(path.join(webTests, 'serve'));
const {launchBrowser} = require(path.join(webTests, 'harness'));

async function main() {
  const args = process.argv.slice(2).filter((a) => a !== '--summary');
  const summary = process.argv.includes('--summary');
  const site = args[0];
  const runs = Number(args[1] || 5);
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
        // When the program's code was compiled and instantiated (the runtime's own promise resolves then).
        for (const name of ['instantiateStreaming', 'instantiate']) {
          const original = WebAssembly[name];
          if (typeof original !== 'function') continue;
          WebAssembly[name] = function (...args) {
            return original.apply(this, args).then((result) => {
              performance.mark('wasm:instantiated');
              return result;
            });
          };
        }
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
        const marks = {};
        for (const e of performance.getEntriesByType('mark')) {
          if (!(e.name in marks)) marks[e.name] = Math.round(e.startTime);
        }
        return {
          firstFrame: window.__firstFrameMs,
          runtimeReady: readyAt != null ? readyAt : window.__readyMs,
          fetched,
          marks,
        };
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
  if (summary) printSummary(times, phases);
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// The first frame and each step's time from the navigation's start: median (min..max) over the runs, steps in
// the order of their medians.
function printSummary(times, phases) {
  const rows = [['first frame', times]];
  const steps = {};
  for (const phase of phases) {
    for (const [name, at] of Object.entries(phase.fetched)) (steps[`fetched ${name}`] ||= []).push(at);
    for (const [name, at] of Object.entries(phase.marks)) (steps[name] ||= []).push(at);
  }
  for (const [name, values] of Object.entries(steps)) rows.push([name, values]);
  rows.sort((a, b) => median(a[1]) - median(b[1]));
  for (const [name, values] of rows) {
    const low = Math.round(Math.min(...values));
    const high = Math.round(Math.max(...values));
    console.error(`${name.padEnd(32)} ${String(Math.round(median(values))).padStart(6)} ms  (${low}..${high}, ${values.length} runs)`);
  }
}

main().catch((e) => {
  console.error(`first_frame: ${e && e.stack ? e.stack : e}`);
  process.exit(1);
});
