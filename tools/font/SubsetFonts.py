#!/usr/bin/env python3
"""Copies the Noto CJK SC faces into the build's assets, cut down to the characters the game can show.

The characters come from every text the game ships or builds: the tables and other JSON assets, the
layouts (*.prefab) and the code (src/**), plus printable ASCII and the CJK and general punctuation
blocks. The fonts are rewritten only when that set of characters changes.

Text from outside the game (the platform's nickname, a typed seed) may hold any character, so one more
face, the fallback, covers the whole GB2312 set (every character of everyday Simplified Chinese) and
the accented Latin letters of names. It is made once; its characters never change.

usage: SubsetFonts.py --source REPO [--tables DIR] --fonts NOTO_DIR --out FONT_DIR --charset CHARSET_FILE
"""
import argparse
import os
import sys
from concurrent.futures import ProcessPoolExecutor

from fontTools import subset

# (output file, Debian collection file); the SC face is index 2 in each collection.
FACES = [
    ("NotoSerifCJKsc-Bold.otf", "NotoSerifCJK-Bold.ttc"),
    ("NotoSerifCJKsc-Regular.otf", "NotoSerifCJK-Regular.ttc"),
    ("NotoSansCJKsc-Regular.otf", "NotoSansCJK-Regular.ttc"),
    ("NotoSansCJKsc-Bold.otf", "NotoSansCJK-Bold.ttc"),
]
SC_INDEX = 2
FALLBACK = ("NotoSansCJKsc-Fallback.otf", "NotoSansCJK-Regular.ttc")

ALWAYS = (
    [chr(c) for c in range(0x20, 0x7F)]            # digits, Latin letters, ASCII punctuation
    + [chr(c) for c in range(0x3000, 0x3040)]      # CJK symbols and punctuation
    + [chr(c) for c in range(0xFF01, 0xFF5F)]      # full-width forms
    + [chr(c) for c in range(0x2010, 0x2028)]      # dashes, quotes, ellipsis
    + list("‰′″※×÷±·•°")
)


def shown_sources(root, tables):
    """Yields the files whose text the game can show."""
    places = [(os.path.join(root, "assets"), (".json", ".prefab")), (os.path.join(root, "src"), (".cpp", ".h", ".hpp"))]
    if tables:
        places.append((tables, (".json",)))
    for base, exts in places:
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith(exts):
                    yield os.path.join(dirpath, name)


def collect(root, tables):
    chars = set(ALWAYS)
    for path in shown_sources(root, tables):
        with open(path, encoding="utf-8", errors="replace") as f:
            for ch in f.read():
                if ord(ch) >= 0x80 and ch != "\ufffd" and not (0xD800 <= ord(ch) <= 0xDFFF):
                    chars.add(ch)
    return "".join(sorted(chars))


def fallback_chars():
    """Every character the GB2312 set encodes (its 6763 hanzi and the symbols, kana and letters), and
    Latin-1 and Latin Extended-A."""
    chars = [chr(c) for c in range(0xA0, 0x180)]
    for code in range(0x80, 0x10000):
        if 0xD800 <= code <= 0xDFFF:
            continue
        try:
            chr(code).encode("gb2312")
        except UnicodeEncodeError:
            continue
        chars.append(chr(code))
    return "".join(sorted(set(chars) | set(ALWAYS)))


def cut(job):
    src, dst, text = job
    options = subset.Options()
    options.font_number = SC_INDEX
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(src, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    tmp = dst + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, dst)  # a reader never sees half a font
    return dst


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--tables", default="")
    ap.add_argument("--fonts", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--charset", required=True)
    args = ap.parse_args()

    fallback = os.path.join(args.out, FALLBACK[0])
    if not os.path.exists(fallback):
        src = os.path.join(args.fonts, FALLBACK[1])
        if not os.path.exists(src):
            print("fonts: missing %s (install fonts-noto-cjk)" % src, file=sys.stderr)
            return 1
        os.makedirs(args.out, exist_ok=True)
        chars = fallback_chars()
        cut((src, fallback, chars))
        print("fonts: fallback face of %d characters" % len(chars))

    text = collect(args.source, args.tables)
    outputs = [os.path.join(args.out, name) for name, _ in FACES]
    try:
        with open(args.charset, encoding="utf-8") as f:
            unchanged = f.read() == text
    except OSError:
        unchanged = False
    if unchanged and all(os.path.exists(p) for p in outputs):
        print("fonts: %d characters, unchanged" % len(text))
        return 0

    os.makedirs(args.out, exist_ok=True)
    jobs = [(os.path.join(args.fonts, ttc), out, text) for (_, ttc), out in zip(FACES, outputs)]
    for src, _, _ in jobs:
        if not os.path.exists(src):
            print("fonts: missing %s (install fonts-noto-cjk)" % src, file=sys.stderr)
            return 1
    with ProcessPoolExecutor(max_workers=min(len(jobs), os.cpu_count() or 1)) as pool:
        list(pool.map(cut, jobs))
    os.makedirs(os.path.dirname(args.charset), exist_ok=True)
    with open(args.charset, "w", encoding="utf-8") as f:
        f.write(text)
    print("fonts: %d characters into %d faces" % (len(text), len(jobs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
