"""Candies are bad for teeth: at the dentist's, Doctor Lee brushes the big friendly tooth while
Nora cheers and Mom looks on."""

import math

from stories import candies
from talvani_art import palette as P, props
from talvani_art.figure import figure, measure

from .cover import Cover

COVER = Cover("teeth", 0, 120, 2048)
FEET = candies.G + 60
DOCTOR_X = 1700
BRUSH_ANGLE = 188  # the head points left along the tooth's top, the bristles down onto it
BRUSH_SCALE = 1.2


def hand():
    return measure(candies.DOCTOR, DOCTOR_X, FEET, 1.0, "reach_left")["left_hand"]


def brush_head():
    """Where the brush's head is when the doctor holds its handle's end."""
    a = math.radians(BRUSH_ANGLE)
    hx, hy = hand()
    return hx + 245 * BRUSH_SCALE * math.cos(a), hy + 245 * BRUSH_SCALE * math.sin(a)


@COVER.scene
def scene(c):
    candies.dentist(c)
    figure(c, candies.MOM, 330, FEET - 20, 1.0, "stand", "happy", facing="right")
    hx, hy = brush_head()
    props.tooth(c, hx + 20, hy + 60 + 200 * 1.4, 1.4)
    figure(c, candies.DOCTOR, DOCTOR_X, FEET, 1.0, "reach_left", "happy", facing="left")


@COVER.part("Nora", 240, 270, 180, 280)
def nora(c):
    figure(c, candies.NORA, 700, FEET + 20, 1.05, "cheer", "laugh", facing="right")


@COVER.part("Brush", 530, 300, 210, 80)
def brush(c):
    a = math.radians(BRUSH_ANGLE)
    hx, hy = hand()
    x, y = hx + 120 * BRUSH_SCALE * math.cos(a), hy + 120 * BRUSH_SCALE * math.sin(a)
    props.toothbrush(c, x, y, P.TEAL, BRUSH_SCALE, angle=BRUSH_ANGLE)
