"""Popo and the rabbit: Popo kneels in the garden with a carrot and Fluffy hops up to her."""

from stories import popo
from talvani_art import palette as P, props
from talvani_art.animal import animal
from talvani_art.figure import figure

from .cover import Cover
from .sky import sky

COVER = Cover("popo", 200, 290, 1700)
G = popo.G


@COVER.scene
def scene(c):
    with sky(sun=(1640, 440, 80), clouds=((560, 430, 0.8), (1180, 380, 0.6))):
        popo.garden(c)
    props.hutch(c, 1560, 1080, scale=1.0)
    props.flowers(c, 260, 560, 1230, scale=0.8)
    props.flowers(c, 1250, 1500, 1240, scale=0.8)
    props.carrot_patch(c, 1600, 1215, 4, 80)
    # Fluffy's shadow stays on the grass while Fluffy hops.
    c.ellipse(1070, G + 10, 130, 22, "#000000", opacity=0.1)


@COVER.part("Popo", 180, 240, 290, 300)
def popo_with_carrot(c):
    hand = figure(c, popo.POPO, 700, G + 20, 1.1, "kneel_reach", "happy")["right_hand"]
    props.carrot(c, hand[0] + 10, hand[1] - 10, 0.9, angle=-70)


@COVER.part("Fluffy", 410, 290, 180, 240)
def fluffy(c):
    animal(c, popo.FLUFFY, 1070, G + 10, 0.9, "sit", "laugh", flip=True, ground="held")
