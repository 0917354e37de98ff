#!/usr/bin/env python3
"""Contact sheets of the books: one PNG per book with every page's picture and its English text.

Usage: book_sheet.py OUT_DIR [FOLDER ...]
Pictures come from the page SVGs in content/books/<Folder>/pages, drawn with rsvg-convert; the
kept band of p.txt is outlined so a crop that cuts into the picture shows at once.
"""

import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
BOOKS = ROOT / "content" / "books"
FONT = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"
TILE_W = 480


def pages_of(folder):
    pages = sorted((folder / "pages").glob("*.svg"), key=lambda p: int(p.stem) if p.stem.isdigit() else 0)
    return [p for p in pages if p.stem.isdigit()]


def crops_of(folder):
    path = folder / "p.txt"
    if not path.exists():
        return []
    return path.read_text(encoding="utf-8").split("\n")


def tile(svg, text, crop, work):
    png = work / f"{svg.stem}.png"
    subprocess.run(["rsvg-convert", "-w", str(TILE_W), "-o", str(png), str(svg)], check=True)
    h = TILE_W * 3 // 4
    draw = []
    fields = crop.split(",")
    if len(fields) == 2:
        top, low = (float(f) for f in fields)
        draw = ["-fill", "none", "-stroke", "#ff4070", "-strokewidth", "2",
                "-draw", f"rectangle 1,{top / 100 * h:.0f} {TILE_W - 2},{low / 100 * h:.0f}"]
    out = work / f"t{int(svg.stem):03d}.png"
    # The caption is passed as an argument list item, so a page text never becomes a command.
    subprocess.run(["convert", str(png), *draw,
                    "(", "-size", f"{TILE_W}x", "-background", "white", "-fill", "#333333", "-font", FONT,
                    "-stroke", "none", "-pointsize", "15", f"caption:{svg.stem}. {text}", ")",
                    "-background", "white", "-append", str(out)], check=True)
    return out


def sheet(folder, out_dir):
    pages = pages_of(folder)
    if not pages:
        return None
    en = folder / "text" / "en.txt"
    lines = en.read_text(encoding="utf-8").split("\n") if en.exists() else []
    crops = crops_of(folder)
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        tiles = []
        for svg in pages:
            n = int(svg.stem)
            text = lines[n - 1] if n <= len(lines) else "(no English text)"
            crop = crops[n - 1] if n <= len(crops) else ""
            tiles.append(str(tile(svg, text, crop, work)))
        target = out_dir / (folder.name.replace(" ", "_") + ".png")
        subprocess.run(["montage", *tiles, "-tile", "5x", "-geometry", "+10+10", "-background", "#eeeeee",
                        "-title", folder.name, "-font", FONT, "-pointsize", "28", str(target)], check=True)
    return target


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir = pathlib.Path(argv[0])
    out_dir.mkdir(parents=True, exist_ok=True)
    names = argv[1:] or sorted(p.name for p in BOOKS.iterdir() if (p / "pages").is_dir())
    for name in names:
        target = sheet(BOOKS / name, out_dir)
        print(target if target else f"{name}: no pages")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
