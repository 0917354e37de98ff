"""Grandma's wooden box with the golden star, and everything it turns into.

The box is drawn in two calls so a child can sit inside it: `box_back` before the child (the
open inside, a raised lid, a mast, wings or a tower) and `box_front` after it (the front board
with the star, and hull, wheels or battlements). (x, y) is the middle of the box's bottom edge.
"""

from . import palette as P
from .props import star

WOOD = "#c98f5a"
WOOD_LIGHT = "#ddb07a"
WOOD_DARK = "#7a4e32"
GOLD = "#ffd24a"
KINDS = ("box", "boat", "car", "wings", "castle")
W = 230      # half the width of the front board
H = 280      # height of the front board
DEPTH = 60   # how far the top face recedes


def _s(colour, width=6):
    return dict(stroke=P.shade(colour), stroke_width=width, stroke_linejoin="round")


def seat(x, y, scale=1.0):
    """Where a sitting child's feet go so that the child shows from the chest up."""
    return (x, y - 250 * scale)


def box_back(c, x, y, scale=1.0, kind="box", lid="open"):
    if kind not in KINDS:
        raise ValueError(f"unknown box kind {kind!r}")
    with c.at(x, y, scale):
        if kind == "boat":
            c.line(150, -300, 150, -820, WOOD_DARK, 18)
            c.path("M170,-800 C330,-640 360,-460 330,-340 L170,-340 Z", fill=P.WHITE, **_s(P.WHITE))
            c.path("M170,-800 L170,-720 L90,-760 Z", fill=P.RED, **_s(P.RED, 4))
        if kind == "wings":
            for sx in (-1, 1):
                c.path(f"M{sx * 200},-220 C{sx * 300},-420 {sx * 520},-470 {sx * 620},-400 "
                       f"C{sx * 540},-360 {sx * 560},-300 {sx * 480},-260 C{sx * 520},-220 {sx * 440},-170 {sx * 200},-120 Z",
                       fill=P.WHITE, **_s(P.WHITE))
                for k in range(3):
                    c.path(f"M{sx * (300 + k * 80)},{-230 - k * 40} q{sx * 40},-40 {sx * 90},-50",
                           stroke=P.shade(P.WHITE, 0.15), stroke_width=5, stroke_linecap="round")
        if kind == "castle":
            c.rect(220, -640, 200, 640, "#d8d0dc", rx=10, **_s("#d8d0dc"))
            c.path("M200,-630 L320,-790 L440,-630 Z", fill=P.RED, **_s(P.RED))
            c.line(320, -785, 320, -900, WOOD_DARK, 8)
            c.path("M324,-900 L430,-865 L324,-830 Z", fill=P.YELLOW, **_s(P.YELLOW, 4))
            c.rect(290, -520, 60, 90, WOOD_DARK, rx=30)
        top = [(-W, -H), (W, -H), (W - 40, -H - DEPTH), (-W + 40, -H - DEPTH)]
        if lid == "open":
            c.poly(top, WOOD_DARK, **_s(WOOD))
            if kind == "box":
                # The lid stands up behind the box, its star facing the reader.
                c.poly([(-W + 40, -H - DEPTH), (W - 40, -H - DEPTH), (W - 30, -H - DEPTH - 300),
                        (-W + 30, -H - DEPTH - 300)], WOOD_LIGHT, **_s(WOOD))
                star(c, 0, -H - DEPTH - 150, 70, GOLD)
        else:
            c.poly(top, WOOD_LIGHT, **_s(WOOD))
            with c.group(transform=f"translate(0 {-H - DEPTH / 2}) scale(1 0.3)"):
                star(c, 0, 0, 80, GOLD)


def box_front(c, x, y, scale=1.0, kind="box"):
    if kind not in KINDS:
        raise ValueError(f"unknown box kind {kind!r}")
    with c.at(x, y, scale):
        if kind == "boat":
            c.path(f"M{-W - 90},{-H + 100} L{W + 110},{-H + 100} C{W + 60},{-40} {W - 20},{40} {W - 80},{50} "
                   f"L{-W + 60},{50} C{-W},{30} {-W - 60},{-60} {-W - 90},{-H + 100} Z", fill=P.RED, **_s(P.RED))
            c.path(f"M{-W - 70},{-H + 140} L{W + 90},{-H + 140}", stroke=P.WHITE, stroke_width=16)
        c.rect(-W, -H, 2 * W, H, WOOD, rx=14, **_s(WOOD))
        for k in (1, 2):
            c.line(-W + 16, -H + k * H / 3, W - 16, -H + k * H / 3, P.shade(WOOD, 0.18), 5)
        star(c, 0, -H / 2, 62, GOLD)
        if kind == "car":
            for wx in (-W + 70, W - 70):
                c.circle(wx, 0, 72, "#5a5260", **_s("#5a5260"))
                c.circle(wx, 0, 28, "#d8d0dc")
            c.circle(W - 10, -H + 70, 30, P.YELLOW, **_s(P.YELLOW, 4))
            c.circle(W - 110, -H - 40, 56, "none", stroke="#5a5260", stroke_width=16)
        if kind == "castle":
            for k in range(5):
                c.rect(-W + k * 100, -H - 70, 60, 80, "#d8d0dc", rx=6, **_s("#d8d0dc"))
            c.rect(-W, -H - 10, 2 * W, 30, "#d8d0dc", rx=6)


def rocket(c, x, y, scale=1.0, passenger=None, flames=True):
    """The box stood on end with a pointed top, fins and a round window; `passenger` draws who looks out
    of the window (it is called before the body, which has a hole where the window is)."""
    if flames:
        with c.at(x, y, scale):
            c.path("M-110,0 C-120,120 -40,200 0,330 C40,200 120,120 110,0 Z", fill=P.ORANGE, **_s(P.ORANGE, 4))
            c.path("M-60,0 C-60,80 -20,130 0,210 C20,130 60,80 60,0 Z", fill=P.YELLOW)
    if passenger:
        passenger()
    with c.at(x, y, scale):
        for sx in (-1, 1):
            c.path(f"M{sx * 150},-220 L{sx * 260},-40 L{sx * 250},30 L{sx * 150},-20 Z", fill=P.RED, **_s(P.RED))
        # Body with a round hole for the window (even-odd fill leaves the hole open).
        c.path("M-150,0 L-150,-560 L150,-560 L150,0 Z M0,-470 m-90,0 a90,90 0 1 0 180,0 a90,90 0 1 0 -180,0 Z",
               fill=WOOD, fill_rule="evenodd", **_s(WOOD))
        c.circle(0, -470, 90, "none", stroke=P.light(GOLD, 0.2), stroke_width=18)
        c.path("M-160,-560 C-140,-700 -60,-800 0,-860 C60,-800 140,-700 160,-560 Z", fill=P.RED, **_s(P.RED))
        star(c, 0, -230, 62, GOLD)
        for k in (1, 2):
            c.line(-136, -120 * k, 136, -120 * k, P.shade(WOOD, 0.18), 5)
    return {"window": (x, y - 470 * scale)}
