"""Four-legged picture-book animals seen from the side, with a friendly face turned to the reader.

Feet at (x, y), facing right (flip faces left). Puppies, cats, rabbits, elephants, turtles and
unicorns are the same rounded body with different ears, tails, legs and extras.
"""

import math

from . import palette as P
from .face import face

POSES = ("stand", "walk", "run", "sit", "lie", "jump", "curl", "dig", "swim", "fly")


def _s(colour, width=6):
    return dict(stroke=P.shade(colour), stroke_width=width, stroke_linejoin="round")


def animal(c, who, x, y, scale=1.0, pose="stand", expression="happy", flip=False, tilt=0.0, ground="floor"):
    """`ground="held"` leaves out the shadow for an animal carried in someone's arms."""
    if pose not in POSES:
        raise ValueError(f"unknown pose {pose!r}")
    big = who.get("size", 1.0)
    leg_len = who.get("leg", 75)
    rx, ry = 150 * big, 92 * big
    lift = {"jump": 140, "fly": 0}.get(pose, 0)
    rot = {"jump": -14, "dig": 16, "run": -4, "sit": -58, "fly": -6}.get(pose, 0) + tilt
    body_y = -(leg_len + ry * 0.7) - lift
    if pose in ("lie", "curl"):
        body_y = -ry * 0.95
    if pose == "swim":
        body_y = -ry * 0.35
    head = (rx * 0.95, body_y - ry * 0.95)
    if who.get("neck"):
        head = (rx * 1.05, body_y - ry * 1.9)
    if pose == "lie":
        head = (rx * 1.05, body_y - ry * 0.25)
    if pose == "sit":
        body_y = -ry * 0.9
        head = (rx * 0.2, body_y - rx * 1.25)
    if pose == "dig":
        head = (rx * 1.0, body_y - ry * 0.2)
    out = {}
    with c.at(x, y, scale, flip):
        if pose not in ("swim", "fly") and lift == 0 and ground == "floor":
            c.ellipse(0, 0, rx * 1.2, 24, "#000000", opacity=0.1)
        pivot_x = -rx * 0.8 if pose == "sit" else 0
        with c.group(transform=f"rotate({rot} {pivot_x} {body_y})"):
            _tail(c, who, rx, body_y, ry, pose)
            if pose not in ("lie", "curl", "swim"):
                _legs(c, who, rx, body_y, ry, leg_len, pose, back=True)
            if who.get("wings") and pose != "curl":
                _wing(c, who, -rx * 0.1, body_y - ry * 0.6, far=True)
            _body(c, who, rx, ry, body_y, pose)
            if pose not in ("lie", "curl", "swim"):
                _legs(c, who, rx, body_y, ry, leg_len, pose, back=False)
            if pose == "lie":
                for dx in (0, 60):
                    c.ellipse(rx * 0.9 + dx + 60, -22, 46, 24, who.get("paws", who["fur"]), **_s(who["fur"]))
            if who.get("wings") and pose != "curl":
                _wing(c, who, -rx * 0.1, body_y - ry * 0.7, far=False)
        if pose == "sit":
            # Haunch and straight front legs, drawn in page orientation over the tilted body.
            c.ellipse(-rx * 0.45, -ry * 0.55, rx * 0.5, ry * 0.6, who["fur"], **_s(who["fur"]))
            c.ellipse(-rx * 0.1, -16, 46, 24, who.get("paws", who["fur"]), **_s(who["fur"]))
            for lx in (rx * 0.1, rx * 0.4):
                leg = who.get("legs_colour", who["fur"])
                c.path(f"M{lx},{-ry * 1.6} L{lx + 10},-20", stroke=P.shade(leg), stroke_width=56, stroke_linecap="round")
                c.path(f"M{lx},{-ry * 1.6} L{lx + 10},-20", stroke=leg, stroke_width=44, stroke_linecap="round")
                c.ellipse(lx + 22, -14, 36, 20, who.get("paws", leg), **_s(leg))
        if who.get("neck") and pose not in ("lie", "curl", "sit"):
            nx, ny = _rotate((head[0], head[1]), (pivot_x, body_y), rot)
            bx, by = _rotate((rx * 0.6, body_y - ry * 0.2), (pivot_x, body_y), rot)
            c.path(f"M{bx:.0f},{by:.0f} L{nx:.0f},{ny:.0f}", stroke=P.shade(who["fur"]), stroke_width=112, stroke_linecap="round")
            c.path(f"M{bx:.0f},{by:.0f} L{nx:.0f},{ny:.0f}", stroke=who["fur"], stroke_width=100, stroke_linecap="round")
        if pose == "curl":
            head = (rx * 0.6, body_y + ry * 0.15)
            expression = "asleep"
        hx, hy = head
        if pose != "sit":
            hx, hy = _rotate((hx, hy), (pivot_x, body_y), rot)
        _head(c, who, hx, hy, expression, flip)
        out["head"] = (x + (-hx if flip else hx) * scale, y + hy * scale)
        out["mouth"] = (x + (-(hx + 60) if flip else hx + 60) * scale, y + (hy + 60) * scale)
        out["back"] = (x, y + (body_y - ry) * scale)
    return out


