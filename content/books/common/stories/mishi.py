"""Mishi goes to sleep."""

from talvani_art import palette as P, props, scenery
from talvani_art.animal import animal
from talvani_art.bird import bird
from talvani_art.book import Book
from talvani_art.figure import figure

BOOK = Book("Mishi goes to sleep")

MISHI = dict(fur=P.BROWN, ears="bear", muzzle="#ecd2b0", nose="#6b4a4a", shirt="#a8cdf0", sleeve="#a8cdf0",
             trousers="#a8cdf0", stripe=P.WHITE, skin=P.BROWN, shoes=P.BROWN)
MAMA = dict(fur="#a07050", ears="bear", muzzle="#e6c6a0", nose="#6b4a4a", dress=P.PINK, sleeve=P.PINK,
            adult=True, skin="#a07050")
BUNNY = dict(fur=P.WHITE, belly=P.WHITE, ears="rabbit", tail="puff", nose=P.ROSE)
OWL = dict(kind="owl", body="#b8b8c8", belly="#e8e8f0")
G = scenery.GROUND


def bedroom(c, night=True, lamp=False):
    scenery.room(c, wall="#e8e0f6", night=night)
    props.window(c, 1450, 180, 420, 380, night=night, curtains=P.LAVENDER)
    if lamp:
        c.circle(300, 700, 420, c.radial([(0, "#fff2a8", 0.55), (1, "#fff2a8", 0)]))
        c.rect(240, 820, 120, 240, P.WOOD, rx=14)
        props.moon(c, 300, 720, 70)


def in_bed(c, who, expression, x=1000, y=G + 80, sit_up=False, pose="hold", extra=None, hold=None, facing="right"):
    info = props.bed(c, x, y, 900)
    if sit_up:
        figure(c, who, info["pillow"][0] + 120, info["top"] + 60, 0.85, pose, expression, facing=facing, hold=hold)
        props.blanket(c, info)
    else:
        with c.at(info["pillow"][0] + 30, info["pillow"][1] + 20, 0.9, rotate=-80):
            figure(c, who, 0, 300, 1.0, pose, expression)
        props.blanket(c, info)
    if extra:
        extra(info)
    return info


def bunny_in_arms(c, hands):
    # Held at his side above the blanket, so his sleepy face and Bunny both stay in view.
    x = (hands["left"][0] + hands["right"][0]) / 2
    figure(c, BUNNY, x + 105, hands["left"][1] - 10, 0.34, "stand", "calm")


@BOOK.page()
def _1(c):
    bedroom(c)
    figure(c, MISHI, 900, G + 40, 1.3, "think", "sleepy")


@BOOK.page()
def _2(c):
    scenery.room(c, wall="#dff2f5", floor="#cfe8ee")
    # Mishi sits deep in the tub with his head above the bubbles; the tub's front hides the rest.
    figure(c, MISHI, 1024, 990, 1.0, "cheer", "laugh")
    c.path("M450,900 L1600,900 Q1600,1250 1350,1250 L700,1250 Q450,1250 450,900Z", fill=P.WHITE,
           stroke=P.shade(P.WHITE), stroke_width=8)
    for k in range(14):
        c.circle(520 + k * 80, 900 - (k % 3) * 30, 50 + (k % 2) * 20, "#ffffff", stroke="#c8e8f5", stroke_width=4)
    c.rect(450, 880, 1150, 40, P.WHITE, rx=20, stroke=P.shade(P.WHITE), stroke_width=6)


@BOOK.page()
def _3(c):
    scenery.room(c, wall="#dff2f5", floor="#cfe8ee")
    c.rect(1150, 700, 420, 400, P.WHITE, rx=30, stroke=P.shade(P.WHITE), stroke_width=6)
    c.ellipse(1360, 720, 180, 40, "#cfe8ee")
    c.rect(1230, 300, 260, 320, "#e6f6ff", rx=130, stroke=P.shade(P.WHITE), stroke_width=8)
    info = figure(c, MISHI, 850, G + 40, 1.2, "reach", "happy")
    props.toothbrush(c, info["right_hand"][0], info["right_hand"][1], P.TEAL, 0.7, angle=-60)


@BOOK.page()
def _4(c):
    bedroom(c)
    info = in_bed(c, MISHI, "calm")
    figure(c, MAMA, 1500, G + 40, 0.95, "hold", "happy", facing="left")
    # The open book rests in her hands, below her chin.
    props.book(c, 1500, G - 200, P.PINK, 0.8)


@BOOK.page()
def _5(c):
    bedroom(c)
    in_bed(c, MISHI, "calm")
    figure(c, MAMA, 400, G + 20, 0.95, "hug", "calm", facing="right")
    props.heart(c, 600, 560, 40)


@BOOK.page()
def _6(c):
    bedroom(c)
    scenery.night_tint(c, 0.3)
    props.door(c, 300, G - 20, 280, 640, P.WOOD)
    c.rect(160, G - 660, 60, 640, "#fff2a8", opacity=0.6)
    in_bed(c, MISHI, "sad", sit_up=True, pose="open")


@BOOK.page()
def _7(c):
    bedroom(c)
    info = in_bed(c, MISHI, "calm")
    figure(c, MAMA, 1300, info["top"] + 20, 0.9, "sit_hold", "happy", facing="left")


@BOOK.page()
def _8(c):
    bedroom(c, lamp=True)
    in_bed(c, MISHI, "happy", x=1150)
    figure(c, MAMA, 540, G + 40, 0.95, "reach_left", "happy", facing="left")


@BOOK.page()
def _9(c):
    bedroom(c, lamp=True)
    in_bed(c, MISHI, "laugh", x=1150, sit_up=True, pose="open")
    hand = figure(c, MAMA, 1500, G + 40, 0.9, "reach_left", "happy", facing="left")["left_hand"]
    figure(c, BUNNY, hand[0], hand[1] + 40, 0.35, "stand", "happy")


@BOOK.page("high")
def _10(c):
    bedroom(c, lamp=True)
    c.path("M1450,560 L1880,480", stroke="#8a6a4a", stroke_width=26)
    bird(c, OWL, 1720, 520, 0.5, "perch", "happy")
    in_bed(c, MISHI, "surprised", x=900, sit_up=True, pose="stand")


@BOOK.page()
def _11(c):
    bedroom(c, lamp=True)
    props.stars(c, [(1500, 250), (1800, 500), (1600, 420)], 22)
    props.sparkles(c, [(1540, 300), (1760, 460)], 30)
    # He sits up with his eyes open and turns to the window, so he is plainly watching the stars.
    in_bed(c, MISHI, "happy", x=1000, sit_up=True, pose="hold", facing="right")


@BOOK.page()
def _12(c):
    bedroom(c, lamp=True)
    in_bed(c, MISHI, "sleepy", x=1000, sit_up=True, pose="hug", hold=bunny_in_arms)


@BOOK.page()
def _13(c):
    bedroom(c, lamp=True)
    in_bed(c, MISHI, "asleep", x=1000, pose="hug",
           extra=lambda info: figure(c, BUNNY, info["pillow"][0] + 200, info["top"] + 30, 0.3, "stand", "asleep"))
    props.zzz(c, 700, 620)


@BOOK.page()
def _14(c):
    bedroom(c, night=False)
    figure(c, MAMA, 1250, G + 40, 1.0, "open", "laugh", facing="left")
    figure(c, MISHI, 800, G + 40, 1.05, "run", "laugh", facing="right")
