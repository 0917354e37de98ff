#!/usr/bin/env python3
"""Turns a book's page texts (text/<code>.txt, one line per page) into the reader's files.

Usage: make_book_text.py SRC_FOLDER OUT_FOLDER

Writes OUT_FOLDER/0.xml (all languages, English first) and OUT_FOLDER/0links.txt (one
CR-separated piece per page). Any fault in the sources stops the build with a message
naming the file and line, because a silently short language would show English pages
in the middle of a translated book.
"""

import os
import sys
import tempfile

# The app's catalogue languages, in catalogue order, with their English names.
LANGUAGE_NAMES = {
    "af": "Afrikaans", "sq": "Albanian", "ar": "Arabic", "hy": "Armenian",
    "az": "Azerbaijani", "eu": "Basque", "be": "Belarusian", "bn": "Bengali",
    "bs": "Bosnian", "bg": "Bulgarian", "ca": "Catalan",
    "zh-cn": "Chinese (Simplified)", "zh-tw": "Chinese (Traditional)",
    "hr": "Croatian", "cs": "Czech", "da": "Danish", "nl": "Dutch", "en": "English",
    "et": "Estonian", "tl": "Filipino", "fi": "Finnish", "fr": "French",
    "gl": "Galician", "ka": "Georgian", "de": "German", "el": "Greek",
    "gu": "Gujarati", "ht": "Creole", "ha": "Hausa", "iw": "Hebrew", "hi": "Hindi",
    "hu": "Hungarian", "is": "Icelandic", "ig": "Igbo", "id": "Indonesian",
    "ga": "Irish", "it": "Italian", "ja": "Japanese", "ko": "Korean",
    "kn": "Kannada", "km": "Khmer", "lo": "Lao", "lv": "Latvian",
    "lt": "Lithuanian", "mk": "Macedonian", "ms": "Malay", "mt": "Maltese",
    "mr": "Marathi", "mn": "Mongolian", "ne": "Nepali", "no": "Norwegian",
    "fa": "Persian", "pl": "Polish", "pt": "Portuguese", "pa": "Punjabi",
    "ro": "Romanian", "ru": "Russian", "sr": "Serbian", "sk": "Slovak",
    "sl": "Slovenian", "so": "Somali", "es": "Spanish", "sw": "Swahili",
    "sv": "Swedish", "ta": "Tamil", "te": "Telugu", "th": "Thai", "tr": "Turkish",
    "uk": "Ukrainian", "ur": "Urdu", "vi": "Vietnamese", "cy": "Welsh",
    "yo": "Yoruba", "zu": "Zulu",
}

FALLBACK = "en"
FONT = "_sans"
DECLARATION = '<?xml version="1.0" encoding="Unicode"?>'


class BookTextError(Exception):
    pass


def read_pages(path):
    """Returns the page texts of one language file, one per line."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        raise BookTextError(f"{path}: cannot read: {e.strerror}")
    if raw.startswith(b"\xef\xbb\xbf"):
        raise BookTextError(f"{path}: starts with a byte order mark")
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        raise BookTextError(f"{path}: not UTF-8 at byte {e.start}")
    if "\r" in text:
        raise BookTextError(f"{path}: has CR characters; lines must end with LF only")
    if not text.endswith("\n"):
        raise BookTextError(f"{path}: the last line has no LF")
    pages = text[:-1].split("\n")
    for number, page in enumerate(pages, start=1):
        if page.strip() == "":
            raise BookTextError(f"{path}:{number}: empty page text")
        # XML would turn tabs and other controls into spaces or reject them.
        if any(ord(c) < 0x20 for c in page):
            raise BookTextError(f"{path}:{number}: control character in page text")
        if page != page.strip():
            raise BookTextError(f"{path}:{number}: white space at the start or end")
    return pages


def attribute_value(text):
    """The XML attribute form of a page text.

    The reader sets the decoded text as HTML, so & and < first become HTML character
    references; the XML layer then escapes those references once more.
    """
    html = text.replace("&", "&amp;").replace("<", "&lt;")
    return html.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def load_languages(src_folder):
    """Returns [(code, pages)] with English first, the rest in catalogue order."""
    text_folder = os.path.join(src_folder, "text")
    try:
        names = sorted(os.listdir(text_folder))
    except OSError as e:
        raise BookTextError(f"{text_folder}: cannot list: {e.strerror}")
    codes = []
    for name in names:
        if not name.endswith(".txt"):
            continue
        code = name[: -len(".txt")]
        if code not in LANGUAGE_NAMES:
            raise BookTextError(f"{os.path.join(text_folder, name)}: {code!r} is not a catalogue language code")
        codes.append(code)
    if FALLBACK not in codes:
        raise BookTextError(f"{text_folder}: no {FALLBACK}.txt")
    order = list(LANGUAGE_NAMES)
    codes.sort(key=lambda c: (c != FALLBACK, order.index(c)))
    languages = [(c, read_pages(os.path.join(text_folder, c + ".txt"))) for c in codes]
    page_count = len(languages[0][1])
    for code, pages in languages[1:]:
        if len(pages) != page_count:
            raise BookTextError(
                f"{os.path.join(text_folder, code + '.txt')}: {len(pages)} pages, {FALLBACK}.txt has {page_count}")
    return languages


def catalogue_xml(languages):
    lines = [DECLARATION, "<main>", "  <Languages>"]
    for code, pages in languages:
        lines.append(f'    <{code} Name="{LANGUAGE_NAMES[code]}" Font="{FONT}">')
        for number, page in enumerate(pages, start=1):
            lines.append(f'      <Line{number} Translation="{attribute_value(page)}"/>')
        lines.append(f"    </{code}>")
    lines += ["  </Languages>", "</main>", ""]
    return "\n".join(lines)


def links_text(page_count):
    return "\r".join(str(n) for n in range(1, page_count + 1))


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def write_atomically(path, text):
    # A build interrupted half-way must not leave a truncated file that looks up to date.
    folder = os.path.dirname(path) or "."
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-")
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        # mkstemp makes the file private; the installed books must be readable like any other file.
        os.chmod(tmp, 0o666 & ~current_umask())
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def make_book_text(src_folder, out_folder):
    languages = load_languages(src_folder)
    os.makedirs(out_folder, exist_ok=True)
    write_atomically(os.path.join(out_folder, "0.xml"), catalogue_xml(languages))
    write_atomically(os.path.join(out_folder, "0links.txt"), links_text(len(languages[0][1])))


def main(argv):
    if len(argv) != 3:
        print("usage: make_book_text.py SRC_FOLDER OUT_FOLDER", file=sys.stderr)
        return 2
    try:
        make_book_text(argv[1], argv[2])
    except BookTextError as e:
        print(f"make_book_text: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
