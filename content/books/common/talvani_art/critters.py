"""Small creatures that appear now and then: frogs, butterflies, fish and ducklings."""

from . import palette as P
from .face import face


def frog(c, x, y, scale=1.0, expression="happy", colour="#8fd46a"):
    s = dict(stroke=P.shade(colour), stroke_width=6)
    with c.at(x, y, scale):
        c.ellipse(0, -60, 110, 70, colour, **s)
        for sx in (-1, 1):
            c.ellipse(sx * 95, -12, 50, 22, colour, **s)
            c.circle(sx * 52, -130, 42, colour, **s)
            c.circle(sx * 52, -132, 28, "#ffffff")
            c.circle(sx * 52, -130, 15, P.INK)
        c.path("M-46,-62 Q0,-30 46,-62", stroke=P.INK, stroke_width=7, stroke_linecap="round")
        c.ellipse(-70, -50, 14, 9, P.PINK, opacity=0.7)
        c.ellipse(70, -50, 14, 9, P.PINK, opacity=0.7)


def butterfly(c, x, y, scale=1.0, colour=P.YELLOW, angle=0):
    s = dict(stroke=P.shade(colour), stroke_width=4)
    with c.at(x, y, scale, rotate=angle):
        for sx in (-1, 1):
            c.ellipse(sx * 34, -22, 34, 30, colour, **s)
            c.ellipse(sx * 26, 22, 22, 20, P.light(colour, 0.2), **s)
        c.ellipse(0, 0, 9, 40, P.INK)
        c.path("M0,-36 q-10,-26 -24,-30 M0,-36 q10,-26 24,-30", stroke=P.INK, stroke_width=4)


def fish(c, x, y, scale=1.0, colour=P.ORANGE, flip=False):
    s = dict(stroke=P.shade(colour), stroke_width=5)
    with c.at(x, y, scale, flip):
        c.path("M-60,0 l-50,-34 l0,68z", fill=colour, **s)
        c.ellipse(0, 0, 70, 44, colour, **s)
        c.circle(34, -8, 8, P.INK)


def duckling(c, x, y, scale=1.0, flip=False, swim=True):
    col = "#ffe27a"
    s = dict(stroke=P.shade(col), stroke_width=5)
    with c.at(x, y, scale, flip):
        c.ellipse(0, -30, 60, 40, col, **s)
        c.circle(44, -80, 36, col, **s)
        c.path("M74,-80 l34,8 l-34,12z", fill="#f6a64a", **s)
        c.circle(52, -88, 7, P.INK)
        c.path("M-20,-40 q20,-18 40,0", stroke=P.shade(col), stroke_width=5)
        if swim:
            c.path("M-80,0 q30,-14 60,0 t60,0 t60,0", stroke=P.light(P.BLUE, 0.3), stroke_width=9, stroke_linecap="round")
