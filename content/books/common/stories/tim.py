"""Tim is going to Kindergarten."""

from talvani_art import palette as P, props, scenery
from talvani_art.book import Book
from talvani_art.figure import figure, measure

BOOK = Book("Tim is going to Kindergarten")

TIM = dict(fur=P.PEACH, skin="#f3c9a4", ears="human", hair=("short", "#8a5a3c"), shirt=P.YELLOW,
           trousers=P.BLUE, shoes=P.RED)
TIM_PJ = dict(TIM, shirt="#b8d8f0", trousers="#b8d8f0", shoes="#f3c9a4", stripe=P.WHITE)
MOM = dict(fur=P.PEACH, skin="#f3c9a4", ears="human", hair=("long", "#8a5a3c"), dress=P.LEAF, adult=True,
           shoes=P.shade(P.LEAF))
ANNA = dict(fur=P.PEACH, skin="#f6d2b4", ears="human", hair=("curly", "#e0794a"), shirt=P.LAVENDER,
            sleeve=P.LAVENDER, trousers="#7f7fb8", adult=True, hat=("glasses", P.INK))
LILY = dict(fur=P.PEACH, skin="#f6d2b4", ears="human", hair=("pigtails", "#f2cf6a"), dress=P.PINK,
            shoes=P.LAVENDER, bow=P.PINK)
KIDS = [dict(fur=P.PEACH, skin=s, ears="human", hair=(h, hc), shirt=sh, trousers="#8fa0c8")
        for s, h, hc, sh in (("#d9a27a", "curly", "#3a3038", P.TEAL), ("#f3c9a4", "spiky", "#d8a050", P.ORANGE),
                             ("#b47a58", "short", "#3a3038", P.PINK))]
TEDDY = dict(fur=P.BROWN, belly="#e6c6a0", ears="bear", muzzle="#ecd2b0", nose="#6b4a4a")
G = scenery.GROUND


def with_mom(c, mom_x, side, expression, mom_expression="happy", y=G + 80, tim_facing="right"):
    """Tim stands at Mom's `side` with his hand in hers; he is placed where her hand reaches."""
    mom_pose, tim_pose, tim_hand = ("hand_left", "reach", "right_hand") if side == "left" else \
        ("hand_right", "reach_left", "left_hand")
    mom_hand = measure(MOM, mom_x, y, 1.2, mom_pose)[f"{side}_hand"]
    offset = measure(TIM, 0, y, 0.9, tim_pose)[tim_hand][0]
    figure(c, TIM, mom_hand[0] - offset, y, 0.9, tim_pose, expression, facing=tim_facing)
    figure(c, MOM, mom_x, y, 1.2, mom_pose, mom_expression, facing=side)


def teddy_in_arms(c, hands):
    # Small enough to sit under Tim's chin, so his face stays in view.
    x = (hands["left"][0] + hands["right"][0]) / 2
    figure(c, TEDDY, x + 70, hands["left"][1] + 80, 0.42, "stand", "calm")


def kindergarten(c):
    scenery.outdoors(c)
    c.rect(700, 560, 1100, 560, "#fde6c8", rx=30, stroke=P.shade("#fde6c8"), stroke_width=6)
    c.path("M640,590 L1250,330 L1860,590 Z", fill=P.ORANGE, stroke=P.shade(P.ORANGE), stroke_width=6)
    props.door(c, 1250, 1120, 280, 440, P.RED)
    for wx in (800, 1500):
        c.rect(wx, 700, 200, 170, "#bfe3f5", rx=16, stroke=P.WHITE, stroke_width=12)
    props.flowers(c, 720, 1100, 1160)
    props.flowers(c, 1420, 1820, 1160)


def playroom(c):
    scenery.room(c, wall="#fff0d8", floor="#f0d2a8")
    props.window(c, 180, 260, 380, 320, curtains=P.YELLOW)
    c.rect(1450, 500, 420, 300, P.WHITE, rx=20, stroke=P.shade(P.WHITE), stroke_width=6)
    for k, col in enumerate((P.RED, P.BLUE, P.YELLOW, P.LEAF)):
        c.circle(1530 + k * 90, 650, 34, col)


@BOOK.page()
def _1(c):
    scenery.room(c, wall="#e6f0fb")
    props.window(c, 250, 250, 420, 360)
    props.calendar(c, 1500, 380)
    figure(c, TIM_PJ, 1050, G, 1.35, "cheer", "laugh")


@BOOK.page()
def _2(c):
    scenery.room(c, wall="#e6f0fb")
    props.door(c, 1650, 1080, 300, 640, P.WOOD)
    # New red shoes on, the little backpack on his back, his hand in Mom's.
    props.backpack(c, 860, G - 150, P.LEAF, scale=1.1)
    with_mom(c, 1250, "left", "happy", y=G + 40)


