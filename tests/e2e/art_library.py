"""The sizes and places the program's artwork declares, read from the install dir's library."""

import xml.etree.ElementTree as ET


class ArtLibrary:
    def __init__(self, path):
        root = ET.parse(path).getroot()
        self.symbols = {s.get("name"): s for s in root.iter("symbol")}

    def _child(self, symbol, name):
        for child in self.symbols[symbol]:
            if child.get("name") == name:
                return child
        raise KeyError(f"{symbol} has no {name}")

    def size(self, symbol):
        """The natural size of a symbol drawn by its first picture, which frames it."""
        picture = self.symbols[symbol].find("picture")
        return float(picture.get("w")), float(picture.get("h"))

    def place(self, symbol, name):
        child = self._child(symbol, name)
        return float(child.get("x", 0)), float(child.get("y", 0))

    def box(self, symbol, name):
        child = self._child(symbol, name)
        return float(child.get("x", 0)), float(child.get("y", 0)), float(child.get("w")), float(child.get("h"))

    def instance_symbol(self, symbol, name):
        return self._child(symbol, name).get("symbol")
