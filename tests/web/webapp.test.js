'use strict';
// Browser test of the site as a phone app: headless Chromium as a phone (390 x 844, touch) sees our loading
// screen (never the toolchain's text), the app manifest and its icons, and the service worker keeping the build;
// then, with the server gone and the network off, a reload starts the game from the cache and a tap plays it. A
// next build replaces the kept one whole on a later visit, and a site that changed while installing (files of two
// builds) is refused. Prints the page's load to first frame. Screenshots go to build/web-test/webapp-*.png.
//
//   node tests/web/webapp.test.js [web build folder]   (default: build/web)
//
// Needs the web build (cmake --preset web && cmake --build --preset web) and chromium on PATH (or CHROMIUM=...).
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve} = require('./serve');
const {launchBrowser, check, expect, run, decodePng, webBuild, PHONE, phoneContext, frames, photo, lightPixelCount} =
    require('./harness');

// The web build's folders, set when the test starts.
let repo = null;
let site = null;
let outDir = null;

async function lightPixels(page, name) {
  const {image} = await photo(page, path.join(outDir, `webapp-${name}.png`));
  return lightPixelCount(image);
}

function closeServer(server) {
  return new Promise((resolve) => server.close(() => resolve()));
}

// A copy of the site as a next build would leave it: the page changed, the worker rewritten with the new hashes.
function nextBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hexhold-next-'));
  fs.cpSync(site, dir, {recursive: true});
  for (const f of fs.readdirSync(dir)) {
    if (f.endsWith('.gz')) fs.rmSync(path.join(dir, f));
  }
  const source = fs.mkdtempSync(path.join(os.tmpdir(), 'hexhold-next-source-'));
  fs.cpSync(path.join(repo, 'app', 'hexhold-web'), source, {recursive: true});
  const page = path.join(source, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<title>Hexhold</title>', '<title>Hexhold</title><!-- next build -->'));
  execFileSync('python3', [path.join(source, 'make_site.py'), source, dir]);
  return {dir, id: fs.readFileSync(path.join(dir, 'build-id.txt'), 'utf8').trim()};
}

// Where the page's start goes, printed (not checked: the machine's load decides): a first visit over the local
// server, then a visit from the service worker's cache.
async function timeToFirstFrame(browser, base) {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  for (const visit of ['first visit', 'from the cache']) {
    if (visit === 'first visit') await page.goto(`${base}/`);
    else await page.reload();
    await page.waitForFunction(() => window.hexhold.firstFrameAt !== null, null, {timeout: 60000});
    if (visit === 'first visit') await page.evaluate(() => navigator.serviceWorker.ready);
    const t = await page.evaluate(() => {
      const end = (name) => {
        const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith(name));
        return e ? Math.round(e.responseEnd) : -1;
      };
      return {js: end('hexhold-web.js'), wasm: end('hexhold-web.wasm'), data: end('hexhold-web.data'),
              ready: Math.round(window.hexhold.readyAt), first: Math.round(window.hexhold.firstFrameAt)};
    });
    console.log(`     ${visit}: js ${t.js} ms, wasm ${t.wasm} ms, data ${t.data} ms loaded; runtime up ${t.ready} ms; ` +
                `first frame of the game ${t.first} ms (from the page's start)`);
  }
  await context.close();
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

