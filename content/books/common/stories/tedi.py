"""Tedi and the Ballon."""

from talvani_art import palette as P, props, scenery
from talvani_art.bird import bird
from talvani_art.book import Book
from talvani_art.critters import butterfly
from talvani_art.figure import figure

BOOK = Book("Tedi and the Ballon")

TEDI = dict(fur=P.PEACH, skin="#f3c9a4", ears="human", hair=("short", "#f0cf70"), hat=("cap", P.LEAF),
            shirt=P.ORANGE, trousers=P.BLUE, shoes=P.RED)
GRANDPA = dict(fur=P.PEACH, skin="#f3c9a4", ears="human", hair=("bald", "#f2f2f2"), hat=("glasses", P.INK),
               shirt="#a88a6a", sleeve="#a88a6a", trousers="#7a7a98", adult=True, muzzle="#fbfbfb")
MAN = dict(fur=P.PEACH, skin="#e6b08a", ears="human", hair=("short", "#e8c860"), shirt=P.WHITE, sleeve=P.WHITE,
           bib="#5f86c8", trousers="#5f86c8", hat=("straw", "#f2d27a"), adult=True)
APPLES = [(-150, -420), (140, -440), (-60, -560), (60, -330), (-200, -330)]
KID = dict(fur=P.PEACH, skin="#c98e68", ears="human", hair=("pigtails", "#3a3038"), dress=P.TEAL, bow=P.YELLOW)
DUCK = dict(kind="duck", body=P.WHITE)
G = scenery.GROUND


def park(c, time="day"):
    scenery.outdoors(c, time)


def stick(c, hand, length=260, up=False):
    x, y = hand
    if up:
        c.line(x, y, x + 60, y - length, "#8a6a4a", 16)
    else:
        c.line(x, y, x + 20, y + length, "#8a6a4a", 16)


@BOOK.page()
def _1(c):
    park(c)
    props.tree(c, 1700, 1000, 1.0)
    props.flowers(c, 100, 700, 1000)
    g = figure(c, GRANDPA, 1100, G + 40, 1.0, "walk", "happy", facing="left")
    stick(c, g["right_hand"], 180)
    figure(c, TEDI, 800, G + 50, 1.0, "walk", "laugh")


@BOOK.page()
def _2(c):
    park(c)
    c.rect(1300, 880, 420, 220, P.PINK, rx=20, stroke=P.shade(P.PINK), stroke_width=6)
    for i, col in enumerate((P.BLUE, P.YELLOW, P.LEAF, P.LAVENDER, P.ORANGE)):
        props.balloon(c, 1340 + i * 90, 700 - (i % 2) * 60, (1500, 900), col, 70)
    figure(c, GRANDPA, 1100, G + 40, 1.0, "reach", "happy", facing="left")
    t = figure(c, TEDI, 700, G + 60, 1.0, "cheer", "laugh")
    props.balloon(c, 760, 340, t["right_hand"], P.RED, 120)


@BOOK.page()
def _3(c):
    park(c)
    t = figure(c, TEDI, 900, G + 40, 0.95, "run", "laugh")
    props.balloon(c, 620, 420, t["left_hand"], P.RED, 120)
    g = figure(c, GRANDPA, 1550, G + 20, 1.05, "stand", "happy", facing="left")
    stick(c, g["right_hand"], 150)


@BOOK.page()
def _4(c):
    park(c)
    for y in (500, 640, 780):
        c.path(f"M100,{y} q200,-60 400,0 t400,0", stroke="#ffffff", stroke_width=12, opacity=0.8, stroke_linecap="round")
    t = figure(c, TEDI, 800, G + 40, 1.2, "reach", "surprised")
    props.balloon(c, 1350, 480, (1200, 860), P.RED, 120)


@BOOK.page("high")
def _5(c):
    park(c)
    props.balloon(c, 1450, 400, (1380, 640), P.RED, 100)
    props.motion_marks(c, 1450, 540, 50)
    figure(c, TEDI, 700, G + 40, 1.1, "cheer", "surprised")


