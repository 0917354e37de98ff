"""The Flying Unicorns."""

from talvani_art import palette as P, props, scenery, skyland
from talvani_art.animal import animal
from talvani_art.bird import bird
from talvani_art.book import Book

BOOK = Book("The Flying Unicorns")

GOLD = "#f5c842"
LUNA = dict(fur="#dcc6f2", ears="horse", horn=GOLD, mane=["#f7a8c0", "#ef8fa6"], tail="horse", hooves="#b59ad6",
            wings=True, wing_size=0.5, size=0.7, leg=58, head=82)
MAMA = dict(fur=P.WHITE, ears="horse", horn=GOLD, mane=["#f7a8c0", "#ef8fa6", "#f9c0d4"], long_mane=1.3,
            tail="horse", hooves="#d8c8e8", wings=True, wing_size=1.25, size=1.15, leg=105, head=96, neck=True)
SUNNY = dict(fur="#aad6f2", ears="horse", horn=GOLD, mane=["#ffe17d", "#f8cf5a"], long_mane=0.7, tail="horse",
             hooves="#7fa8d0", wings=True, size=0.95, leg=85, head=88)
CHICK = dict(body="#ffe27a", wing="#f8cf5a")
MOTHER_BIRD = dict(body=P.BLUE)
G = scenery.GROUND


def chick(c, x, y, scale=0.28, pose="perch", expression="happy", flip=False):
    bird(c, CHICK, x, y, scale, pose, expression, flip)


def resting(who):
    """Wings folded small while a unicorn lies down."""
    return dict(who, wing_size=who.get("wing_size", 1.0) * 0.5)


def tall_tree(c, x, nest_chick=None):
    """The tall tree with the nest on its crown; returns where the nest sits."""
    props.tree(c, x, 1180, 1.45)
    spot = (x - 40, 1180 - 655 * 1.45)
    skyland.nest(c, spot[0], spot[1], 0.9, chick=nest_chick)
    return spot


def lake_land(c, time="day"):
    skyland.hilltop(c, time)
    props.pond(c, 1300, 1150, 560, 120, lily=False)


@BOOK.page()
def _1(c):
    skyland.hilltop(c)
    animal(c, MAMA, 560, G, 1.1, "stand", "happy")
    animal(c, SUNNY, 1170, G + 20, 1.0, "stand", "laugh")
    animal(c, LUNA, 1640, G + 40, 1.1, "stand", "happy", flip=True)


@BOOK.page("high")
def _2(c):
    skyland.hilltop(c, horizon=1020)
    skyland.rainbow_trail(c, [(-60, 820), (400, 420), (850, 520), (1100, 600), (1300, 470)])
    animal(c, MAMA, 1420, 560, 0.7, "fly", "laugh", tilt=-8)
    skyland.rainbow_trail(c, [(-60, 1040), (500, 700), (1000, 860)], width=20)
    animal(c, SUNNY, 1100, 860, 0.65, "fly", "laugh", tilt=-6)


@BOOK.page()
def _3(c):
    skyland.hilltop(c)
    animal(c, MAMA, 1700, 700, 0.35, "fly", "happy")
    animal(c, LUNA, 1000, G + 40, 1.4, "stand", "worried")
    # Sparkles point out how small her wings still are.
    props.sparkles(c, [(700, 880), (820, 780), (960, 860), (660, 1010)], 34)
    props.question(c, 1330, 600, 140)


@BOOK.page()
def _4(c):
    skyland.hilltop(c)
    animal(c, MAMA, 760, G + 20, 1.0, "stand", "calm", tilt=9)
    animal(c, LUNA, 1420, G + 40, 1.05, "stand", "surprised", flip=True, tilt=-8)
    props.question(c, 1520, 640, 140)


@BOOK.page()
def _5(c):
    skyland.hilltop(c)
    animal(c, LUNA, 1050, G + 40, 1.3, "run", "laugh")
    skyland.flap_marks(c, 880, 900, 80)
    props.speed_lines(c, 720, G - 200, 260, 3, colour="#ffffff")
    props.motion_marks(c, 1120, G + 60, 40)


@BOOK.page()
def _6(c):
    skyland.hilltop(c)
    c.path("M-40,1200 C60,640 420,600 720,1200 Z", fill=P.mix(P.GRASS, P.LEAF_DARK, 0.35))
    c.path("M360,560 C640,420 820,640 900,960", stroke="#ffffff", stroke_width=10, stroke_dasharray="4 28",
           stroke_linecap="round", opacity=0.9)
    for k, (fx, fy) in enumerate(((360, 1060), (480, 1000), (300, 980))):
        props.flower(c, fx, fy + 60, (P.PINK, P.YELLOW, P.LAVENDER)[k], 0.9)
    info = animal(c, resting(LUNA), 1150, G + 30, 1.45, "lie", "surprised")
    skyland.dizzy(c, info["head"][0], info["head"][1] - 150, 130)


@BOOK.page("high")
def _7(c):
    skyland.hilltop(c, horizon=960)
    skyland.loop_trail(c, 1250, 560, 300)
    animal(c, SUNNY, 1420, 420, 0.7, "fly", "laugh", tilt=-35)
    animal(c, LUNA, 560, 1160, 1.25, "stand", "surprised", tilt=-8)


