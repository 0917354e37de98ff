"""Magic Box."""

from talvani_art import palette as P, props, scenery, skyland, dreamland, magic_box as box
from talvani_art.bird import bird
from talvani_art.book import Book
from talvani_art.figure import figure

BOOK = Book("Magic Box")

ELLA = dict(fur=P.PEACH, skin="#f7d2b4", ears="human", hair=("bob", "#8a5a3a"), shirt="#a98bd8", sleeve="#a98bd8",
            trousers="#ffd86b", shoes=P.RED)
THEO = dict(fur=P.PEACH, skin="#f3c9a4", ears="human", hair=("curly", "#f4d77a"), shirt=P.CREAM, sleeve=P.CREAM,
            trousers="#7cc47a", bib="#7cc47a", shoes=P.BLUE)
GRANDMA = dict(fur=P.PEACH, skin="#f3d2bc", ears="human", hair=("curly", "#c8c4cc"), hat=("glasses", P.INK),
               dress="#e06a6a", sleeve="#e06a6a", shoes="#7a5a48", adult=True)
TEDDY = dict(fur=P.BROWN, ears="bear", muzzle="#ecd2b0", nose="#6b4a4a", skin=P.BROWN, shoes=P.BROWN)
MONKEY = dict(fur="#a87a58", belly="#ecd2b0", ears="monkey", inner_ear="#ecd2b0", muzzle="#ecd2b0", tail="curl",
              nose="#6b4a4a")
PARROT = dict(body=P.RED, wing=P.BLUE, belly=P.YELLOW)
BIRDS = (dict(body=P.YELLOW), dict(body=P.PINK), dict(body=P.TEAL))
CROWN = ("crown", "#ffd24a")
G = scenery.GROUND


def in_box(c, who, x, y, scale=1.0, kind="box", pose="sit_wave", expression="happy", lid="open", rider_scale=0.85):
    box.box_back(c, x, y, scale, kind, lid)
    sx, sy = box.seat(x, y, scale)
    out = figure(c, who, sx, sy, scale * rider_scale, pose, expression)
    box.box_front(c, x, y, scale, kind)
    return out


def two_in_box(c, x, y, scale=1.0, kind="box", poses=("sit_wave", "sit_wave"), expressions=("laugh", "laugh"),
               crowns=False):
    box.box_back(c, x, y, scale, kind, "open")
    sx, sy = box.seat(x, y, scale)
    ella = dict(ELLA, hat=CROWN) if crowns else ELLA
    theo = dict(THEO, hat=CROWN) if crowns else THEO
    figure(c, ella, sx - 95 * scale, sy, scale * 0.75, poses[0], expressions[0])
    figure(c, theo, sx + 105 * scale, sy + 20 * scale, scale * 0.65, poses[1], expressions[1])
    box.box_front(c, x, y, scale, kind)


def toys(c):
    dreamland.trunk(c, 330, G - 40, 380, 200)
    figure(c, TEDDY, 1820, G - 60, 0.5, "sit", "happy")
    figure(c, dict(TEDDY, fur="#e8c49a", skin="#e8c49a", shoes="#e8c49a"), 1640, G - 50, 0.4, "sit", "happy")


@BOOK.page()
def _1(c):
    dreamland.attic(c)
    toys(c)
    box.box_back(c, 1150, G + 40, 1.1, lid="closed")
    box.box_front(c, 1150, G + 40, 1.1)
    figure(c, ELLA, 700, G + 60, 1.05, "kneel_reach", "surprised")


@BOOK.page()
def _2(c):
    dreamland.attic(c)
    toys(c)
    box.box_back(c, 1250, G + 40, 1.0, lid="closed")
    box.box_front(c, 1250, G + 40, 1.0)
    figure(c, GRANDMA, 700, G + 40, 1.15, "point", "wink")
    figure(c, ELLA, 1700, G + 60, 0.95, "stand", "surprised", facing="left")


@BOOK.page()
def _3(c):
    dreamland.attic(c)
    toys(c)
    box.box_back(c, 1150, G + 40, 1.15, lid="open")
    box.box_front(c, 1150, G + 40, 1.15)
    figure(c, ELLA, 700, G + 60, 1.05, "kneel_reach", "surprised")
    props.question(c, 1150, 330, 150)


