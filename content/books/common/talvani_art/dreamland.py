"""Grandma's attic and the places a child imagines there: the sea, the jungle, the sky and space."""

import math

from . import palette as P
from . import props, scenery
from .canvas import WIDTH, HEIGHT
from .face import face

ATTIC_WALL = "#f0dcc0"
ATTIC_FLOOR = "#c9a07a"
BEAM = "#a8764e"
FLOOR_Y = 1060


def _s(colour, width=6):
    return dict(stroke=P.shade(colour), stroke_width=width, stroke_linejoin="round")


# The attic ------------------------------------------------------------------------------
def attic(c, weather="rain", window_x=1024):
    scenery.room(c, wall=ATTIC_WALL, floor=ATTIC_FLOOR, floor_y=FLOOR_Y)
    # The roof slopes down on both sides; its beams frame the room like a tent.
    for sx, x0 in ((1, 0), (-1, WIDTH)):
        c.path(f"M{x0},{620} L{x0 + sx * 420},0 L{x0},0 Z", fill=P.shade(ATTIC_WALL, 0.12))
        c.line(x0, 640, x0 + sx * 440, 0, BEAM, 44)
    c.rect(0, 0, WIDTH, 40, BEAM)
    round_window(c, window_x, 330, 170, weather)


def round_window(c, x, y, r, weather="rain"):
    if weather == "rain":
        glass = c.linear([(0, "#8a9ab8"), (1, "#b8c4d8")])
    else:
        glass = c.linear([(0, P.SKY_TOP), (1, P.SKY_LOW)])
    c.circle(x, y, r + 26, P.WOOD, **_s(P.WOOD))
    c.circle(x, y, r, glass)
    if weather == "rain":
        props.cloud(c, x - 30, y - 50, r / 420, "#e0e4ee")
        for k in range(9):
            dx = -r * 0.7 + (k % 5) * r * 0.35
            dy = -r * 0.2 + (k // 5) * r * 0.5 + (k % 2) * 20
            c.line(x + dx, y + dy, x + dx - 12, y + dy + 40, "#e8f2ff", 6)
    else:
        props.sun(c, x + r * 0.25, y - r * 0.2, r * 0.35)
        # Warm light falls into the room from the window.
        c.path(f"M{x - r * 0.8},{y + r * 0.5} L{x + r * 0.8},{y + r * 0.5} L{x + r * 2.6},{FLOOR_Y + 300} "
               f"L{x - r * 2.6},{FLOOR_Y + 300} Z", fill="#fff3b0", opacity=0.28)
    c.line(x - r, y, x + r, y, P.WOOD, 14)
    c.line(x, y - r, x, y + r, P.WOOD, 14)


def trunk(c, x, y, w=420, h=240, colour="#8a6a9a"):
    """An old travel trunk with a rounded lid; returns where a person sitting on it sits."""
    c.rect(x - w / 2, y - h, w, h, colour, rx=16, **_s(colour))
    c.path(f"M{x - w / 2},{y - h} Q{x},{y - h - 90} {x + w / 2},{y - h} Z", fill=P.light(colour, 0.12), **_s(colour))
    for bx in (x - w * 0.3, x + w * 0.3):
        c.rect(bx - 16, y - h - 30, 32, h + 30, P.shade(colour, 0.25), rx=6)
    c.rect(x - 24, y - h + 20, 48, 40, P.YELLOW, rx=8, **_s(P.YELLOW, 4))
    return (x, y - h - 40)


def hatch(c, x, y, w=360):
    """The dark opening of the stairs in the floor; its front edge is at y."""
    c.path(f"M{x - w / 2 + 40},{y - 90} L{x + w / 2 - 40},{y - 90} L{x + w / 2},{y} L{x - w / 2},{y} Z", fill="#5a4038")
    for k in range(3):
        c.line(x - w / 2 + 30 + k * 10, y - 60 + k * 25, x + w / 2 - 30 - k * 10, y - 60 + k * 25, "#7a5a48", 10)


def hatch_front(c, x, y, w=360):
    """The floor in front of the opening, drawn over whoever climbs up the stairs."""
    c.rect(x - w / 2 - 10, y, w + 20, HEIGHT - y, ATTIC_FLOOR)
    c.rect(x - w / 2 - 10, y - 6, w + 20, 20, P.shade(ATTIC_FLOOR, 0.2), rx=6)


def stairs(c, x0, y0, steps=6, step_w=150, step_h=70):
    """Stairs going down to the left from the floor edge at (x0, y0)."""
    for k in range(steps):
        sx = x0 - (k + 1) * step_w
        sy = y0 + k * step_h
        c.rect(sx, sy, step_w + 6, HEIGHT - sy, P.shade(ATTIC_FLOOR, 0.04 * (k + 1)))
        c.rect(sx, sy, step_w + 6, 18, P.light(ATTIC_FLOOR, 0.25))
    c.line(x0, y0 - 200, x0 - steps * step_w, y0 + steps * step_h - 200, BEAM, 20)


def tea_table(c, x, y, w=420):
    top = props.table(c, x, y, w, 170, P.PINK)
    for k, dx in enumerate((-120, 0, 120)):
        cup = (P.WHITE, P.YELLOW, P.TEAL)[k]
        c.path(f"M{x + dx - 34},{top - 50} L{x + dx + 34},{top - 50} Q{x + dx + 30},{top} {x + dx},{top} "
               f"Q{x + dx - 30},{top} {x + dx - 34},{top - 50} Z", fill=cup, **_s(cup, 4))
        c.path(f"M{x + dx + 32},{top - 40} q26,6 0,28", stroke=P.shade(cup), stroke_width=6)
    return top


# The imagined places --------------------------------------------------------------------
def sea(c, time="day", line=900):
    scenery.sky(c, time)
    water = c.linear([(0, "#7fc8ee"), (1, "#4f98d0")])
    c.rect(0, line, WIDTH, HEIGHT - line, water)
    for k, y in enumerate(range(line + 60, HEIGHT, 110)):
        props.waves(c, -40 + (k % 2) * 40, WIDTH, y, amp=14)


def wave_front(c, x, y, w=700):
    """Foam along the waterline in front of a boat so it seems to sit in the water."""
    props.waves(c, x - w / 2, x + w / 2, y, amp=16, step=100)
    props.waves(c, x - w / 2 + 50, x + w / 2 - 50, y + 40, amp=12, step=100)


def dolphin(c, x, y, scale=1.0, flip=False, angle=-30):
    col = "#8fb4d8"
    with c.at(x, y, scale, flip, rotate=angle):
        c.path("M-200,10 C-120,-80 80,-100 180,-30 C210,-10 240,0 260,10 C230,20 200,24 170,30 "
               "C80,70 -100,60 -200,10 Z", fill=col, **_s(col))
        c.path("M-10,-70 C10,-140 50,-150 70,-150 C50,-120 50,-90 60,-72 Z", fill=col, **_s(col))
        c.path("M-190,10 L-280,-50 L-260,10 L-290,60 Z", fill=col, **_s(col))
        c.path("M-100,40 C-20,70 100,60 170,30", stroke=P.light(col, 0.5), stroke_width=16, stroke_linecap="round")
        c.circle(140, -30, 11, P.INK)
        c.circle(144, -34, 4, "#ffffff")
        c.path("M190,6 Q220,18 248,10", stroke=P.INK, stroke_width=6, stroke_linecap="round")


def splash(c, x, y, size=1.0):
    for k in range(5):
        a = math.radians(-150 + k * 30)
        c.circle(x + math.cos(a) * 90 * size, y + math.sin(a) * 70 * size, 16 * size, "#ffffff", opacity=0.9)


def jungle(c):
    scenery.outdoors(c, "day", horizon=880, grass="#8fcf6a")
    for x, s in ((120, 1.2), (1900, 1.25)):
        jungle_tree(c, x, 1100, s)


def jungle_tree(c, x, y, scale=1.0):
    trunk_col = "#a8764e"
    leaf = "#4faa58"
    with c.at(x, y, scale):
        c.path("M-40,0 Q-20,-350 -30,-700 L30,-700 Q20,-350 40,0 Z", fill=trunk_col, **_s(trunk_col))
        for k in range(7):
            a = -90 + (k - 3) * 34
            r = math.radians(a)
            ex, ey = math.cos(r) * 330, -700 + math.sin(r) * 220 + 120
            c.path(f"M0,-700 Q{ex * 0.5},{-700 + (ey + 700) * 0.2 - 120} {ex},{ey} "
                   f"Q{ex * 0.55},{-700 + (ey + 700) * 0.5 - 10} 0,-690 Z", fill=leaf if k % 2 else P.LEAF, **_s(leaf))
        c.path("M-30,-400 q-60,-20 -90,10 M30,-300 q60,-20 90,10", stroke=P.LEAF_DARK, stroke_width=10, fill="none")
    return {"branch": (x + 260 * scale, y - 640 * scale)}


def big_leaf(c, x, y, scale=1.0, angle=0):
    with c.at(x, y, scale, rotate=angle):
        c.path("M0,0 C80,-60 220,-60 300,0 C220,60 80,60 0,0 Z", fill=P.LEAF_DARK, **_s(P.LEAF_DARK))
        c.line(0, 0, 290, 0, P.shade(P.LEAF_DARK, 0.3), 5)


def smiling_sun(c, x, y, r=160):
    for k in range(12):
        a = math.radians(k * 30)
        c.line(x + math.cos(a) * r * 1.2, y + math.sin(a) * r * 1.2, x + math.cos(a) * r * 1.55,
               y + math.sin(a) * r * 1.55, P.ORANGE, 22)
    props.sun(c, x, y, r)
    with c.group(transform=f"translate({x} {y}) scale({r / 130:.3f})"):
        face(c, "laugh")


def smiling_moon(c, x, y, r=170):
    c.circle(x, y, r * 1.5, c.radial([(0, "#fffbe0", 0.5), (1, "#fffbe0", 0)]))
    c.circle(x, y, r, "#fff1b8", **_s("#fff1b8"))
    for dx, dy, rr in ((-0.4, -0.45, 0.14), (0.45, 0.35, 0.1), (-0.5, 0.45, 0.08)):
        c.circle(x + dx * r, y + dy * r, rr * r, P.shade("#fff1b8", 0.12), opacity=0.6)
    with c.group(transform=f"translate({x} {y}) scale({r / 140:.3f})"):
        face(c, "happy")


def space(c):
    c.rect(0, 0, WIDTH, HEIGHT, c.linear([(0, "#1f2a5a"), (1, "#3a3f82")]))
    props.stars(c, [(120, 200), (340, 520), (560, 140), (760, 420), (980, 220), (1240, 560), (1500, 160),
                    (1780, 480), (1960, 260), (220, 1000), (640, 860), (1100, 1000), (1600, 900), (1900, 1080)], 20)
    planet(c, 300, 1200, 120, P.ORANGE)
    planet(c, 1820, 880, 70, P.TEAL)


def planet(c, x, y, r, colour):
    c.circle(x, y, r, colour, **_s(colour))
    c.ellipse(x, y, r * 1.7, r * 0.35, "none", stroke=P.light(colour, 0.4), stroke_width=12,
              transform=f"rotate(-15 {x} {y})")


def night_climb(c):
    """A dark blue sky over the clouds, where the rocket rises."""
    c.rect(0, 0, WIDTH, HEIGHT, c.linear([(0, "#2a3570"), (1, "#6e7fc0")]))
    props.stars(c, [(160, 180), (420, 360), (700, 120), (1300, 180), (1560, 380), (1880, 160), (1800, 620)], 20)
    for x, yy, s in ((200, 1320, 1.8), (900, 1400, 2.2), (1700, 1330, 1.9)):
        props.cloud(c, x, yy, s, "#dde4f6", 0.95)
