"""Standing picture-book figures, animals and people built from the same rounded parts.

A figure is drawn with its feet at (x, y). It is about 520 units high at scale 1 (adults about
700), faces the viewer and turns its face a little towards `facing`. `figure` returns where
its hands, head and top are on the page, so props can be put into a hand. `hold(c, hands)` draws
what the figure carries between its body and the arms held in front, in page units, so the arms
wrap round it; `facing="back"` shows the back of the head for a figure turned away.
"""

import math

from . import palette as P
from .face import face

# Arm angles in degrees from hanging straight down; positive lifts the arm outwards,
# negative brings the hand in front of the body. Legs: stand, walk, run, sit, jump.
POSES = {
    "stand": (18, 18, "stand"),
    "wave": (18, 150, "stand"),
    "cheer": (145, 145, "stand"),
    "hold": (-40, -40, "stand"),
    "hug": (-70, -70, "stand"),
    "reach": (18, 100, "stand"),
    "reach_left": (100, 18, "stand"),
    "hand_left": (12, 18, "stand"),
    "hand_right": (18, 12, "stand"),
    "climb": (150, 40, "walk"),
    "point": (18, 110, "stand"),
    "open": (75, 75, "stand"),
    "walk": (35, -15, "walk"),
    "run": (70, -45, "run"),
    "jump": (150, 150, "jump"),
    "sit": (30, 30, "sit"),
    "sit_hold": (-40, -40, "sit"),
    "sit_wave": (30, 150, "sit"),
    "think": (18, -165, "stand"),
    "shy": (-25, -25, "stand"),
    "dance": (140, 60, "walk"),
    "kneel": (18, 18, "kneel"),
    "kneel_hold": (-40, -40, "kneel"),
    "kneel_hug": (-70, -70, "kneel"),
    "kneel_reach": (18, 95, "kneel"),
    "sit_chin": (-150, -150, "sit"),
    "hips": (-8, -8, "stand"),
    "clap": (-95, -95, "sit"),
    "carry": (-75, -25, "stand"),
    "kneel_carry": (-75, -25, "kneel"),
}

ARM_LENGTH = 118


def _stroke(colour):
    return dict(stroke=P.shade(colour), stroke_width=6, stroke_linejoin="round")


def figure(c, who, x, y, scale=1.0, pose="stand", expression="happy", facing="right", hold=None):
    if pose not in POSES:
        raise ValueError(f"unknown pose {pose!r}")
    left_arm, right_arm, legs = POSES[pose]
    adult = who.get("adult", False)
    leg_len = 150 if adult else 70
    body_ry = 150 if adult else 112
    body_rx = 100 if adult else 95
    if "girth" in who:
        body_rx = body_rx * who["girth"]
    lift = -70 if legs == "jump" else 0
    # A seated grown-up folds its longer legs too, so it sinks as far as a child does relative to them.
    sit_drop = {"sit": 55 if not adult else 120, "kneel": leg_len - 10}.get(legs, 0)
    body_cy = -(leg_len + body_ry - 30) + lift + sit_drop
    head_cy = body_cy - body_ry - 88
    turn = {"right": 14, "left": -14, "front": 0, "back": 0}[facing]
    flip = False

    hands = {}
    with c.at(x, y, scale, flip):
        # Soft ground shadow, smaller when the figure is in the air.
        c.ellipse(0, 0, 120 if not lift else 80, 22, "#000000", opacity=0.10)
        _tail(c, who, body_cy, body_ry)
        _legs(c, who, legs, leg_len, lift, body_cy, body_ry)
        shoulder_y = body_cy - body_ry * 0.55
        for side, angle in ((-1, left_arm), (1, right_arm)):
            hand = _arm_end(side, angle, body_rx * 0.78, shoulder_y)
            hands["left" if side < 0 else "right"] = hand
            if angle < 0:
                continue  # arms held in front are drawn over the body below
            _arm(c, who, side, body_rx * 0.78, shoulder_y, hand)
        _body(c, who, body_cy, body_rx, body_ry, legs)
        if hold:
            # The carried thing is placed in page units; undo this group's move and scale.
            with c.group(transform=f"scale({1 / scale:.4f}) translate({-x:.1f} {-y:.1f})"):
                hold(c, {side: (x + p[0] * scale, y + p[1] * scale) for side, p in hands.items()})
        for side, angle in ((-1, left_arm), (1, right_arm)):
            if angle < 0:
                _arm(c, who, side, body_rx * 0.78, shoulder_y, hands["left" if side < 0 else "right"])
        _head(c, who, head_cy, turn, expression, facing)

    def world(p):
        return (x + p[0] * scale, y + p[1] * scale)

    return {
        "left_hand": world(hands["left"]),
        "right_hand": world(hands["right"]),
        "head": world((0, head_cy)),
        "top": world((0, head_cy - 150)),
        "chest": world((0, body_cy - 20)),
    }