@BOOK.page()
def _6(c):
    park(c)
    props.pond(c, 1024, 1180, 700, 170, lily=False)
    bird(c, DUCK, 820, 1180, 0.7, "swim", "surprised")
    bird(c, DUCK, 1230, 1200, 0.7, "swim", "surprised", flip=True)
    props.balloon(c, 1024, 700, (990, 820), P.RED, 110)


@BOOK.page()
def _7(c):
    park(c)
    props.flowers(c, 300, 1800, 1180, step=60, scale=1.8)
    props.balloon(c, 1000, 800, (970, 900), P.RED, 110)
    butterfly(c, 1300, 580, 1.0, P.YELLOW, -10)


@BOOK.page()
def _8(c):
    park(c)
    props.balloon(c, 1650, 420, (1600, 560), P.RED, 80)
    g = figure(c, GRANDPA, 900, G + 40, 1.05, "kneel_reach", "happy")
    figure(c, TEDI, 640, G + 60, 1.0, "stand", "sad")


@BOOK.page("high")
def _9(c):
    park(c)
    props.slide(c, 1300, G, 1.2)
    props.balloon(c, 900, 520, (880, 640), P.RED, 100)
    figure(c, KID, 400, G + 40, 0.9, "point", "laugh")
    figure(c, dict(KID, dress=None, shirt=P.YELLOW, hair=("spiky", "#8a5a3c"), skin="#f3c9a4"), 620, G + 60, 0.9,
           "point", "laugh")


@BOOK.page("high")
def _10(c):
    park(c)
    props.tree(c, 1024, G + 20, 1.6)
    props.balloon(c, 1200, 470, (1180, 720), P.RED, 90)


@BOOK.page("high")
def _11(c):
    park(c)
    props.tree(c, 1024, G + 20, 1.6)
    props.balloon(c, 1200, 470, (1180, 720), P.RED, 90)
    figure(c, TEDI, 700, G - 30, 0.9, "jump", "worried")
    g = figure(c, GRANDPA, 1400, G + 40, 0.9, "reach", "happy", facing="left")
    stick(c, g["right_hand"], 250, up=True)


# Mid focus keeps the whole ladder in view, feet and all.
@BOOK.page()
def _12(c):
    park(c)
    props.tree(c, 1024, G + 20, 1.6, fruit="#ef5f5f", fruits=APPLES)
    props.balloon(c, 1200, 470, (1180, 720), P.RED, 90)
    steps = props.ladder(c, (1560, G + 20), (1330, 520), 170, 9)
    figure(c, MAN, steps[3][0], steps[3][1] + 6, 0.72, "reach_left", "happy", facing="left")
    props.fruit_basket(c, 1820, G + 30, scale=0.9)


@BOOK.page()
def _13(c):
    park(c)
    props.tree(c, 1700, G - 20, 1.0)
    props.fruit_basket(c, 1460, G + 50, scale=0.9)
    m = figure(c, MAN, 1130, G + 40, 1.0, "reach_left", "happy", facing="left")
    t = figure(c, TEDI, 700, G + 60, 1.05, "cheer", "laugh")
    props.balloon(c, 860, 420, t["right_hand"], P.RED, 110)
    c.path(f"M{m['left_hand'][0]:.0f},{m['left_hand'][1]:.0f} Q{(m['left_hand'][0] + 860) / 2:.0f},{m['left_hand'][1] - 120:.0f} 855,560",
           stroke="#8a7a8a", stroke_width=4)


@BOOK.page()
def _14(c):
    park(c, "sunset")
    g = figure(c, GRANDPA, 1200, G + 40, 1.0, "walk", "happy", facing="left")
    stick(c, g["right_hand"], 180)
    t = figure(c, TEDI, 880, G + 60, 1.0, "walk", "laugh")
    props.balloon(c, 720, 400, t["left_hand"], P.RED, 110)
