"""Tedi and the Ballon: Tedi in his green cap holds his big red balloon in the park, Grandpa
with his stick beside him and a butterfly passing."""

from stories import tedi
from talvani_art import props
from talvani_art.critters import butterfly
from talvani_art.figure import figure, measure

from .cover import Cover
from .sky import sky

COVER = Cover("tedi", 100, 260, 1850)
FEET = tedi.G + 50
TEDI_X = 800


def tedi_hand():
    return measure(tedi.TEDI, TEDI_X, FEET, 1.05, "reach")["right_hand"]


@COVER.scene
def scene(c):
    with sky(sun=(1500, 420, 80), clouds=((380, 430, 0.85), (1080, 340, 0.6))):
        tedi.park(c)
    props.tree(c, 1750, 1060, 1.0)
    props.flowers(c, 150, 600, 1120)
    props.flowers(c, 1500, 1900, 1150)
    g = figure(c, tedi.GRANDPA, 1200, FEET - 10, 1.0, "stand", "happy", facing="left")
    tedi.stick(c, g["right_hand"], 180)
    figure(c, tedi.TEDI, TEDI_X, FEET, 1.05, "reach", "laugh")


@COVER.part("Balloon", 440, 76, 116, 304)
def red_balloon(c):
    hx, hy = tedi_hand()
    props.balloon(c, hx + 60, hy - 300, (hx, hy), tedi.P.RED, 120)


@COVER.part("Butterfly", 674, 144, 72, 62)
def yellow_butterfly(c):
    x, y = COVER.to_page(710, 180)
    butterfly(c, x, y, 0.9, tedi.P.YELLOW)
