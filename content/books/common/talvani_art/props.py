"""Things in the pictures: plants, furniture, toys, sweets and little signs like hearts."""

import math

from . import palette as P


def _s(colour, width=6):
    return dict(stroke=P.shade(colour), stroke_width=width, stroke_linejoin="round")


# Nature ---------------------------------------------------------------------------------
TRUNK = "M-40,0 Q-30,-200 -26,-330 L26,-330 Q30,-200 40,0 Z"


def tree(c, x, y, scale=1.0, crown=P.LEAF, fruit=None, fruits=()):
    trunk = "#b98560"
    with c.at(x, y, scale):
        c.ellipse(0, 0, 150, 26, "#000000", opacity=0.08)
        c.path(TRUNK, fill=trunk, **_s(trunk))
        for cx, cy, r in ((-120, -400, 130), (110, -410, 130), (0, -520, 160), (-60, -340, 110), (70, -340, 110)):
            c.circle(cx, cy, r, crown, **_s(crown))
        c.circle(-40, -540, 60, P.light(crown, 0.3), opacity=0.6)
        for fx, fy in fruits:
            c.circle(fx, fy, 30, fruit or P.RED, **_s(fruit or P.RED))
            c.path(f"M{fx},{fy - 28} q6,-16 16,-20", stroke="#8a6a4a", stroke_width=5)
    return {"branch": (x + 150 * scale, y - 360 * scale), "top": (x, y - 680 * scale)}


def trunk_front(c, x, y, scale=1.0, girth=1.0):
    """The trunk of `tree` again, for someone who stands behind it but in front of its leaves;
    `girth` widens it, so an old tree can hide a whole child."""
    with c.at(x, y, scale):
        # Only up to where the lowest leaves hang, so the leaves still seem to grow over it.
        a, b = 40 * girth, 29 * girth
        c.path(f"M{-a},0 Q{-b - 2},-160 {-b},-236 Q0,-250 {b},-236 Q{b + 2},-160 {a},0 Z", fill="#b98560",
               **_s("#b98560"))


def bush(c, x, y, scale=1.0, colour=P.LEAF_DARK, thorns=False, flowers=None):
    with c.at(x, y, scale):
        for cx, cy, r in ((-80, -60, 70), (0, -100, 90), (80, -60, 70)):
            c.circle(cx, cy, r, colour, **_s(colour))
        if thorns:
            for a in range(0, 360, 30):
                px, py = math.cos(math.radians(a)) * 150, -80 + math.sin(math.radians(a)) * 95
                c.path(f"M{px:.0f},{py:.0f} l{math.cos(math.radians(a)) * 26:.0f},{math.sin(math.radians(a)) * 26:.0f}",
                       stroke="#7a5a3a", stroke_width=8, stroke_linecap="round")
        for i, (fx, fy) in enumerate(((-90, -90), (10, -150), (70, -70), (-20, -50))):
            if flowers:
                c.circle(fx, fy, 16, flowers, **_s(flowers, 3))


def flower(c, x, y, colour=P.PINK, scale=1.0):
    with c.at(x, y, scale):
        c.path("M0,0 Q-6,-40 0,-80", stroke=P.LEAF_DARK, stroke_width=8)
        c.ellipse(-16, -30, 16, 8, P.LEAF_DARK)
        for a in range(0, 360, 72):
            c.circle(math.cos(math.radians(a)) * 18, -80 + math.sin(math.radians(a)) * 18, 15, colour, **_s(colour, 3))
        c.circle(0, -80, 11, P.YELLOW)


def flowers(c, x0, x1, y, colours=(P.PINK, P.YELLOW, P.LAVENDER, P.RED), step=90, scale=1.0):
    for i, fx in enumerate(range(int(x0), int(x1), step)):
        flower(c, fx, y + (i % 2) * 14, colours[i % len(colours)], scale)


def rock(c, x, y, scale=1.0, colour="#bfb8c4"):
    with c.at(x, y, scale):
        c.path("M-200,0 C-210,-120 -120,-190 0,-190 C130,-190 210,-110 200,0 Z", fill=colour, **_s(colour))
        c.ellipse(-60, -130, 50, 20, P.light(colour, 0.4), opacity=0.7)
    return (x, y - 185 * scale)


