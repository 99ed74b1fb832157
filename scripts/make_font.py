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


def build(name, height, table):
    path = FONT_DIR / f"{name}.psf.gz"
    font_height, glyphs, mapping = read_psf(path)
    if font_height != height:
        sys.exit(f"{path}: {font_height} rows, not {height}")
    font, missing = [], []
    for code, char in enumerate(table):
        # Code 0 and 20h both show as a space; the font's space covers both.
        index = mapping.get(char)
        if index is None:
            missing.append(code)
            font.append(box(height))
        else:
            font.append(bytes(glyphs[index][:height]))
    return font, missing, path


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


def main():
    args = sys.argv[1:]
    table = cp437_table()
    if "--report" in args:
        for height, names in CANDIDATES.items():
            for name in names:
                _, missing, _ = build(name, height, table)
                print(f"{name}: lacks {len(missing)} codes: " + " ".join(f"{code:02X}h" for code in missing))
        return
    out = pathlib.Path(args[0]) if args else ROOT / "pc" / "font_data.cpp"
    version = package_version()
    chosen = {}
    for height, names in CANDIDATES.items():
        # The first candidate that lacks the fewest codes.
        builds = [build(name, height, table) for name in names]
        chosen[height] = min(builds, key=lambda result: len(result[1]))
    sources = "\n".join(f"//   {path} ({len(missing)} codes drawn as a box"
                        + (": " + " ".join(f"{code:02X}h" for code in missing) if missing else "") + ")"
                        for _, missing, path in chosen.values())
    out.write_text(f"""// Generated by scripts/make_font.py; do not edit.
// Code page 437 fonts taken from the VGA console fonts of Debian's
// {PACKAGE} package, version {version}:
{sources}
// mapped to code page 437 through their Unicode tables. Those fonts are in
// the public domain (see /usr/share/doc/{PACKAGE}/copyright).

#include "pc/font.h"

namespace pc {{

// clang-format off
{c_array("FONT_8X8", chosen[8][0], 8)}

{c_array("FONT_8X16", chosen[16][0], 16)}
// clang-format on

}}  // namespace pc
""")


if __name__ == "__main__":
    main()
