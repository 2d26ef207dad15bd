#!/usr/bin/env python3
"""Prepares the game's assets for the page and writes the site's asset packages.

Pictures are cut down to the largest size the screens show them at (canvas units are device pixels on
a 1080-wide phone, the largest the page renders) and opaque ones become JPEG; fonts lose their hinting
and the layout tables our text renderer does not read. The result is split in two packages: the files
the first screen needs (listed in first-screen.txt) and the rest, which the page fetches behind it.
Unchanged inputs are not redone.

usage: package.py --assets NATIVE_ASSETS --first LIST --page PAGE_DIR --work DIR --out SITE --packager FP
"""
import argparse
import fnmatch
import gzip
import os
import shutil
import subprocess
import sys

from PIL import Image

# Pictures that code puts into fixed-size boxes: the box, in canvas units. Everything else keeps its size.
SHOWN = {
    "Image/Monster": (150, 200),  # the monster picture on a card
}
# Pictures with hard-edged transparency (cut-out cards, blades, icons, cauldrons): a 256-colour palette
# with dithering is a fifth of the size and looks the same at their shown size. Soft glows and the
# nine-slice frames keep full colour.
PALETTE = ("Image/Monster", "Image/Sword", "Image/Item", "Image/Forge")
JPEG_QUALITY = 82
SKIP = ("Showcase/",)  # the engine's showcase is for the preview command, not the game
# Vertical metrics are for vertical text, which the game never sets.
FONT_DROP = ["vhea", "vmtx", "VORG"]
# The features HarfBuzz applies to horizontal text by default, less 'locl': in these Simplified Chinese
# faces it only leads to the Japanese, Korean and Traditional forms, half of every font's glyphs.
FONT_FEATURES = ["ccmp", "mark", "mkmk", "rlig", "calt", "clig", "curs", "dist", "kern", "liga", "rclt"]


def fresh(out, src):
    """Whether out was made from src as it is, by this script as it is."""
    return os.path.exists(out) and os.path.getmtime(out) >= max(os.path.getmtime(src), os.path.getmtime(__file__))


def picture(src, rel, work):
    """Writes the web form of a PNG or JPEG; returns its path relative to the work folder."""
    folder = os.path.dirname(rel)
    stem = rel[:-4]
    sliced = os.path.exists(src[:-4] + ".json")  # nine-slice borders are in source pixels: keep the size
    for ext in (".png", ".jpg"):
        out = os.path.join(work, stem + ext)
        if fresh(out, src):
            return stem + ext
    im = Image.open(src)
    im.load()
    box = SHOWN.get(folder)
    cut = box and not sliced and (im.width > box[0] or im.height > box[1])
    if src.endswith(".jpg") and not cut:
        return copy(src, rel, work)  # already compact: a second encoding would only lose detail
    if cut:
        scale = min(box[0] / im.width, box[1] / im.height)
        im = im.resize((max(1, round(im.width * scale)), max(1, round(im.height * scale))), Image.LANCZOS)
    opaque = im.mode in ("RGB", "L") or (im.mode == "RGBA" and im.getchannel("A").getextrema()[0] == 255)
    ext = ".jpg" if opaque and not sliced else ".png"
    out = os.path.join(work, stem + ext)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    for stale in (".png", ".jpg"):
        if os.path.exists(os.path.join(work, stem + stale)):
            os.remove(os.path.join(work, stem + stale))
    if ext == ".jpg":
        im.convert("RGB").save(out, "JPEG", quality=JPEG_QUALITY, optimize=True)
    elif folder in PALETTE:
        im.convert("RGBA").quantize(256, method=Image.Quantize.FASTOCTREE,
                                    dither=Image.Dither.FLOYDSTEINBERG).save(out, "PNG", optimize=True)
    else:
        im.save(out, "PNG", optimize=True)
    return stem + ext


def font(src, rel, work):
    out = os.path.join(work, rel)
    if fresh(out, src):
        return rel
    from fontTools import subset
    from fontTools.ttLib import TTFont
    f = TTFont(src)
    options = subset.Options()
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.drop_tables += FONT_DROP
    options.layout_features = FONT_FEATURES
    s = subset.Subsetter(options)
    s.populate(unicodes=f.getBestCmap().keys())
    s.subset(f)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    f.save(out)
    return rel


def copy(src, rel, work):
    out = os.path.join(work, rel)
    if not fresh(out, src):
        os.makedirs(os.path.dirname(out), exist_ok=True)
        shutil.copy2(src, out)
    return rel


