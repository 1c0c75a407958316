#!/usr/bin/env python3
"""Writes the browser build's font: only the glyphs the renderer can draw (printable ASCII and Latin-1; it draws
anything else as '?'), with their kerning, from the full TrueType font the desktop uses. That is every text
the game and its content show, at a fiftieth of the download.

    subset_font.py FONT.ttf CONTENT_DIR OUT.ttf

Prints a warning for each text in the content with a character outside that set (it would show as '?').
Needs fontTools (Debian's python3-fonttools, which scripts/setup installs).
"""
import json
import os
import sys

from fontTools import subset

DRAWABLE = set(range(0x20, 0x7f)) | set(range(0xa0, 0x100))


def texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from texts(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from texts(item)


def check_content(content_dir):
    for folder, _, names in sorted(os.walk(content_dir)):
        for name in sorted(names):
            if not name.endswith('.json'):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding='utf-8') as f:
                document = json.load(f)
            for text in texts(document):
                missing = sorted({c for c in text if ord(c) not in DRAWABLE and c not in '\n\t'})
                if missing:
                    shown = ' '.join(f'U+{ord(c):04X}' for c in missing)
                    print(f'subset_font: warning: {path}: "{text}" has characters the game draws as ?: {shown}')


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    font, content_dir, out = sys.argv[1:]
    check_content(content_dir)
    options = subset.Options()
    options.layout_features = ['kern']
    options.hinting = False
    options.name_IDs = ['*']
    options.notdef_outline = True
    # fontforge's timestamp table: nothing a renderer reads.
    options.drop_tables = options.drop_tables + ['FFTM']
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(DRAWABLE))
    subsetter.subset(loaded)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    subset.save_font(loaded, out + '.tmp', options)
    os.replace(out + '.tmp', out)


if __name__ == '__main__':
    main()