def measure(who, x, y, scale=1.0, pose="stand"):
    """Where a figure's hands and head would be, without drawing it."""
    from .canvas import Canvas
    return figure(Canvas(), who, x, y, scale, pose)


def _arm_end(side, angle, sx, sy):
    a = math.radians(angle)
    if angle < 0:
        # In front of the body: the hand swings towards the middle.
        return (side * sx + side * math.sin(a) * ARM_LENGTH * 0.9, sy + math.cos(a) * ARM_LENGTH * 0.75)
    return (side * sx + side * math.sin(a) * ARM_LENGTH, sy + math.cos(a) * ARM_LENGTH)


def _arm(c, who, side, sx, sy, hand):
    colour = who.get("sleeve", who["fur"])
    c.path(f"M{side * sx},{sy} L{hand[0]:.1f},{hand[1]:.1f}", stroke=P.shade(colour), stroke_width=50,
           stroke_linecap="round")
    c.path(f"M{side * sx},{sy} L{hand[0]:.1f},{hand[1]:.1f}", stroke=colour, stroke_width=38,
           stroke_linecap="round")
    c.circle(hand[0], hand[1], 24, who.get("skin", who["fur"]), **_stroke(who.get("skin", who["fur"])))


def _legs(c, who, legs, leg_len, lift, body_cy, body_ry):
    colour = who.get("trousers", who["fur"])
    foot = who.get("shoes", P.shade(who["fur"], 0.1))
    top = body_cy + body_ry * 0.6
    if legs == "kneel":
        for side in (-1, 1):
            c.ellipse(side * 55, -26, 52, 30, colour, **_stroke(colour))
            c.ellipse(side * 100, -16, 26, 18, foot, **_stroke(foot))
        return
    if legs == "sit":
        for side in (-1, 1):
            c.path(f"M{side * 45},{top - 10} L{side * 95},{-18}", stroke=P.shade(colour), stroke_width=58,
                   stroke_linecap="round")
            c.path(f"M{side * 45},{top - 10} L{side * 95},{-18}", stroke=colour, stroke_width=46,
                   stroke_linecap="round")
            c.ellipse(side * 108, -22, 38, 28, foot, **_stroke(foot))
        return
    spread = {"stand": (0, 0), "walk": (-16, 16), "run": (-32, 32), "jump": (-12, 12)}[legs]
    for side, tilt in zip((-1, 1), spread):
        fx = side * 42 + math.sin(math.radians(tilt)) * leg_len
        fy = lift - 14 - (18 if legs == "jump" else 0)
        c.path(f"M{side * 42},{top} L{fx:.1f},{fy}", stroke=P.shade(colour), stroke_width=58,
               stroke_linecap="round")
        c.path(f"M{side * 42},{top} L{fx:.1f},{fy}", stroke=colour, stroke_width=46, stroke_linecap="round")
        c.ellipse(fx + side * 10, fy + 4, 40, 24, foot, **_stroke(foot))


def _body(c, who, cy, rx, ry, legs):
    if who.get("dress"):
        d = who["dress"]
        c.path(f"M{-rx * 0.62},{cy - ry * 0.85} Q0,{cy - ry * 1.05} {rx * 0.62},{cy - ry * 0.85} "
               f"L{rx * 1.12},{cy + ry * 0.85} Q0,{cy + ry * 1.05} {-rx * 1.12},{cy + ry * 0.85} Z",
               fill=d, **_stroke(d))
        c.path(f"M{-rx * 1.0},{cy + ry * 0.6} Q0,{cy + ry * 0.78} {rx * 1.0},{cy + ry * 0.6}",
               stroke=P.light(d, 0.5), stroke_width=10, stroke_linecap="round")
        return
    shirt = who.get("shirt", who["fur"])
    c.ellipse(0, cy, rx, ry, shirt, **_stroke(shirt))
    if "shirt" not in who and who.get("belly"):
        c.ellipse(0, cy + ry * 0.15, rx * 0.62, ry * 0.68, who["belly"])
    if who.get("stripe"):
        c.path(f"M{-rx * 0.92},{cy + 10} Q0,{cy + 34} {rx * 0.92},{cy + 10}", stroke=who["stripe"],
               stroke_width=22)
    _body_extras(c, who, cy, rx, ry)
    if who.get("scarf"):
        s = who["scarf"]
        c.ellipse(0, cy - ry * 0.9, rx * 0.75, 26, s, **_stroke(s))
        c.path(f"M30,{cy - ry * 0.85} l18,80 l30,-10 l-20,-72z", fill=s, **_stroke(s))