def log(c, x, y, scale=1.0, angle=0):
    wood = "#c69468"
    with c.at(x, y, scale, rotate=angle):
        c.rect(-180, -45, 360, 90, wood, rx=40, **_s(wood))
        c.ellipse(180, 0, 32, 45, "#e8c49a", **_s(wood))
        c.ellipse(180, 0, 14, 22, "none", stroke=P.shade(wood), stroke_width=4)


def pond(c, x, y, rx=320, ry=90, lily=True):
    c.ellipse(x, y, rx + 16, ry + 10, "#9bc98a")
    c.ellipse(x, y, rx, ry, c.linear([(0, "#8fd0f0"), (1, "#5fa8d8")]), **_s("#7fb8e8"))
    c.path(f"M{x - rx * 0.5},{y - ry * 0.2} q30,-12 60,0 M{x + rx * 0.2},{y + ry * 0.3} q30,-12 60,0",
           stroke="#ffffff", stroke_width=6, opacity=0.7, stroke_linecap="round")
    if lily:
        c.path(f"M{x + rx * 0.35},{y} a70,32 0 1 0 1,-1 z", fill=P.LEAF, **_s(P.LEAF))
    return (x + rx * 0.35 + 70, y)


def carrot(c, x, y, scale=1.0, angle=0):
    o = "#f59a4a"
    with c.at(x, y, scale, rotate=angle):
        c.path("M-18,0 L18,0 L0,110 Z", fill=o, **_s(o, 4))
        for dx in (-12, 0, 12):
            c.path(f"M0,0 q{dx},-30 {dx * 2},-46", stroke=P.LEAF_DARK, stroke_width=9, stroke_linecap="round")


def carrot_patch(c, x, y, count=6, gap=110):
    c.rect(x - 40, y - 20, count * gap + 20, 80, "#c99a6e", rx=40)
    for i in range(count):
        cx = x + i * gap
        for dx in (-16, 0, 16):
            c.path(f"M{cx},{y} q{dx},-50 {dx * 3},-90", stroke=P.LEAF_DARK, stroke_width=12, stroke_linecap="round")
        c.ellipse(cx, y + 4, 20, 12, "#f59a4a")


def apple(c, x, y, scale=1.0):
    with c.at(x, y, scale):
        c.circle(0, 0, 40, "#ef5f5f", **_s("#ef5f5f"))
        c.ellipse(-14, -14, 10, 6, "#ffffff", opacity=0.7)
        c.path("M0,-38 q4,-20 14,-26", stroke="#8a6a4a", stroke_width=6)
        c.path("M6,-44 q26,-14 36,4 q-22,10 -36,-4z", fill=P.LEAF)


def cloud(c, x, y, scale=1.0, colour="#ffffff", opacity=0.95):
    with c.at(x, y, scale):
        for cx, cy, r in ((-90, 0, 60), (-20, -40, 80), (70, -20, 70), (130, 10, 50)):
            c.circle(cx, cy, r, colour, opacity=opacity)
        c.rect(-150, 0, 330, 60, colour, rx=30, opacity=opacity)


def sun(c, x, y, r=110):
    c.circle(x, y, r * 1.6, c.radial([(0, "#fff3b0", 0.8), (1, "#fff3b0", 0)]))
    c.circle(x, y, r, P.SUN, **_s(P.SUN))


def moon(c, x, y, r=90):
    c.circle(x, y, r * 1.8, c.radial([(0, "#fffbe0", 0.5), (1, "#fffbe0", 0)]))
    c.path(f"M{x},{y - r} A{r},{r} 0 1 0 {x + r * 0.9},{y + r * 0.4} A{r * 0.8},{r * 0.8} 0 0 1 {x},{y - r} Z",
           fill="#fff1b8", **_s("#fff1b8", 4))


def star(c, x, y, r=22, colour="#fff1b8"):
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
    c.poly(pts, colour, stroke_linejoin="round", stroke=colour, stroke_width=4)


def stars(c, points, r=18):
    for i, (sx, sy) in enumerate(points):
        star(c, sx, sy, r * (0.7 + (i % 3) * 0.25))


def rainbow(c, x, y, r=600, width=40):
    for i, col in enumerate(("#f7a0a0", "#f8c88a", "#fbe79a", "#b8e3a0", "#a0cdf0", "#c8b4ea")):
        rr = r - i * width
        c.path(f"M{x - rr},{y} A{rr},{rr} 0 0 1 {x + rr},{y}", stroke=col, stroke_width=width + 1, opacity=0.85)