def _rotate(p, o, deg):
    a = math.radians(deg)
    dx, dy = p[0] - o[0], p[1] - o[1]
    return (o[0] + dx * math.cos(a) - dy * math.sin(a), o[1] + dx * math.sin(a) + dy * math.cos(a))


def _legs(c, who, rx, body_y, ry, leg_len, pose, back):
    fur = who.get("legs_colour", who["fur"])
    paw = who.get("paws", fur)
    width = who.get("leg_width", 44)
    xs = (-rx * 0.62, rx * 0.5) if back else (-rx * 0.42, rx * 0.7)
    swing = {"walk": 14, "run": 38, "jump": 50, "stand": 0, "dig": 10, "fly": 40, "sit": 0}.get(pose, 0)
    for i, lx in enumerate(xs):
        front = i == 1
        angle = swing if front else -swing
        if not back:
            angle = -angle * 0.6
        length = leg_len + ry * 0.35
        top = body_y + ry * 0.35
        if pose == "sit":
            continue
        a = math.radians(angle)
        fx, fy = lx + math.sin(a) * length, top + math.cos(a) * length
        shade = P.shade(fur, 0.12) if back else fur
        c.path(f"M{lx:.1f},{top:.1f} L{fx:.1f},{fy:.1f}", stroke=P.shade(shade), stroke_width=width + 12,
               stroke_linecap="round")
        c.path(f"M{lx:.1f},{top:.1f} L{fx:.1f},{fy:.1f}", stroke=shade, stroke_width=width, stroke_linecap="round")
        if who.get("hooves"):
            c.ellipse(fx, fy + 4, width * 0.62, width * 0.38, who["hooves"], **_s(who["hooves"]))
        else:
            c.ellipse(fx + 8, fy + 2, width * 0.75, width * 0.45, paw if not back else P.shade(paw, 0.12), **_s(paw))


def _body(c, who, rx, ry, body_y, pose):
    fur = who["fur"]
    if who.get("shell"):
        shell = who["shell"]
        c.ellipse(0, body_y + ry * 0.35, rx * 1.02, ry * 0.4, fur, **_s(fur))
        c.path(f"M{-rx},{body_y + ry * 0.4} A{rx},{ry * 1.15} 0 0 1 {rx},{body_y + ry * 0.4} Z", fill=shell, **_s(shell))
        for hx in (-0.5, 0, 0.5):
            c.path(f"M{rx * hx - 35},{body_y - ry * 0.1} l35,-38 l35,38 l-35,38z", fill=P.light(shell, 0.25))
        return
    if pose == "curl":
        c.ellipse(0, body_y, rx * 0.95, ry * 1.0, fur, **_s(fur))
        c.path(f"M{-rx * 0.8},{body_y + ry * 0.5} Q0,{body_y + ry * 1.2} {rx * 0.7},{body_y + ry * 0.6}",
               stroke=P.shade(fur), stroke_width=8)
        return
    c.ellipse(0, body_y, rx, ry, fur, **_s(fur))
    if who.get("belly"):
        c.ellipse(rx * 0.15, body_y + ry * 0.45, rx * 0.6, ry * 0.42, who["belly"])
    for sx, sy, r in who.get("spots", ()):
        c.circle(sx * rx, body_y + sy * ry, r, who.get("spot_colour", P.shade(fur, 0.2)), opacity=0.8)
    if who.get("mane"):
        colours = who["mane"]
        for i, col in enumerate(colours):
            c.path(f"M{rx * 0.8},{body_y - ry * 0.7 + i * 6} q-40,{-50 + i * 10} -90,{-10 + i * 16}", stroke=col,
                   stroke_width=22, stroke_linecap="round", opacity=0.0)


