"""Where things stand on the program's screen, computed from the stage size as the program does."""


class Layout:
    def __init__(self, width, height, dpi, art):
        self.width, self.height, self.dpi = width, height, dpi
        # A tenth of the width, at most an inch, at least a 9 mm fingertip.
        self.fingertip = 9 / 25.4 * dpi
        self.button = max(min(width / 10, dpi), self.fingertip)
        self.gap = self.button / 5
        self.art = art

    # Language chooser: a centred column of buttons, 7 % of the height each (a fingertip at
    # least), 3 % apart; the landscape stages of these tests take the wide button.
    def chooser_button(self, index, count):
        b, gap = max(0.07 * self.height, self.fingertip), 0.03 * self.height
        top = self.height / 2 - (count * (b + gap) - gap) / 2
        return self.width / 2, top + b / 2 + index * (b + gap)

    # Toolbar: the language button, then the music toggle one gap to its right, both B high.
    def language_button(self):
        w, h = self.art.size("ClassButLang")
        side = self.button * w / h
        return self.gap / 2 + side / 2, self.gap / 2 + self.button / 2

    def music_toggle(self):
        w, h = self.art.size("ClassButLang")
        left = self.button * w / h + self.gap
        mw, mh = self.art.size("ClassButMusic")
        return left + self.button * mw / mh / 2, self.gap / 2 + self.button / 2

    def music_toggle_face(self):
        """The middle of the toggle's drawing, clear of the moving sky around its round edge."""
        x, y = self.music_toggle()
        return x - self.button / 4, y - self.button / 4, self.button / 2, self.button / 2

    # Book roller: the preview at rest in the middle and the step from one preview to the next.
    def preview(self, symbol="ClassPreviewPopoAndTheRabbit"):
        w0, h0 = self.art.size(symbol)
        ratio = h0 / w0
        width = self.width - 0.5 * self.button - 3 * self.gap
        height = width * ratio
        limit = self.height - self.button - 2 * self.gap
        if height > limit:
            height = limit
            width = height / ratio
        y = max((self.height - height) / 2, self.button + self.gap)
        return (self.width - width) / 2, y, width, height

    def preview_step(self):
        # Neighbours overlap by half a pixel.
        return self.preview()[2] - 0.5

    # Reader: arrows at mid-height on the sides, back at the top left, the text-size plus top right.
    def next_page(self):
        return self.width - self.button / 2, self.height / 2

    def back(self):
        return self.button / 2, self.button / 2

    # Grown-ups' gate: the panel fits the stage with a margin, its keys at most 15 mm, centred.
    def gate_key(self, digit):
        panel = "ClassParentGateGraphicsTall" if self.height > self.width else "ClassParentGateGraphics"
        pw, ph = self.art.size(panel)
        kw, kh = self.art.size("GateKey")
        fit = min(self.width * 0.92 / pw, self.height * 0.92 / ph)
        scale = min(fit, 15 * self.dpi / 25.4 / min(kw, kh))
        kx, ky = self.art.place(panel, f"Key{digit}")
        return (self.width / 2 + (kx + kw / 2 - pw / 2) * scale,
                self.height / 2 + (ky + kh / 2 - ph / 2) * scale)

    # Rating prompt: the panel is 70 % of the stage high, centred.
    def rating_button(self, name):
        panel = "ClassRatingFormGraphics"
        pw, ph = self.art.size(panel)
        # 70 % of the height, grown until the buttons are a fingertip, inside the stage by 2 mm.
        smallest = min(min(self.art.size(self.art.instance_symbol(panel, b)))
                       for b in ("ButOk", "ButLater", "ButNever"))
        margin = 2 / 25.4 * self.dpi
        scale = max(0.7 * self.height / ph, self.fingertip / smallest)
        scale = min(scale, (self.width - 2 * margin) / pw, (self.height - 2 * margin) / ph)
        bx, by = self.art.place(panel, name)
        bw, bh = self.art.size(self.art.instance_symbol(panel, name))
        return (self.width / 2 + (bx + bw / 2 - pw / 2) * scale,
                self.height / 2 + (by + bh / 2 - ph / 2) * scale)