def _body_extras(c, who, cy, rx, ry):
    if who.get("stripes"):
        for k in (-0.45, 0.0, 0.45):
            half = rx * (1 - k * k) ** 0.5 * 0.96
            c.path(f"M{-half:.1f},{cy + ry * k:.1f} Q0,{cy + ry * k + 18:.1f} {half:.1f},{cy + ry * k:.1f}",
                   stroke=who["stripes"], stroke_width=20)
    if who.get("checks"):
        # Squares only where they fall inside the shirt, so no clip path is needed.
        for gy in range(-3, 4):
            for gx in range(-3, 4):
                px, py = gx * rx * 0.28, cy + gy * ry * 0.28
                if (px / (rx * 0.86)) ** 2 + ((py - cy) / (ry * 0.86)) ** 2 < 1 and (gx + gy) % 2 == 0:
                    c.rect(px - rx * 0.1, py - ry * 0.1, rx * 0.2, ry * 0.2, who["checks"], opacity=0.55)
    if who.get("bib"):
        b = who["bib"]
        c.path(f"M{-rx * 0.45},{cy + ry * 0.1} L{-rx * 0.4},{cy - ry * 0.55} L{rx * 0.4},{cy - ry * 0.55} "
               f"L{rx * 0.45},{cy + ry * 0.1} Q{rx * 0.9},{cy + ry * 0.4} {rx * 0.85},{cy + ry * 0.75} "
               f"Q0,{cy + ry * 1.05} {-rx * 0.85},{cy + ry * 0.75} Q{-rx * 0.9},{cy + ry * 0.4} {-rx * 0.45},{cy + ry * 0.1}Z",
               fill=b, **_stroke(b))
        for sx in (-1, 1):
            c.path(f"M{sx * rx * 0.32},{cy - ry * 0.55} L{sx * rx * 0.5},{cy - ry * 0.95}", stroke=b, stroke_width=18,
                   stroke_linecap="round")
            c.circle(sx * rx * 0.3, cy - ry * 0.45, 10, P.YELLOW)
    if who.get("apron"):
        a = who["apron"]
        c.path(f"M{-rx * 0.55},{cy - ry * 0.5} L{rx * 0.55},{cy - ry * 0.5} L{rx * 0.6},{cy - ry * 0.05} "
               f"Q{rx * 0.85},{cy + ry * 0.4} {rx * 0.75},{cy + ry * 0.92} Q0,{cy + ry * 1.08} {-rx * 0.75},{cy + ry * 0.92} "
               f"Q{-rx * 0.85},{cy + ry * 0.4} {-rx * 0.6},{cy - ry * 0.05}Z", fill=a, **_stroke(a))
        c.rect(-rx * 0.3, cy + ry * 0.25, rx * 0.6, ry * 0.3, P.shade(a, 0.06), rx=12)


def _tail(c, who, cy, ry):
    tail = who.get("tail")
    fur = who["fur"]
    if tail == "puff":
        c.circle(88, cy + ry * 0.45, 36, who.get("belly", P.WHITE), **_stroke(who.get("belly", P.WHITE)))
    elif tail == "curl":
        c.path(f"M70,{cy + ry * 0.5} C200,{cy + ry * 0.5} 200,{cy - ry * 1.2} 140,{cy - ry * 1.1} C100,{cy - ry} 120,{cy - ry * 0.6} 150,{cy - ry * 0.75}",
               stroke=P.shade(fur), stroke_width=30, stroke_linecap="round")
        c.path(f"M70,{cy + ry * 0.5} C200,{cy + ry * 0.5} 200,{cy - ry * 1.2} 140,{cy - ry * 1.1} C100,{cy - ry} 120,{cy - ry * 0.6} 150,{cy - ry * 0.75}",
               stroke=fur, stroke_width=18, stroke_linecap="round")
    elif tail in ("long", "cat"):
        c.path(f"M70,{cy + ry * 0.5} C190,{cy + ry * 0.6} 190,{cy - ry * 0.6} 150,{cy - ry * 0.9}",
               stroke=P.shade(fur), stroke_width=34 if tail == "cat" else 16, stroke_linecap="round")
        c.path(f"M70,{cy + ry * 0.5} C190,{cy + ry * 0.6} 190,{cy - ry * 0.6} 150,{cy - ry * 0.9}",
               stroke=fur, stroke_width=22 if tail == "cat" else 8, stroke_linecap="round")


