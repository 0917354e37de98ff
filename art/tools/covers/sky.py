"""The books' skies with the sun, moon and clouds moved to where a cover's window shows them.

The page backgrounds put the sun in the page's top corner, which a cover's window cuts off; the
sky is swapped for the duration of one background call so the hills, streets and cloud banks
drawn after it stay the books' own.
"""

import contextlib

from talvani_art import props, scenery
from talvani_art.canvas import HEIGHT, WIDTH


@contextlib.contextmanager
def sky(sun=None, clouds=(), moon=None, stars=()):
    """`sun` and `moon` are (x, y, r), `clouds` (x, y, scale), `stars` (x, y), all in page units."""
    books_sky = scenery.sky

    def cover_sky(c, time="day"):
        top, low = scenery.SKIES[time]
        c.rect(0, 0, WIDTH, HEIGHT, c.linear([(0, top), (1, low)]))
        if moon:
            props.moon(c, *moon)
        if stars:
            props.stars(c, list(stars))
        if sun:
            props.sun(c, *sun)
        for x, y, scale in clouds:
            props.cloud(c, x, y, scale, "#fff0e6" if time in ("evening", "sunset") else "#ffffff", 0.9)

    scenery.sky = cover_sky
    try:
        yield
    finally:
        scenery.sky = books_sky
