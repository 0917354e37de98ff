"""Tim is going to Kindergarten: Tim with his backpack, Mom behind him, Anna and Lily waving
from the kindergarten with the red door."""

from stories import tim
from talvani_art import props
from talvani_art.figure import figure

from .cover import Cover
from .sky import sky

COVER = Cover("tim", 24, 160, 2000)
FEET = tim.G + 60
TIM_X = 660


@COVER.scene
def scene(c):
    with sky(sun=(1850, 330, 90), clouds=((330, 330, 0.9), (1500, 250, 0.6))):
        tim.kindergarten(c)
    figure(c, tim.MOM, 340, FEET - 20, 1.0, "stand", "happy", facing="right")
    figure(c, tim.LILY, 1720, FEET, 1.0, "wave", "laugh", facing="left")


@COVER.part("Tim", 220, 280, 180, 270)
def tim_with_backpack(c):
    # The backpack sits on his back, so it shows round him from behind.
    props.backpack(c, TIM_X - 60, FEET + 20 - 160, tim.P.LEAF, scale=1.0)
    figure(c, tim.TIM, TIM_X, FEET + 20, 1.05, "wave", "laugh", facing="right")


@COVER.part("Anna", 580, 180, 180, 350)
def anna(c):
    figure(c, tim.ANNA, 1420, FEET - 10, 1.0, "wave", "happy", facing="left")
