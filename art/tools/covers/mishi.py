"""Mishi goes to sleep: Mishi sleeps in his bed with Bunny by his side under the moon lamp,
Mama watches, and the owl at the window blinks."""

from stories import mishi
from talvani_art.bird import bird
from talvani_art.figure import figure

from .cover import Cover

COVER = Cover("mishi", 0, 180, 2048)
OWL = (1720, 520, 0.5)


def branch_and_owl(c, expression):
    bird(c, mishi.OWL, *OWL, "perch", expression)


@COVER.scene
def scene(c):
    mishi.bedroom(c, lamp=True)
    c.path("M1450,560 L1880,480", stroke="#8a6a4a", stroke_width=26)
    branch_and_owl(c, "happy")
    mishi.in_bed(c, mishi.MISHI, "asleep", x=1000, pose="hug",
                 extra=lambda info: figure(c, mishi.BUNNY, info["pillow"][0] + 200, info["top"] + 30, 0.3,
                                           "stand", "asleep"))
    figure(c, mishi.MAMA, 1640, mishi.G + 60, 0.95, "hold", "calm", facing="left")


@COVER.part("Owl", 770, 76, 74, 90)
def owl_blinking(c):
    # The owl with its eyes shut, laid over the one in the scene for a moment.
    branch_and_owl(c, "calm")


def z_letter(c, x, y, size):
    """A "z" drawn as a line, since pictures carry no text."""
    c.path(f"M{x},{y} h{size} l{-size},{size} h{size}", stroke="#ffffff", stroke_width=size * 0.22,
           stroke_linecap="round", stroke_linejoin="round", opacity=0.9)


ZZZ = (300, 290, 104, 106)


@COVER.part("Zzz", *ZZZ)
def zzz(c):
    x, y = COVER.to_page(*ZZZ[:2])
    for k, size in enumerate((40, 55, 70)):
        z_letter(c, x + 20 + k * 55, y + 170 - k * 75, size)