# Home -----------------------------------------------------------------------------------
def window(c, x, y, w=360, h=300, night=False, curtains=P.PINK, scene=None):
    frame = P.WHITE
    sky = c.linear([(0, P.NIGHT_TOP), (1, P.NIGHT_LOW)]) if night else c.linear([(0, P.SKY_TOP), (1, P.SKY_LOW)])
    c.rect(x - 16, y - 16, w + 32, h + 32, frame, rx=18, **_s(frame))
    c.rect(x, y, w, h, sky, rx=8)
    if night:
        moon(c, x + w * 0.7, y + h * 0.32, min(w, h) * 0.14)
        stars(c, [(x + w * 0.2, y + h * 0.25), (x + w * 0.4, y + h * 0.6), (x + w * 0.85, y + h * 0.75)], 12)
    else:
        sun(c, x + w * 0.75, y + h * 0.3, min(w, h) * 0.12)
        cloud(c, x + w * 0.3, y + h * 0.55, min(w, h) / 900)
    c.rect(x + w / 2 - 7, y, 14, h, frame)
    c.rect(x, y + h / 2 - 7, w, 14, frame)
    if curtains:
        for sx in (x - 40, x + w - 30):
            c.path(f"M{sx},{y - 30} q50,0 70,0 q-30,{h / 2} 0,{h + 40} l-70,0 z", fill=curtains, **_s(curtains))


def sofa(c, x, y, w=700, colour=P.TEAL):
    c.rect(x - w / 2, y - 300, w, 200, colour, rx=60, **_s(colour))
    c.rect(x - w / 2 - 40, y - 200, w + 80, 150, P.light(colour, 0.15), rx=50, **_s(colour))
    for sx in (-1, 1):
        c.rect(x + sx * (w / 2 + 10) - 55, y - 250, 110, 210, colour, rx=50, **_s(colour))
        c.rect(x + sx * (w / 2 - 40) - 12, y - 50, 24, 50, P.shade(colour, 0.3), rx=8)
    return (x, y - 200)


def cushion(c, x, y, colour=P.YELLOW):
    c.ellipse(x, y - 40, 130, 48, colour, **_s(colour))


def rug(c, x, y, rx=420, ry=80, colour=P.LAVENDER):
    c.ellipse(x, y, rx, ry, colour, **_s(colour))
    c.ellipse(x, y, rx * 0.8, ry * 0.72, "none", stroke=P.light(colour, 0.5), stroke_width=10, stroke_dasharray="30 20")


def dog_basket(c, x, y, w=420, colour="#d9a877", cushion_colour=P.RED):
    c.ellipse(x, y - 40, w / 2 + 20, 60, colour, **_s(colour))
    c.ellipse(x, y - 70, w / 2 - 20, 40, cushion_colour, opacity=0.9)
    c.path(f"M{x - w / 2 - 20},{y - 40} Q{x},{y + 60} {x + w / 2 + 20},{y - 40} L{x + w / 2},{y} Q{x},{y + 40} {x - w / 2},{y} Z",
           fill=P.shade(colour, 0.05), **_s(colour))


def ball(c, x, y, r=55, colour=P.RED):
    c.circle(x, y - r, r, colour, **_s(colour))
    c.path(f"M{x - r},{y - r} Q{x},{y - r * 0.4} {x + r},{y - r}", stroke=P.WHITE, stroke_width=10)
    c.ellipse(x - r * 0.35, y - r * 1.45, r * 0.25, r * 0.14, "#ffffff", opacity=0.6)


def blocks(c, x, y, rows, size=90, colours=(P.RED, P.BLUE, P.YELLOW, P.LEAF)):
    """A tower of `rows` blocks with its foot at (x, y)."""
    for i in range(rows):
        col = colours[i % len(colours)]
        dx = ((i * 37) % 3 - 1) * 8
        c.rect(x - size / 2 + dx, y - (i + 1) * size, size, size, col, rx=10, **_s(col))
        c.circle(x + dx, y - (i + 0.5) * size, size * 0.18, P.light(col, 0.45))


def table(c, x, y, w=600, h=230, colour=P.WOOD):
    c.rect(x - w / 2, y - h, w, 40, colour, rx=16, **_s(colour))
    for sx in (-1, 1):
        c.rect(x + sx * (w / 2 - 60) - 16, y - h + 30, 32, h - 30, P.shade(colour, 0.1), rx=10)
    return y - h


