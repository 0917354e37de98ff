"""Mini Wants To Play: Leo throws the red ball in the garden and Mini jumps to catch it."""

from stories import mini
from talvani_art import props
from talvani_art.animal import animal
from talvani_art.figure import figure

from .cover import Cover
from .sky import sky

COVER = Cover("dog", 100, 250, 1800)
G = mini.G
MINI_X = 1380


@COVER.scene
def scene(c):
    with sky(sun=(1700, 420, 80), clouds=((420, 420, 0.85), (1150, 360, 0.6))):
        mini.garden(c)
    figure(c, mini.LEO, 560, G + 40, 1.05, "reach", "laugh", facing="right")
    # Mini's shadow stays on the grass while Mini jumps.
    c.ellipse(MINI_X, G + 40, 180 * 1.05, 26, "#000000", opacity=0.1)


@COVER.part("Mini", 530, 340, 300, 200)
def puppy(c):
    animal(c, mini.MINI, MINI_X, G + 40, 1.05, "stand", "laugh", flip=True, ground="held")


@COVER.part("Ball", 390, 330, 74, 74)
def red_ball(c):
    # Drawn round the middle of its box, the point it spins about.
    x, y = COVER.to_page(390 + 37, 330 + 37)
    props.ball(c, x, y + 60, 60)
