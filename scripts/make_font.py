#!/usr/bin/env python3
"""Writes pc/font_data.cpp, the 8 x 8 and 8 x 16 fonts of the emulated VGA.

Usage: scripts/make_font.py [--report] [OUT.cpp]

Reads Debian's VGA console fonts (package console-setup-linux, from
/usr/share/consolefonts) and maps them through their PSF Unicode tables to
code page 437, using the table in pc/cp437.cpp so that the fonts and the
terminal front end agree on what every code shows. A code whose character the
font lacks gets a box. --report lists, for every candidate font, the codes
it lacks, and writes nothing.
"""

import gzip
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT_DIR = pathlib.Path("/usr/share/consolefonts")
PACKAGE = "console-setup-linux"
CANDIDATES = {8: ["Uni2-VGA8", "Lat15-VGA8"], 16: ["Uni2-VGA16", "Lat15-VGA16"]}
# Drawn in the same VGA style, these fill in what the chosen font lacks
# (Uni2-VGA16 has no faces, card suits, shades or half blocks).
SUPPLEMENTS = {8: [], 16: ["FullGreek-VGA16"]}
# Characters that fonts often carry under a neighbouring code point.
ALTERNATES = {0x25BA: [0x25B6], 0x25C4: [0x25C0]}

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
PSF1_SEPARATOR = 0xFFFE
PSF1_END = 0xFFFF
PSF2_MAGIC = b"\x72\xb5\x4a\x86"
PSF2_HAS_UNICODE_TABLE = 0x01
PSF2_SEPARATOR = 0xFE
PSF2_END = 0xFF


def cp437_table():
    """The 256 code points of CP437_TO_UNICODE in pc/cp437.cpp."""
    source = (ROOT / "pc" / "cp437.cpp").read_text()
    body = re.search(r"CP437_TO_UNICODE\[256\]\s*=\s*\{(.*?)\};", source, re.S).group(1)
    body = re.sub(r"//[^\n]*", "", body)
    table = [int(value, 16) for value in re.findall(r"0x[0-9A-Fa-f]+", body)]
    if len(table) != 256:
        sys.exit(f"pc/cp437.cpp: {len(table)} entries in CP437_TO_UNICODE, not 256")
    return table


def read_psf(path):
    """Returns (height, glyphs, {code point: glyph index}) of an 8-pixel-wide PSF font."""
    data = gzip.decompress(path.read_bytes()) if path.suffix == ".gz" else path.read_bytes()
    mapping = {}
    if data[:2] == PSF1_MAGIC:
        mode, height = data[2], data[3]
        count = 512 if mode & PSF1_MODE512 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        if mode & PSF1_MODEHASTAB:
            position, glyph = 4 + count * height, 0
            in_sequence = False
            while glyph < count and position + 1 < len(data):
                value = data[position] | data[position + 1] << 8
                position += 2
                if value == PSF1_END:
                    glyph, in_sequence = glyph + 1, False
                elif value == PSF1_SEPARATOR:
                    in_sequence = True  # combining sequences are of no use here
                elif not in_sequence:
                    mapping.setdefault(value, glyph)
        return height, glyphs, mapping
    if data[:4] == PSF2_MAGIC:
        header = [int.from_bytes(data[i:i + 4], "little") for i in range(0, 32, 4)]
        _, _, header_size, flags, count, glyph_bytes, height, width = header
        if width != 8:
            sys.exit(f"{path}: glyphs are {width} pixels wide, not 8")
        glyphs = [data[header_size + i * glyph_bytes:header_size + (i + 1) * glyph_bytes] for i in range(count)]
        if flags & PSF2_HAS_UNICODE_TABLE:
            position, glyph = header_size + count * glyph_bytes, 0
            while glyph < count and position < len(data):
                end = data.index(PSF2_END, position)
                entry = data[position:end]
                position = end + 1
                singles = entry.split(bytes([PSF2_SEPARATOR]))[0]
                for char in singles.decode("utf-8"):
                    mapping.setdefault(ord(char), glyph)
                glyph += 1
        return height, glyphs, mapping
    sys.exit(f"{path}: not a PSF font")


