"""A book's pages as drawing functions, each with the band of the picture that must stay seen."""

from .canvas import Canvas

# How much of the picture the reader may hide, as the "top,bottom" line of p.txt. Every focus
# lets 32% go in total, which is what a 16:9 screen with the text panel needs to show the
# 4:3 picture across its full width; the focus only moves the kept band up or down.
CROPS = {
    "mid": "12,80",   # kept band 12%..80%: figures standing on the ground
    "high": "4,72",   # kept band 4%..72%: things in the sky, on trees, in the air
    "low": "20,88",   # kept band 20%..88%: things lying on the floor or in the water
}


class Book:
    def __init__(self, folder):
        self.folder = folder
        self.pages = []

    def page(self, focus="mid"):
        if focus not in CROPS:
            raise ValueError(f"unknown focus {focus!r}")

        def register(draw):
            self.pages.append((focus, draw))
            return draw

        return register

    def render(self, number):
        focus, draw = self.pages[number - 1]
        canvas = Canvas()
        draw(canvas)
        return canvas.svg()

    def crop_lines(self):
        return "".join(CROPS[focus] + "\n" for focus, _ in self.pages)