def _tail(c, who, rx, body_y, ry, pose):
    tail = who.get("tail")
    fur = who["fur"]
    base = (-rx * 0.92, body_y - ry * 0.2)
    if tail == "puff":
        c.circle(base[0] - 10, base[1] - 10, 40, who.get("belly", P.WHITE), **_s(who.get("belly", P.WHITE)))
    elif tail in ("dog", "cat"):
        up = tail == "dog" and pose not in ("lie", "curl")
        end = (base[0] - 80, base[1] - 120) if up else (base[0] - 140, base[1] + 60)
        if pose == "curl":
            end = (rx * 0.5, body_y + ry * 0.95)
        d = f"M{base[0]},{base[1]} Q{base[0] - 110},{base[1] - 20} {end[0]},{end[1]}"
        w = 34 if tail == "dog" else 30
        c.path(d, stroke=P.shade(fur), stroke_width=w + 12, stroke_linecap="round")
        c.path(d, stroke=who.get("tail_colour", fur), stroke_width=w, stroke_linecap="round")
    elif tail == "horse":
        colours = who.get("mane", [P.LAVENDER])
        for i, col in enumerate(colours):
            d = f"M{base[0]},{base[1] - 10 + i * 14} C{base[0] - 120},{base[1] - 40 + i * 14} {base[0] - 100},{base[1] + 120} {base[0] - 170 + i * 14},{base[1] + 170}"
            c.path(d, stroke=col, stroke_width=30, stroke_linecap="round")
    elif tail == "short":
        c.path(f"M{base[0]},{base[1]} q-40,10 -56,40", stroke=P.shade(fur), stroke_width=16, stroke_linecap="round")


def _wing(c, who, x, y, far):
    if "wing_size" in who:
        # A foal's small wings grow from the same shoulder point as a grown unicorn's.
        with c.group(transform=f"translate({x:.1f} {y:.1f}) scale({who['wing_size']}) translate({-x:.1f} {-y:.1f})"):
            _wing_shape(c, who, x, y, far)
        return
    _wing_shape(c, who, x, y, far)


def _wing_shape(c, who, x, y, far):
    col = who.get("wing_colour", P.WHITE)
    if far:
        col = P.shade(col, 0.08)
    shift = -24 if far else 0
    c.path(f"M{x + shift},{y} C{x - 40 + shift},{y - 200} {x - 230 + shift},{y - 230} {x - 280 + shift},{y - 190} "
           f"C{x - 220 + shift},{y - 150} {x - 200 + shift},{y - 110} {x - 150 + shift},{y - 80} "
           f"C{x - 170 + shift},{y - 60} {x - 120 + shift},{y - 20} {x - 60 + shift},{y + 10} Z", fill=col, **_s(col))