def bowl(c, x, y, colour=P.BLUE, soup="#f8c870"):
    c.ellipse(x, y - 40, 80, 18, soup)
    c.path(f"M{x - 80},{y - 40} Q{x},{y + 40} {x + 80},{y - 40} Z", fill=colour, **_s(colour))
    for dx in (-20, 20):
        c.path(f"M{x + dx},{y - 70} q-12,-20 0,-40", stroke="#ffffff", stroke_width=6, opacity=0.7)


def bed(c, x, y, w=900, colour=P.BLUE, blanket=P.LAVENDER):
    c.rect(x - w / 2 - 40, y - 420, 60, 420, P.WOOD, rx=24, **_s(P.WOOD))
    c.rect(x + w / 2 - 20, y - 280, 60, 280, P.WOOD, rx=24, **_s(P.WOOD))
    c.rect(x - w / 2, y - 220, w, 150, P.WHITE, rx=30, **_s(P.WHITE))
    c.rect(x - w / 2, y - 90, w, 50, P.WOOD, rx=14, **_s(P.WOOD))
    c.ellipse(x - w / 2 + 150, y - 235, 130, 60, P.WHITE, **_s(P.WHITE))
    return {"pillow": (x - w / 2 + 150, y - 250), "blanket": blanket, "top": y - 220, "left": x - w / 2, "w": w}


def blanket(c, info, colour=None):
    col = colour or info["blanket"]
    x0, top, w = info["left"], info["top"], info["w"]
    c.path(f"M{x0 + 230},{top - 40} Q{x0 + w * 0.6},{top - 90} {x0 + w + 10},{top - 20} L{x0 + w + 10},{top + 120} L{x0 + 210},{top + 120} Z",
           fill=col, **_s(col))
    for i in range(3):
        c.circle(x0 + 380 + i * 180, top + 40, 18, P.light(col, 0.4))


def lamp(c, x, y, on=True):
    if on:
        c.circle(x, y - 260, 160, c.radial([(0, "#fff2a8", 0.7), (1, "#fff2a8", 0)]))
    c.rect(x - 10, y - 230, 20, 230, P.shade(P.WOOD, 0.1))
    c.path(f"M{x - 80},{y - 210} L{x - 50},{y - 320} L{x + 50},{y - 320} L{x + 80},{y - 210} Z", fill=P.YELLOW,
           **_s(P.YELLOW))


def calendar(c, x, y, circled=True):
    c.rect(x, y, 200, 220, P.WHITE, rx=14, **_s(P.WHITE))
    c.rect(x, y, 200, 50, P.RED, rx=14)
    for r in range(3):
        for k in range(4):
            c.rect(x + 20 + k * 44, y + 70 + r * 46, 30, 30, "#e8e0e8", rx=6)
    if circled:
        c.ellipse(x + 124, y + 131, 30, 28, "none", stroke=P.RED, stroke_width=8)


def backpack(c, x, y, colour=P.LEAF, scale=1.0):
    with c.at(x, y, scale):
        c.rect(-70, -190, 140, 190, colour, rx=40, **_s(colour))
        c.rect(-50, -90, 100, 70, P.light(colour, 0.25), rx=20, **_s(colour))
        c.path("M-40,-190 q40,-60 80,0", stroke=P.shade(colour), stroke_width=12)


def shoes(c, x, y, colour=P.RED):
    for dx in (0, 110):
        c.path(f"M{x + dx - 50},{y} q0,-50 40,-50 q20,0 30,20 q30,6 30,30 z", fill=colour, **_s(colour))


def door(c, x, y, w=260, h=420, colour=P.RED):
    c.rect(x - w / 2, y - h, w, h, colour, rx=w / 2 if False else 30, **_s(colour))
    c.path(f"M{x - w / 2},{y - h + w / 2} A{w / 2},{w / 2} 0 0 1 {x + w / 2},{y - h + w / 2}", fill="none")
    c.rect(x - w / 2 + 30, y - h + 40, w - 60, h / 2 - 40, P.light(colour, 0.2), rx=20)
    c.circle(x + w / 2 - 40, y - h / 2, 14, P.YELLOW)


