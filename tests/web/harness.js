'use strict';
// What the browser tests share: finding Chromium, launching it headless with WebGL2 and no outside traffic, and
// the check bookkeeping that prints one line per check and closes with "N passed, N failed".
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

// Chromium from CHROMIUM, else the first chromium on PATH; null when there is none.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // next
      }
    }
  }
  return null;
}

async function launchBrowser() {
  const executable = findChromium();
  if (!executable) throw new Error('no chromium on PATH (install it with scripts/setup, or set CHROMIUM)');
  return chromium.launch({
    executablePath: executable,
    headless: true,
    args: [
      // WebGL2 without a GPU: ANGLE on SwiftShader.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      // No traffic beyond our server.
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--no-default-browser-check',
    ],
  });
}

const results = [];

async function check(name, body) {
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name}`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}\n     ${String(e && e.stack ? e.stack : e).split('\n').slice(0, 3).join('\n     ')}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// Runs `main`, reports a failure to run as a failed check, prints the closing line and sets the exit code
// (a run that checked nothing fails too).
function run(main) {
  main()
    .catch((e) => {
      results.push(false);
      console.log(`FAIL the browser test could not run: ${e && e.stack ? e.stack : e}`);
    })
    .then(() => {
      const passed = results.filter((r) => r).length;
      const failed = results.length - passed;
      console.log(`${passed} passed, ${failed} failed`);
      process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
    });
}

module.exports = {findChromium, launchBrowser, check, expect, run};