def _head(c, who, hx, hy, expression, flip):
    fur = who.get("face", who["fur"])
    r = who.get("head", 95)
    with c.group(transform=f"translate({hx:.1f} {hy:.1f})"):
        ears = who.get("ears")
        inner = who.get("inner_ear", P.PINK)
        if ears == "dog":
            ec = who.get("ear_colour", P.shade(fur, 0.2))
            for sx in (-1, 1):
                c.path(f"M{sx * 50},{-r * 0.8} C{sx * 130},{-r} {sx * 140},{r * 0.2} {sx * 100},{r * 0.5} "
                       f"C{sx * 80},{r * 0.3} {sx * 70},{-r * 0.3} {sx * 40},{-r * 0.5}Z", fill=ec, **_s(ec))
        elif ears == "cat":
            for sx in (-1, 1):
                c.path(f"M{sx * 30},{-r * 0.85} L{sx * 75},{-r * 1.45} L{sx * 95},{-r * 0.45} Z", fill=fur, **_s(fur))
                c.path(f"M{sx * 44},{-r * 0.8} L{sx * 72},{-r * 1.2} L{sx * 82},{-r * 0.55} Z", fill=inner)
        elif ears == "rabbit":
            for sx in (-1, 1):
                with c.group(transform=f"rotate({sx * 10}) translate({sx * 32} {-r * 1.4})"):
                    c.ellipse(0, 0, 28, 82, fur, **_s(fur))
                    c.ellipse(0, 6, 14, 60, inner)
        elif ears == "horse":
            for sx in (-1, 1):
                c.path(f"M{sx * 30},{-r * 0.8} L{sx * 55},{-r * 1.35} L{sx * 78},{-r * 0.62} Z", fill=fur, **_s(fur))
        elif ears == "elephant":
            for sx in (-1, 1):
                c.ellipse(sx * r * 1.05, -r * 0.05, r * 0.72, r * 0.9, fur, **_s(fur))
                c.ellipse(sx * r * 1.05, -r * 0.05, r * 0.48, r * 0.64, inner, opacity=0.6)
        if who.get("long_mane"):
            # Strands fall from the crown down the back of the neck, one per mane colour.
            length = who["long_mane"]
            for i, col in enumerate(who["mane"]):
                d = (f"M{-r * 0.2 + i * 10:.1f},{-r * 0.9:.1f} C{-r * 1.1:.1f},{-r * 0.9 + i * 20:.1f} "
                     f"{-r * 0.8:.1f},{r * 0.3:.1f} {-r * (1.1 + i * 0.12):.1f},{r * length:.1f}")
                c.path(d, stroke=P.shade(col), stroke_width=r * 0.36 + 6, stroke_linecap="round")
                c.path(d, stroke=col, stroke_width=r * 0.36, stroke_linecap="round")
        if who.get("mane"):
            for i, col in enumerate(who["mane"]):
                c.circle(-r * 0.55 + i * 24, -r * 0.8 - (i % 2) * 14, r * 0.38, col)
        c.circle(0, 0, r, fur, **_s(fur))
        if who.get("mane"):
            c.path(f"M{-r * 0.6},{-r * 0.75} Q{-r * 0.2},{-r * 1.2} {r * 0.35},{-r * 0.85} Q0,{-r * 0.6} {-r * 0.6},{-r * 0.75}Z",
                   fill=who["mane"][0])
        if who.get("horn"):
            c.path(f"M{-r * 0.12},{-r * 0.9} L{r * 0.05},{-r * 1.75} L{r * 0.22},{-r * 0.88} Z", fill=who["horn"],
                   **_s(who["horn"], 5))
            for k in range(3):
                yy = -r * (1.05 + k * 0.2)
                c.path(f"M{-r * 0.08 + k * 4},{yy} l{r * 0.25 - k * 8},-10", stroke=P.shade(who["horn"], 0.15), stroke_width=4)
        with c.group(transform=f"scale({r / 120 * (-1 if flip else 1):.3f} {r / 120:.3f})"):
            face(c, expression, muzzle=who.get("muzzle"), cheeks=who.get("cheeks", P.PINK))
            if who.get("nose"):
                c.ellipse(0, 24, 18, 12, who["nose"])
            if who.get("whiskers"):
                for sx in (-1, 1):
                    for dy in (-6, 8):
                        c.path(f"M{sx * 46},{30 + dy} L{sx * 100},{24 + dy * 2}", stroke=P.shade(fur, 0.4),
                               stroke_width=3, stroke_linecap="round")
            if who.get("trunk"):
                c.path("M0,20 C0,90 -10,150 40,180", stroke=P.shade(fur), stroke_width=62, stroke_linecap="round")
                c.path("M0,20 C0,90 -10,150 40,180", stroke=fur, stroke_width=50, stroke_linecap="round")
        if who.get("collar"):
            c.path(f"M{-r * 0.62},{r * 0.78} Q0,{r * 1.08} {r * 0.62},{r * 0.78}", stroke=who["collar"], stroke_width=20,
                   stroke_linecap="round")
            c.circle(0, r * 1.02, 14, P.YELLOW, **_s(P.YELLOW, 4))
