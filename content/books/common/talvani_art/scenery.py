"""Backgrounds: outdoor days and evenings, nights, rooms and the open sky.

The horizon and the floor line sit inside the band that stays visible on every screen, so the
ground under the figures is never cropped away.
"""

from . import palette as P
from . import props
from .canvas import WIDTH, HEIGHT

GROUND = 1180  # where figures stand by default

SKIES = {
    "day": (P.SKY_TOP, P.SKY_LOW),
    "evening": ("#f6a68c", "#ffe0a8"),
    "sunset": ("#e99ab8", "#ffc48a"),
    "night": (P.NIGHT_TOP, P.NIGHT_LOW),
}


def sky(c, time="day"):
    top, low = SKIES[time]
    c.rect(0, 0, WIDTH, HEIGHT, c.linear([(0, top), (1, low)]))
    if time == "night":
        props.moon(c, 1700, 260, 90)
        props.stars(c, [(200, 160), (420, 300), (700, 120), (980, 260), (1250, 140), (1450, 330), (1900, 420), (120, 420)])
    elif time in ("evening", "sunset"):
        props.sun(c, 1650, 760, 120)
        props.cloud(c, 400, 300, 1.0, "#fff0e6", 0.8)
    else:
        props.sun(c, 1760, 230, 100)
        props.cloud(c, 380, 260, 1.1)
        props.cloud(c, 1150, 170, 0.8)


def outdoors(c, time="day", horizon=900, grass=P.GRASS, hills=True):
    sky(c, time)
    tint = {"day": 0.0, "evening": 0.12, "sunset": 0.16, "night": 0.45}[time]
    far = P.mix(P.mix(P.LEAF, "#bfe3c8", 0.4), P.NIGHT_TOP, tint)
    near = P.mix(grass, P.NIGHT_TOP, tint)
    if hills:
        c.path(f"M0,{horizon} C300,{horizon - 160} 600,{horizon - 140} 900,{horizon - 30} C1200,{horizon - 170} 1700,{horizon - 150} 2048,{horizon - 40} L2048,{HEIGHT} L0,{HEIGHT} Z",
               fill=far)
    c.path(f"M0,{horizon + 40} C500,{horizon - 30} 1400,{horizon + 10} 2048,{horizon + 20} L2048,{HEIGHT} L0,{HEIGHT} Z", fill=near)
    return near


def river(c, y0=1030, y1=1300, island=None):
    water = c.linear([(0, "#9fd8f2"), (1, "#6fb3e0")])
    c.path(f"M0,{y0} C600,{y0 - 30} 1400,{y0 + 30} 2048,{y0 - 10} L2048,{y1} C1400,{y1 + 20} 600,{y1 - 30} 0,{y1} Z", fill=water)
    props.waves(c, 80, 900, (y0 + y1) / 2, amp=12)
    props.waves(c, 1100, 1950, (y0 + y1) / 2 + 60, amp=12)
    if island:
        ix, iy = island
        c.ellipse(ix, iy, 260, 70, "#e8d29a", stroke="#cdb47e", stroke_width=6)
        c.ellipse(ix, iy - 18, 220, 50, P.GRASS)


def room(c, wall=P.CREAM, floor="#e8c9a4", floor_y=1060, night=False):
    wall_col = P.mix(wall, P.NIGHT_TOP, 0.45) if night else wall
    floor_col = P.mix(floor, P.NIGHT_TOP, 0.4) if night else floor
    c.rect(0, 0, WIDTH, HEIGHT, wall_col)
    # A soft wallpaper of small dots keeps the wall from looking empty.
    for row in range(0, floor_y, 140):
        for col in range(0, WIDTH, 160):
            c.circle(col + (row // 140 % 2) * 80, row + 60, 10, P.light(wall_col, 0.25), opacity=0.6)
    c.rect(0, floor_y, WIDTH, HEIGHT - floor_y, floor_col)
    c.rect(0, floor_y - 24, WIDTH, 30, P.shade(wall_col, 0.08))
    for k in range(0, WIDTH, 256):
        c.line(k, floor_y + 10, k - 120, HEIGHT, P.shade(floor_col, 0.08), 5)
    if night:
        c.rect(0, 0, WIDTH, HEIGHT, P.NIGHT_TOP, opacity=0.08)


def night_tint(c, amount=0.25):
    c.rect(0, 0, WIDTH, HEIGHT, P.NIGHT_TOP, opacity=amount)


def sky_only(c, time="day", clouds=True, rainbow=False):
    sky(c, time)
    if rainbow:
        props.rainbow(c, 1024, 1250, 760, 46)
    if clouds:
        for x, y, s in ((250, 1150, 1.6), (900, 1250, 1.9), (1650, 1180, 1.7), (1900, 600, 0.8), (150, 700, 0.7)):
            props.cloud(c, x, y, s, "#ffffff", 0.9)