def slide(c, x, y, scale=1.0, colour=P.RED):
    with c.at(x, y, scale):
        c.rect(-260, -520, 26, 520, "#8fa8c8", rx=10)
        c.rect(-180, -520, 26, 520, "#8fa8c8", rx=10)
        for k in range(5):
            c.rect(-260, -100 - k * 95, 100, 14, "#8fa8c8", rx=6)
        c.rect(-280, -540, 150, 30, P.BLUE, rx=12)
        c.path("M-150,-530 C0,-520 60,-60 260,-30 L260,10 C40,-20 -30,-470 -150,-480 Z", fill=colour, **_s(colour))
    return {"top": (x - 200 * scale, y - 540 * scale), "mid": (x + 40 * scale, y - 260 * scale), "end": (x + 230 * scale, y)}


def fence(c, x0, x1, y, h=170, gate=None, gate_open=False, colour="#f2dcbc"):
    """A picket fence from x0 to x1 with its foot at y; `gate` is the gate's left x."""
    c.rect(x0, y - h * 0.75, x1 - x0, 22, colour, **_s(colour, 4))
    c.rect(x0, y - h * 0.35, x1 - x0, 22, colour, **_s(colour, 4))
    x = x0
    while x < x1:
        if gate is not None and gate <= x < gate + 240:
            x += 60
            continue
        c.path(f"M{x},{y} L{x},{y - h} L{x + 22},{y - h - 26} L{x + 44},{y - h} L{x + 44},{y} Z", fill=colour, **_s(colour, 4))
        x += 60
    if gate is not None:
        wood = P.WOOD
        # Two posts hold the gate; the gate itself is a little picket door with a latch.
        for px in (gate - 20, gate + 230):
            c.rect(px, y - h - 40, 30, h + 40, P.shade(wood, 0.1), rx=8, **_s(wood, 4))
            c.circle(px + 15, y - h - 44, 20, P.shade(wood, 0.1), **_s(wood, 4))
        if gate_open:
            # Swung open towards the garden, seen from the side: narrower and slanted.
            for k in range(4):
                gx = gate + 10 - k * 30
                c.path(f"M{gx},{y + 8 * k} L{gx},{y - h + 12 + 6 * k} L{gx - 11},{y - h - 4 + 6 * k} L{gx - 22},{y - h + 12 + 6 * k} L{gx - 22},{y + 8 * k} Z",
                       fill=wood, **_s(wood, 4))
            c.line(gate + 10, y - h * 0.7, gate - 112, y - h * 0.7 + 24, P.shade(wood, 0.2), 12)
            c.line(gate + 10, y - h * 0.3, gate - 112, y - h * 0.3 + 24, P.shade(wood, 0.2), 12)
        else:
            for k in range(5):
                gx = gate + 20 + k * 42
                c.path(f"M{gx},{y} L{gx},{y - h + 10} L{gx + 15},{y - h - 12} L{gx + 30},{y - h + 10} L{gx + 30},{y} Z",
                       fill=wood, **_s(wood, 4))
            for ry in (y - h * 0.75, y - h * 0.3):
                c.rect(gate + 10, ry, 220, 20, P.shade(wood, 0.2), rx=8)
            c.line(gate + 20, y - h * 0.3 + 10, gate + 220, y - h * 0.75 + 10, P.shade(wood, 0.2), 12)
            c.circle(gate + 205, y - h * 0.52, 12, P.YELLOW, **_s(P.YELLOW, 3))


def hutch(c, x, y, open_gate=False, scale=1.0, resident=None):
    """`resident(c)` draws who sits inside, in the hutch's own units, behind the bars."""
    wood = P.WOOD
    with c.at(x, y, scale):
        c.rect(-220, -300, 440, 300, wood, rx=20, **_s(wood))
        c.path("M-260,-290 L0,-420 L260,-290 Z", fill=P.RED, **_s(P.RED))
        c.rect(-150, -230, 200, 170, "#7a5a48", rx=14)
        if resident:
            resident(c)
        if open_gate:
            c.path("M50,-230 L160,-210 L160,-40 L50,-60 Z", fill="none", stroke=P.WHITE, stroke_width=8)
        else:
            # Wooden bars, darker than a white rabbit, so who sits inside shows behind them.
            for gx in range(-140, 60, 40):
                c.line(gx, -230, gx, -60, P.shade(wood, 0.25), 10)
        c.rect(-250, -20, 60, 20, P.shade(wood), rx=6)
        c.rect(190, -20, 60, 20, P.shade(wood), rx=6)


