"""Popo and the rabbit."""

from talvani_art import palette as P, props, scenery
from talvani_art.animal import animal
from talvani_art.bird import bird
from talvani_art.book import Book
from talvani_art.critters import frog
from talvani_art.figure import figure

BOOK = Book("Popo and the rabbit")

POPO = dict(fur=P.PEACH, skin="#f3c9a4", ears="human", hair=("short", "#3a3038"), dress=P.RED, shoes=P.YELLOW)
FLUFFY = dict(fur=P.WHITE, belly=P.WHITE, ears="rabbit", tail="puff", nose=P.ROSE, leg=40, head=80, size=0.8)
BLUEBIRD = dict(body=P.BLUE)
G = scenery.GROUND


def garden(c, time="day"):
    scenery.outdoors(c, time)
    props.flowers(c, 60, 500, 1330, scale=0.8)


def fluffy_in_arms(expression="happy", side=1, carrot=False):
    """Fluffy sits on Popo's forearms at her chest, beside her face rather than in front of it."""

    def draw(c, hands):
        hx = (hands["left"][0] + hands["right"][0]) / 2
        hy = max(hands["left"][1], hands["right"][1])
        x = hx + side * 80
        head = animal(c, FLUFFY, x, hy + 55, 0.6, "sit", expression, flip=side < 0, ground="held")["head"]
        if carrot:
            props.carrot(c, x + side * 40, head[1] + 90, 0.9, angle=side * 30)

    return draw


@BOOK.page()
def _1(c):
    garden(c)
    props.hutch(c, 1500, 1080)
    # Popo waves hello with Fluffy sitting beside her feet, so both are plainly seen.
    figure(c, POPO, 760, G, 1.15, "wave", "happy")
    animal(c, FLUFFY, 1060, G, 0.9, "sit", "happy", flip=True)


@BOOK.page()
def _2(c):
    garden(c)
    props.hutch(c, 1350, 1120, scale=1.1)
    hand = figure(c, POPO, 650, G, 1.1, "kneel_reach", "happy")["right_hand"]
    # The carrot lies in her open hand, its tip towards Fluffy's mouth.
    props.carrot(c, hand[0] + 10, hand[1] - 10, 0.9, angle=-70)
    animal(c, FLUFFY, 1040, G, 0.9, "sit", "happy", flip=True)


@BOOK.page()
def _3(c):
    garden(c)
    props.hutch(c, 520, 1060, open_gate=True)
    animal(c, FLUFFY, 1100, G - 60, 0.9, "jump", "laugh")
    props.speed_lines(c, 880, G - 240, 200)
    props.flowers(c, 1500, 2000, 1000, scale=0.9)
    # Popo waters the flowers far off with her back to the hutch, so she cannot see Fluffy go.
    hand = figure(c, POPO, 1780, 1020, 0.6, "reach", "calm", facing="back")["right_hand"]
    props.watering_can(c, hand[0] + 20, hand[1] + 60, scale=0.5)


@BOOK.page()
def _4(c):
    garden(c)
    props.flowers(c, 900, 1900, 1180, colours=(P.RED, P.YELLOW), step=70, scale=2.0)
    figure(c, POPO, 620, G, 1.15, "hips", "worried", facing="right")
    props.question(c, 900, 620, 160)


@BOOK.page()
def _5(c):
    garden(c)
    info = props.tree(c, 1150, 1150, 1.3)
    figure(c, POPO, 700, G + 40, 1.05, "stand", "surprised", facing="right")
    bird(c, BLUEBIRD, 1380, 640, 0.6, "perch", "happy")
    props.notes(c, 1500, 480)


@BOOK.page("low")
def _6(c):
    garden(c)
    pad = props.pond(c, 1250, 1250, 560, 170)
    figure(c, POPO, 480, G, 1.05, "stand", "surprised", facing="right")
    frog(c, pad[0] - 60, pad[1] + 10, 0.8)


@BOOK.page()
def _7(c):
    garden(c)
    props.hutch(c, 1700, 960, open_gate=True, scale=0.6)
    figure(c, POPO, 850, G, 1.15, "sit_chin", "sad")


@BOOK.page()
def _8(c):
    garden(c)
    props.carrot_patch(c, 1050, 1060, 8, 110)
    with c.group():
        for dx in (-30, 30):
            c.ellipse(1430 + dx, 900, 26, 80, P.WHITE, stroke=P.shade(P.WHITE), stroke_width=6,
                      transform=f"rotate({dx / 3} {1430 + dx} 900)")
            c.ellipse(1430 + dx, 906, 12, 56, P.PINK)
    props.carrot_patch(c, 1000, 1120, 9, 110)
    figure(c, POPO, 500, G + 60, 1.1, "point", "surprised")


@BOOK.page()
def _9(c):
    garden(c)
    props.carrot_patch(c, 160, 1000, 6, 110)
    props.carrot_patch(c, 1500, 1000, 4, 110)
    f = figure(c, POPO, 760, G + 40, 1.2, "kneel_hold", "laugh")
    # Fluffy sits on her hands against her chest, drawn over her arms so the hug shows him whole.
    hands = (f["left_hand"][0] + f["right_hand"][0]) / 2, max(f["left_hand"][1], f["right_hand"][1])
    animal(c, FLUFFY, hands[0] + 90, hands[1] + 30, 0.7, "sit", "laugh", ground="held")
    # The biggest carrot of all lies pulled out on the grass beside them, bitten at its tip.
    props.carrot(c, 1120, 1130, 2.4, angle=-90)
    c.circle(1390, 1130, 22, P.GRASS)
    props.heart(c, 1080, 560, 40)
    props.heart(c, 520, 520, 30)


@BOOK.page()
def _10(c):
    garden(c, "evening")
    # Fluffy is back inside, behind the closed gate; Popo's hand is still on it.
    props.hutch(c, 1250, 1120, scale=1.1,
                resident=lambda h: animal(h, FLUFFY, -50, -66, 0.34, "sit", "calm", flip=True, ground="held"))
    figure(c, POPO, 880, G, 1.1, "reach", "happy", facing="right")
