"""Who Is Better."""

from talvani_art import palette as P, props, scenery
from talvani_art.animal import animal
from talvani_art.bird import bird
from talvani_art.book import Book
from talvani_art.figure import figure

BOOK = Book("Who Is Better")

RABBIT = dict(fur="#c4c0cc", belly=P.WHITE, ears="rabbit", tail="puff", nose=P.ROSE)
TURTLE = dict(fur="#9fd88a", shell="#c69468", leg=30, head=70, leg_width=36)
BIRD = dict(body=P.YELLOW, wing=P.ORANGE)
MONKEY = dict(fur="#a87a58", belly="#ecd2b0", ears="monkey", inner_ear="#ecd2b0", muzzle="#ecd2b0", tail="curl",
              nose="#6b4a4a")
ELEPHANT = dict(fur="#b8bccc", ears="elephant", trunk=True, size=1.9, leg=90, leg_width=70, head=120)
OWL = dict(kind="owl", body="#b98a63", belly="#ecd2b0")
G = scenery.GROUND
RIVER = (1060, 1300)


def forest(c, time="day", river=True, island=False):
    scenery.outdoors(c, time, horizon=820)
    for x, s in ((120, 0.9), (1900, 1.0)):
        props.tree(c, x, 960, s, crown=P.LEAF_DARK)
    if river:
        scenery.river(c, 1250, 1480, island=(1500, 1330) if island else None)


def apple_island(c, bank=False, apple="tree"):
    scenery.outdoors(c, horizon=760)
    scenery.river(c, 900, 1400, island=(1300, 1120))
    if bank:
        # The near bank on the left, so the animals stand on grass at the water's edge.
        c.path("M0,880 C300,870 560,880 700,920 C800,1000 820,1200 900,1536 L0,1536 Z", fill=P.GRASS)
        c.path("M700,920 C800,1000 820,1200 900,1536", stroke="#e8d29a", stroke_width=18)
    props.tree(c, 1300, 1110, 0.9, fruit="#ef5f5f", fruits=[(60, -380)] if apple == "tree" else [])


def muddy_water(c, x, y, w):
    """Brown water stirred up round someone wading, with the river's surface over their legs."""
    c.ellipse(x, y + 80, w / 2, 120, "#7fbfe6")
    c.ellipse(x, y + 70, w * 0.44, 96, "#8a6040", opacity=0.92)
    c.ellipse(x - w * 0.08, y + 40, w * 0.28, 40, "#a57a55")
    for bx, by, r in ((-0.3, 10, 16), (0.28, 20, 12), (0.34, 0, 9), (-0.16, 60, 10), (0.1, 70, 13)):
        c.circle(x + bx * w, y + by, r, "#c9a07a", stroke="#6e4a30", stroke_width=4)
    props.waves(c, x - w * 0.4, x + w * 0.4, y + 170, amp=12)


def apple_slices(c, x, y):
    """The big red apple cut for six, on a leaf."""
    c.ellipse(x, y, 250, 60, P.LEAF_DARK, stroke=P.shade(P.LEAF_DARK), stroke_width=6)
    for dx in (-170, -95, 95, 170):
        c.path(f"M{x + dx - 40},{y - 16} A40,40 0 0 0 {x + dx + 40},{y - 16} Z", fill="#fff4dc",
               stroke="#ef5f5f", stroke_width=10, stroke_linejoin="round")
        c.circle(x + dx, y - 2, 6, P.INK)
    props.apple(c, x, y - 50, 1.4)


def line_up(c, expressions=None, skip=(), y=G, scale=0.75):
    e = expressions or {}
    if "elephant" not in skip:
        animal(c, ELEPHANT, 330, y, scale * 0.75, "stand", e.get("elephant", "happy"))
    if "monkey" not in skip:
        figure(c, MONKEY, 720, y, scale * 0.8, "stand", e.get("monkey", "happy"))
    if "owl" not in skip:
        bird(c, OWL, 960, y, scale * 0.8, "perch", e.get("owl", "happy"))
    if "turtle" not in skip:
        animal(c, TURTLE, 1200, y, scale, "stand", e.get("turtle", "happy"))
    if "bird" not in skip:
        bird(c, BIRD, 1450, y, scale * 0.7, "perch", e.get("bird", "happy"), flip=True)
    if "rabbit" not in skip:
        figure(c, RABBIT, 1720, y, scale, "stand", e.get("rabbit", "happy"), facing="left")


@BOOK.page()
def _1(c):
    forest(c)
    animal(c, ELEPHANT, 320, G, 0.95, "stand", "laugh")
    figure(c, MONKEY, 850, G - 20, 0.65, "dance", "laugh")
    bird(c, OWL, 1070, G, 0.6)
    animal(c, TURTLE, 1300, G, 0.75, "walk", "laugh")
    bird(c, BIRD, 1450, 620, 0.55, "fly", "laugh")
    figure(c, RABBIT, 1680, G - 40, 0.8, "jump", "laugh", facing="left")