def ladder(c, foot, top, width=150, rungs=9):
    """A wooden ladder standing at `foot` (the middle of its feet) and leaning at `top`."""
    (fx, fy), (tx, ty) = foot, top
    wood = P.WOOD
    for side in (-1, 1):
        d = f"M{fx + side * width / 2},{fy} L{tx + side * width * 0.4},{ty}"
        c.path(d, stroke=P.shade(wood), stroke_width=34, stroke_linecap="round")
        c.path(d, stroke=wood, stroke_width=24, stroke_linecap="round")
    steps = []
    for k in range(1, rungs + 1):
        t = k / (rungs + 1)
        cx, cy = fx + (tx - fx) * t, fy + (ty - fy) * t
        half = width / 2 * (1 - 0.2 * t)
        c.line(cx - half, cy, cx + half, cy, P.shade(wood), 24)
        c.line(cx - half, cy, cx + half, cy, wood, 14)
        steps.append((cx, cy))
    return steps


def fruit_basket(c, x, y, fruit="#ef5f5f", count=5, scale=1.0):
    """A woven basket heaped with fruit, standing at (x, y)."""
    straw = "#d9a877"
    with c.at(x, y, scale):
        for k in range(count):
            c.circle(-70 + k * 140 / max(count - 1, 1), -96 - (k % 2) * 26, 36, fruit, **_s(fruit))
        c.path("M-130,-100 L130,-100 L100,0 L-100,0 Z", fill=straw, **_s(straw))
        for yy in (-70, -38):
            c.line(-116, yy, 116, yy, P.shade(straw, 0.12), 6)
        c.path("M-120,-100 Q0,-250 120,-100", stroke=P.shade(straw), stroke_width=14)


def house(c, x, y, w=420, h=340, wall=P.CREAM, roof=P.RED, door_colour=P.BLUE, windows=2):
    c.rect(x - w / 2, y - h, w, h, wall, rx=14, **_s(wall))
    c.path(f"M{x - w / 2 - 40},{y - h + 10} L{x},{y - h - w * 0.45} L{x + w / 2 + 40},{y - h + 10} Z", fill=roof, **_s(roof))
    c.rect(x - 50, y - 190, 100, 190, door_colour, rx=40, **_s(door_colour))
    for k in range(windows):
        wx = x - w / 2 + 40 if k == 0 else x + w / 2 - 130
        c.rect(wx, y - h + 70, 90, 90, "#bfe3f5", rx=10, **_s(P.WHITE, 8))


def watering_can(c, x, y, colour=P.BLUE, scale=1.0):
    """Held by the handle at (x, y - 100); the spout points right and pours."""
    with c.at(x, y, scale):
        c.path("M-40,-100 Q0,-150 40,-100", stroke=P.shade(colour), stroke_width=16, stroke_linecap="round")
        c.rect(-60, -100, 120, 100, colour, rx=24, **_s(colour))
        c.path("M55,-70 L130,-130", stroke=colour, stroke_width=22, stroke_linecap="round")
        for k in range(4):
            c.circle(150 + k * 12, -110 + k * 30, 6 / scale ** 0.5, "#9fd4f5")


# Sweets and teeth ------------------------------------------------------------------------
def candy(c, x, y, colour=P.PINK, scale=1.0, angle=0):
    with c.at(x, y, scale, rotate=angle):
        for sx in (-1, 1):
            c.path(f"M{sx * 40},0 l{sx * 50},-34 l0,68 z", fill=P.light(colour, 0.2), **_s(colour, 4))
        c.ellipse(0, 0, 48, 36, colour, **_s(colour, 4))
        c.path("M-20,-24 q10,24 0,48 M10,-28 q10,28 0,56", stroke="#ffffff", stroke_width=6, opacity=0.7)


def lollipop(c, x, y, colour=P.ROSE, scale=1.0):
    with c.at(x, y, scale):
        c.rect(-7, 0, 14, 170, P.WHITE, rx=6, **_s(P.WHITE, 3))
        c.circle(0, -50, 60, colour, **_s(colour))
        c.path("M0,-50 m-40,0 a40,40 0 1 1 40,40 a26,26 0 1 1 -26,-26", stroke="#ffffff", stroke_width=10, opacity=0.8)


