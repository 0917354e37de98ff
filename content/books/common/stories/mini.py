"""Mini Wants To Play."""

from talvani_art import palette as P, props, scenery
from talvani_art.animal import animal
from talvani_art.bird import bird
from talvani_art.book import Book
from talvani_art.critters import butterfly, duckling
from talvani_art.figure import figure

BOOK = Book("Mini Wants To Play")

MINI = dict(fur="#e3b98a", ears="dog", ear_colour="#8a5a3a", tail="dog", nose="#6b4a4a", collar=P.RED,
            muzzle="#f3d8b8", leg=60, size=0.9)
CAT = dict(fur="#b8b8c8", paws=P.WHITE, ears="cat", tail="cat", nose=P.ROSE, whiskers=True, size=0.85, leg=55)
BIRD = dict(body=P.BLUE)
DUCK = dict(kind="duck", body=P.WHITE, beak="#f6a64a")
LEO = dict(fur=P.PEACH, skin="#c98e68", ears="human", hair=("curly", "#2e2628"), shirt=P.BLUE, sleeve=P.BLUE,
           trousers="#6a7fa8", shoes=P.RED)
G = scenery.GROUND


def living_room(c, night=False):
    scenery.room(c, wall="#fdebd3", night=night)
    props.window(c, 1500, 200, 380, 340, night=night, curtains=P.TEAL)
    props.rug(c, 1000, G + 60, 600, 110, P.LAVENDER)


def garden(c, time="day"):
    scenery.outdoors(c, time)
    props.fence(c, 0, 2048, 980, 160, gate=1540)


@BOOK.page("low")
def _1(c):
    living_room(c)
    props.sofa(c, 500, G - 60, 600)
    animal(c, MINI, 1000, G + 60, 1.2, "lie", "sad")


@BOOK.page()
def _2(c):
    living_room(c)
    props.sofa(c, 500, G - 60, 600)
    animal(c, MINI, 1050, G + 60, 1.2, "sit", "sad")
    props.ball(c, 1400, G + 60, 70)
    c.path("M1230,530 q40,-30 80,0", stroke="#ffffff", stroke_width=10, stroke_linecap="round")


@BOOK.page()
def _3(c):
    living_room(c)
    props.sofa(c, 1000, G - 20, 800)
    props.cushion(c, 1150, G - 220)
    animal(c, CAT, 1150, G - 220, 0.8, "curl")
    animal(c, MINI, 500, G + 80, 1.1, "sit", "happy")


@BOOK.page()
def _4(c):
    living_room(c)
    props.sofa(c, 1000, G - 20, 800)
    animal(c, CAT, 1100, G - 200, 0.85, "sit", "laugh")
    props.zzz(c, 1230, 520, P.LAVENDER)
    animal(c, MINI, 450, G + 80, 1.1, "sit", "calm")


@BOOK.page()
def _5(c):
    garden(c)
    info = props.tree(c, 1550, 1040, 1.2)
    c.ellipse(1650, 630, 90, 36, "#a57a55")
    bird(c, BIRD, 1400, 420, 0.55, "fly")
    c.line(1470, 380, 1540, 360, "#8a6a4a", 10)
    animal(c, MINI, 600, G + 60, 1.1, "run", "laugh")
    props.speed_lines(c, 340, G - 150, 200)


@BOOK.page()
def _6(c):
    garden(c)
    props.tree(c, 1450, 1040, 1.25)
    c.ellipse(1620, 610, 100, 40, "#a57a55")
    bird(c, BIRD, 1620, 590, 0.55, "perch", "calm", flip=True)
    props.motion_marks(c, 1580, 420, 50)
    animal(c, MINI, 800, G + 60, 1.15, "sit", "happy")


@BOOK.page("low")
def _7(c):
    garden(c)
    props.pond(c, 1250, 1230, 620, 180, lily=False)
    bird(c, DUCK, 1100, 1220, 0.8, "swim")
    for i in range(3):
        duckling(c, 1350 + i * 150, 1250, 0.6)
    animal(c, MINI, 420, G + 80, 1.05, "stand", "happy")


