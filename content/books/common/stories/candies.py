"""Candies are bad for teeth."""

from talvani_art import palette as P, props, scenery
from talvani_art.book import Book
from talvani_art.figure import figure

BOOK = Book("Candies are bad for teeth")

NORA = dict(fur=P.PEACH, skin="#b98062", ears="human", hair=("curly", "#2e2628"), hat=("bow", P.YELLOW),
            dress=P.ORANGE, shoes=P.RED)
NORA_PJ = dict(NORA, dress=None, shirt="#f5c0d8", trousers="#f5c0d8", stripe=P.WHITE, shoes="#b98062")
MOM = dict(fur=P.PEACH, skin="#b98062", ears="human", hair=("short", "#6a4a3a"), dress=P.BLUE, sleeve=P.BLUE,
           adult=True, shoes="#6a7fa8")
DOCTOR = dict(fur=P.PEACH, skin="#f3d2b4", ears="human", hair=("bun", "#2e2628"), dress=P.WHITE, sleeve=P.WHITE,
              adult=True, shoes="#8fa8c8")
G = scenery.GROUND
SWEETS = (P.PINK, P.YELLOW, P.TEAL, P.LAVENDER, P.ORANGE)


def kitchen(c):
    scenery.room(c, wall="#fff3d6", floor="#e9d3b0")
    props.window(c, 1450, 220, 380, 320, curtains=P.RED)
    c.rect(80, 300, 500, 220, P.WOOD, rx=16, stroke=P.shade(P.WOOD), stroke_width=6)


