"""Kate arrives in a new neighborhood."""

from talvani_art import palette as P, props, scenery, town
from talvani_art.book import Book
from talvani_art.figure import figure

BOOK = Book("Kate arrives in a new neighborhood")

KATE = dict(fur=P.PEACH, skin="#f7d2b4", ears="human", hair=("braid", "#d9643a"), bow=P.LEAF, freckles="#c8875a",
            shirt="#6cbf73", sleeve="#6cbf73", trousers="#5d86c8", shoes=P.RED)
DAD = dict(fur=P.PEACH, skin="#f0c4a0", ears="human", hair=("short", "#7a4e32"), beard="#7a4e32", shirt="#e07a6a",
           checks="#fff4dc", sleeve="#e07a6a", trousers="#6a6a88", shoes="#7a5a48", adult=True)
ROSE = dict(fur=P.PEACH, skin="#f3d2bc", ears="human", hair=("bun", "#f4f1ee"), dress="#f4a7c3", sleeve="#f4a7c3",
            shoes=P.LAVENDER, adult=True)
BAKER = dict(fur=P.PEACH, skin="#f3c9a4", ears="human", hair=("short", "#5a4038"), hat=("baker", P.WHITE),
             shirt="#f5e6d0", sleeve=P.WHITE, apron=P.WHITE, trousers="#8a8aa0", shoes="#6a5a58", adult=True,
             girth=1.3)
BEN = dict(fur=P.PEACH, skin="#a8704e", ears="human", hair=("short", "#2e2628"), hat=("glasses", P.INK), shirt=P.RED,
           stripes=P.WHITE, sleeve=P.RED, trousers="#6a7fa8", shoes=P.BLUE)
# Children of the park, each dressed apart so the crowd does not look like copies.
KIDS = (
    dict(fur=P.PEACH, skin="#c98e68", ears="human", hair=("pigtails", "#3a3038"), dress=P.YELLOW, bow=P.PINK),
    dict(fur=P.PEACH, skin="#f3c9a4", ears="human", hair=("spiky", "#f0cf70"), shirt=P.BLUE, trousers="#6a6a88"),
    dict(fur=P.PEACH, skin="#e6b08a", ears="human", hair=("curly", "#5a3a2a"), shirt=P.ORANGE, trousers=P.TEAL),
    dict(fur=P.PEACH, skin="#8a5a40", ears="human", hair=("long", "#2e2628"), dress=P.LAVENDER),
)
G = scenery.GROUND
BLUE_HOUSE = dict(wall="#a8cdf0", roof="#8a86b8")
ROSE_HOUSE = dict(wall=P.CREAM, roof=P.LEAF_DARK, door_colour=P.RED)
BEN_HOUSE = dict(wall="#fbe7c6", roof=P.RED, door_colour=P.TEAL)


def street_scene(c, time="day"):
    scenery.sky(c, time)
    town.street(c, 1040)


def rose_garden(c, x0, x1, y=1040):
    """Mrs. Rose's front garden: red and pink flowers behind a low fence."""
    props.flowers(c, x0 + 40, x1 - 40, y - 20, colours=(P.RED, P.PINK, P.ROSE), step=70, scale=1.3)
    props.fence(c, x0, x1, y + 30, 150)


def park(c, time="day", gate=False):
    scenery.outdoors(c, time, horizon=820)
    if gate:
        props.fence(c, 0, 2048, 930, 140, gate=200, gate_open=True)


def bedroom(c, night=False, unpacked=False):
    scenery.room(c, wall="#e6f0e0", night=night)
    props.window(c, 1380, 200, 400, 360, night=night, curtains=P.PINK if unpacked else None)
    if not unpacked:
        town.cardboard_box(c, 1700, G - 10, 240, 190)
        town.cardboard_box(c, 1840, G + 40, 200, 160, open_top=True)


def sandbox_close(c):
    park(c)
    props.tree(c, 1900, 960, 0.8)
    town.sandbox(c, 1024, 1330, 1900, 480)


