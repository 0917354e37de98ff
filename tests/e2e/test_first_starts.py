"""A new user's first four starts in one storage dir, device en-US, the server answering "us"."""

import re
import unittest

from companion_server import CompanionServer
from e2e_case import ChooserShown, E2eCase, MusicSettled, SettleMs
from png_image import PngImage
from subtractive_random import session_number

Tedi = "Tedi and the Ballon"
Popo = "Popo and the rabbit"
# Roller order: index 0 starts in the middle; 9, 8, 7 come in from the left as the row moves right.
TediStepsLeftOfFirst = 3
# 16-bit stereo at 44.1 kHz.
AudioBytesPerSecond = 44100 * 4


def silent(samples):
    return samples.count(0) == len(samples)


class FirstStartsTest(E2eCase):
    def test_four_starts_of_a_new_user(self):
        with CompanionServer(self.app_dir, "us") as server:
            self.first_start(server)
            self.second_start_reads_a_book_and_refuses_the_rating(server)
            self.third_start_mutes_the_music(server)
            self.fourth_start_stays_muted_and_never_asks(server)

    def first_start(self, server):
        s = self.script()
        s.screenshot(800, "1-splash-early")
        s.screenshot(1800, "1-splash-late")
        t = s.wait(1800, ChooserShown) + SettleMs
        s.screenshot(t, "1-chooser")
        t = s.tap(t + 100, self.layout.chooser_button(1, 5))
        t = s.wait(t, MusicSettled) + 100
        s.screenshot(t, "1-main")
        s.quit(t + 100)
        run = self.start("1-first", "en-US", s, server)

        # The splash stays its 3 s, holding still, and the chooser replaces it.
        self.assertGreaterEqual(self.shown_at_ms(run), 3000)
        early, late, chooser = (PngImage(s.shots[n]) for n in ("1-splash-early", "1-splash-late", "1-chooser"))
        self.assertGreater(early.difference(chooser), 20, "the chooser did not replace the splash")
        late_saved = "Screenshot saved: " + s.shots["1-splash-late"]
        if run.index(late_saved) < run.index(run.starting("Main module shown at ")[0]):
            self.assertLess(early.difference(late), 2, "the splash changed before its time was up")
        else:
            print("1-first: the machine was too slow for a second picture of the splash; its stillness is unchecked")

        self.assertInOrder(run, "Language form: en es ru de fr", "Language chosen: es", "Main screen built",
                           "Titles: " + self.catalogue.shown("es", "ClassPreviewPopoAndTheRabbit"),
                           "Music overlay opened", "Music overlay closed, 5 tracks loaded")
        self.assertEqual(self.stored("country.txt"), "us|en,es")
        self.assertEqual(self.stored("lang.txt"), "es,Droid Sans Fallback,true")
        self.assertEqual(self.stored("rating.txt"), "1")
        self.assertEqual(self.stored("times.txt"), "1")
        self.assertIsNone(self.stored("MusicMute.txt"))

    def second_start_reads_a_book_and_refuses_the_rating(self, server):
        pages = self.page_count(Tedi)
        layout = self.layout
        _, preview_y, _, preview_h = layout.preview()
        middle = (layout.width / 2, preview_y + preview_h / 2)
        s = self.script()
        t = s.wait(0, MusicSettled) + SettleMs
        s.screenshot(t, "2-main")
        t += 100
        # One preview step per drag, from the left part of the row rightwards.
        for _ in range(TediStepsLeftOfFirst):
            t = s.drag(t, (layout.width * 0.08, middle[1]), layout.preview_step()) + 150
        s.screenshot(t + 100, "2-roller-at-tedi")
        t = s.tap(t + 200, middle)
        t = s.wait(t, "Page 1 text: ")
        # Each page is left only once its stay was counted: its picture's decode, which starts
        # the stay, may take long on a busy machine.
        t = s.wait(t, "Page 1 stayed")
        s.screenshot(t + 100, "2-page-1")
        for page in range(2, pages + 1):
            t = s.tap(t + 200, layout.next_page())
            t = s.wait(t, f"Page {page} stayed")
        s.screenshot(t + 100, "2-last-page")
        t = s.tap(t + 200, layout.back())
        t = s.wait(t, "Rating prompt opened")
        s.screenshot(t + 700, "2-rating")
        t = s.tap(t + 800, layout.rating_button("ButNever"))
        t = s.wait(t, "Rating prompt closed")
        s.screenshot(t + 300, "2-after-rating")
        s.quit(t + 400)
        run = self.start("2-second", "en-US", s, server)

        self.assertEqual(run.starting("Language form"), [], "a saved language must not bring the chooser back")
        tedi = self.book(Tedi)
        self.assertInOrder(run, "Main screen built", "Music overlay closed, 5 tracks loaded",
                           f"Book opened {Tedi}, {pages} pages", "Page 1 text: " + tedi.shown("es", "Line1"),
                           "Rating prompt opened", self.rating_labels("es"), "Rating prompt closed")
        self.assertEqual(self.stored("rating.txt"), "10000")
        self.assertEqual(self.stored("times.txt"), "2")

        # The requests are fire-and-forget, so a busy machine may deliver them out of order.
        rows = sorted(server.wait_for_rows(pages), key=lambda row: row[3])
        self.assertEqual(len(rows), pages, rows)
        sessions = {row[4] for row in rows}
        self.assertEqual(len(sessions), 1, "one start is one session")
        # The session is the first draw of the generator the start seeded from its clock.
        announced = run.starting("Session ")
        self.assertEqual(len(announced), 1, announced)
        session, seed = (int(v) for v in re.match(r"Session (\d+) from seed (-?\d+)$", announced[0]).groups())
        self.assertEqual(session, session_number(seed))
        # The seed is the low 32 bits of the wall clock's milliseconds during the run.
        begun, ended = run.wall_ms
        self.assertLessEqual((seed - begun) % (1 << 32), ended - begun, "the seed is not the clock's")
        self.assertEqual(sessions, {session})
        expected = [("us", "es", "Tedi_and_the_Ballon", page, rows[0][4], 1 if page == pages else 0)
                    for page in range(1, pages + 1)]
        self.assertEqual(rows, expected)

    def rating_labels(self, language):
        texts = (self.catalogue.shown(language, key) for key in ("RateUs", "Ok", "Later", "Never"))
        return "Rating prompt read: " + " | ".join(texts)

    def toggle_pixels_differ(self, a, b):
        return a.difference(b, self.layout.music_toggle_face(), step=2)

    def third_start_mutes_the_music(self, server):
        s = self.script()
        t = s.wait(0, MusicSettled) + SettleMs
        s.screenshot(t, "3-music-on")
        t = s.tap(t + 100, self.layout.music_toggle())
        t = s.wait(t, "Music muted")
        s.screenshot(t + 200, "3-music-off")
        s.quit(t + 2000)
        run = self.start("3-third", "en-US", s, server, record_audio=True)

        self.assertInOrder(run, "Music overlay closed, 5 tracks loaded", "Music muted")
        self.assertNotIn("Music muted by the saved choice", run.lines)
        self.assertEqual(self.stored("MusicMute.txt"), "1")
        on, off = PngImage(s.shots["3-music-on"]), PngImage(s.shots["3-music-off"])
        self.assertGreater(self.toggle_pixels_differ(on, off), 20, "the toggle did not change its picture")
        sound = run.audio()
        tail = sound[-AudioBytesPerSecond:]
        self.assertFalse(silent(sound[:-2 * AudioBytesPerSecond]), "no music played before the mute")
        self.assertTrue(silent(tail), "music still sounds after the mute")
        self.third_start_muted_picture = off

    def fourth_start_stays_muted_and_never_asks(self, server):
        pages = self.page_count(Popo)
        layout = self.layout
        _, preview_y, _, preview_h = layout.preview()
        s = self.script()
        t = s.wait(0, "Music muted by the saved choice") + SettleMs
        s.screenshot(t, "4-main")
        # The first book, in the middle from the start. Only its last page needs the full stay.
        t = s.tap(t + 100, (layout.width / 2, preview_y + preview_h / 2))
        t = s.wait(t, "Page 1 text: ")
        for page in range(2, pages + 1):
            t = s.tap(t + 400, layout.next_page())
        t = s.wait(t, f"Page {pages} stayed")
        t = s.tap(t + 100, layout.back())
        s.screenshot(t + 700, "4-back-on-main")
        s.quit(t + 800)
        run = self.start("4-fourth", "en-US", s, server, record_audio=True)

        self.assertInOrder(run, "Music overlay closed, 5 tracks loaded", "Music muted by the saved choice",
                           f"Book opened {Popo}, {pages} pages")
        self.assertEqual([line for line in run.lines if line.startswith("Page ") and line.endswith(" stayed")], [f"Page {pages} stayed"],
                         "pages turned within 400 ms must not count")
        self.assertEqual(run.starting("Rating prompt"), [], "the user said never")
        self.assertEqual(self.stored("rating.txt"), "10002")
        self.assertEqual(self.stored("MusicMute.txt"), "1")
        shot = PngImage(s.shots["4-main"])
        self.assertLess(self.toggle_pixels_differ(shot, self.third_start_muted_picture), 2,
                        "the toggle does not show the muted picture")
        self.assertTrue(silent(run.audio()[-AudioBytesPerSecond:]), "the saved mute was not applied")
        # Only the last page stayed its 2.5 s, so it alone was counted; the prompt had its chance.
        rows = server.wait_for_rows(self.page_count(Tedi) + 1)
        self.assertEqual(len(rows), self.page_count(Tedi) + 1, rows[-3:])
        self.assertEqual(rows[-1][1:4] + rows[-1][5:], ("es", "Popo_and_the_rabbit", pages, 1))


if __name__ == "__main__":
    unittest.main()
