"""A Hebrew device in Israel: the chooser offers Hebrew, the app turns right-to-left, and the
toolbar's language button brings the chooser back to switch to English."""

import unittest

from companion_server import CompanionServer
from e2e_case import ChooserShown, E2eCase, MusicSettled, SettleMs
from png_image import PngImage

Popo = "Popo and the rabbit"


def white(rgb):
    return min(rgb) > 200


class HebrewStartTest(E2eCase):
    # English always heads the list; the device and the country bring Hebrew, the fill-up the rest.
    Offered = ["en", "iw", "ar", "ru", "es", "de", "fr"]

    def full_stop_side(self, shot):
        """Where the page text's closing full stop stands: at the end of a left-to-right line, on
        the left of a right-to-left one. It is the glyph far lower than the letters at the other end."""
        height = self.layout.height
        blocks = PngImage(shot).glyph_blocks((0, 0.88 * height, self.layout.width, 0.12 * height), white)
        self.assertGreater(len(blocks), 10, f"no page text in {shot}")
        tall = lambda block: block[3] - block[2] + 1
        first, last = blocks[0], blocks[-1]
        if tall(first) * 2 < tall(last):
            return "left"
        if tall(last) * 2 < tall(first):
            return "right"
        return None

    def test_hebrew_then_english(self):
        layout = self.layout
        _, preview_y, _, preview_h = layout.preview()
        middle = (layout.width / 2, preview_y + preview_h / 2)
        count = len(self.Offered)
        with CompanionServer(self.app_dir, "il") as server:
            s = self.script()
            t = s.wait(0, ChooserShown) + SettleMs
            s.screenshot(t, "chooser")
            t = s.tap(t + 100, layout.chooser_button(self.Offered.index("iw"), count))
            t = s.wait(t, MusicSettled) + 100
            s.screenshot(t, "main-hebrew")
            t = s.tap(t + 100, middle)
            t = s.wait(t, "Page 1 text: ")
            s.screenshot(t + 1500, "book-hebrew")
            t = s.tap(t + 1600, layout.back())
            t = s.tap(t + 400, layout.language_button())
            t = s.wait(t, ChooserShown) + SettleMs
            s.screenshot(t, "chooser-again")
            t = s.tap(t + 100, layout.chooser_button(self.Offered.index("en"), count))
            t = s.wait(t, "Language chosen: en")
            s.screenshot(t + 500, "main-english")
            t = s.tap(t + 600, middle)
            t = s.wait(t, "Page 1 text: ")
            s.screenshot(t + 1500, "book-english")
            s.quit(t + 1600)
            run = self.start("hebrew", "he-IL,en-US", s, server)

        form = "Language form: " + " ".join(self.Offered)
        popo = self.book(Popo)
        self.assertInOrder(run, form, "Language chosen: iw", "Main screen built",
                           "Titles: " + self.catalogue.shown("iw", "ClassPreviewPopoAndTheRabbit"),
                           f"Book opened {Popo}, {self.page_count(Popo)} pages",
                           "Page 1 text: " + popo.shown("iw", "Line1"))
        self.assertEqual(run.starting("Language form"), [form, form], "the language button brings the same choice")
        self.assertEqual(run.starting("Language chosen"), ["Language chosen: iw", "Language chosen: en"])
        self.assertEqual(run.starting("Titles: "), ["Titles: " + self.catalogue.shown(language, "ClassPreviewPopoAndTheRabbit")
                                                    for language in ("iw", "en")])
        self.assertEqual(self.stored("country.txt"), "il|iw,en,ar,ru")
        self.assertEqual(self.stored("lang.txt"), "en,Droid Sans Fallback,true")

        # The book that stayed open follows the switch.
        self.assertEqual(run.starting("Page 1 text: "),
                         ["Page 1 text: " + popo.shown(language, "Line1") for language in ("iw", "en")])
        self.assertEqual(self.full_stop_side(s.shots["book-hebrew"]), "left", "the Hebrew page is not right-to-left")
        self.assertEqual(self.full_stop_side(s.shots["book-english"]), "right")


if __name__ == "__main__":
    unittest.main()
