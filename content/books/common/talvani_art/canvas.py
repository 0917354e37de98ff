"""The SVG canvas every page is drawn on."""

from xml.sax.saxutils import quoteattr

WIDTH = 2048
HEIGHT = 1536


def _attrs(attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        if isinstance(value, float):
            value = f"{value:.1f}".rstrip("0").rstrip(".")
        parts.append(f"{key.rstrip('_').replace('_', '-')}={quoteattr(str(value))}")
    return " ".join(parts)


class Canvas:
    """Collects SVG elements; gradients are shared by their colours so a page stays small."""

    def __init__(self, width=WIDTH, height=HEIGHT):
        self.width = width
        self.height = height
        self._defs = []
        self._body = []
        self._stack = [self._body]
        self._gradients = {}

    # Elements -----------------------------------------------------------------------------
    def el(self, tag, **attrs):
        self._stack[-1].append(f"<{tag} {_attrs(attrs)}/>")

    def text_el(self, tag, text, **attrs):
        from xml.sax.saxutils import escape
        self._stack[-1].append(f"<{tag} {_attrs(attrs)}>{escape(text)}</{tag}>")

    def begin(self, **attrs):
        self._stack[-1].append(f"<g {_attrs(attrs)}>" if attrs else "<g>")

    def end(self):
        self._stack[-1].append("</g>")

    def group(self, **attrs):
        canvas = self

        class _Group:
            def __enter__(self):
                canvas.begin(**attrs)
                return canvas

            def __exit__(self, *exc):
                canvas.end()

        return _Group()

    def at(self, x, y, scale=1.0, flip=False, rotate=0.0):
        """A group whose origin is (x, y); flip mirrors it so a figure faces left."""
        sx = -scale if flip else scale
        transform = f"translate({x:.1f} {y:.1f})"
        if rotate:
            transform += f" rotate({rotate:.1f})"
        transform += f" scale({sx:.3f} {scale:.3f})"
        return self.group(transform=transform)

    # Shortcuts ----------------------------------------------------------------------------
    def rect(self, x, y, w, h, fill, rx=0, **kw):
        self.el("rect", x=x, y=y, width=w, height=h, rx=rx or None, fill=fill, **kw)

    def circle(self, cx, cy, r, fill, **kw):
        self.el("circle", cx=cx, cy=cy, r=r, fill=fill, **kw)

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)

    def path(self, d, fill="none", **kw):
        self.el("path", d=d, fill=fill, **kw)

    def line(self, x1, y1, x2, y2, stroke, width, **kw):
        self.el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=width,
                stroke_linecap="round", **kw)

    def poly(self, points, fill, **kw):
        self.el("polygon", points=" ".join(f"{x:.1f},{y:.1f}" for x, y in points), fill=fill, **kw)

    # Paint servers ------------------------------------------------------------------------
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        key = ("l", tuple(stops), x1, y1, x2, y2)
        if key not in self._gradients:
            gid = f"g{len(self._gradients)}"
            body = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
            self._defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{body}</linearGradient>')
            self._gradients[key] = gid
        return f"url(#{self._gradients[key]})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        key = ("r", tuple(stops), cx, cy, r)
        if key not in self._gradients:
            gid = f"g{len(self._gradients)}"
            body = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
            self._defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{body}</radialGradient>')
            self._gradients[key] = gid
        return f"url(#{self._gradients[key]})"

    def svg(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">')
        return "\n".join([head, "<defs>", *self._defs, "</defs>", *self._body, "</svg>"]) + "\n"
