"""Who Is Better: the six friends by the river, each as proud as the next; Monkey dances and
the little bird flies over them."""

from stories import who
from talvani_art.animal import animal
from talvani_art.bird import bird
from talvani_art.figure import figure

from .cover import Cover
from .sky import sky

COVER = Cover("who", 0, 300, 2048)
G = who.G


@COVER.scene
def scene(c):
    with sky(sun=(1000, 400, 80), clouds=((420, 430, 0.9), (1520, 440, 0.6))):
        who.forest(c)
    animal(c, who.ELEPHANT, 380, G, 0.8, "stand", "proud")
    bird(c, who.OWL, 1090, G, 0.62, "perch", "proud")
    animal(c, who.TURTLE, 1320, G + 10, 0.8, "walk", "happy")
    figure(c, who.RABBIT, 1660, G, 0.85, "hips", "proud", facing="left")


@COVER.part("Monkey", 300, 210, 180, 220)
def monkey(c):
    figure(c, who.MONKEY, 820, G - 10, 0.8, "dance", "laugh")


@COVER.part("Bird", 550, 40, 120, 90)
def little_bird(c):
    bird(c, who.BIRD, 1300, 560, 0.5, "fly", "laugh")