@BOOK.page()
def _4(c):
    dreamland.attic(c)
    dreamland.trunk(c, 260, G + 20, 340, 200)
    # Grandma stands on the floor beside the box and talks to Ella.
    figure(c, GRANDMA, 760, G + 40, 1.15, "point", "happy", facing="right")
    in_box(c, ELLA, 1300, G + 60, 1.15, pose="sit_hold", expression="asleep")
    props.sparkles(c, [(1150, 480), (1450, 440), (1300, 380)], 34)


@BOOK.page()
def _5(c):
    dreamland.sea(c)
    in_box(c, ELLA, 1024, 1150, 1.05, "boat", "sit_wave", "laugh")
    dreamland.wave_front(c, 1024, 1140, 900)


@BOOK.page()
def _6(c):
    dreamland.sea(c)
    in_box(c, ELLA, 1024, 1150, 0.95, "boat", "cheer", "laugh")
    dreamland.wave_front(c, 1024, 1130, 800)
    dreamland.dolphin(c, 420, 880, 0.9, angle=-35)
    dreamland.splash(c, 300, 1040)
    dreamland.dolphin(c, 1640, 860, 0.9, flip=True, angle=-35)
    dreamland.splash(c, 1760, 1030)


@BOOK.page()
def _7(c):
    dreamland.jungle(c)
    dreamland.jungle_tree(c, 600, 1000, 0.9)
    dreamland.jungle_tree(c, 1500, 1000, 0.95)
    in_box(c, ELLA, 1024, G + 40, 1.0, "car", "sit_hold", "laugh")
    for x, y, a in ((240, 1240, -20), (1650, 1250, 200), (1900, 1220, 190)):
        dreamland.big_leaf(c, x, y, 1.0, a)
    props.speed_lines(c, 650, G - 120, 200, 3)


@BOOK.page("high")
def _8(c):
    dreamland.jungle(c)
    branch = dreamland.jungle_tree(c, 500, 1000, 1.0)["branch"]
    # The branch grows out of the trunk itself, below the leaves, so it is held up by the tree.
    c.path(f"M{branch[0] - 260},{branch[1] + 30} Q{branch[0]},{branch[1] + 10} {branch[0] + 260},{branch[1] + 40}",
           fill="none", stroke="#a8764e", stroke_width=34, stroke_linecap="round")
    c.path(f"M{branch[0] - 240},{branch[1] + 30} Q{branch[0]},{branch[1] + 10} {branch[0] + 250},{branch[1] + 40}",
           fill="none", stroke=P.shade("#a8764e", 0.2), stroke_width=6, stroke_linecap="round", opacity=0.5)
    # The monkey hangs by one hand from the branch and waves with the other.
    figure(c, MONKEY, branch[0] + 90, branch[1] + 255, 0.75, "dance", "laugh")
    ella = in_box(c, ELLA, 1300, G + 40, 1.0, "car", "sit_wave", "laugh")
    shoulder = (ella["head"][0] + 80, ella["head"][1] + 130)
    bird(c, PARROT, shoulder[0], shoulder[1], 0.45, "perch", "laugh")


@BOOK.page("high")
def _9(c):
    skyland.open_sky(c)
    in_box(c, ELLA, 1024, 960, 1.0, "wings", "cheer", "laugh")
    skyland.wind(c, 250, 500, 300)


@BOOK.page("high")
def _10(c):
    skyland.open_sky(c)
    dreamland.smiling_sun(c, 1760, 250, 160)
    for i, (x, y) in enumerate(((280, 520), (520, 400), (700, 580))):
        bird(c, BIRDS[i], x, y, 0.5, "fly", "laugh")
    in_box(c, ELLA, 1000, 950, 0.95, "wings", "sit_wave", "laugh")


@BOOK.page()
def _11(c):
    dreamland.night_climb(c)
    x, y, s = 1024, 1000, 0.9
    # Ella looks out of the round window: her head sits where the window is.
    window_y = y - 470 * s
    box.rocket(c, x, y, s, passenger=lambda: figure(c, ELLA, x, window_y + 352 * 0.5, 0.5, "stand", "laugh"))
    props.sparkles(c, [(700, 1000), (1350, 1050), (760, 700)], 34)
    props.speed_lines(c, x - 240, 1050, 160, 3, gap=60)


