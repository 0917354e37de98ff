"""Kate arrives in a new neighborhood: Kate and Ben wave hello on the street between the blue
house and Ben's house with the red roof, while Dad carries a moving box."""

from stories import kate
from talvani_art import town
from talvani_art.figure import figure

from .cover import Cover
from .sky import sky

COVER = Cover("kate", 0, 80, 2048)
FEET = 1190


@COVER.scene
def scene(c):
    with sky(sun=(1030, 260, 80), clouds=((330, 250, 0.85), (1420, 210, 0.6))):
        kate.street_scene(c)
    town.home(c, 330, 1050, 1.0, **kate.BEN_HOUSE)
    town.home(c, 1700, 1050, 1.1, **kate.BLUE_HOUSE)
    d = figure(c, kate.DAD, 1420, FEET, 0.95, "reach", "happy", facing="left")
    town.cardboard_box(c, d["left_hand"][0] + 10, d["left_hand"][1] + 60, 150, 120)


@COVER.part("Kate", 410, 300, 155, 240)
def kate_waving(c):
    figure(c, kate.KATE, 1030, FEET + 10, 0.95, "wave", "laugh", facing="left")


@COVER.part("Ben", 216, 300, 155, 240)
def ben_waving(c):
    figure(c, kate.BEN, 620, FEET + 10, 0.95, "wave", "happy", facing="right")
