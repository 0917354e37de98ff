"""A first start in France: the chooser offers French beside English and a tap on it sticks."""

import unittest

from companion_server import CompanionServer
from e2e_case import ChooserShown, E2eCase, MusicSettled, SettleMs


class FrenchStartTest(E2eCase):
    def test_first_start_in_france(self):
        with CompanionServer(self.app_dir, "fr") as server:
            s = self.script()
            s.screenshot(2000, "splash")
            t = s.wait(2000, ChooserShown) + SettleMs
            s.screenshot(t, "chooser")
            offered = ["en", "fr", "es", "ru", "de"]
            t = s.tap(t + 100, self.layout.chooser_button(offered.index("fr"), len(offered)))
            t = s.wait(t, MusicSettled) + 100
            s.screenshot(t, "main")
            s.quit(t + 100)
            run = self.start("first", "en-US", s, server)

        self.assertInOrder(run, "Language form: " + " ".join(offered), "Language chosen: fr", "Main screen built",
                           "Titles: " + self.catalogue.shown("fr", "ClassPreviewPopoAndTheRabbit"))
        self.assertEqual(self.stored("country.txt"), "fr|fr")
        self.assertEqual(self.stored("lang.txt"), "fr,Droid Sans Fallback,true")


if __name__ == "__main__":
    unittest.main()