def _head(c, who, cy, turn, expression, facing="front"):
    fur = who.get("skin", who["fur"])
    with c.group(transform=f"translate(0 {cy})"):
        _hair_back(c, who)
        _ears(c, who, fur)
        c.circle(0, 0, 120, fur, **_stroke(fur))
        if facing == "back":
            _hair_back_view(c, who)
            return
        if who.get("beard"):
            b = who["beard"]
            c.path("M-121,0 C-118,130 -60,172 0,172 C60,172 118,130 121,0 C104,40 96,66 60,84 "
                   "C34,96 -34,96 -60,84 C-96,66 -104,40 -121,0Z", fill=b, **_stroke(b))
        with c.group(transform=f"translate({turn} 8)"):
            if who.get("freckles"):
                for sx in (-1, 1):
                    for fx, fy in ((56, 24), (74, 16), (86, 30), (66, 38)):
                        c.circle(sx * fx, fy, 4.5, who["freckles"])
            muzzle = who.get("muzzle")
            face(c, expression, muzzle=muzzle, cheeks=who.get("cheeks", P.PINK))
            if who.get("nose"):
                c.ellipse(0, 22, 16, 11, who["nose"])
            if who.get("whiskers"):
                for sx in (-1, 1):
                    for dy in (-6, 8):
                        c.path(f"M{sx * 46},{28 + dy} L{sx * 96},{22 + dy * 2}", stroke=P.shade(fur, 0.4),
                               stroke_width=3, stroke_linecap="round")
        _hair_front(c, who)
        _hat(c, who)


def _ears(c, who, fur):
    ears = who.get("ears")
    inner = who.get("inner_ear", P.PINK)
    if ears == "rabbit":
        for sx in (-1, 1):
            with c.group(transform=f"rotate({sx * 12}) translate({sx * 42} -150)"):
                c.ellipse(0, 0, 34, 100, fur, **_stroke(fur))
                c.ellipse(0, 6, 17, 72, inner)
    elif ears in ("bear", "mouse"):
        r = 44 if ears == "bear" else 62
        for sx in (-1, 1):
            c.circle(sx * 86, -84, r, fur, **_stroke(fur))
            c.circle(sx * 86, -84, r * 0.55, inner)
    elif ears == "cat":
        for sx in (-1, 1):
            c.path(f"M{sx * 40},-105 L{sx * 92},-162 L{sx * 112},-58 Z", fill=fur, **_stroke(fur))
            c.path(f"M{sx * 55},-100 L{sx * 90},-138 L{sx * 100},-72 Z", fill=inner)
    elif ears == "dog":
        for sx in (-1, 1):
            c.path(f"M{sx * 80},-90 C{sx * 150},-100 {sx * 160},10 {sx * 118},40 C{sx * 96},20 {sx * 90},-40 {sx * 70},-70Z",
                   fill=who.get("ear_colour", P.shade(fur, 0.15)), **_stroke(fur))
    elif ears == "monkey":
        for sx in (-1, 1):
            c.circle(sx * 122, 0, 40, fur, **_stroke(fur))
            c.circle(sx * 122, 0, 22, inner)
    elif ears == "human":
        for sx in (-1, 1):
            c.ellipse(sx * 118, 10, 22, 30, fur, **_stroke(fur))


def _hair_back(c, who):
    style, colour = who.get("hair", (None, None))
    if style in ("long", "pigtails", "bun"):
        if style == "long":
            c.path("M-128,-10 C-140,120 -110,170 -70,150 L70,150 C110,170 140,120 128,-10 Z", fill=colour,
                   **_stroke(colour))
        if style == "pigtails":
            for sx in (-1, 1):
                c.ellipse(sx * 140, 20, 40, 62, colour, **_stroke(colour))
                c.circle(sx * 122, -22, 14, who.get("bow", P.PINK))
        if style == "bun":
            c.circle(0, -130, 52, colour, **_stroke(colour))
    if style == "braid":
        # One long braid over the shoulder, in links that get smaller towards the bow.
        for k in range(6):
            c.ellipse(112 - k * 6, 40 + k * 46, 30 - k * 2, 32, colour, **_stroke(colour))
        c.circle(84, 314, 16, who.get("bow", P.LEAF), **_stroke(who.get("bow", P.LEAF)))


