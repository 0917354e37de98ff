"""Texts the user should see, read from the program's string catalogue or a book's 0.xml."""

import xml.etree.ElementTree as ET


class Catalogue:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        # The declaration names "Unicode" while the bytes are UTF-8; ElementTree refuses the name.
        if data.startswith(b"<?xml"):
            data = data[data.index(b"?>") + 2:]
        self.languages = ET.fromstring(data.decode("utf-8")).find("Languages")

    def shown(self, language, key):
        """The text as the program shows it: its first character upper-cased."""
        entry = self.languages.find(f"{language}/{key}")
        if entry is None:
            raise KeyError(f"no {key} in {language}")
        text = entry.get("Translation")
        return text[:1].upper() + text[1:]
