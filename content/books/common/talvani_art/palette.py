"""The gentle picture-book palette and the soft outline colour derived from each fill."""

SKY_TOP = "#8ecdf0"
SKY_LOW = "#d8f0fb"
CREAM = "#fff4dc"
PEACH = "#ffc9a8"
LAVENDER = "#c9b8ea"
LEAF = "#8fcf7a"
LEAF_DARK = "#6cb35f"
GRASS = "#a6dc86"
PINK = "#f7a8c0"
ROSE = "#ef8fa6"
SUN = "#ffd86b"
BLUE = "#7fb8e8"
TEAL = "#7fd3c8"
BROWN = "#b98a63"
WOOD = "#d9a877"
RED = "#f07f7a"
ORANGE = "#f8ac62"
YELLOW = "#ffe17d"
WHITE = "#fffdf8"
NIGHT_TOP = "#36407a"
NIGHT_LOW = "#6e6fb0"
INK = "#5a4a52"  # faces and fine lines: a warm plum, never black


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ra, rb))


def shade(colour, amount=0.22):
    """A darker, warmer tone of a fill: used for its outline so edges stay soft."""
    return mix(colour, "#6b4a4a", amount)


def light(colour, amount=0.35):
    return mix(colour, "#ffffff", amount)