def toothbrush(c, x, y, colour=P.TEAL, scale=1.0, angle=0):
    with c.at(x, y, scale, rotate=angle):
        c.rect(-160, -14, 260, 28, colour, rx=14, **_s(colour))
        c.rect(80, -40, 90, 30, P.WHITE, rx=6, **_s(P.WHITE, 3))
        for k in range(6):
            c.line(88 + k * 14, -40, 88 + k * 14, -58, "#bfe6f5", 7)


def tooth(c, x, y, scale=1.0, expression="happy", sore=False):
    from .face import face
    col = P.WHITE if not sore else "#f1e6c8"
    with c.at(x, y, scale):
        c.path("M-110,-200 C-150,-100 -120,-40 -90,0 C-70,40 -60,80 -40,80 C-15,80 -10,20 0,20 C10,20 15,80 40,80 "
               "C60,80 70,40 90,0 C120,-40 150,-100 110,-200 C80,-240 20,-220 0,-205 C-20,-220 -80,-240 -110,-200 Z",
               fill=col, **_s("#d8d0e0"))
        with c.group(transform="translate(0 -110) scale(0.7)"):
            face(c, expression)
        if sore:
            c.circle(60, -40, 24, "#b08a60", opacity=0.8)


def gift_box(c, x, y, w=320, colour=P.LAVENDER, ribbon=P.YELLOW, open_lid=False, glow=False, scale=1.0):
    with c.at(x, y, scale):
        if glow:
            c.circle(0, -w * 0.7, w * 1.3, c.radial([(0, "#fff6b0", 0.9), (1, "#fff6b0", 0)]))
        c.rect(-w / 2, -w * 0.8, w, w * 0.8, colour, rx=20, **_s(colour))
        c.rect(-24, -w * 0.8, 48, w * 0.8, ribbon, **_s(ribbon, 4))
        if open_lid:
            c.rect(w * 0.1, -w * 1.25, w * 1.08, w * 0.22, P.light(colour, 0.15), rx=14, **_s(colour),
                   transform=f"rotate(-28 {w * 0.1} {-w * 1.05})")
        else:
            c.rect(-w / 2 - 20, -w * 0.95, w + 40, w * 0.22, P.light(colour, 0.15), rx=14, **_s(colour))
            c.rect(-24, -w * 0.95, 48, w * 0.22, ribbon, **_s(ribbon, 4))
            for sx in (-1, 1):
                c.ellipse(sx * 50, -w * 0.98, 54, 30, ribbon, **_s(ribbon, 4), transform=f"rotate({sx * 20} {sx * 50} {-w * 0.98})")
    return (x, y - w * 0.9 * scale)


def balloon(c, x, y, hand=None, colour=P.RED, r=110):
    """A balloon whose knot is at (x, y); its string runs down to `hand`."""
    if hand:
        c.path(f"M{x},{y} C{x - 30},{(y + hand[1]) / 2} {hand[0] + 30},{(y + hand[1]) / 2} {hand[0]},{hand[1]}",
               stroke="#8a7a8a", stroke_width=4)
    c.path(f"M{x},{y} C{x - r * 1.1},{y - r * 0.6} {x - r},{y - r * 2.2} {x},{y - r * 2.2} "
           f"C{x + r},{y - r * 2.2} {x + r * 1.1},{y - r * 0.6} {x},{y} Z", fill=colour, **_s(colour))
    c.path(f"M{x - 12},{y + 2} l12,-14 l12,14 z", fill=colour, **_s(colour, 3))
    c.ellipse(x - r * 0.38, y - r * 1.55, r * 0.18, r * 0.3, "#ffffff", opacity=0.55,
              transform=f"rotate(20 {x - r * 0.38} {y - r * 1.55})")


def book(c, x, y, colour=P.BLUE, scale=1.0):
    with c.at(x, y, scale):
        c.path("M0,0 L-120,-20 L-120,-140 L0,-120 Z", fill=P.WHITE, **_s(colour))
        c.path("M0,0 L120,-20 L120,-140 L0,-120 Z", fill=P.WHITE, **_s(colour))
        for k in range(3):
            c.line(-100, -110 + k * 28, -20, -98 + k * 28, "#c8c0d8", 5)
            c.line(20, -98 + k * 28, 100, -110 + k * 28, "#c8c0d8", 5)


