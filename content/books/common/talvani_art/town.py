"""A small town: the street, a moving truck, moving boxes, the corner bakery and a playground."""

import math

from . import palette as P
from .props import flower, house

PAVEMENT = "#e4dcd6"
ROAD = "#b9b3bf"
SAND = "#f3d99a"


def _s(colour, width=6):
    return dict(stroke=P.shade(colour), stroke_width=width, stroke_linejoin="round")


def street(c, y=1120):
    """A pavement whose back edge is at y and the road in front of it."""
    c.rect(0, y, 2048, 140, PAVEMENT)
    for k in range(0, 2048, 200):
        c.line(k, y + 8, k - 30, y + 132, P.shade(PAVEMENT, 0.08), 5)
    c.rect(0, y + 140, 2048, 400, ROAD)
    for k in range(60, 2048, 320):
        c.rect(k, y + 250, 160, 20, P.WHITE, rx=10, opacity=0.8)


def home(c, x, y, scale=1.0, wall="#a8cdf0", roof="#8a86b8", door_colour=P.WHITE):
    """A house drawn at any size; the blue house is the new home, the red roof is Ben's."""
    with c.at(x, y, scale):
        house(c, 0, 0, 520, 400, wall=wall, roof=roof, door_colour=door_colour)
    return {"door": (x, y - 100 * scale)}


def moving_truck(c, x, y, scale=1.0, colour=P.ORANGE, open_back=True):
    """A box truck with its cab on the right; (x, y) is the middle of its wheels on the road."""
    with c.at(x, y, scale):
        c.ellipse(0, 0, 560, 30, "#000000", opacity=0.1)
        c.rect(-520, -560, 700, 470, colour, rx=30, **_s(colour))
        c.rect(-480, -520, 620, 70, P.light(colour, 0.3), rx=20)
        c.path("M180,-380 L340,-380 Q420,-380 440,-280 L450,-90 L180,-90 Z", fill=P.light(colour, 0.15), **_s(colour))
        c.path("M215,-350 L330,-350 Q385,-350 400,-270 L400,-250 L215,-250 Z", fill="#bfe3f5", **_s(P.WHITE, 6))
        c.rect(410, -170, 40, 40, P.YELLOW, rx=10)
        if open_back:
            # The back stands open with moving boxes stacked inside.
            c.rect(-500, -440, 300, 340, "#8a6a5a", rx=10)
            for bx, by in ((-460, -180), (-330, -180), (-400, -290)):
                cardboard_box(c, bx + 50, by + 80, 120, 100)
        for wx in (-330, 290):
            c.circle(wx, -40, 80, "#6a6270", **_s("#6a6270"))
            c.circle(wx, -40, 34, "#d8d0dc")
    return {"back": (x - 520 * scale, y - 300 * scale)}


def cardboard_box(c, x, y, w=200, h=160, colour="#d9ae78", open_top=False):
    """A moving box standing on (x, y)."""
    c.rect(x - w / 2, y - h, w, h, colour, rx=8, **_s(colour, 5))
    if open_top:
        for sx in (-1, 1):
            c.path(f"M{x + sx * w / 2},{y - h} L{x + sx * (w / 2 + w * 0.22)},{y - h - h * 0.28} "
                   f"L{x + sx * w * 0.1},{y - h - h * 0.3} L{x},{y - h} Z", fill=P.light(colour, 0.15), **_s(colour, 5))
    else:
        c.rect(x - w * 0.08, y - h, w * 0.16, h * 0.45, "#efd9b0")
    c.path(f"M{x - w * 0.3},{y - h * 0.35} l{w * 0.18},0", stroke=P.shade(colour, 0.3), stroke_width=6,
           stroke_linecap="round")