@BOOK.page()
def _1(c):
    street_scene(c)
    town.home(c, 1680, 1050, 1.15, **BLUE_HOUSE)
    # Kate peeks round the front of the truck, half hidden by it.
    figure(c, KATE, 850, 1120, 0.75, "shy", "shy", facing="right")
    town.moving_truck(c, 500, 1200, 0.85)
    d = figure(c, DAD, 1280, 1190, 0.9, "reach", "happy", facing="right")
    town.cardboard_box(c, d["left_hand"][0] + 10, d["left_hand"][1] + 60, 150, 120)


@BOOK.page()
def _2(c):
    bedroom(c)
    k = figure(c, KATE, 900, G + 30, 1.2, "hold", "sad", facing="front")
    town.cardboard_box(c, k["chest"][0], k["chest"][1] + 150, 240, 180)


@BOOK.page()
def _3(c):
    bedroom(c)
    # Side by side, close enough to hug, with both faces clear of each other.
    # Dad stands a head taller and puts his arm round her shoulders; she leans in to him.
    figure(c, DAD, 1120, G + 40, 1.05, "reach_left", "calm", facing="left")
    figure(c, KATE, 900, G + 50, 1.0, "reach", "shy", facing="right")
    props.heart(c, 990, 200, 44)
    props.heart(c, 1330, 260, 30)


@BOOK.page()
def _4(c):
    street_scene(c)
    town.home(c, 250, 1040, 1.0, **BLUE_HOUSE)
    town.home(c, 1500, 1040, 1.1, **ROSE_HOUSE)
    r = figure(c, ROSE, 1480, 1030, 0.85, "wave", "happy", facing="left")
    can = r["left_hand"]
    # The can is held out to the left so its spout waters the flowers, not Mrs. Rose.
    with c.at(can[0] - 40, can[1] + 80, 1.0, flip=True):
        props.watering_can(c, 0, 0, P.BLUE)
    rose_garden(c, 1000, 2048)
    figure(c, DAD, 560, 1210, 0.9, "wave", "happy")
    figure(c, KATE, 800, 1220, 0.8, "stand", "shy")


@BOOK.page()
def _5(c):
    street_scene(c)
    town.home(c, 500, 1040, 1.1, **ROSE_HOUSE)
    r = figure(c, ROSE, 760, 1060, 1.0, "reach", "happy", facing="right")
    rose_garden(c, 0, 1040)
    hand = r["right_hand"]
    props.flower(c, hand[0] + 10, hand[1] + 70, P.YELLOW, 1.6)
    figure(c, KATE, 1280, 1230, 1.05, "hold", "shy", facing="left")


@BOOK.page()
def _6(c):
    street_scene(c)
    spot = town.bakery(c, 800, 1060, 1.05)
    b = figure(c, BAKER, spot["door"][0] - 10, 1140, 0.9, "reach", "laugh", facing="right")
    town.cookie(c, b["right_hand"][0] + 30, b["right_hand"][1] - 10, 44)
    figure(c, KATE, 1380, 1200, 0.85, "hold", "happy", facing="left")
    figure(c, DAD, 1680, 1190, 0.85, "stand", "happy", facing="left")


@BOOK.page()
def _7(c):
    park(c, gate=True)
    town.swings(c, 1000, 900, 0.8)
    props.slide(c, 1650, 900, 0.75, P.YELLOW)
    town.sandbox(c, 1250, 1180, 800, 200)
    town.sand_castle(c, 1250, 1090, 0.4, "tall")
    figure(c, KIDS[0], 1000, 830, 0.55, "sit_wave", "laugh")
    figure(c, KIDS[1], 1800, 870, 0.55, "cheer", "laugh")
    figure(c, KIDS[2], 1050, 1120, 0.55, "kneel_reach", "happy")
    figure(c, DAD, 400, 1210, 0.85, "walk", "happy")
    figure(c, KATE, 620, 1220, 0.75, "walk", "surprised")


@BOOK.page()
def _8(c):
    park(c)
    town.sandbox(c, 1450, 1150, 900, 220)
    town.sand_castle(c, 1400, 1070, 0.5, "falling")
    figure(c, BEN, 1650, 1080, 0.6, "kneel_reach", "worried", facing="left")
    figure(c, KIDS[3], 1200, 860, 0.5, "stand", "happy")
    props.tree(c, 330, 1150, 1.2)
    figure(c, KATE, 720, 1210, 1.05, "shy", "shy", facing="right")