def box(height):
    """An outlined box: what a code shows when the font has no glyph for it."""
    rows = [0x00] + [0x7E] + [0x42] * (height - 4) + [0x7E] + [0x00]
    return bytes(rows)


def load(name, height):
    path = FONT_DIR / f"{name}.psf.gz"
    font_height, glyphs, mapping = read_psf(path)
    if font_height != height:
        sys.exit(f"{path}: {font_height} rows, not {height}")
    return path, glyphs, mapping


def build(names, height, table):
    """The font for `table` from the first of `names` that has each character.

    Returns (256 glyphs, codes drawn as a box, {path: codes it supplied}).
    """
    sources = [load(name, height) for name in names]
    font, supplied = [None] * 256, {path: [] for path, _, _ in sources}
    # Code 0 shows as a space, so the font's space serves it too.
    for code, char in enumerate(table):
        for path, glyphs, mapping in sources:
            if char in mapping:
                font[code] = bytes(glyphs[mapping[char]][:height])
                supplied[path].append(code)
                break
    # An alternate only counts when it is a shape of its own: some fonts map
    # the pointers onto their arrows, which code page 437 shows elsewhere.
    taken = {glyph for glyph in font if glyph is not None}
    for code, char in enumerate(table):
        if font[code] is not None:
            continue
        for path, glyphs, mapping in sources:
            found = [bytes(glyphs[mapping[c]][:height]) for c in ALTERNATES.get(char, []) if c in mapping]
            found = [glyph for glyph in found if glyph not in taken]
            if found:
                font[code] = found[0]
                supplied[path].append(code)
                break
    missing = [code for code in range(256) if font[code] is None]
    for code in missing:
        font[code] = box(height)
    return font, missing, supplied


def package_version():
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", PACKAGE],
                              capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        sys.exit(f"{PACKAGE} is not installed (apt-get install {PACKAGE})")


def c_array(name, font, height):
    lines = [f"const std::uint8_t {name}[256][{height}] = {{"]
    for code, glyph in enumerate(font):
        cells = ", ".join(f"0x{row:02X}" for row in glyph)
        lines.append(f"    {{{cells}}},  // {code:02X}h")
    lines.append("};")
    return "\n".join(lines)


def codes(listed):
    return " ".join(f"{code:02X}h" for code in listed)


def main():
    args = sys.argv[1:]
    table = cp437_table()
    if "--report" in args:
        for height, names in CANDIDATES.items():
            for name in names:
                _, missing, _ = build([name], height, table)
                print(f"{name}: lacks {len(missing)} codes: {codes(missing)}")
        return
    out = pathlib.Path(args[0]) if args else ROOT / "pc" / "font_data.cpp"
    version = package_version()
    chosen, notes = {}, []
    for height, names in CANDIDATES.items():
        # The candidate that lacks the fewest codes, then its supplements.
        best = min(names, key=lambda name: len(build([name], height, table)[1]))
        font, missing, supplied = build([best] + SUPPLEMENTS[height], height, table)
        chosen[height] = font
        for number, (path, listed) in enumerate(supplied.items()):
            notes.append(f"//   {path}" + (f", for {codes(sorted(listed))}" if number else ""))
        notes.append(f"//   (8 x {height}: " + (f"drawn as a box: {codes(missing)}" if missing else "no code drawn as a box")
                     + ")")
    sources = "\n".join(notes)
    out.write_text(f"""// Generated by scripts/make_font.py; do not edit.
// Code page 437 fonts taken from the VGA console fonts of Debian's
// {PACKAGE} package, version {version}:
{sources}
// mapped to code page 437 through their Unicode tables. Those fonts are in
// the public domain (see /usr/share/doc/{PACKAGE}/copyright).

#include "pc/font.h"

namespace pc {{

// clang-format off
{c_array("FONT_8X8", chosen[8], 8)}

{c_array("FONT_8X16", chosen[16], 16)}
// clang-format on

}}  // namespace pc
""")


if __name__ == "__main__":
    main()