@BOOK.page()
def _8(c):
    lake_land(c)
    animal(c, LUNA, 700, G - 30, 1.4, "sit", "cry")
    skyland.tear_drop(c, 960, 1010, 1130)


@BOOK.page()
def _9(c):
    skyland.hilltop(c)
    props.pond(c, 300, 1220, 420, 80, lily=False)
    tall_tree(c, 1700)
    chick(c, 1480, 1170, 0.4, "flap", "worried", flip=True)
    props.notes(c, 1300, 980, P.ORANGE)
    animal(c, LUNA, 620, G + 30, 1.3, "stand", "surprised")


@BOOK.page()
def _10(c):
    skyland.hilltop(c)
    spot = tall_tree(c, 1450)
    luna = animal(c, LUNA, 760, G + 20, 1.3, "stand", "happy", tilt=-12)
    chick(c, 1060, G + 30, 0.4, "perch", "worried", flip=True)
    hx, hy = luna["head"]
    c.path(f"M{hx + 90:.0f},{hy - 60:.0f} Q{spot[0] - 300},{spot[1] + 60} {spot[0] - 150},{spot[1] - 20}",
           stroke="#ffffff", stroke_width=8, stroke_dasharray="4 26", stroke_linecap="round", opacity=0.9)


@BOOK.page()
def _11(c):
    skyland.hilltop(c)
    info = animal(c, LUNA, 1024, G + 40, 1.45, "stand", "asleep")
    skyland.flap_marks(c, 880, 700, 90)
    chick(c, info["back"][0] + 20, info["back"][1] + 50, 0.4, "perch", "happy")


@BOOK.page()
def _12(c):
    skyland.hilltop(c)
    c.ellipse(1024, G + 40, 220, 30, "#000000", opacity=0.12)
    info = animal(c, LUNA, 1024, G - 120, 1.4, "fly", "surprised")
    chick(c, info["back"][0] + 20, info["back"][1] + 50, 0.4, "perch", "laugh")
    props.sparkles(c, [(820, 1080), (960, 1140), (1130, 1090), (1260, 1150), (900, 1010)], 36)


@BOOK.page("high")
def _13(c):
    skyland.open_sky(c)
    info = animal(c, LUNA, 1050, 720, 1.1, "fly", "laugh", tilt=-22)
    chick(c, info["back"][0] - 90, info["back"][1] + 70, 0.32, "flap", "laugh")
    props.speed_lines(c, 620, 900, 240, 3, colour="#ffffff")


@BOOK.page("high")
def _14(c):
    skyland.hilltop(c)
    spot = tall_tree(c, 1400, nest_chick=lambda: chick(c, 1340, 1180 - 655 * 1.45 - 30, 0.32, "flap", "laugh"))
    bird(c, MOTHER_BIRD, spot[0] + 150, spot[1] - 20, 0.5, "perch", "laugh", flip=True)
    props.notes(c, spot[0] + 300, spot[1] + 260, P.BLUE)
    animal(c, LUNA, 780, 640, 1.05, "fly", "happy")


@BOOK.page()
def _15(c):
    skyland.hilltop(c)
    props.pond(c, 1250, 1180, 620, 130, lily=False)
    for x, s in ((200, 0.8), (480, 0.65), (1950, 0.75)):
        props.tree(c, x, 1150, s)
    animal(c, LUNA, 1050, 700, 1.1, "fly", "laugh")
    skyland.wind(c, 400, 460, 300)


@BOOK.page("high")
def _16(c):
    skyland.open_sky(c)
    animal(c, LUNA, 1500, 520, 1.0, "fly", "laugh", flip=True)
    animal(c, MAMA, 620, 720, 0.8, "fly", "laugh", tilt=-16)
    animal(c, SUNNY, 900, 1000, 0.75, "fly", "laugh", tilt=-16)
    props.sparkles(c, [(1250, 300), (1700, 300), (1180, 600)], 34)


@BOOK.page("high")
def _17(c):
    skyland.open_sky(c)
    skyland.rainbow_trail(c, [(-60, 900), (400, 640), (800, 700), (1000, 730), (1200, 660)], 34)
    animal(c, MAMA, 1250, 600, 0.75, "fly", "laugh")
    animal(c, SUNNY, 820, 880, 0.7, "fly", "laugh")
    animal(c, LUNA, 1680, 880, 0.85, "fly", "laugh")


def pink_cloud(c, time, colour="#f9c6d8"):
    skyland.open_sky(c, time, clouds=False)
    skyland.cloud_bank(c, 1000, colour, 1.0)


@BOOK.page()
def _18(c):
    pink_cloud(c, "sunset")
    animal(c, resting(MAMA), 420, G, 1.0, "lie", "calm")
    animal(c, resting(SUNNY), 980, G + 20, 1.0, "lie", "happy")
    animal(c, resting(LUNA), 1440, G + 40, 1.05, "lie", "happy")


@BOOK.page()
def _19(c):
    pink_cloud(c, "night", "#d9a8c8")
    props.stars(c, [(200, 140), (500, 260), (820, 120), (1150, 220), (1420, 110), (300, 520)], 22)
    animal(c, resting(MAMA), 760, G, 1.25, "lie", "proud")
    animal(c, resting(LUNA), 1330, G + 40, 1.15, "lie", "happy", flip=True)
    props.heart(c, 1180, 520, 44)
