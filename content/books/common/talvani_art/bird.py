"""Round little birds, owls and ducks, facing right (flip faces left)."""

from . import palette as P
from .face import face

POSES = ("perch", "fly", "swim", "flap")


def _s(colour, width=5):
    return dict(stroke=P.shade(colour), stroke_width=width, stroke_linejoin="round")


def bird(c, who, x, y, scale=1.0, pose="perch", expression="happy", flip=False):
    """(x, y) is where the bird's feet touch its branch, or the water line when it swims."""
    if pose not in POSES:
        raise ValueError(f"unknown pose {pose!r}")
    body = who["body"]
    wing = who.get("wing", P.shade(body, 0.1))
    kind = who.get("kind", "bird")
    with c.at(x, y, scale, flip):
        if kind == "owl":
            _owl(c, who, body, wing, pose, expression)
            return {"top": (x, y - 330 * scale)}
        tall = 110
        by = -tall if pose != "swim" else -40
        # Tail feathers.
        c.path(f"M-90,{by} l-70,-40 l10,50 l-10,30 z", fill=wing, **_s(wing))
        if pose in ("perch", "flap"):
            for fx in (-20, 20):
                c.path(f"M{fx},{by + 80} l0,28 m0,0 l-14,10 m14,-10 l14,10", stroke="#e39a52", stroke_width=7,
                       stroke_linecap="round")
        c.ellipse(0, by, 110, 88, body, **_s(body))
        c.ellipse(20, by + 28, 62, 48, who.get("belly", P.light(body, 0.45)))
        head = (75, by - 85)
        c.circle(head[0], head[1], 70, body, **_s(body))
        beak = who.get("beak", "#f6a64a")
        if kind == "duck":
            c.path(f"M{head[0] + 55},{head[1] + 5} q70,0 80,22 q-40,24 -84,8z", fill=beak, **_s(beak))
        else:
            c.path(f"M{head[0] + 58},{head[1] - 4} l48,20 l-48,18z", fill=beak, **_s(beak))
        with c.group(transform=f"translate({head[0] + 12} {head[1] - 8}) scale({-0.5 if flip else 0.5} 0.5)"):
            face(c, expression, spread=46, cheeks=P.PINK, mouth=False)
        # Wing: folded when perching, up when flying.
        if pose in ("fly", "flap"):
            c.path(f"M-20,{by - 20} C-60,{by - 200} -150,{by - 210} -190,{by - 170} C-140,{by - 110} -90,{by - 60} -40,{by + 10}Z",
                   fill=wing, **_s(wing))
        else:
            c.path(f"M-60,{by - 10} C-10,{by - 40} 60,{by - 10} 50,{by + 30} C10,{by + 60} -50,{by + 50} -80,{by + 20}Z",
                   fill=wing, **_s(wing))
        if pose == "swim":
            c.path(f"M-170,{0} q40,-22 80,0 t80,0 t80,0 t80,0", stroke=P.light(P.BLUE, 0.3), stroke_width=12,
                   stroke_linecap="round")
    return {"top": (x, y - 260 * scale)}


def _owl(c, who, body, wing, pose, expression):
    c.ellipse(0, -150, 120, 150, body, **_s(body))
    c.ellipse(0, -110, 80, 100, who.get("belly", P.light(body, 0.4)))
    for sx in (-1, 1):
        c.path(f"M{sx * 60},-270 l{sx * 50},-60 l{sx * 10},80z", fill=body, **_s(body))
    if pose in ("flap", "fly"):
        c.path("M100,-170 C180,-260 260,-250 270,-210 C220,-190 180,-140 110,-110Z", fill=wing, **_s(wing))
        c.path("M-100,-150 C-150,-110 -140,-60 -100,-40Z", fill=wing, **_s(wing))
    else:
        for sx in (-1, 1):
            c.path(f"M{sx * 100},-170 C{sx * 150},-120 {sx * 140},-60 {sx * 100},-40Z", fill=wing, **_s(wing))
    eyes_open = expression not in ("asleep", "calm", "laugh", "proud")
    for sx in (-1, 1):
        c.circle(sx * 48, -215, 44, who.get("eye", "#ffe17d"), **_s("#ffe17d"))
        if eyes_open:
            c.circle(sx * 48, -212, 20, P.INK)
            c.circle(sx * 48 + 7, -220, 7, "#ffffff")
        else:
            c.path(f"M{sx * 48 - 22},-212 Q{sx * 48},{-196 if expression in ('asleep', 'calm') else -230} {sx * 48 + 22},-212",
                   stroke=P.INK, stroke_width=7, stroke_linecap="round")
    c.path("M-16,-180 l16,30 l16,-30z", fill="#f6a64a", **_s("#f6a64a"))
    if expression in ("happy", "laugh", "proud"):
        c.path("M-26,-140 Q0,-122 26,-140", stroke=P.INK, stroke_width=6, stroke_linecap="round")
    for fx in (-36, 36):
        c.path(f"M{fx - 16},-4 l16,-14 l16,14", stroke="#e39a52", stroke_width=8, stroke_linecap="round",
               stroke_linejoin="round")
