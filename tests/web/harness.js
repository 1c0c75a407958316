'use strict';
// What the browser tests share: finding Chromium, launching it headless with WebGL2 and no outside traffic, the
// check bookkeeping that prints one line per check and closes with "N passed, N failed", the web build's site,
// a phone page with touch, the game's canvas units on the page, frames, touches and reading screenshots.
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {chromium} = require('playwright-core');
const {serve} = require('./serve');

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

// Decodes an 8-bit RGB or RGBA, non-interlaced PNG (what Chromium's screenshots are).
function decodePng(buffer) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const data = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6)) throw new Error('unsupported PNG');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 0xff;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const i = (Math.round(y) * width + Math.round(x)) * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// The web build's folders: `site` (what the server serves), `outDir` (where screenshots are kept, made here).
// The build folder comes from the command line (default build/web); a missing build is an error that says
// how to make one.
function webBuild() {
  const repo = path.resolve(__dirname, '..', '..');
  const build = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
  const site = path.join(build, 'app', 'hexhold-web', 'site');
  if (!fs.existsSync(path.join(site, 'hexhold-web.wasm'))) {
    throw new Error(`no ${path.join(site, 'hexhold-web.wasm')} (cmake --preset web && cmake --build --preset web)`);
  }
  const outDir = path.join(repo, 'build', 'web-test');
  fs.mkdirSync(outDir, {recursive: true});
  return {repo, site, outDir};
}

// A phone: 390 x 844 CSS pixels at device pixel ratio 2, with touch.
const PHONE = {width: 390, height: 844, deviceScaleFactor: 2};
// The game's UI layout: 1080 x 1920 reference units, scaled halfway between matching the width and the height.
const REFERENCE = {width: 1080, height: 1920, match: 0.5};

// A new browser context sized and touching like the phone.
function phoneContext(browser) {
  return browser.newContext({
    viewport: {width: PHONE.width, height: PHONE.height},
    deviceScaleFactor: PHONE.deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
  });
}

// A new phone context and page, with a CDP session for raw touches; `errors` collects the page's errors and
// console errors as they come. `prepare(context)`, when given, runs before the page opens (init scripts).
async function phonePage(browser, prepare) {
  const context = await phoneContext(browser);
  if (prepare) await prepare(context);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return {context, page, cdp, errors};
}

// Screen pixels per canvas unit on the phone.
function canvasScale() {
  const w = PHONE.width * PHONE.deviceScaleFactor;
  const h = PHONE.height * PHONE.deviceScaleFactor;
  const m = REFERENCE.match;
  return Math.pow(2, (1 - m) * Math.log2(w / REFERENCE.width) + m * Math.log2(h / REFERENCE.height));
}

// Canvas units (x from the centre, y up from the bottom) to CSS pixels from the page's top-left corner.
function canvasToPage(x, y) {
  const s = canvasScale();
  const w = PHONE.width * PHONE.deviceScaleFactor;
  const h = PHONE.height * PHONE.deviceScaleFactor;
  return {x: (w / 2 + x * s) / PHONE.deviceScaleFactor, y: (h - y * s) / PHONE.deviceScaleFactor};
}

// Waits until the game has run `count` more frames.
async function frames(page, count) {
  const start = await page.evaluate(() => window.hexhold.frame());
  await page.waitForFunction((n) => window.hexhold.frame() >= n, start + count, {timeout: 30000});
}

// One raw touch event of one finger at a point in CSS pixels (none for touchEnd).
async function touch(cdp, type, point) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' || !point ? [] : [{x: point.x, y: point.y, id: 1, radiusX: 1, radiusY: 1, force: 1}],
  });
}

// A screenshot of the page, kept as `file` when given, read at points in CSS pixels (`at`) or in device pixels
// (`image`).
async function photo(page, file) {
  const image = decodePng(await page.screenshot(file ? {path: file} : {}));
  const at = (point) => image.at(point.x * PHONE.deviceScaleFactor, point.y * PHONE.deviceScaleFactor);
  return {image, at};
}