@BOOK.page()
def _9(c):
    sandbox_close(c)
    town.sand_castle(c, 1150, 1220, 1.3, "falling")
    figure(c, BEN, 700, 1230, 1.15, "kneel_reach", "sad", facing="right")


@BOOK.page()
def _10(c):
    sandbox_close(c)
    town.sand_castle(c, 1250, 1220, 1.0, "falling")
    figure(c, BEN, 1620, 1230, 1.0, "kneel", "surprised", facing="left")
    figure(c, KATE, 620, 1210, 1.1, "wave", "happy", facing="right")


@BOOK.page()
def _11(c):
    park(c)
    town.home(c, 1650, 800, 0.75, **BEN_HOUSE)
    props.fence(c, 1100, 2048, 860, 120)
    props.tree(c, 250, 900, 0.8)
    town.sandbox(c, 1024, 1330, 1900, 480)
    town.sand_castle(c, 1300, 1200, 0.9, "falling")
    figure(c, KATE, 450, 1230, 1.0, "kneel", "happy", facing="right")
    figure(c, BEN, 850, 1230, 1.0, "point", "laugh", facing="right")


@BOOK.page()
def _12(c):
    sandbox_close(c)
    figure(c, BEN, 600, 1240, 1.0, "kneel_reach", "happy", facing="right")
    town.sand_castle(c, 1020, 1220, 1.0, "tall")
    k = figure(c, KATE, 1520, 1240, 1.0, "kneel_hold", "happy", facing="left")
    town.bucket(c, k["left_hand"][0] - 10, k["left_hand"][1] + 40, 0.9, P.RED, -50, pour_to=(1270, 1200))


@BOOK.page()
def _13(c):
    sandbox_close(c)
    town.sand_castle(c, 1024, 1200, 1.1, "big")
    figure(c, KATE, 380, 1240, 1.0, "sit_wave", "proud", facing="right")
    figure(c, BEN, 1680, 1240, 1.0, "sit_wave", "proud", facing="left")


@BOOK.page()
def _14(c):
    sandbox_close(c)
    town.sand_castle(c, 1024, 1150, 0.95, "big")
    figure(c, KIDS[0], 330, 1060, 0.75, "kneel_reach", "laugh")
    figure(c, KIDS[1], 1720, 1060, 0.75, "kneel", "laugh", facing="left")
    figure(c, KATE, 560, 1250, 0.85, "kneel_reach", "laugh")
    figure(c, BEN, 1480, 1250, 0.85, "kneel", "laugh", facing="left")
    figure(c, KIDS[2], 820, 1290, 0.8, "kneel_hold", "happy")
    figure(c, KIDS[3], 1230, 1290, 0.8, "clap", "laugh", facing="left")
    town.bucket(c, 1850, 1270, 0.7, P.BLUE)


@BOOK.page()
def _15(c):
    street_scene(c, "sunset")
    town.bakery(c, 430, 1050, 0.8)
    figure(c, BAKER, 430 + 230 * 0.8, 1110, 0.72, "wave", "happy")
    town.home(c, 1700, 1040, 0.95, **ROSE_HOUSE)
    figure(c, ROSE, 1520, 1030, 0.75, "wave", "happy", facing="left")
    rose_garden(c, 1260, 2048)
    figure(c, DAD, 900, 1210, 0.85, "walk", "happy")
    figure(c, KATE, 1120, 1220, 0.8, "wave", "laugh")
    scenery.night_tint(c, 0.06)


@BOOK.page()
def _16(c):
    bedroom(c, night=True, unpacked=True)
    info = props.bed(c, 900, G + 80, 900)
    with c.at(info["pillow"][0] + 30, info["pillow"][1] + 20, 0.9, rotate=-80):
        figure(c, KATE, 0, 300, 1.0, "hold", "sleepy")
    props.blanket(c, info, P.LEAF)
    c.rect(1420, G - 160, 200, 180, P.WOOD, rx=14, stroke=P.shade(P.WOOD), stroke_width=6)
    town.flower_glass(c, 1520, G - 160, 1.1)