@BOOK.page("low")
def _8(c):
    garden(c)
    props.pond(c, 1200, 1230, 620, 180, lily=False)
    bird(c, DUCK, 1100, 1220, 0.9, "swim", "calm", flip=True)
    for i, (dx, dy) in enumerate(((-300, 20), (250, -40), (400, 40))):
        duckling(c, 1150 + dx, 1230 + dy, 0.55, flip=i % 2 == 0)
    animal(c, MINI, 380, G + 80, 1.05, "sit", "sad")


@BOOK.page("high")
def _9(c):
    garden(c)
    animal(c, MINI, 800, G - 40, 1.1, "jump", "laugh")
    butterfly(c, 1500, 520, 1.2, P.YELLOW, 20)


@BOOK.page()
def _10(c):
    garden(c)
    props.dirt(c, 1000, G + 80, flip=False)
    animal(c, MINI, 1100, G + 60, 1.1, "dig", "laugh")


@BOOK.page("low")
def _11(c):
    garden(c)
    props.tree(c, 1100, 1120, 1.3)
    animal(c, MINI, 1300, G + 100, 1.0, "lie", "sad")


@BOOK.page()
def _12(c):
    scenery.outdoors(c)
    props.fence(c, 0, 2048, 980, 160, gate=1540, gate_open=True)
    # The school bag is on his back, so it goes in before him.
    props.backpack(c, 1730, 920, P.YELLOW, 0.9)
    figure(c, LEO, 1650, 1040, 1.05, "walk", "happy", facing="left")
    animal(c, MINI, 600, G + 80, 1.1, "lie", "surprised")


@BOOK.page()
def _13(c):
    garden(c)
    figure(c, LEO, 900, G + 60, 1.3, "kneel_hug", "laugh")
    animal(c, MINI, 1150, G + 60, 1.0, "sit", "laugh", flip=True)
    props.motion_marks(c, 1380, 980, 60)
    props.heart(c, 1100, 520, 40)


@BOOK.page()
def _14(c):
    garden(c)
    figure(c, LEO, 1320, G + 60, 1.3, "stand", "happy", facing="left")
    props.ball(c, 1150, G + 60, 60)
    animal(c, MINI, 820, G + 60, 1.1, "stand", "laugh")


@BOOK.page()
def _15(c):
    garden(c)
    figure(c, LEO, 400, G + 40, 1.2, "point", "laugh")
    props.ball(c, 1650, 620, 50)
    animal(c, MINI, 1150, G + 60, 1.0, "run", "laugh")
    props.speed_lines(c, 880, G - 160, 220)


@BOOK.page()
def _16(c):
    garden(c)
    # Leo hides behind the trunk; only his face and one side peek out.
    props.tree(c, 1100, G - 20, 1.6)
    figure(c, LEO, 1235, G - 20, 1.0, "shy", "laugh", facing="left")
    props.trunk_front(c, 1100, G - 20, 1.6, girth=3.2)
    props.motion_marks(c, 1440, 680, 50)
    animal(c, MINI, 650, G + 60, 1.0, "stand", "happy")


@BOOK.page()
def _17(c):
    garden(c)
    bird(c, BIRD, 1600, 830, 0.5, "perch")
    animal(c, CAT, 250, G + 100, 0.75, "sit", "happy")
    figure(c, LEO, 1000, G + 60, 1.2, "cheer", "laugh")
    animal(c, MINI, 1450, G + 80, 0.95, "jump", "laugh", flip=True)


@BOOK.page()
def _18(c):
    scenery.outdoors(c, "sunset")
    figure(c, LEO, 800, G + 40, 1.15, "run", "laugh")
    animal(c, MINI, 1300, G + 60, 1.0, "run", "laugh")


@BOOK.page("low")
def _19(c):
    living_room(c, night=True)
    props.dog_basket(c, 900, G + 100, 560)
    animal(c, MINI, 900, G + 40, 0.9, "curl")
    props.ball(c, 1250, G + 100, 50)
    props.bubble(c, 1200, 560, 380, 280, tail_to=(980, G - 150))
    figure(c, LEO, 1200, 680, 0.42, "wave", "happy")
