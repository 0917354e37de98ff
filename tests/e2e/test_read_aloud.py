"""Read to me with the desktop's real voice: a window under Xvfb, SDL's disk audio, the music muted."""

import os
import unittest

from companion_server import CompanionServer
from e2e_case import E2eCase, MainScreenBuilt, SettleMs

Popo = "Popo and the rabbit"


def loud(samples, threshold=500):
    """16-bit little-endian samples louder than the threshold, counted."""
    count = 0
    for i in range(0, len(samples) - 1, 2):
        value = int.from_bytes(samples[i:i + 2], "little", signed=True)
        if abs(value) > threshold:
            count += 1
    return count


class ReadAloudTest(E2eCase):
    def setUp(self):
        # A returning English user who muted the music and has not asked for reading yet.
        for name, text in (("lang.txt", "en,Droid Sans Fallback,true"), ("country.txt", "us|en"),
                           ("MusicMute.txt", "1"), ("ReadAloud.txt", "0"), ("rating.txt", "1"), ("times.txt", "1")):
            with open(os.path.join(self.storage, name), "w", encoding="utf-8") as f:
                f.write(text)

    def test_the_toggle_reads_the_page_aloud(self):
        layout = self.layout
        _, preview_y, _, preview_h = layout.preview()
        s = self.script()
        t = s.wait(0, "Music muted by the saved choice") + SettleMs
        t = s.tap(t, (layout.width / 2, preview_y + preview_h / 2))
        t = s.wait(t, f"Book opened {Popo}") + SettleMs
        t = s.wait(t, "Page 1 text") + 1000
        t = s.tap(t, (layout.button + layout.gap + layout.button / 2, layout.button / 2))
        t = s.wait(t, "Read aloud done: page 1")
        s.quit(t + 300)
        with CompanionServer(self.app_dir, "us") as server:
            run = self.start("read-aloud", "en-US", s, server, record_audio=True, window=True)

        self.assertInOrder(run, MainScreenBuilt, f"Book opened {Popo}, 10 pages", "Read aloud: page 1, en",
                           "Read aloud done: page 1")
        self.assertEqual(self.stored("ReadAloud.txt"), "1")
        # With the music muted, whatever sounds is the voice.
        self.assertGreater(loud(run.audio()), 44100 // 4, "no speech in the captured audio")


if __name__ == "__main__":
    unittest.main()