def bakery(c, x, y, scale=1.0):
    """The little corner bakery with loaves in its window; returns where the baker stands."""
    wall = "#fbe2c4"
    with c.at(x, y, scale):
        c.rect(-420, -640, 840, 640, wall, rx=16, **_s(wall))
        c.path("M-460,-640 L-420,-720 L420,-720 L460,-640 Z", fill="#c98a6a", **_s("#c98a6a"))
        # A striped awning over the window and the door.
        for k in range(8):
            col = P.RED if k % 2 == 0 else P.WHITE
            c.path(f"M{-440 + k * 110},-560 L{-330 + k * 110},-560 L{-330 + k * 110},-480 "
                   f"Q{-385 + k * 110},-440 {-440 + k * 110},-480 Z", fill=col, **_s(P.RED, 4))
        c.rect(-380, -420, 430, 300, "#fff6e0", rx=14, **_s(P.WHITE, 10))
        for lx, ly in ((-300, -200), (-175, -200), (-50, -200), (-240, -300), (-110, -300)):
            loaf(c, lx, ly)
        c.rect(-390, -130, 450, 24, P.WOOD, rx=8)
        c.rect(110, -440, 240, 440, "#9a6a4a", rx=24, **_s("#9a6a4a"))
        c.rect(135, -415, 190, 415, "#f4e0c0", rx=18)
        # A bun on a sign tells a child what is sold here without a word.
        c.ellipse(230, -510, 60, 36, P.YELLOW, **_s(P.YELLOW, 4))
        loaf(c, 230, -510, 0.6)
    return {"door": (x + 230 * scale, y)}


def loaf(c, x, y, scale=1.0):
    crust = "#d99a5a"
    with c.at(x, y, scale):
        c.ellipse(0, 0, 56, 34, crust, **_s(crust, 4))
        for dx in (-22, 0, 22):
            c.path(f"M{dx - 8},-14 l14,24", stroke=P.light(crust, 0.4), stroke_width=6, stroke_linecap="round")


def cookie(c, x, y, r=40):
    col = "#e8b673"
    c.circle(x, y, r, col, **_s(col, 4))
    for dx, dy in ((-14, -10), (12, -16), (4, 12), (-16, 14), (18, 8)):
        c.circle(x + dx * r / 40, y + dy * r / 40, r * 0.12, "#8a5a3a")


def swings(c, x, y, scale=1.0, colour=P.BLUE):
    with c.at(x, y, scale):
        for sx in (-300, 300):
            c.path(f"M{sx - 60},0 L{sx},-520 L{sx + 60},0", stroke=P.shade(colour), stroke_width=34,
                   stroke_linecap="round", stroke_linejoin="round")
            c.path(f"M{sx - 60},0 L{sx},-520 L{sx + 60},0", stroke=colour, stroke_width=24,
                   stroke_linecap="round", stroke_linejoin="round")
        c.line(-320, -520, 320, -520, colour, 30)
        for seat in (-140, 140):
            c.line(seat - 60, -515, seat - 60, -170, "#8a7a8a", 6)
            c.line(seat + 60, -515, seat + 60, -170, "#8a7a8a", 6)
            c.rect(seat - 80, -180, 160, 30, P.RED, rx=12, **_s(P.RED, 4))


def sandbox(c, x, y, w=900, h=260):
    """A wooden sandbox seen a little from above; (x, y) is the middle of its front edge."""
    wood = P.WOOD
    c.path(f"M{x - w / 2},{y} L{x - w / 2 + 90},{y - h} L{x + w / 2 - 90},{y - h} L{x + w / 2},{y} Z",
           fill=SAND, **_s(wood, 22))
    c.rect(x - w / 2 - 10, y - 10, w + 20, 50, wood, rx=12, **_s(wood))
    for dx, dy in ((-0.3, -0.5), (0.2, -0.7), (0.32, -0.3)):
        c.ellipse(x + dx * w, y + dy * h, 40, 12, P.shade(SAND, 0.08))
    return {"left": (x - w * 0.3, y - h * 0.3), "right": (x + w * 0.3, y - h * 0.3)}