def jar(c, x, y, scale=1.0):
    with c.at(x, y, scale):
        c.rect(-110, -260, 220, 250, "#e6f4fb", rx=60, opacity=0.85, stroke="#b8d8e8", stroke_width=8)
        for i in range(9):
            props.candy(c, -60 + (i % 3) * 60, -60 - (i // 3) * 60, SWEETS[i % 5], 0.5, angle=i * 40)
        c.rect(-90, -300, 180, 50, P.RED, rx=18, stroke=P.shade(P.RED), stroke_width=6)


def bedroom(c, night=False):
    scenery.room(c, wall="#fde0ea", night=night)
    props.window(c, 1500, 200, 380, 320, night=night, curtains=P.YELLOW)


def dentist(c):
    scenery.room(c, wall="#e6f6f6", floor="#d8ecec")
    c.rect(1500, 300, 360, 280, P.WHITE, rx=20, stroke=P.shade(P.WHITE), stroke_width=6)
    props.tooth(c, 1680, 520, 0.8)


def chair(c, x, y):
    col = P.BLUE
    c.rect(x - 80, y - 200, 160, 200, "#c8d8e8", rx=20)
    c.path(f"M{x - 380},{y - 420} L{x - 300},{y - 180} L{x + 300},{y - 180} L{x + 300},{y - 260} L{x - 220},{y - 260} L{x - 280},{y - 440} Z",
           fill=col, stroke=P.shade(col), stroke_width=8, stroke_linejoin="round")
    c.circle(x + 200, y - 620, 70, "#fff6c0", stroke=P.shade("#fff6c0"), stroke_width=6)
    c.line(x + 200, y - 560, x + 260, y - 250, "#c8d8e8", 14)


@BOOK.page()
def _1(c):
    scenery.sky_only(c, clouds=False)
    for i, (x, y) in enumerate(((300, 300), (1700, 320), (500, 900), (1550, 850), (250, 620), (1800, 620), (1000, 250))):
        props.candy(c, x, y, SWEETS[i % 5], 1.2, angle=i * 25)
    c.rect(1200, 520, 240, 120, "#8a5a3c", rx=14, transform="rotate(-20 1300 580)")
    n = figure(c, NORA, 1000, G, 1.3, "reach", "laugh")
    props.lollipop(c, n["right_hand"][0], n["right_hand"][1] - 20, P.RED, 0.9)


@BOOK.page()
def _2(c):
    kitchen(c)
    figure(c, NORA, 760, G + 40, 1.0, "reach", "worried")
    m = figure(c, MOM, 1400, G + 40, 1.25, "reach_left", "happy", facing="left")
    props.table(c, 1024, G + 80, 900, 170)
    props.apple(c, m["left_hand"][0] - 10, m["left_hand"][1] - 36, 1.0)


@BOOK.page("low")
def _3(c):
    bedroom(c)
    props.bed(c, 900, G + 60, 900)
    figure(c, NORA, 1500, G + 100, 1.1, "kneel_reach", "shy", facing="left")
    jar(c, 1250, G + 120, 0.7)


@BOOK.page()
def _4(c):
    bedroom(c)
    info = props.bed(c, 1000, G + 60, 900)
    figure(c, NORA, 1000, info["top"] + 40, 0.95, "sit_hold", "laugh")
    for i in range(6):
        props.candy(c, 700 + i * 110, info["top"] + 60 + (i % 2) * 20, P.light(SWEETS[i % 5], 0.4), 0.6, angle=i * 30)


@BOOK.page()
def _5(c):
    bedroom(c, night=True)
    c.rect(200, 560, 300, 24, P.WOOD)
    c.rect(300, 460, 90, 100, P.TEAL, rx=12)
    props.toothbrush(c, 345, 440, P.LEAF, 0.6, angle=-80)
    info = props.bed(c, 1150, G + 60, 900)
    props.blanket(c, info)
    figure(c, NORA_PJ, 1650, G + 60, 1.0, "cheer", "sleepy", facing="left")


@BOOK.page()
def _6(c):
    scenery.outdoors(c, horizon=820)
    for x, y, k in ((180, 860, 1.0), (560, 820, 0.8), (1900, 800, 0.7)):
        props.tree(c, x, y, k)
    props.flowers(c, 60, 700, 1000, step=120)
    # The park bench keeps the wrappers of the candies she ate there.
    c.rect(130, 930, 560, 36, P.WOOD, rx=14, stroke=P.shade(P.WOOD), stroke_width=6)
    c.rect(130, 860, 560, 36, P.WOOD, rx=14, stroke=P.shade(P.WOOD), stroke_width=6)
    for lx in (200, 620):
        c.rect(lx, 960, 24, 120, P.shade(P.WOOD, 0.2), rx=10)
    for i, wx in enumerate((280, 400, 520)):
        props.candy(c, wx, 915, P.light(SWEETS[i], 0.35), 0.45, angle=i * 50)
    # The road and the bus, with Nora at its window.
    c.rect(0, 1130, 2048, 150, "#c8c0d0")
    bus, bx, by = P.YELLOW, 1300, G + 60
    c.rect(bx - 560, by - 640, 1140, 560, bus, rx=60, stroke=P.shade(bus), stroke_width=8)
    for wx in (bx - 500, bx - 130, bx + 240):
        c.rect(wx, by - 580, 300, 240, "#bfe3f5", rx=24, stroke=P.WHITE, stroke_width=10)
    n = figure(c, NORA, bx - 350, by - 200, 0.85, "sit_wave", "laugh")
    props.candy(c, n["right_hand"][0], n["right_hand"][1] - 20, P.PINK, 0.6)
    c.rect(bx - 560, by - 340, 1140, 260, bus, rx=30, stroke=P.shade(bus), stroke_width=8)
    c.rect(bx - 540, by - 280, 1100, 36, P.ORANGE, rx=18)
    # The paper bag of sweets rides on the window ledge beside her.
    c.rect(bx - 210, by - 420, 110, 90, "#e8c89a", rx=12, stroke=P.shade("#e8c89a"), stroke_width=6)
    props.candy(c, bx - 160, by - 430, P.TEAL, 0.45, angle=30)
    c.rect(bx + 560, by - 220, 30, 50, P.YELLOW, rx=10)
    for wx in (bx - 330, bx + 330):
        c.circle(wx, by - 70, 80, "#6a6270", stroke="#5a5260", stroke_width=6)
        c.circle(wx, by - 70, 34, "#d8d0dc")


@BOOK.page()
def _7(c):
    bedroom(c, night=True)
    props.window(c, 1500, 200, 380, 320, night=True, curtains=P.YELLOW)
    figure(c, NORA_PJ, 900, G + 40, 1.35, "think", "cry")
    # A sore little tooth says "Ouch!" without a word, so the picture suits every language.
    props.tooth(c, 1300, 640, 0.7, "cry", sore=True)
    props.motion_marks(c, 1130, 560, 50)


@BOOK.page()
def _8(c):
    bedroom(c, night=True)
    info = props.bed(c, 900, G + 60, 900)
    figure(c, NORA_PJ, 1200, info["top"] + 30, 0.9, "sit_hold", "sad")
    figure(c, MOM, 1470, G + 40, 0.95, "kneel_hug", "calm", facing="left")
    props.heart(c, 1340, 560, 36)


@BOOK.page()
def _9(c):
    dentist(c)
    chair(c, 700, G + 40)
    figure(c, DOCTOR, 1150, G + 40, 1.0, "wave", "laugh", facing="right")
    figure(c, MOM, 1550, G + 40, 0.95, "stand", "happy", facing="left")
    figure(c, NORA, 1780, G + 60, 0.9, "shy", "worried", facing="left")


@BOOK.page()
def _10(c):
    dentist(c)
    chair(c, 800, G + 40)
    figure(c, NORA, 650, G - 180, 0.8, "sit", "surprised")
    d = figure(c, DOCTOR, 1250, G + 40, 1.0, "reach", "happy", facing="left")
    c.line(d["right_hand"][0], d["right_hand"][1], d["right_hand"][0] - 140, d["right_hand"][1] - 90, "#c8d0d8", 10)
    c.circle(d["right_hand"][0] - 150, d["right_hand"][1] - 98, 22, "#e6f4fb", stroke="#c8d0d8", stroke_width=6)


@BOOK.page()
def _11(c):
    dentist(c)
    props.tooth(c, 1180, 880, 1.5)
    d = figure(c, DOCTOR, 1600, G + 40, 1.0, "point", "happy", facing="left")
    props.toothbrush(c, 1450, 560, P.TEAL, 1.2, angle=-30)
    figure(c, NORA, 500, G + 60, 1.0, "stand", "surprised")


@BOOK.page()
def _12(c):
    dentist(c)
    chair(c, 800, G + 40)
    figure(c, NORA, 650, G - 180, 0.8, "sit", "worried")
    figure(c, MOM, 350, G + 40, 0.95, "reach", "calm")
    figure(c, DOCTOR, 1300, G + 40, 1.0, "reach", "calm", facing="left")


@BOOK.page()
def _13(c):
    dentist(c)
    d = figure(c, DOCTOR, 1250, G + 40, 1.0, "reach_left", "happy", facing="left")
    figure(c, NORA, 750, G + 60, 1.1, "reach", "laugh")
    hand = d["left_hand"]
    props.toothbrush(c, hand[0], hand[1], P.LEAF, 0.9, angle=-10)


@BOOK.page()
def _14(c):
    kitchen(c)
    n = figure(c, NORA, 850, G + 60, 1.0, "reach", "proud")
    figure(c, MOM, 1400, G + 40, 1.25, "reach_left", "laugh", facing="left")
    hand = n["right_hand"]
    jar(c, hand[0] + 40, hand[1] + 90, 0.55)


@BOOK.page()
def _15(c):
    kitchen(c)
    # The table stands below her chin, so her face shows over the plate.
    figure(c, NORA, 1024, G - 10, 1.15, "sit_hold", "laugh")
    top = props.table(c, 1024, G + 80, 900, 150)
    c.ellipse(1024, top - 10, 220, 40, P.WHITE, stroke=P.shade(P.WHITE), stroke_width=6)
    props.apple(c, 930, top - 50, 0.8)
    props.carrot(c, 1060, top - 40, 0.8, angle=-80)
    for dx in (1150, 1200):
        c.path(f"M{dx},{top - 20} q-28,-40 0,-60 q28,20 0,60z", fill="#ef5f6f")


@BOOK.page()
def _16(c):
    scenery.room(c, wall="#e6f6f6", floor="#d8ecec")
    c.rect(1100, 420, 300, 380, "#e6f6ff", rx=150, stroke=P.shade(P.WHITE), stroke_width=8)
    c.rect(950, 820, 600, 120, P.WHITE, rx=40, stroke=P.shade(P.WHITE), stroke_width=6)
    c.rect(700, 1080, 420, 100, P.WOOD, rx=20, stroke=P.shade(P.WOOD), stroke_width=6)
    n = figure(c, NORA, 900, 1080, 1.0, "reach", "laugh")
    props.toothbrush(c, n["right_hand"][0] - 20, n["right_hand"][1] - 60, P.LEAF, 0.6, angle=-70)
    for dx, dy in ((-40, 0), (0, 20), (40, 0)):
        c.circle(n["head"][0] + 10 + dx, n["head"][1] + 70 + dy, 20, "#ffffff", stroke="#d8e8f0", stroke_width=3)


@BOOK.page()
def _17(c):
    kitchen(c)
    n = figure(c, NORA, 1024, G + 20, 1.15, "sit_wave", "happy")
    top = props.table(c, 1024, G + 80, 900, 170)
    props.candy(c, n["right_hand"][0], n["right_hand"][1] - 20, P.PINK, 0.7)
    props.toothbrush(c, 1350, top - 20, P.LEAF, 0.6)


@BOOK.page()
def _18(c):
    bedroom(c)
    figure(c, MOM, 1450, G, 1.25, "stand", "laugh", facing="left")
    n = figure(c, NORA, 900, G + 60, 1.4, "cheer", "laugh")
    props.sparkles(c, [(n["head"][0] - 200, n["head"][1] + 60), (n["head"][0] + 220, n["head"][1] + 20),
                       (n["head"][0] + 170, n["head"][1] + 160)], 50)