# Signs ----------------------------------------------------------------------------------
def heart(c, x, y, size=40, colour=P.ROSE):
    s = size
    c.path(f"M{x},{y + s * 0.9} C{x - s * 1.6},{y - s * 0.2} {x - s * 0.6},{y - s * 1.3} {x},{y - s * 0.4} "
           f"C{x + s * 0.6},{y - s * 1.3} {x + s * 1.6},{y - s * 0.2} {x},{y + s * 0.9} Z", fill=colour, **_s(colour, 3))


def sparkle(c, x, y, size=40, colour="#fff1a0"):
    s = size
    c.path(f"M{x},{y - s} Q{x + s * 0.15},{y - s * 0.15} {x + s},{y} Q{x + s * 0.15},{y + s * 0.15} {x},{y + s} "
           f"Q{x - s * 0.15},{y + s * 0.15} {x - s},{y} Q{x - s * 0.15},{y - s * 0.15} {x},{y - s} Z", fill=colour,
           stroke=P.shade(colour, 0.15), stroke_width=3)


def sparkles(c, points, size=36):
    for i, (sx, sy) in enumerate(points):
        sparkle(c, sx, sy, size * (0.6 + (i % 3) * 0.3))


def speed_lines(c, x, y, length=200, count=3, gap=50, colour="#ffffff", flip=False):
    d = -1 if flip else 1
    for k in range(count):
        yy = y + (k - count // 2) * gap
        c.line(x - d * (k % 2) * 40, yy, x - d * (length + (k % 2) * 40), yy, colour, 12, opacity=0.85)


def motion_marks(c, x, y, size=60):
    for k in (-1, 0, 1):
        c.path(f"M{x + k * size * 0.4},{y - size} q{size * 0.3},{size * 0.5} 0,{size}", stroke=P.INK, stroke_width=6,
               opacity=0.5, stroke_linecap="round")


def question(c, x, y, size=120, colour=P.LAVENDER):
    c.text_el("text", "?", x=x, y=y, font_size=size, font_family="Noto Sans, sans-serif", font_weight="bold",
              fill=colour, stroke=P.shade(colour), stroke_width=5, text_anchor="middle")


def notes(c, x, y, colour=P.LAVENDER):
    for k, (dx, dy) in enumerate(((0, 0), (90, -60), (180, -10))):
        c.ellipse(x + dx, y + dy, 26, 20, colour, transform=f"rotate(-20 {x + dx} {y + dy})")
        c.line(x + dx + 22, y + dy - 6, x + dx + 22, y + dy - 100, colour, 8)
        c.path(f"M{x + dx + 22},{y + dy - 100} q30,10 36,40", stroke=colour, stroke_width=8)


def zzz(c, x, y, colour="#ffffff"):
    for k in range(3):
        c.text_el("text", "z", x=x + k * 50, y=y - k * 60, font_size=60 + k * 20, font_family="Noto Sans, sans-serif",
                  font_weight="bold", fill=colour, opacity=0.9)


def bubble(c, x, y, w=420, h=300, tail_to=None, colour="#ffffff"):
    """A round dream or thought bubble centred at (x, y); small puffs lead to `tail_to`."""
    c.ellipse(x, y, w / 2, h / 2, colour, **_s("#e0d8e8"))
    if tail_to:
        tx, ty = tail_to
        for k, r in ((0.45, 34), (0.7, 24), (0.9, 14)):
            c.circle(x + (tx - x) * k, y + (ty - y) * k, r, colour, **_s("#e0d8e8", 4))


def dirt(c, x, y, flip=False):
    d = -1 if flip else 1
    c.ellipse(x, y, 120, 30, "#a57a55")
    for k, (dx, dy, r) in enumerate(((-80, -120, 22), (-150, -200, 16), (-220, -140, 20), (-120, -260, 12), (-260, -240, 14))):
        c.circle(x + d * dx, y + dy, r, "#b08660")


def waves(c, x0, x1, y, colour="#ffffff", amp=18, step=80):
    d = f"M{x0},{y}"
    x = x0
    while x < x1:
        d += f" q{step / 4},{-amp} {step / 2},0 t{step / 2},0"
        x += step
    c.path(d, stroke=colour, stroke_width=10, stroke_linecap="round", opacity=0.8)