async function main() {
  ({repo, site, outDir} = webBuild());
  if (!fs.existsSync(path.join(site, 'sw.js'))) {
    throw new Error(`no ${path.join(site, 'sw.js')} (cmake --preset web && cmake --build --preset web)`);
  }
  const buildId = fs.readFileSync(path.join(site, 'build-id.txt'), 'utf8').trim();
  let server = await serve(site);
  const port = server.address().port;
  const base = `http://127.0.0.1:${port}`;
  const browser = await launchBrowser();
  try {
    const context = await phoneContext(browser);
    let page = await context.newPage();
    const errors = [];
    const watch = (p) => {
      p.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
      });
      p.on('pageerror', (e) => errors.push(String(e)));
    };
    watch(page);

    await check('the page loads behind our own loading screen: the name and a progress bar, no toolchain text', async () => {
      // The content held back a moment, so the loading screen can be seen.
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await page.route('**/hexhold-web.data', async (route) => {
        await held;
        await route.continue();
      });
      await page.goto(`${base}/`);
      await page.waitForTimeout(500);
      const loading = await page.evaluate(() => ({
        title: document.querySelector('#loading h1').textContent,
        visible: getComputedStyle(document.getElementById('loading')).opacity === '1',
        text: document.body.innerText,
        bar: document.getElementById('progress').getBoundingClientRect().width,
      }));
      const image = decodePng(await page.screenshot({path: path.join(outDir, 'webapp-1-loading.png')}));
      expect(loading.title === 'Hexhold' && loading.visible && loading.bar > 100, `loading screen ${JSON.stringify(loading)}`);
      // The icon's blue centre cell sits above the name, in the middle of the screen.
      const logo = await page.evaluate(() => {
        const r = document.querySelector('#loading svg').getBoundingClientRect();
        return {x: r.left + r.width / 2, y: r.top + r.height / 2};
      });
      const centre = image.at(logo.x * 2, logo.y * 2);
      expect(Math.abs(centre[0] - 0x2e) < 12 && Math.abs(centre[2] - 0xde) < 12, `icon centre ${centre}`);
      release();
      await page.waitForFunction(() => window.hexhold.firstFrameAt !== null, null, {timeout: 60000});
      await page.unroute('**/hexhold-web.data');
      await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).opacity === '0', null, {timeout: 5000});
      const text = await page.evaluate(() => document.body.innerText);
      expect(!/Downloading|Running|Please wait/.test(loading.text + text), `page text ${JSON.stringify(loading.text + text)}`);
    });

    await check('the page is an app: manifest with the name, full screen, portrait and icons of 192, 512 and maskable', async () => {
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        return (await fetch(link.href)).json();
      });
      expect(manifest.name === 'Hexhold' && manifest.short_name === 'Hexhold' && manifest.display === 'fullscreen' &&
                 manifest.orientation === 'portrait' && /^#/.test(manifest.theme_color) && /^#/.test(manifest.background_color),
             `manifest ${JSON.stringify(manifest)}`);
      const sizes = [];
      for (const icon of manifest.icons) {
        const png = fs.readFileSync(path.join(site, icon.src));
        sizes.push(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)} ${icon.purpose}`);
        expect(icon.sizes === `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, `${icon.src} is not ${icon.sizes}`);
      }
      expect(sizes.includes('192x192 any') && sizes.includes('512x512 any') && sizes.includes('512x512 maskable'),
             `icons ${sizes.join(', ')}`);
    });

    await check('the server sends the gzip copies; the service worker keeps every file of this build', async () => {
      const encoding = await page.evaluate(() => performance.getEntriesByType('resource')
          .filter((e) => /hexhold-web\.(wasm|data|js)$/.test(e.name))
          .map((e) => [e.name.split('/').pop(), e.encodedBodySize, e.decodedBodySize]));
      expect(encoding.length === 3 && encoding.every(([, sent, size]) => sent > 0 && sent < size * 0.6),
             `sent and decoded sizes ${JSON.stringify(encoding)}`);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                                      caches.keys().then((k) => k.length > 0), null, {timeout: 30000});
      const kept = await page.evaluate(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names[0]);
        return {names, files: (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort()};
      });
      expect(JSON.stringify(kept.names) === JSON.stringify([`hexhold-${buildId}`]), `caches ${JSON.stringify(kept.names)}`);
      for (const f of ['index.html', 'hexhold-web.js', 'hexhold-web.wasm', 'hexhold-web.data', 'manifest.webmanifest',
        'icons/icon-512.png']) {
        expect(kept.files.includes(f), `${f} not kept: ${kept.files.join(' ')}`);
      }
    });

    await check('with no network and no server, a reload starts the game from the cache and a tap plays it', async () => {
      await closeServer(server);
      server = null;
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.hexhold && window.hexhold.frame() >= 30, null, {timeout: 60000});
      const before = await lightPixels(page, '2-offline-start');
      const names = await page.evaluate(() => window.hexhold.analytics.map((a) => a.name));
      expect(names.includes('level_1_started'), `analytics ${JSON.stringify(names)}`);
      await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
      await page.waitForTimeout(1800);
      const after = await lightPixels(page, '3-offline-playing');
      // The tap started the level: the tutorial's hand shows.
      expect(after - before > 800, `the hand added ${after - before} light pixels (${before} -> ${after})`);
      await frames(page, 10);
      expect(errors.length === 0, `errors: ${errors.join(' | ')}`);
    });

    const next = nextBuild();
    await check('a site that changed while installing (files of two builds) is not kept; the old build stays', async () => {
      // The next build's worker and page, with this build's program file: a hash that does not match.
      const mixed = fs.mkdtempSync(path.join(os.tmpdir(), 'hexhold-mixed-'));
      fs.cpSync(next.dir, mixed, {recursive: true});
      fs.appendFileSync(path.join(mixed, 'hexhold-web.data'), Buffer.from([0]));
      await context.setOffline(false);
      server = await serve(mixed, port);
      errors.length = 0;
      await page.goto(`${base}/`);
      await page.waitForFunction(() => window.hexhold.frame() >= 10, null, {timeout: 60000});
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}));
      await page.waitForTimeout(1500);
      const state = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return {waiting: !!r.waiting, installing: !!r.installing, title: document.head.innerHTML.includes('next build')};
      });
      expect(!state.waiting && !state.installing, `registration ${JSON.stringify(state)}`);
      expect(!state.title, 'the page came from the mixed site, not the kept build');
      expect(JSON.stringify(await cacheNames(page)) === JSON.stringify([`hexhold-${buildId}`]),
             `caches ${JSON.stringify(await cacheNames(page))}`);
      await closeServer(server);
      server = null;
      errors.length = 0;  // the failed install's own report
    });

    await check('a next build is kept whole on a visit and replaces the old one on the next visit', async () => {
      server = await serve(next.dir, port);
      await page.goto(`${base}/`);
      await page.waitForFunction(() => window.hexhold.frame() >= 10, null, {timeout: 60000});
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting),
                                 null, {timeout: 30000, polling: 100});
      // A later visit: the old page is gone, the new build runs, the old cache is deleted. The page may find the
      // new build still waiting and hand over to it first (the game then starts after a reload); when the hand-over
      // does not come in time it plays the old build whole, and the visit after that has the new one.
      let state = null;
      for (let visit = 0; visit < 2 && !(state && state.title); ++visit) {
        await page.close();
        page = await context.newPage();
        watch(page);
        await page.goto(`${base}/`);
        await page.waitForFunction(() => window.hexhold && !window.hexhold.handingOver && window.hexhold.frame() >= 10,
                                   null, {timeout: 60000});
        state = await page.evaluate(async () => ({
          title: document.head.innerHTML.includes('next build'),
          caches: await caches.keys(),
        }));
        if (!state.title) console.log('     (the new build came a visit later)');
      }
      expect(state.title, 'the page is still the old build');
      expect(JSON.stringify(state.caches) === JSON.stringify([`hexhold-${next.id}`]), `caches ${JSON.stringify(state.caches)}`);
      expect(errors.length === 0, `errors: ${errors.join(' | ')}`);
    });

    await context.close();
    await timeToFirstFrame(browser, base);
  } finally {
    await browser.close();
    if (server) server.close();
  }
}

run(main);
