'use strict';
// The browser build plays the pinned game run (tests/support/PinnedGameRun.h) to the same state hashes as the
// native build: the WebAssembly program tests/web/pinned_run, compiled by the web build, runs under node (the
// same V8 engine as Chromium) and plays the run with the same C++ code as the native test
// (tests/app/playtest/PinnedGameRunTest.cpp); both are held to the one set of pins in that header.
//
//   node tests/web/determinism.test.js [web build folder]   (default: build/web)
//
// Prints one line per check and closes with "N passed, N failed"; exits non-zero when a check failed.
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const {check, expect, run} = require('./harness');

const repo = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
const program = path.join(build, 'tests', 'web', 'pinned_run', 'web-pinned-run.js');

// The pins as the native test sees them, read from the shared header.
function pins() {
  const header = fs.readFileSync(path.join(repo, 'tests', 'support', 'PinnedGameRun.h'), 'utf8');
  const trail = header.slice(header.indexOf('kPinnedTrail'));
  return [...trail.slice(0, trail.indexOf('};')).matchAll(/\{"([^"]+)", "([0-9a-f]{16})"\}/g)].map((m) => [m[1], m[2]]);
}

async function main() {
  if (!fs.existsSync(program)) {
    throw new Error(`no ${program} (cmake --preset web && cmake --build --preset web)`);
  }
  await check('the pinned game run gives the native build\'s state hashes in WebAssembly', async () => {
    let output;
    try {
      output = execFileSync(process.execPath, [program], {encoding: 'utf8', timeout: 120000});
    } catch (e) {
      throw new Error(`the run failed (exit ${e.status}):\n${e.stdout || ''}${e.stderr || ''}`);
    }
    const trail = [...output.matchAll(/^hash (.+) ([0-9a-f]{16})$/gm)].map((m) => [m[1], m[2]]);
    const pinned = pins();
    expect(pinned.length > 1, 'no pins found in tests/support/PinnedGameRun.h');
    expect(JSON.stringify(trail) === JSON.stringify(pinned),
        `trail ${JSON.stringify(trail)} differs from the pins ${JSON.stringify(pinned)}`);
    expect(/^pinned: same$/m.test(output), `the program says: ${output}`);
  });
}

run(main);
