"""The Flying Unicorns: Mama, Sunny and little Luna fly over the hills above the clouds, the
rainbow behind them."""

from stories import unicorns
from talvani_art import skyland
from talvani_art.animal import animal

from .cover import Cover
from .sky import sky

COVER = Cover("unicorns", 0, 180, 2048)


@COVER.scene
def scene(c):
    with sky(sun=(1840, 330, 80), clouds=((1250, 300, 0.6),)):
        skyland.hilltop(c)
    skyland.rainbow_trail(c, [(-60, 900), (250, 620), (500, 640)])
    skyland.rainbow_trail(c, [(-60, 1120), (500, 900), (900, 940)], width=20)


@COVER.part("Mama", 186, 112, 220, 204)
def mama(c):
    animal(c, unicorns.MAMA, 700, 800, 0.62, "fly", "laugh", tilt=-8)


@COVER.part("Sunny", 412, 296, 180, 156)
def sunny(c):
    animal(c, unicorns.SUNNY, 1120, 1080, 0.62, "fly", "laugh", tilt=-6)


@COVER.part("Luna", 664, 170, 210, 198)
def luna(c):
    animal(c, unicorns.LUNA, 1600, 860, 0.95, "fly", "happy", flip=True)
