'use strict';
// A static file server for the web build's site folder, on 127.0.0.1 only: the browser test starts one on a free
// port, and scripts/play --web runs it to play in a local browser.
//
//   node tests/web/serve.js SITE_FOLDER [PORT]   (port 8080 by default; 0 picks a free one)
const fs = require('fs');
const http = require('http');
const path = require('path');

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Resolves to the listening server. Only files inside `root` are served, and only to GET and HEAD.
function serve(root, port = 0) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let file = null;
    try {
      const url = new URL(req.url, 'http://127.0.0.1');
      const rel = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
      const candidate = path.resolve(root, rel);
      if (candidate.startsWith(root + path.sep) && fs.statSync(candidate).isFile()) file = candidate;
    } catch (e) {
      file = null;  // a malformed address or a missing file
    }
    if (!file) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    const body = fs.readFileSync(file);
    res.writeHead(200, {
      'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-store',
    });
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const [site, port = '8080'] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`serve: no site folder with an index.html: ${site || '(none given)'}`);
    process.exit(2);
  }
  serve(site, Number(port)).then(
      (server) => {
        const url = `http://127.0.0.1:${server.address().port}/`;
        console.log(`serving ${path.resolve(site)}`);
        console.log(`open ${url}   (the demo: ${url}?scene=scenes/demo; Ctrl-C stops)`);
      },
      (e) => {
        console.error(`serve: ${e.message}`);
        process.exit(1);
      });
}