def sand_castle(c, x, y, scale=1.0, stage="big"):
    """A sand castle standing on (x, y): a wall that falls, a tall strong wall, or the big castle."""
    col = "#eac57e"
    with c.at(x, y, scale):
        if stage == "falling":
            c.path("M-200,0 L-190,-150 L-120,-160 L-80,-60 L-20,-40 L40,-90 L60,0 Z", fill=col, **_s(col))
            for dx, dy, r in ((90, -20, 28), (140, -10, 20), (120, -50, 16), (170, -30, 12)):
                c.circle(dx, dy, r, col, **_s(col, 4))
            c.path("M-60,-120 q20,-20 30,-60 M10,-130 q-10,-30 10,-50", stroke=P.shade(col, 0.3), stroke_width=6,
                   stroke_linecap="round")
            return
        if stage == "tall":
            c.rect(-220, -300, 440, 300, col, rx=10, **_s(col))
            for k in range(5):
                c.rect(-220 + k * 100, -350, 60, 60, col, rx=6, **_s(col))
            for k in range(3):
                c.line(-190, -220 + k * 80, 190, -220 + k * 80, P.shade(col, 0.1), 5)
            return
        # The big castle: two towers, a gate with a bridge, and a little flag.
        c.rect(-300, -260, 600, 260, col, rx=10, **_s(col))
        for k in range(6):
            c.rect(-300 + k * 110, -310, 60, 60, col, rx=6, **_s(col))
        for tx in (-360, 360):
            c.rect(tx - 90, -480, 180, 480, col, rx=10, **_s(col))
            for k in range(3):
                c.rect(tx - 90 + k * 66, -530, 48, 56, col, rx=6, **_s(col))
            c.rect(tx - 26, -380, 52, 70, "#b08a58", rx=26)
        c.path("M-90,0 L-90,-140 A90,90 0 0 1 90,-140 L90,0 Z", fill="#b08a58")
        # A moat of water runs in front of the wall; the arched bridge crosses it to the gate.
        c.rect(-460, 10, 920, 70, "#8fd0ee", rx=35, stroke="#6fb3e0", stroke_width=5)
        c.path("M-170,70 Q0,-40 170,70 L170,95 Q0,-10 -170,95 Z", fill=P.WOOD, **_s(P.WOOD, 5))
        c.path("M-170,40 Q0,-75 170,40", fill="none", stroke=P.shade(P.WOOD, 0.2), stroke_width=10,
               stroke_linecap="round")
        for k in range(5):
            bx = -140 + k * 70
            top = 70 - 110 * (1 - (bx / 170) ** 2) * 0.5
            c.line(bx, top - 35, bx, top + 10, P.shade(P.WOOD, 0.2), 9)
        c.line(360, -530, 360, -700, "#8a6a4a", 10)
        c.path("M366,-700 L480,-665 L366,-630 Z", fill=P.RED, **_s(P.RED, 4))


def bucket(c, x, y, scale=1.0, colour=P.RED, angle=0, pour_to=None):
    """A small sand bucket whose bottom is at (x, y), tipped by `angle` degrees (negative: to the left);
    with `pour_to` a stream of water runs from its lower rim to that point on the page."""
    if pour_to:
        a = math.radians(angle)
        rim_x = -70 if angle < 0 else 70
        rx = x + (rim_x * math.cos(a) + 140 * math.sin(a)) * scale
        ry = y + (rim_x * math.sin(a) - 140 * math.cos(a)) * scale
        tx, ty = pour_to
        c.path(f"M{rx:.0f},{ry:.0f} C{rx + (tx - rx) * 0.6:.0f},{ry - 30:.0f} {tx:.0f},{ty - (ty - ry) * 0.5:.0f} {tx:.0f},{ty:.0f}",
               stroke="#9fd4f5", stroke_width=26 * scale, stroke_linecap="round", opacity=0.9)
        c.ellipse(tx, ty, 60 * scale, 16 * scale, "#c9a96a", opacity=0.7)
    with c.at(x, y, scale, rotate=angle):
        c.path("M-70,-140 L70,-140 L50,0 L-50,0 Z", fill=colour, **_s(colour))
        c.path("M-60,-140 Q0,-230 60,-140", stroke=P.shade(colour), stroke_width=8)
        c.ellipse(0, -140, 70, 16, "#9fd4f5" if pour_to else P.shade(colour, 0.2))


def flower_glass(c, x, y, scale=1.0, colour=P.YELLOW):
    """Mrs. Rose's yellow flower in a glass of water standing on (x, y)."""
    with c.at(x, y, scale):
        flower(c, 0, -70, colour, 1.4)
        c.path("M-45,-140 L45,-140 L35,0 L-35,0 Z", fill="#dff1fb", opacity=0.85, **_s("#bcdcec", 4))
        c.rect(-38, -90, 76, 10, "#9fd4f5", opacity=0.8)