@BOOK.page()
def _2(c):
    forest(c, river=False)
    top = props.rock(c, 1024, G - 20, 1.3)
    figure(c, RABBIT, 1024, top[1] + 10, 0.95, "wave", "proud")
    animal(c, TURTLE, 420, G + 60, 0.7, "stand", "surprised")
    figure(c, MONKEY, 1600, G + 60, 0.7, "stand", "surprised", facing="left")


@BOOK.page()
def _3(c):
    forest(c)
    animal(c, TURTLE, 620, G, 1.0, "stand", "worried")
    props.question(c, 740, 800, 150)
    figure(c, RABBIT, 1300, G, 1.1, "think", "proud", facing="left")


@BOOK.page()
def _4(c):
    forest(c)
    props.tree(c, 1024, G - 30, 1.1)
    figure(c, RABBIT, 1450, G + 20, 0.95, "run", "laugh")
    props.speed_lines(c, 1280, G - 260, 260, 4)


@BOOK.page("high")
def _5(c):
    forest(c)
    bird(c, BIRD, 1100, 420, 0.9, "fly", "laugh")
    props.speed_lines(c, 880, 320, 200)
    figure(c, RABBIT, 500, G, 0.85, "stand", "surprised")


@BOOK.page("high")
def _6(c):
    forest(c)
    info = props.tree(c, 1024, G - 60, 1.4)
    figure(c, MONKEY, 1024, info["top"][1] + 260, 0.5, "wave", "laugh")
    figure(c, RABBIT, 400, G + 60, 0.75, "stand", "surprised")
    animal(c, TURTLE, 1600, G + 60, 0.7, "stand", "surprised", flip=True)


@BOOK.page()
def _7(c):
    forest(c)
    props.log(c, 1230, 620, 1.3, angle=-8)
    animal(c, ELEPHANT, 1024, G, 1.0, "stand", "proud")
    figure(c, RABBIT, 380, G + 40, 0.7, "stand", "surprised")
    figure(c, MONKEY, 1750, G + 40, 0.7, "stand", "surprised", facing="left")


@BOOK.page()
def _8(c):
    forest(c)
    props.tree(c, 1200, G - 20, 1.3)
    c.path("M1250,820 L1650,780", stroke="#b98560", stroke_width=40, stroke_linecap="round")
    bird(c, OWL, 1520, 800, 0.8, "flap", "happy")
    figure(c, RABBIT, 500, G + 40, 0.8, "stand", "happy")


@BOOK.page()
def _9(c):
    forest(c)
    animal(c, ELEPHANT, 330, G, 0.95, "stand", "angry")
    figure(c, MONKEY, 880, G, 0.65, "cheer", "angry")
    bird(c, BIRD, 1060, 650, 0.55, "fly", "angry", flip=True)
    figure(c, RABBIT, 1320, G, 0.8, "hips", "angry", facing="left")
    animal(c, TURTLE, 1830, G + 20, 0.55, "stand", "calm", flip=True)


@BOOK.page()
def _10(c):
    forest(c)
    props.tree(c, 300, G - 20, 1.2)
    c.path("M340,800 L700,780", stroke="#b98560", stroke_width=40, stroke_linecap="round")
    bird(c, OWL, 600, 780, 0.7, "flap", "happy")
    figure(c, RABBIT, 1100, G, 0.7, "stand", "happy", facing="left")
    figure(c, MONKEY, 1400, G, 0.7, "stand", "happy", facing="left")
    animal(c, TURTLE, 1700, G, 0.6, "stand", "happy", flip=True)


@BOOK.page()
def _11(c):
    apple_island(c, bank=True)
    back = animal(c, ELEPHANT, 250, 1000, 0.62, "stand", "surprised")["back"]
    bird(c, OWL, back[0] - 30, back[1] + 12, 0.42, "perch", "surprised")
    figure(c, RABBIT, 110, G + 60, 0.78, "point", "surprised")
    figure(c, MONKEY, 570, G + 50, 0.78, "point", "surprised")
    animal(c, TURTLE, 760, G + 80, 0.55, "stand", "surprised")
    bird(c, BIRD, 640, 720, 0.45, "fly", "surprised")


@BOOK.page()
def _12(c):
    apple_island(c, bank=True)
    figure(c, RABBIT, 560, G + 30, 1.15, "stand", "sad")


@BOOK.page()
def _13(c):
    apple_island(c, bank=True)
    bird(c, BIRD, 1360, 765, 0.6, "flap", "worried")
    props.motion_marks(c, 1200, 640, 60)
    figure(c, RABBIT, 380, G + 30, 0.95, "stand", "worried")


@BOOK.page()
def _14(c):
    apple_island(c, bank=True)
    props.tree(c, 240, 1000, 1.0, crown=P.LEAF_DARK)
    c.path("M330,700 Q520,660 720,676", stroke="#b98560", stroke_width=44, stroke_linecap="round")
    figure(c, MONKEY, 680, 672, 0.62, "reach", "worried")
    props.question(c, 900, 560, 140)


@BOOK.page("low")
def _15(c):
    apple_island(c, bank=True)
    animal(c, ELEPHANT, 1050, 1250, 0.9, "stand", "worried", flip=True, tilt=-6)
    muddy_water(c, 1030, 1120, 640)


