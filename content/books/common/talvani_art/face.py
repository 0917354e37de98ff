"""Friendly faces: eyes, brows, mouth and cheeks for each expression.

Every face is drawn around (0, 0), the centre of a head of radius 120, so humans and animals
share one set of expressions and look alike in spirit.
"""

from . import palette as P

EXPRESSIONS = ("happy", "laugh", "sad", "cry", "surprised", "sleepy", "asleep", "worried",
               "angry", "proud", "shy", "calm", "wink")


def face(c, expression="happy", eye_y=-5, spread=44, mouth_y=45, cheeks=P.PINK, muzzle=None, mouth=True):
    if expression not in EXPRESSIONS:
        raise ValueError(f"unknown expression {expression!r}")
    if muzzle:
        c.ellipse(0, mouth_y - 10, 58, 42, muzzle)
    if cheeks:
        for sx in (-1, 1):
            c.ellipse(sx * (spread + 26), eye_y + 38, 20, 13, cheeks, opacity=0.7)
    _eyes(c, expression, eye_y, spread)
    _brows(c, expression, eye_y, spread)
    if mouth:
        _mouth(c, expression, mouth_y)


def _eyes(c, expression, y, spread):
    closed_happy = expression in ("laugh", "proud")
    closed_down = expression in ("asleep", "calm")
    for sx in (-1, 1):
        x = sx * spread
        if expression == "wink" and sx < 0:
            c.path(f"M{x - 16},{y + 6} Q{x},{y - 14} {x + 16},{y + 6}", stroke=P.INK, stroke_width=7,
                   stroke_linecap="round")
        elif closed_happy:
            c.path(f"M{x - 16},{y + 6} Q{x},{y - 14} {x + 16},{y + 6}", stroke=P.INK, stroke_width=7,
                   stroke_linecap="round")
        elif closed_down:
            c.path(f"M{x - 16},{y} Q{x},{y + 14} {x + 16},{y}", stroke=P.INK, stroke_width=7,
                   stroke_linecap="round")
        elif expression == "sleepy":
            c.ellipse(x, y + 4, 14, 8, P.INK)
            c.path(f"M{x - 18},{y} L{x + 18},{y}", stroke=P.INK, stroke_width=6, stroke_linecap="round")
        else:
            ry = 21 if expression == "surprised" else 17
            c.ellipse(x, y, 14, ry, P.INK)
            c.circle(x + 5, y - 7, 5.5, "#ffffff")
    if expression == "cry":
        for sx in (-1, 1):
            c.path(f"M{sx * spread + sx * 6},{y + 22} q{sx * 10},22 0,34 q{-sx * 10},-12 0,-34z",
                   fill="#9fd4f5")


def _brows(c, expression, y, spread):
    if expression in ("sad", "cry", "worried"):
        for sx in (-1, 1):
            c.path(f"M{sx * (spread - 16)},{y - 42} L{sx * (spread + 14)},{y - 30}", stroke=P.INK,
                   stroke_width=6, stroke_linecap="round")
    elif expression == "angry":
        for sx in (-1, 1):
            c.path(f"M{sx * (spread - 16)},{y - 26} L{sx * (spread + 14)},{y - 40}", stroke=P.INK,
                   stroke_width=6, stroke_linecap="round")
    elif expression == "surprised":
        for sx in (-1, 1):
            c.path(f"M{sx * (spread - 14)},{y - 40} Q{sx * spread},{y - 50} {sx * (spread + 14)},{y - 40}",
                   stroke=P.INK, stroke_width=6, stroke_linecap="round")


def _mouth(c, expression, y):
    ink = dict(stroke=P.INK, stroke_width=7, stroke_linecap="round")
    if expression in ("happy", "proud", "shy", "wink"):
        w = 14 if expression == "shy" else 22
        c.path(f"M{-w},{y - 4} Q0,{y + 16} {w},{y - 4}", **ink)
    elif expression == "laugh":
        c.path(f"M-28,{y - 8} Q0,{y + 40} 28,{y - 8} Z", fill="#c8506a", stroke=P.INK, stroke_width=5,
               stroke_linejoin="round")
        c.ellipse(0, y + 10, 12, 7, "#f7a0b0")
    elif expression in ("sad", "cry"):
        c.path(f"M-18,{y + 8} Q0,{y - 8} 18,{y + 8}", **ink)
    elif expression == "surprised":
        c.ellipse(0, y + 4, 12, 16, "#c8506a", stroke=P.INK, stroke_width=5)
    elif expression in ("sleepy", "asleep", "calm"):
        c.path(f"M-10,{y} Q0,{y + 7} 10,{y}", **ink)
    elif expression == "worried":
        c.path(f"M-18,{y + 4} q9,-8 18,0 q9,8 18,0", **ink)
    elif expression == "angry":
        c.path(f"M-16,{y + 6} L16,{y + 6}", **ink)