@BOOK.page()
def _3(c):
    kindergarten(c)
    with_mom(c, 420, "right", "worried", tim_facing="left")


@BOOK.page()
def _4(c):
    kindergarten(c)
    figure(c, ANNA, 1250, G + 60, 1.15, "wave", "laugh", facing="left")
    with_mom(c, 380, "right", "shy")


@BOOK.page()
def _5(c):
    playroom(c)
    figure(c, TIM, 940, G + 20, 0.9, "hug", "calm", facing="left")
    figure(c, MOM, 700, G, 1.2, "reach", "calm")
    props.heart(c, 850, 560, 36)
    figure(c, ANNA, 1500, G, 1.15, "stand", "happy", facing="left")


@BOOK.page()
def _6(c):
    scenery.room(c, wall="#fff0d8", floor="#f0d2a8")
    # The room's corner: the side wall comes forward on the left, in shade, and he sits where
    # the two walls meet, away from the others' toys.
    side = P.shade("#fff0d8", 0.1)
    c.path("M0,0 L420,0 L420,1060 L0,1330 Z", fill=side)
    c.line(420, 0, 420, 1060, P.shade("#fff0d8", 0.2), 8)
    c.path("M0,1330 L420,1060", stroke=P.shade("#f0d2a8", 0.2), stroke_width=8)
    props.window(c, 800, 260, 380, 320, curtains=P.YELLOW)
    c.rect(1450, 500, 420, 300, P.WHITE, rx=20, stroke=P.shade(P.WHITE), stroke_width=6)
    for k, col in enumerate((P.RED, P.BLUE, P.YELLOW, P.LEAF)):
        c.circle(1530 + k * 90, 650, 34, col)
    props.ball(c, 1300, G + 60, 60, P.BLUE)
    props.blocks(c, 1550, G + 60, 2)
    figure(c, TIM, 470, G - 20, 1.1, "sit_hold", "sad", hold=teddy_in_arms)


@BOOK.page()
def _7(c):
    playroom(c)
    figure(c, TIM, 600, G + 40, 1.2, "sit_hold", "surprised", facing="right", hold=teddy_in_arms)
    info = figure(c, LILY, 1250, G + 40, 1.2, "reach_left", "happy", facing="left")
    hand = info["left_hand"]
    props.blocks(c, hand[0], hand[1] + 30, 2, 70)


@BOOK.page()
def _8(c):
    playroom(c)
    props.blocks(c, 1024, G + 40, 6, 95)
    figure(c, TIM, 700, G + 40, 1.25, "cheer", "laugh")
    figure(c, LILY, 1350, G + 40, 1.25, "cheer", "laugh", facing="left")


@BOOK.page()
def _9(c):
    playroom(c)
    props.rug(c, 1024, G + 20, 850, 150, P.LAVENDER)
    figure(c, ANNA, 1024, G - 60, 0.95, "clap", "laugh")
    for i, (who, x) in enumerate(((TIM, 500), (KIDS[0], 760), (KIDS[1], 1290), (KIDS[2], 1550))):
        figure(c, who, x, G + 60 + (i % 2) * 30, 0.95, "clap", "laugh")
    props.notes(c, 900, 460)


@BOOK.page()
def _10(c):
    playroom(c)
    # The little table stands below their chins, so both faces show over it.
    figure(c, TIM, 760, G + 20, 1.15, "sit_hold", "happy", facing="right")
    figure(c, LILY, 1290, G + 20, 1.15, "sit_hold", "happy", facing="left")
    top = props.table(c, 1024, G + 80, 900, 190)
    props.bowl(c, 860, top)
    props.bowl(c, 1190, top, P.PINK)


@BOOK.page()
def _11(c):
    scenery.outdoors(c)
    info = props.slide(c, 1000, G + 40, 1.25)
    figure(c, LILY, info["top"][0], info["top"][1] + 20, 0.75, "wave", "laugh")
    figure(c, TIM, info["mid"][0] + 40, info["mid"][1] + 60, 0.8, "sit_wave", "laugh", facing="right")


@BOOK.page()
def _12(c):
    kindergarten(c)
    figure(c, MOM, 1240, G + 40, 1.2, "open", "laugh", facing="left")
    figure(c, TIM, 880, G + 80, 0.95, "run", "laugh", facing="right")
    figure(c, LILY, 400, G + 90, 1.0, "wave", "happy")
    figure(c, ANNA, 200, G + 90, 1.15, "wave", "happy")
