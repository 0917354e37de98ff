"""One preview of the main screen: a still scene and the moving pictures laid over it.

Everything is drawn with the books' own drawing functions in page units (a page is 2048 × 1536)
and cut from one window of the page, so a character on a cover is the one in its book. The
moving pictures are cut from the same window; their boxes are given in cover units so that the
library's numbers stay round.
"""

from talvani_art.canvas import Canvas

WIDTH = 960
HEIGHT = 560
CORNER = 40  # the scene's rounded corners, as the preview card expects


class Cover:
    def __init__(self, name, left, top, width):
        """The window of the page seen on the cover: its top left corner and width in page units."""
        self.name = name
        self.left = left
        self.top = top
        self.scale = WIDTH / width
        self._scene = None
        self.parts = []

    def scene(self, draw):
        self._scene = draw
        return draw

    def part(self, name, x, y, w, h):
        """A moving picture `name` whose box on the cover is (x, y, w, h) at its first key."""

        def register(draw):
            self.parts.append((name, (x, y, w, h), draw))
            return draw

        return register

    def to_page(self, x, y):
        """The page point under the cover point (x, y)."""
        return (self.left + x / self.scale, self.top + y / self.scale)

    def part_file(self, name):
        return f"{self.name}_{name.lower()}.svg"

    def files(self):
        """(file name, SVG text) of the scene and of every moving picture."""
        yield f"scene_{self.name}.svg", self._draw_scene()
        for name, box, draw in self.parts:
            yield self.part_file(name), self._draw_part(box, draw)

    def pictures(self):
        """The library's picture lines for this cover, without keys."""
        yield f'<picture name="Scene" src="scene_{self.name}.png" w="{WIDTH}" h="{HEIGHT}"/>'
        for name, (x, y, w, h), _ in self.parts:
            src = self.part_file(name).replace(".svg", ".png")
            yield f'<picture name="{name}" src="{src}" x="{x}" y="{y}" w="{w}" h="{h}"/>'

    def overview(self):
        """Scene and moving pictures at their first keys in one picture, for looking at."""
        c = Canvas(WIDTH, HEIGHT)
        c.el("image", href="scene_" + self.name + ".svg", width=WIDTH, height=HEIGHT)
        for name, (x, y, w, h), _ in self.parts:
            c.el("image", href=self.part_file(name), x=x, y=y, width=w, height=h)
        return c.svg()

    def _window(self, c, left, top):
        return c.group(transform=f"scale({self.scale:.5f}) translate({-left:.2f} {-top:.2f})")

    def _draw_scene(self):
        c = _ClippedCanvas(WIDTH, HEIGHT)
        with c.group(clip_path=c.rounded_clip(CORNER)):
            with self._window(c, self.left, self.top):
                self._scene(c)
        return c.svg()

    def _draw_part(self, box, draw):
        x, y, w, h = box
        c = Canvas(w, h)
        with self._window(c, self.left + x / self.scale, self.top + y / self.scale):
            draw(c)
        return c.svg()


class _ClippedCanvas(Canvas):
    def rounded_clip(self, radius):
        self._defs.append(f'<clipPath id="round"><rect width="{self.width}" height="{self.height}" '
                          f'rx="{radius}"/></clipPath>')
        return "url(#round)"
