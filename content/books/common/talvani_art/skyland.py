"""The land above the clouds: cloud banks, rainbow trails, nests and the small signs of flying."""

import math

from . import palette as P
from . import props, scenery
from .canvas import WIDTH, HEIGHT

RAINBOW = ("#f7a0a0", "#f8c88a", "#fbe79a", "#b8e3a0", "#a0cdf0", "#c8b4ea")


def _s(colour, width=6):
    return dict(stroke=P.shade(colour), stroke_width=width, stroke_linejoin="round")


def cloud_bank(c, y, colour="#ffffff", opacity=0.95):
    """A row of big soft puffs across the page whose tops are near y and which fill it below."""
    for k, x in enumerate(range(-60, WIDTH + 200, 230)):
        c.circle(x, y + 60 + (k % 2) * 40, 150 + (k % 3) * 20, colour, opacity=opacity)
    c.rect(0, y + 120, WIDTH, HEIGHT - y, colour, opacity=opacity)


def hilltop(c, time="day", horizon=860):
    """Green hills standing on clouds, the unicorns' home."""
    scenery.sky(c, time)
    tint = {"day": 0.0, "evening": 0.12, "sunset": 0.16, "night": 0.45}[time]
    cloud_bank(c, horizon - 120, P.mix("#ffffff", P.NIGHT_TOP, tint * 0.5))
    far = P.mix(P.mix(P.LEAF, "#bfe3c8", 0.4), P.NIGHT_TOP, tint)
    near = P.mix(P.GRASS, P.NIGHT_TOP, tint)
    c.path(f"M0,{horizon} C300,{horizon - 160} 600,{horizon - 140} 900,{horizon - 30} C1200,{horizon - 170} "
           f"1700,{horizon - 150} 2048,{horizon - 40} L2048,{horizon + 260} L0,{horizon + 260} Z", fill=far)
    c.path(f"M0,{horizon + 40} C500,{horizon - 30} 1400,{horizon + 10} 2048,{horizon + 20} L2048,{horizon + 420} "
           f"C1400,{horizon + 470} 600,{horizon + 440} 0,{horizon + 420} Z", fill=near)
    # Cloud edges in front of the grass show that the hills float above the clouds.
    for k, x in enumerate(range(-100, WIDTH + 200, 260)):
        c.circle(x, horizon + 470 + (k % 2) * 30, 120, P.mix("#ffffff", P.NIGHT_TOP, tint * 0.5), opacity=0.95)
    return near


def open_sky(c, time="day", clouds=True):
    """Only sky, with a few clouds far below."""
    scenery.sky(c, time)
    if clouds:
        for x, y, s in ((300, 1250, 1.5), (1000, 1330, 1.8), (1750, 1240, 1.6)):
            props.cloud(c, x, y, s, "#ffffff", 0.9)


def rainbow_trail(c, points, width=26):
    """A rainbow ribbon along a smooth line through `points`, as a flying unicorn leaves it."""
    (x0, y0), rest = points[0], points[1:]
    for i, col in enumerate(RAINBOW):
        off = (i - 2.5) * width
        d = f"M{x0},{y0 + off}"
        for k in range(0, len(rest) - 1, 2):
            (cx, cy), (ex, ey) = rest[k], rest[k + 1]
            d += f" Q{cx},{cy + off} {ex},{ey + off}"
        c.path(d, stroke=col, stroke_width=width + 1, stroke_linecap="round", opacity=0.9)


def loop_trail(c, cx, cy, r):
    """The dotted line of a loop in the air."""
    c.circle(cx, cy, r, "none", stroke="#ffffff", stroke_width=12, stroke_dasharray="6 30", stroke_linecap="round",
             opacity=0.9)


def nest(c, x, y, scale=1.0, chick=None):
    """A woven nest resting on (x, y); `chick` is drawn sitting inside it."""
    twig = "#a07a55"
    with c.at(x, y, scale):
        c.ellipse(0, -40, 120, 30, "#7a5a40")
    if chick:
        chick()
    with c.at(x, y, scale):
        c.path("M-130,-50 Q-120,30 0,30 Q120,30 130,-50 Q0,-20 -130,-50 Z", fill=twig, **_s(twig))
        for k in range(5):
            c.path(f"M{-110 + k * 50},-30 q25,30 50,0", stroke=P.shade(twig, 0.3), stroke_width=5, stroke_linecap="round")


def dizzy(c, x, y, r=110):
    """Little stars circling a bumped head."""
    for k in range(4):
        a = math.radians(k * 90 + 20)
        props.star(c, x + math.cos(a) * r, y + math.sin(a) * r * 0.35, 24, P.SUN)
    c.ellipse(x, y, r, r * 0.35, "none", stroke=P.SUN, stroke_width=5, stroke_dasharray="10 16", opacity=0.8)


def tear_drop(c, x, y, water_y):
    """A tear on its way into the water and the rings it makes there."""
    c.path(f"M{x},{y} q14,24 0,36 q-14,-12 0,-36z", fill="#9fd4f5", **_s("#9fd4f5", 3))
    for k, r in enumerate((40, 80)):
        c.ellipse(x, water_y, r, r * 0.25, "none", stroke="#ffffff", stroke_width=6, opacity=0.8 - k * 0.3)


def flap_marks(c, x, y, size=70):
    """Short curved strokes beside a wing that beats fast."""
    for k in (-1, 1):
        c.path(f"M{x + k * size},{y - size * 0.6} q{k * size * 0.4},{size * 0.6} 0,{size * 1.2}", stroke="#ffffff",
               stroke_width=10, stroke_linecap="round", opacity=0.9)
        c.path(f"M{x + k * size * 1.5},{y - size * 0.4} q{k * size * 0.3},{size * 0.4} 0,{size * 0.8}", stroke="#ffffff",
               stroke_width=8, stroke_linecap="round", opacity=0.8)


def wind(c, x, y, length=300):
    """Curling lines of a soft wind."""
    for k in range(3):
        yy = y + k * 70
        c.path(f"M{x - k * 40},{yy} q{length * 0.5},-30 {length},0 q40,6 30,-30", stroke="#ffffff", stroke_width=9,
               stroke_linecap="round", opacity=0.85)
