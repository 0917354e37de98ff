"""A first start in France: the chooser offers French beside English and a tap on it sticks."""

import unittest

from companion_server import CompanionServer
from e2e_case import E2eCase, MainModuleShownMs, MusicSettledMs


class FrenchStartTest(E2eCase):
    def test_first_start_in_france(self):
        with CompanionServer(self.app_dir, "fr") as server:
            s = self.script()
            s.screenshot(2900, "splash")
            s.screenshot(MainModuleShownMs, "chooser")
            offered = ["en", "fr", "es", "ru", "de"]
            chosen = s.tap(MainModuleShownMs + 100, self.layout.chooser_button(offered.index("fr"), len(offered)))
            s.screenshot(chosen + MusicSettledMs, "main")
            s.quit(chosen + MusicSettledMs + 100)
            run = self.start("first", "en-US", s, server)

        self.assertInOrder(run, "Language form: " + " ".join(offered), "Language chosen: fr", "Main screen built",
                           "Titles: " + self.catalogue.shown("fr", "ClassPreviewPopoAndTheRabbit"))
        self.assertEqual(self.stored("country.txt"), "fr|fr")
        self.assertEqual(self.stored("lang.txt"), "fr,Droid Sans Fallback,true")


if __name__ == "__main__":
    unittest.main()