@BOOK.page()
def _16(c):
    forest(c)
    props.tree(c, 1100, G - 20, 1.3)
    c.path("M1150,800 L1500,780", stroke="#b98560", stroke_width=40, stroke_linecap="round")
    bird(c, OWL, 1400, 780, 0.8, "perch", "calm")
    props.question(c, 1400, 330, 170)


@BOOK.page("low")
def _17(c):
    apple_island(c, bank=True)
    animal(c, TURTLE, 1000, 1200, 0.95, "swim", "happy")
    figure(c, RABBIT, 220, G + 20, 0.85, "stand", "surprised")
    figure(c, MONKEY, 520, G + 20, 0.85, "stand", "surprised")


@BOOK.page()
def _18(c):
    apple_island(c)
    animal(c, TURTLE, 1250, 1130, 0.7, "stand", "happy")
    props.question(c, 1150, 800, 100)


@BOOK.page()
def _19(c):
    apple_island(c, apple="fallen")
    bird(c, BIRD, 1420, 760, 0.45, "flap", "laugh", flip=True)
    props.motion_marks(c, 1354, 860, 50)
    props.apple(c, 1354, 960, 0.9)
    animal(c, TURTLE, 1200, 1135, 0.6, "stand", "surprised")


@BOOK.page("low")
def _20(c):
    scenery.outdoors(c, horizon=760)
    scenery.river(c, 900, 1400)
    mouth = animal(c, TURTLE, 1000, 1160, 0.9, "swim", "happy")["mouth"]
    props.apple(c, mouth[0] + 40, mouth[1] + 10, 1.0)


@BOOK.page("low")
def _21(c):
    scenery.outdoors(c, horizon=760)
    scenery.river(c, 900, 1400)
    for y in (980, 1080, 1260):
        props.waves(c, 200, 1900, y, amp=30)
    mouth = animal(c, TURTLE, 1100, 1180, 0.9, "swim", "cry")["mouth"]
    props.apple(c, mouth[0] + 36, mouth[1] + 10, 0.8)


@BOOK.page()
def _22(c):
    scenery.outdoors(c, horizon=760)
    scenery.river(c, 1000, 1400)
    animal(c, ELEPHANT, 500, 1040, 0.75, "stand", "happy")
    c.path("M820,760 C1000,820 1150,1000 1250,1120", stroke=P.shade("#b8bccc"), stroke_width=58, stroke_linecap="round")
    c.path("M820,760 C1000,820 1150,1000 1250,1120", stroke="#b8bccc", stroke_width=46, stroke_linecap="round")
    animal(c, TURTLE, 1350, 1200, 0.8, "swim", "happy", flip=True)


@BOOK.page()
def _23(c):
    forest(c, river=False)
    props.bush(c, 1350, G + 60, 1.8, thorns=True)
    hand = figure(c, MONKEY, 930, G + 60, 1.0, "reach", "happy")["right_hand"]
    props.apple(c, hand[0] + 10, hand[1] - 30, 0.9)


@BOOK.page()
def _24(c):
    forest(c, river=False)
    back = animal(c, ELEPHANT, 290, G + 40, 0.8, "stand", "happy")["back"]
    bird(c, BIRD, back[0], back[1] + 10, 0.4, "perch", "happy")
    figure(c, MONKEY, 730, G + 60, 0.58, "stand", "happy")
    info = figure(c, RABBIT, 1040, G + 40, 0.95, "hold", "worried")
    props.apple(c, 1040, info["chest"][1] + 40, 1.0)
    animal(c, TURTLE, 1380, G + 60, 0.6, "stand", "happy")
    bird(c, OWL, 1720, G + 60, 0.75, "perch", "happy", flip=True)


@BOOK.page()
def _25(c):
    forest(c, river=False)
    bird(c, OWL, 250, G, 0.7, "flap", "laugh")
    animal(c, ELEPHANT, 800, G, 0.9, "stand", "proud", flip=True)
    figure(c, MONKEY, 1170, G, 0.6, "stand", "proud", facing="left")
    bird(c, BIRD, 1400, G, 0.5, "perch", "proud", flip=True)
    animal(c, TURTLE, 1700, G, 0.7, "stand", "proud", flip=True)


@BOOK.page()
def _26(c):
    forest(c, river=False)
    props.tree(c, 500, G - 60, 1.0)
    figure(c, RABBIT, 1200, G, 1.0, "run", "laugh")
    props.speed_lines(c, 1000, G - 300, 240, 4)


@BOOK.page()
def _27(c):
    forest(c, "sunset", river=False)
    animal(c, ELEPHANT, 330, G + 20, 0.8, "sit", "laugh")
    figure(c, MONKEY, 720, G + 40, 0.6, "sit", "laugh")
    apple_slices(c, 1024, G + 20)
    figure(c, RABBIT, 1320, G + 40, 0.7, "sit", "laugh", facing="left")
    bird(c, OWL, 1580, G + 30, 0.6, "perch", "laugh", flip=True)
    animal(c, TURTLE, 1820, G + 60, 0.55, "stand", "laugh", flip=True)
    bird(c, BIRD, 1024, 760, 0.45, "fly", "laugh")