// The near-white pixels of a screenshot (device pixels), counted on every other row and column.
function lightPixelCount(image) {
  let light = 0;
  for (let y = 0; y < image.height; y += 2) {
    for (let x = 0; x < image.width; x += 2) {
      const [r, g, b] = image.at(x, y);
      if (r > 235 && g > 235 && b > 235) ++light;
    }
  }
  return light;
}

// Serves `site` on a free local port and runs `body(browser, base)` in a headless Chromium, closing both after.
async function withSite(site, body) {
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser();
  try {
    await body(browser, base);
  } finally {
    await browser.close();
    server.close();
  }
}

// Reading a screenshot as a player's eye does (device pixels): relative luminance and WCAG contrast, white text
// against what lies right behind its glyphs, how many pixels near a colour a box holds, and how far from the
// screen's sides anything is drawn.
function luminance([r, g, b]) {
  const lin = (v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
const contrast = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
const difference = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
const inside = (image, x, y) => x >= 0 && y >= 0 && x < image.width && y < image.height;

// The glyphs are the near-white pixels within `half` of `centre`; what lies `gap` pixels beside a glyph pixel
// and is no glyph is behind it, and its median stands for the background, so the blended pixels along the
// glyphs' edges do not decide. 0 when no glyph shows there.
function whiteTextContrast(image, centre, half, gap = 6) {
  const glyph = (p) => p[0] > 235 && p[1] > 235 && p[2] > 235;
  const behind = [];
  let text = 1;
  for (let y = Math.round(centre.y) - half; y <= Math.round(centre.y) + half; ++y) {
    for (let x = Math.round(centre.x) - half; x <= Math.round(centre.x) + half; ++x) {
      if (!inside(image, x, y) || !glyph(image.at(x, y))) continue;
      text = Math.min(text, luminance(image.at(x, y)));
      for (const [dx, dy] of [[gap, 0], [-gap, 0], [0, gap], [0, -gap]]) {
        if (inside(image, x + dx, y + dy) && !glyph(image.at(x + dx, y + dy))) behind.push(luminance(image.at(x + dx, y + dy)));
      }
    }
  }
  if (behind.length === 0) return 0;
  behind.sort((a, b) => a - b);
  return contrast(text, behind[Math.floor(behind.length / 2)]);
}

// Pixels within `tolerance` of `colour` in the box {x0, y0, x1, y1} (device pixels, top-left origin).
function pixelsNear(image, box, colour, tolerance) {
  let count = 0;
  for (let y = Math.max(0, Math.round(box.y0)); y < Math.min(image.height, Math.round(box.y1)); ++y) {
    for (let x = Math.max(0, Math.round(box.x0)); x < Math.min(image.width, Math.round(box.x1)); ++x) {
      if (difference(image.at(x, y), colour) <= tolerance) ++count;
    }
  }
  return count;
}

// How far from the screen's left and right sides the nearest pixel that is not `background` (within
// `tolerance`) lies in the rows of `box` (device pixels, {y0, y1}): the smallest margin of each side over
// those rows. A row with nothing on it counts as a full width on both sides.
function sideMargins(image, box, background, tolerance) {
  let left = image.width;
  let right = image.width;
  for (let y = Math.max(0, Math.round(box.y0)); y < Math.min(image.height, Math.round(box.y1)); ++y) {
    for (let x = 0; x < image.width; ++x) {
      if (difference(image.at(x, y), background) > tolerance) {
        left = Math.min(left, x);
        break;
      }
    }
    for (let x = image.width - 1; x >= 0; --x) {
      if (difference(image.at(x, y), background) > tolerance) {
        right = Math.min(right, image.width - 1 - x);
        break;
      }
    }
  }
  return {left, right};
}

module.exports = {
  luminance, contrast, difference, whiteTextContrast, pixelsNear, sideMargins,
  findChromium, launchBrowser, check, expect, run, decodePng, webBuild, withSite, PHONE, REFERENCE, phoneContext,
  phonePage, canvasScale, canvasToPage, frames, touch, photo, lightPixelCount,
};
