'use strict';
// A static file server for the web build's site folder, on 127.0.0.1 unless told otherwise: the browser tests start
// one on a free port, and scripts/play --web runs it to play in a local browser (or, with --lan, on a phone on the
// same network). A file with a gzip copy next to it (FILE.gz, written by the build, not older than FILE) goes out
// as that copy to a browser that accepts gzip.
//
//   node tests/web/serve.js SITE_FOLDER [PORT] [HOST]   (port 8080 by default, 0 picks a free one; host 127.0.0.1)
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// FILE.gz when the browser takes gzip and the copy is as new as FILE; else null.
function gzipCopy(file, req) {
  if (!/\bgzip\b/.test(req.headers['accept-encoding'] || '')) return null;
  try {
    const copy = fs.statSync(file + '.gz');
    return copy.isFile() && copy.mtimeMs >= fs.statSync(file).mtimeMs ? file + '.gz' : null;
  } catch (e) {
    return null;
  }
}

// Resolves to the listening server. Only files inside `root` are served, and only to GET and HEAD.
function serve(root, port = 0, host = '127.0.0.1') {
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
    const copy = gzipCopy(file, req);
    const body = fs.readFileSync(copy || file);
    const headers = {
      'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-store',
      'Vary': 'Accept-Encoding',
    };
    if (copy) headers['Content-Encoding'] = 'gzip';
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const [site, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`serve: no site folder with an index.html: ${site || '(none given)'}`);
    process.exit(2);
  }
  serve(site, Number(port), host).then(
      (server) => {
        const at = server.address().port;
        console.log(`serving ${path.resolve(site)}`);
        console.log(`open http://127.0.0.1:${at}/   (the demo: http://127.0.0.1:${at}/?scene=scenes/demo; Ctrl-C stops)`);
        if (host !== '127.0.0.1' && host !== 'localhost') {
          for (const addresses of Object.values(os.networkInterfaces())) {
            for (const a of addresses || []) {
              if (a.family === 'IPv4' && !a.internal) console.log(`on a phone in the same network: http://${a.address}:${at}/`);
            }
          }
          console.log('(browsers keep a site for offline play only from https:// or this machine itself)');
        }
      },
      (e) => {
        console.error(`serve: ${e.message}`);
        process.exit(1);
      });
}