def _hair_back_view(c, who):
    style, colour = who.get("hair", (None, None))
    if not style or style == "bald":
        return
    # Seen from behind, the hair covers the head down to the nape.
    c.path("M-127,0 A127,127 0 0 1 127,0 C124,60 100,96 60,104 Q0,112 -60,104 C-100,96 -124,60 -127,0Z",
           fill=colour, **_stroke(colour))
    _hat(c, who)


def _hair_front(c, who):
    style, colour = who.get("hair", (None, None))
    if not style:
        return
    if style == "curly":
        for i, (hx, hy) in enumerate(((-90, -60), (-55, -100), (-10, -115), (38, -108), (80, -76), (100, -36), (-108, -20))):
            c.circle(hx, hy, 40, colour, **_stroke(colour))
        return
    if style == "bald":
        c.path("M-120,-20 Q-124,-60 -100,-70 M120,-20 Q124,-60 100,-70", stroke=colour, stroke_width=20,
               stroke_linecap="round")
        return
    if style == "bob":
        # Side locks down to the chin, over the ears.
        for sx in (-1, 1):
            c.path(f"M{sx * 126},-30 C{sx * 140},40 {sx * 138},92 {sx * 122},108 L{sx * 86},100 "
                   f"C{sx * 96},60 {sx * 96},10 {sx * 84},-40Z", fill=colour, **_stroke(colour))
    # A rounded cap of hair with a soft fringe.
    c.path("M-127,5 A127,127 0 0 1 127,5 C110,-40 70,-66 24,-62 C-6,-50 -60,-70 -92,-46 C-110,-30 -120,-12 -127,5Z",
           fill=colour, **_stroke(colour))
    if style == "spiky":
        c.path("M-40,-112 L-20,-150 L4,-116 L30,-150 L46,-108Z", fill=colour, **_stroke(colour))


def _hat(c, who):
    hat = who.get("hat")
    if not hat:
        return
    kind, colour = hat
    if kind == "nightcap":
        c.path("M-122,-40 C-110,-150 60,-170 150,-60 L170,-20 L120,-50 C60,-100 -60,-100 -122,-40Z", fill=colour,
               **_stroke(colour))
        c.circle(170, -20, 24, P.WHITE, **_stroke(P.WHITE))
    elif kind == "bow":
        c.path("M60,-110 l-40,-30 l0,60 z M60,-110 l40,-30 l0,60 z", fill=colour, **_stroke(colour))
        c.circle(60, -110, 14, colour, **_stroke(colour))
    elif kind == "cap":
        c.path("M-112,-50 C-100,-140 100,-140 112,-50 Z", fill=colour, **_stroke(colour))
        c.path("M60,-58 L170,-52 Q160,-30 100,-40Z", fill=colour, **_stroke(colour))
    elif kind == "baker":
        c.path("M-92,-88 C-160,-150 -110,-250 -40,-220 C-20,-280 60,-280 70,-215 C140,-250 170,-150 92,-88Z",
               fill=colour, **_stroke(colour))
        c.rect(-96, -112, 192, 44, colour, rx=14, **_stroke(colour))
    elif kind == "straw":
        c.ellipse(0, -92, 190, 34, colour, **_stroke(colour))
        c.path("M-96,-96 C-92,-190 92,-190 96,-96Z", fill=colour, **_stroke(colour))
        c.path("M-94,-112 Q0,-98 94,-112", stroke=P.RED, stroke_width=16)
    elif kind == "crown":
        c.path("M-90,-92 L-100,-190 L-50,-140 L0,-205 L50,-140 L100,-190 L90,-92 Z", fill=colour,
               **_stroke(colour))
        for cx, cy in ((-100, -190), (0, -205), (100, -190)):
            c.circle(cx, cy, 12, P.RED, **_stroke(P.RED))
    elif kind == "glasses":
        for sx in (-1, 1):
            c.circle(sx * 46, 3, 30, "none", stroke=colour, stroke_width=7)
        c.path("M-16,0 L16,0", stroke=colour, stroke_width=6)
