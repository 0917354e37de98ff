#!/usr/bin/env python3
"""Writes every book's page SVGs (content/books/<Folder>/pages/N.svg) and its p.txt.

Usage: make_pages.py [story ...]   (story modules in stories/, e.g. popo; default: all)
"""

import importlib
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
BOOKS = HERE.parent
sys.path.insert(0, str(HERE))


def write_book(module_name):
    book = importlib.import_module(f"stories.{module_name}").BOOK
    folder = BOOKS / book.folder
    pages = folder / "pages"
    pages.mkdir(parents=True, exist_ok=True)
    for n in range(1, len(book.pages) + 1):
        (pages / f"{n}.svg").write_text(book.render(n), encoding="utf-8")
    # Pages left over from a longer draft would be shipped as pictures nobody reads.
    for stale in pages.glob("*.svg"):
        if stale.stem.isdigit() and int(stale.stem) > len(book.pages):
            stale.unlink()
    (folder / "p.txt").write_text(book.crop_lines(), encoding="utf-8", newline="\n")
    print(f"{book.folder}: {len(book.pages)} pages")


def main(argv):
    names = argv or sorted(p.stem for p in (HERE / "stories").glob("*.py") if p.stem != "__init__")
    for name in names:
        write_book(name)


if __name__ == "__main__":
    main(sys.argv[1:])
