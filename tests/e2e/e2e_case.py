"""Shared set-up of the whole-program tests: the install dir, a fresh storage dir, an output dir."""

import os
import shutil
import tempfile
import unittest

from app_run import AppRun
from art_library import ArtLibrary
from catalogue import Catalogue
from layout import Layout
from tap_script import TapScript

# Room for a busy machine (or a sanitizer build) on top of what the program's own timers take.
SlackMs = int(os.environ.get("TALVANI_E2E_SLACK_MS", "800"))
# Program time, from the runtime's start, by which the launcher has shown the main module: 50 ms
# to the start of loading, then the 3000 ms splash.
MainModuleShownMs = 3050 + SlackMs
# From the language choice (or the main module's showing, when no chooser comes) until the music
# overlay has come and gone: 500 ms to the music start, five loads one after another, each seen
# by a poll every 200 ms, and 100 ms to the close; about 1900 ms in all on an idle machine.
MusicSettledMs = 1900 + SlackMs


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

    def start(self, name, languages, script, server, record_audio=False):
        run = AppRun(self.app_dir, self.out_dir, name, self.Size, self.Dpi, languages, self.storage, server)
        run.run(script, record_audio)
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

    def assertInOrder(self, run, *lines):
        for line in lines:
            self.assertLogged(run, line)
        positions = [run.index(line) for line in lines]
        self.assertEqual(positions, sorted(positions), f"{run.name}: out of order: {lines}; log:\n" + run.timeline())