@BOOK.page()
def _12(c):
    dreamland.space(c)
    dreamland.smiling_moon(c, 1580, 420, 200)
    box.rocket(c, 450, 1100, 0.7, flames=False)
    with c.at(1000, 1000, 1.0, rotate=-12):
        figure(c, ELLA, 0, 0, 1.0, "wave", "laugh")


@BOOK.page()
def _13(c):
    dreamland.attic(c)
    dreamland.hatch(c, 520, G - 20, 400)
    figure(c, THEO, 520, G + 210, 1.0, "reach", "happy")
    dreamland.hatch_front(c, 520, G - 20, 400)
    in_box(c, ELLA, 1350, G + 40, 1.1, pose="sit", expression="surprised")


@BOOK.page()
def _14(c):
    dreamland.attic(c)
    box.box_back(c, 1100, G + 40, 1.1, lid="open")
    sx, sy = box.seat(1100, G + 40, 1.1)
    figure(c, THEO, sx, sy - 30, 0.85, "cheer", "laugh")
    box.box_front(c, 1100, G + 40, 1.1)
    figure(c, ELLA, 600, G + 60, 1.05, "open", "happy")


@BOOK.page()
def _15(c):
    dreamland.attic(c)
    in_box(c, THEO, 960, G + 40, 1.15, "castle", "sit_hold", "asleep", rider_scale=0.75)
    props.sparkles(c, [(700, 600), (1350, 330), (720, 880)], 36)


@BOOK.page()
def _16(c):
    dreamland.attic(c)
    box.box_back(c, 1700, G - 20, 0.7, "castle")
    box.box_front(c, 1700, G - 20, 0.7, "castle")
    dreamland.tea_table(c, 1000, G + 40, 460)
    figure(c, dict(ELLA, hat=CROWN), 600, G + 70, 0.95, "sit_hold", "laugh")
    figure(c, dict(THEO, hat=CROWN), 1400, G + 70, 0.85, "sit_hold", "laugh")
    figure(c, TEDDY, 1000, G - 190, 0.45, "sit_wave", "happy")
    figure(c, dict(TEDDY, fur="#e8c49a", skin="#e8c49a", shoes="#e8c49a"), 250, G + 70, 0.55, "sit", "happy")


@BOOK.page()
def _17(c):
    dreamland.attic(c)
    figure(c, GRANDMA, 1450, G + 40, 1.15, "stand", "happy")
    figure(c, ELLA, 950, G + 60, 1.0, "think", "surprised")
    props.question(c, 1150, 520, 140)
    in_box(c, THEO, 420, G + 40, 0.9, pose="sit", expression="happy")


@BOOK.page()
def _18(c):
    dreamland.attic(c)
    g = figure(c, GRANDMA, 1100, G + 40, 1.15, "reach", "laugh")
    e = figure(c, ELLA, g["right_hand"][0] + 20, G + 60, 0.95, "stand", "happy")
    props.sparkles(c, [(e["head"][0] - 170, e["head"][1] - 80), (e["head"][0] + 190, e["head"][1] - 40),
                       (e["head"][0] + 40, e["head"][1] - 240)], 34)
    in_box(c, THEO, 480, G + 40, 0.9, pose="sit", expression="surprised")


@BOOK.page()
def _19(c):
    dreamland.attic(c, "sun", window_x=1400)
    dreamland.stairs(c, 900, G + 20, 6)
    # Ella goes first, a step down; Theo holds the other end of the box.
    e = figure(c, ELLA, 720, G + 110, 1.0, "reach", "laugh", facing="right")
    t = figure(c, THEO, 1320, G + 40, 0.9, "hold", "laugh", facing="left")
    bx = (e["right_hand"][0] + t["left_hand"][0]) / 2
    box.box_back(c, bx, t["left_hand"][1] + 130, 0.72, lid="closed")
    box.box_front(c, bx, t["left_hand"][1] + 130, 0.72)


@BOOK.page()
def _20(c):
    scenery.outdoors(c)
    props.flowers(c, 80, 700, 1300)
    props.tree(c, 1800, 1040, 0.9)
    two_in_box(c, 1024, G + 60, 1.2, poses=("sit_wave", "sit_wave"), expressions=("laugh", "laugh"))
    props.sparkles(c, [(1300, 330), (1500, 250), (1420, 460)], 40)
