#!/usr/bin/env python3
"""Assembles the browser build's site around the compiled program.

Copies the page (with its script written into it), manifest and icons;
subsets DejaVu Sans (and its bold) to the characters the game can show, as
WOFF2; splits the program linked in the program's folder into what the first
frame needs and the rest (split_program.py); and writes the service worker
with the list of every file and a version taken from their contents. The
site is assembled afresh beside the old one and then takes its place, so it
holds exactly the files the service worker lists, and the worker.

    build_site.py --source REPO --program build-web/site-program --site build-web/site [--cache DIR]

The characters kept: printable ASCII and Latin-1 (what a player may type as a
save name), common punctuation, and every other character
that appears in the game's sources (as UTF-8 or as a \\u escape).
"""

import argparse
import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

from split_program import split_program

PAGE_FILES = ["index.html", "manifest.webmanifest"]
# The page's own script is written into the page where the page names it, so
# that it runs as the page is read and starts the program and the fonts
# before the other files have come.
SCRIPT_TAG = '<script src="app.js"></script>'
# Each face in two files: what the game's own texts use, which the first
# frame needs, and the rest of what a name may hold, which the page fetches
# only once a name shows such a character.
FONTS = {
    "DuoSans": "DejaVuSans.ttf",
    "DuoSans-Bold": "DejaVuSans-Bold.ttf",
}
FONT_DIRS = [pathlib.Path("/usr/share/fonts/truetype/dejavu"), pathlib.Path("/usr/share/fonts/dejavu")]
EXTRA = "\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u20ac\u2190\u2192\u2191\u2193\u00d7\u2715\u2713"