def prepare(assets, work):
    files = []
    for dirpath, _, names in os.walk(assets):
        for name in sorted(names):
            src = os.path.join(dirpath, name)
            rel = os.path.relpath(src, assets).replace(os.sep, "/")
            if rel.startswith(SKIP):
                continue
            if rel.startswith("Image/") and rel.endswith((".png", ".jpg")):
                files.append(picture(src, rel, work))
            elif rel.startswith("Font/") and rel.endswith((".otf", ".ttf")):
                files.append(font(src, rel, work))
            else:
                files.append(copy(src, rel, work))
    return sorted(files)


def matches(f, p):
    """Whether a file belongs to a first-screen entry: the path itself, the path without its extension,
    or a size variant of it (the entry's name followed by "@" or "." and more)."""
    stem = f.rsplit(".", 1)[0]
    return (fnmatch.fnmatchcase(stem, p) or fnmatch.fnmatchcase(f, p) or fnmatch.fnmatchcase(stem, p + "@*")
            or fnmatch.fnmatchcase(stem, p + ".*"))


def split(files, patterns):
    first = [f for f in files if any(matches(f, p) for p in patterns)]
    rest = [f for f in files if f not in first]
    return first, rest


def package(name, files, work, out, packager):
    stage = os.path.join(work + ".stage", name)
    shutil.rmtree(stage, ignore_errors=True)
    for rel in files:
        dst = os.path.join(stage, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        os.link(os.path.join(work, rel), dst)
    subprocess.run([sys.executable, packager, os.path.join(out, name + ".data"), "--preload", stage + "@/assets",
                    "--js-output=" + os.path.join(out, name + ".js")], check=True, cwd=out)


def favicon(work, out):
    taiji = os.path.join(work, "Image/Common/Taiji.png")
    im = Image.open(taiji).convert("RGBA")
    for size, name in ((64, "favicon.png"), (180, "icon-180.png")):
        # The icon on the ink ground of the page, so it reads on light and dark browser chrome alike.
        ground = Image.new("RGBA", (size, size), (0x1B, 0x1B, 0x1F, 255))
        mark = im.resize((round(size * 0.84),) * 2, Image.LANCZOS)
        ground.alpha_composite(mark, ((size - mark.width) // 2, (size - mark.height) // 2))
        ground.save(os.path.join(out, name), optimize=True)


def sizes(out):
    """Bytes on the wire, raw and gzip-compressed (as a static host serves them), first screen and all."""
    first = {"index.html", "boot.js", "first.js", "first.data", "jianxiu.js", "jianxiu.wasm", "favicon.png"}
    rows = []
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name)
        if os.path.isfile(path) and not name.endswith((".stamp", ".txt")):
            raw = os.path.getsize(path)
            with open(path, "rb") as f:
                gz = len(gzip.compress(f.read(), 6))
            rows.append((name, raw, gz, name in first))
    lines = ["%-16s %10d %10d%s" % (n, r, g, "  first screen" if f else "") for n, r, g, f in rows]
    for label, pick in (("first screen", lambda f: f), ("whole game", lambda f: True)):
        lines.append("%-16s %10d %10d" % (label, sum(r for _, r, _, f in rows if pick(f)),
                                          sum(g for _, _, g, f in rows if pick(f))))
    text = "file                    raw       gzip\n" + "\n".join(lines) + "\n"
    with open(os.path.join(out, "sizes.txt"), "w") as f:
        f.write(text)
    return text


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--first", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--packager", required=True)
    ap.add_argument("--sizes", action="store_true", help="only print the download sizes of the site")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    if a.sizes:
        print(sizes(a.out), end="")
        return
    files = prepare(a.assets, a.work)
    with open(a.first, encoding="utf-8") as f:
        patterns = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    first, rest = split(files, patterns)
    missing = [p for p in patterns if not any(matches(x, p) for x in first)]
    if missing:
        sys.exit("package.py: first-screen entries match no asset: " + ", ".join(missing))
    package("first", first, a.work, a.out, a.packager)
    package("rest", rest, a.work, a.out, a.packager)
    for name in os.listdir(a.page):
        shutil.copy2(os.path.join(a.page, name), os.path.join(a.out, name))
    favicon(a.work, a.out)
    print("package.py: %d files for the first screen, %d behind it" % (len(first), len(rest)))


if __name__ == "__main__":
    main()
