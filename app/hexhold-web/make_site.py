#!/usr/bin/env python3
"""Completes the browser build's site folder after the program is linked: copies the page, the app manifest and
the icons in, writes the service worker with the build's hash and every file's SHA-256 (so it caches exactly
one build), and writes a gzip copy next to each file that compresses, for servers that send precompressed
files (tests/web/serve.js does).

    make_site.py SOURCE_DIR SITE_DIR

Needs nothing beyond Python 3's standard library.
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

PAGE_FILES = ['index.html', 'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png',
              'icons/icon-maskable-512.png']
PROGRAM_FILES = ['hexhold-web.js', 'hexhold-web.wasm', 'hexhold-web.data']
# Already compressed: a gzip copy would only be larger.
STORED = ('.png',)


def sha256(path):
    with open(path, 'rb') as f:
        return hashlib.sha256(f.read()).hexdigest()


def write_if_changed(path, data):
    """Leaves an equal file's bytes alone but makes it new: a server sends a gzip copy only when it is not
    older than its file, which a link may have rewritten with the same bytes."""
    if os.path.exists(path):
        with open(path, 'rb') as f:
            if f.read() == data:
                os.utime(path)
                return
    with open(path + '.tmp', 'wb') as f:
        f.write(data)
    os.replace(path + '.tmp', path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, site = sys.argv[1:]
    for name in PAGE_FILES:
        os.makedirs(os.path.dirname(os.path.join(site, name)) or site, exist_ok=True)
        with open(os.path.join(source, name), 'rb') as f:
            write_if_changed(os.path.join(site, name), f.read())
    missing = [n for n in PROGRAM_FILES if not os.path.isfile(os.path.join(site, n))]
    if missing:
        sys.exit(f'make_site: the program is not linked yet: no {", ".join(missing)} in {site}')

    files = {name: sha256(os.path.join(site, name)) for name in PAGE_FILES + PROGRAM_FILES}
    build = hashlib.sha256(''.join(f'{n} {h}\n' for n, h in sorted(files.items())).encode()).hexdigest()[:16]
    with open(os.path.join(source, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    worker = worker.replace('@BUILD@', build).replace('@FILES@', json.dumps(files, indent=2, sort_keys=True))
    write_if_changed(os.path.join(site, 'sw.js'), worker.encode('utf-8'))

    for name in list(files) + ['sw.js']:
        path = os.path.join(site, name)
        if name.endswith(STORED):
            continue
        with open(path, 'rb') as f:
            # mtime 0: the same file gives the same bytes.
            write_if_changed(path + '.gz', gzip.compress(f.read(), compresslevel=9, mtime=0))
    write_if_changed(os.path.join(site, 'build-id.txt'), (build + '\n').encode())
    print(f'make_site: build {build}')


if __name__ == '__main__':
    main()
