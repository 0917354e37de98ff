#!/usr/bin/env python3
"""Writes the main screen's book previews into art/svg/: each cover's still scene and its
moving pictures, drawn from the books' own characters (content/books/common/talvani_art).

Usage: make_covers.py [--look DIR] [cover ...]   (covers in covers/, e.g. popo; default: the cover
of every book in content/books/books.csv)

Prints the library's picture lines of every cover written; --look also writes into DIR one
overview SVG per cover with the moving pictures at their first keys.
"""

import argparse
import csv
import importlib
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ART = HERE.parent
sys.path.insert(0, str(ART.parent / "content" / "books" / "common"))
sys.path.insert(0, str(HERE))

BOOKS_TABLE = ART.parent / "content" / "books" / "books.csv"


def covers():
    """The cover of every book in the books table, in the roller's order."""
    with BOOKS_TABLE.open(encoding="utf-8", newline="") as table:
        rows = csv.DictReader(line for line in table if line.strip() and not line.lstrip().startswith("#"))
        return tuple(row["cover"] for row in rows)


def write_cover(name, look):
    cover = importlib.import_module(f"covers.{name}").COVER
    for file_name, text in cover.files():
        (ART / "svg" / file_name).write_text(text, encoding="utf-8", newline="\n")
    if look:
        look.mkdir(parents=True, exist_ok=True)
        for file_name, text in cover.files():
            (look / file_name).write_text(text, encoding="utf-8")
        (look / f"look_{cover.name}.svg").write_text(cover.overview(), encoding="utf-8")
    print(f"{name}:")
    for line in cover.pictures():
        print("    " + line)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--look", type=pathlib.Path)
    parser.add_argument("covers", nargs="*")
    args = parser.parse_args(argv)
    known = covers()
    for name in args.covers or known:
        if name not in known:
            parser.error(f"unknown cover {name!r}")
        write_cover(name, args.look)


if __name__ == "__main__":
    main(sys.argv[1:])
