"""Shared set-up of the whole-program tests: the install dir, a fresh storage dir, an output dir."""

import os
import re
import shutil
import tempfile
import unittest

from app_run import AppRun
from art_library import ArtLibrary
from catalogue import Catalogue
from layout import Layout
from tap_script import TapScript

# The lines the scripts wait for before they go on: the program holds its script until its log
# shows them, so a slow machine makes a run longer, never different.
ChooserShown = "Language form:"
MainScreenBuilt = "Main screen built"
MusicSettled = "Music overlay closed"
# After a wait, the time the screen takes to finish its entrance before a finger touches it.
SettleMs = 400


class E2eCase(unittest.TestCase):
    Size = (1280, 800)
    Dpi = 160

    @classmethod
    def setUpClass(cls):
        cls.app_dir = os.environ.get("TALVANI_APP_DIR", "")
        source_dir = os.environ.get("TALVANI_SOURCE_DIR", "")
        if not os.path.exists(os.path.join(cls.app_dir, "talvani")):
            raise RuntimeError(f"no program in TALVANI_APP_DIR={cls.app_dir!r}: build first")
        cls.art = ArtLibrary(os.path.join(cls.app_dir, "art", "library.xml"))
        cls.catalogue = Catalogue(os.path.join(source_dir, "src", "l10n", "catalogue.xml"))
        cls.layout = Layout(cls.Size[0], cls.Size[1], cls.Dpi, cls.art)
        # Screenshots and logs stay after the run for a person to look at.
        cls.out_dir = os.path.join(os.environ.get("TALVANI_E2E_OUT", tempfile.gettempdir()), cls.__name__)
        shutil.rmtree(cls.out_dir, ignore_errors=True)
        os.makedirs(cls.out_dir)
        cls.storage = tempfile.mkdtemp(prefix="talvani-e2e-storage-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.storage, ignore_errors=True)

    def script(self):
        return TapScript(self.out_dir)

    def start(self, name, languages, script, server, record_audio=False, window=False):
        run = AppRun(self.app_dir, self.out_dir, name, self.Size, self.Dpi, languages, self.storage, server)
        run.run(script, record_audio, window)
        self.assertEqual(run.returncode, 0, f"{name}: the program failed:\n{run.stderr[-3000:]}")
        return run

    def stored(self, name):
        """A storage file's whole content, or None when the program wrote none."""
        path = os.path.join(self.storage, name)
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as f:
            return f.read()

    def book(self, folder):
        return Catalogue(os.path.join(self.app_dir, "Books", folder, "0.xml"))

    def page_count(self, folder):
        names = os.listdir(os.path.join(self.app_dir, "Books", folder))
        return sum(1 for n in names if n.endswith(".jpg") and n[:-4].isdigit())

    def assertLogged(self, run, line):
        self.assertIn(line, run.lines, f"{run.name}: log lacks {line!r}; log:\n" + run.timeline())

    def shown_at_ms(self, run):
        """Program time at which the launcher showed the main module."""
        shown = run.starting("Main module shown at ")
        self.assertEqual(len(shown), 1, f"{run.name}: log:\n" + run.timeline())
        return int(re.match(r"Main module shown at (\d+) ms", shown[0]).group(1))

    def assertInOrder(self, run, *lines):
        for line in lines:
            self.assertLogged(run, line)
        positions = [run.index(line) for line in lines]
        self.assertEqual(positions, sorted(positions), f"{run.name}: out of order: {lines}; log:\n" + run.timeline())