def game_characters(source: pathlib.Path) -> tuple[str, str]:
    """The characters of the game's own texts (printable ASCII and every
    other character in the game's sources), and the others a name may hold."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    escape = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")
    for path in sorted((source / "Assets").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        chars.update(c for c in text if ord(c) > 0x7F and c != "\ufffd")
        for match in escape.finditer(text):
            code = int(match.group(1) or match.group(2), 16)
            if code > 0x20 and code <= 0x10FFFF and not 0xD800 <= code <= 0xDFFF:
                chars.add(chr(code))
    more = set(chr(c) for c in range(0xA0, 0x100)) | set(EXTRA)
    return "".join(sorted(chars)), "".join(sorted(more - chars))


def unicode_range(chars: str) -> str:
    """A CSS unicode-range for the characters, in runs."""
    codes = sorted(ord(c) for c in chars)
    runs = []
    for code in codes:
        if runs and runs[-1][1] == code - 1:
            runs[-1][1] = code
        else:
            runs.append([code, code])
    return ",".join(f"U+{a:X}" if a == b else f"U+{a:X}-{b:X}" for a, b in runs)


def find_font(name: str) -> pathlib.Path:
    for folder in FONT_DIRS:
        if (folder / name).exists():
            return folder / name
    sys.exit(f"build_site: {name} not found (Debian: fonts-dejavu-core)")


def subset(font: pathlib.Path, chars: str, out: pathlib.Path, cache: pathlib.Path) -> None:
    key = hashlib.sha256((chars + str(font) + str(font.stat().st_size) + "v2").encode()).hexdigest()[:16]
    cached = cache / f"{out.stem}-{key}.woff2"
    if not cached.exists():
        try:
            from fontTools import subset as ftsubset
        except ImportError:
            sys.exit("build_site: fontTools is missing (Debian: python3-fonttools python3-brotli)")
        options = ftsubset.Options()
        options.flavor = "woff2"
        options.hinting = False
        options.desubroutinize = True
        options.layout_features = ["kern", "liga", "clig", "calt", "ccmp", "locl", "mark", "mkmk"]
        # The names, the copyright and the licence with its address: the
        # font's licence asks that its notice go with every copy.
        options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
        options.notdef_outline = True
        loaded = ftsubset.load_font(str(font), options)
        subsetter = ftsubset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in chars])
        subsetter.subset(loaded)
        cache.mkdir(parents=True, exist_ok=True)
        temp = cached.with_suffix(f".{os.getpid()}.tmp")
        ftsubset.save_font(loaded, str(temp), options)
        temp.replace(cached)
    shutil.copyfile(cached, out)


# The comments of the page and of its style, which are for the game's
# developers: the page is sent without them.
PAGE_COMMENT = re.compile(r"<!--.*?-->\n?|/\*.*?\*/\n?", re.S)
# What the browser is asked, on the first line of each script, to compile as
# it reads it (every function of it runs at the start).
COMPILE_HINT = "//# allFunctionsCalledOnLoad\n"


def minified(script: str) -> str:
    """The script as the page is sent it: minified by esbuild (names made
    short, comments and spaces gone), with its compile hint kept."""
    esbuild = shutil.which("esbuild")
    if not esbuild:
        sys.exit("build_site: esbuild is needed to minify the page's scripts (Debian: esbuild)")
    done = subprocess.run([esbuild, "--minify", "--target=es2017", "--log-level=warning"], input=script, check=True,
                          capture_output=True, text=True)
    return (COMPILE_HINT if script.startswith(COMPILE_HINT) else "") + done.stdout


def write_page(site: pathlib.Path, script: str) -> None:
    """Writes the page's script into site/index.html in place of its tag."""
    page = PAGE_COMMENT.sub("", (site / "index.html").read_text(encoding="utf-8"))
    if page.count(SCRIPT_TAG) != 1:
        sys.exit(f"build_site: index.html must name app.js once, as {SCRIPT_TAG}")
    if "</script" in script.lower() or "<!--" in script:
        sys.exit("build_site: app.js cannot be written into the page: it holds </script or <!--")
    page = page.replace(SCRIPT_TAG, "<script>\n" + script.rstrip("\n") + "\n</script>")
    (site / "index.html").write_text(page, encoding="utf-8")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--program", required=True, type=pathlib.Path)
    parser.add_argument("--site", required=True, type=pathlib.Path)
    parser.add_argument("--cache", type=pathlib.Path)
    args = parser.parse_args()
    web = args.source / "web"
    program = args.program
    cache = args.cache or program / "font-cache"
    if not (program / "duochess.js").exists():
        sys.exit(f"build_site: {program / 'duochess.js'} is missing; build the program first")
    # The new site, assembled beside the one it replaces.
    final = args.site
    site = final.with_name(final.name + ".new")
    shutil.rmtree(site, ignore_errors=True)
    site.mkdir(parents=True)

    for name in PAGE_FILES:
        shutil.copyfile(web / name, site / name)
    (site / "icons").mkdir()
    for icon in sorted((web / "icons").glob("*.png")):
        shutil.copyfile(icon, site / "icons" / icon.name)

    first, more = game_characters(args.source)
    (site / "fonts").mkdir()
    for name, font in FONTS.items():
        subset(find_font(font), first, site / "fonts" / f"{name}.woff2", cache)
        subset(find_font(font), more, site / "fonts" / f"{name}-More.woff2", cache)
    # The page declares each font file for its characters.
    script = (web / "app.js").read_text(encoding="utf-8")
    script = script.replace("@FIRST_RANGE@", unicode_range(first)).replace("@MORE_RANGE@", unicode_range(more))
    write_page(site, minified(script))
    chars = first + more

    (site / "duochess.js").write_text(minified((program / "duochess.js").read_text(encoding="utf-8")), encoding="utf-8")
    # The program in two parts: what the first frame needs, the rest after it.
    rest = split_program(program, site)
    page = (site / "index.html").read_text(encoding="utf-8").replace("@REST_OF_PROGRAM@", rest)
    (site / "index.html").write_text(page, encoding="utf-8")

    # Every file the game needs, as the page asks for them.
    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    version = digest.hexdigest()[:12]
    worker = (web / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker, encoding="utf-8")

    old = final.with_name(final.name + ".old")
    shutil.rmtree(old, ignore_errors=True)
    if final.exists():
        final.rename(old)
    site.rename(final)
    shutil.rmtree(old, ignore_errors=True)
    print(f"build_site: {len(files)} files, {len(chars)} characters in the fonts, version {version}")


if __name__ == "__main__":
    main()
