"""A book read to its end, the rating prompt, its "Ok", and the grown-ups' gate answered by a
grown-up's pointer: a real window under Xvfb, clicked with xdotool once the gate says its task."""

import os
import re
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

from companion_server import CompanionServer
from e2e_case import E2eCase, MusicSettled, SettleMs

Popo = "Popo and the rabbit"
Words = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7, "eight": 8, "nine": 9}
# Generous, for a busy two-core machine.
WaitS = 300


class Display:
    """An X server of its own, so the test's pointer and the program share one screen."""

    def __init__(self, size):
        self.process = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", f"{size[0]}x{size[1]}x24", "-nolisten", "tcp"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.name = ":" + self.process.stdout.readline().decode().strip()

    def click(self, point):
        x, y = point
        subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "mousedown", "1", "sleep", "0.05", "mouseup", "1"],
                       env=dict(os.environ, DISPLAY=self.name), check=True)

    def close(self):
        self.process.terminate()
        self.process.wait()


class ParentGateTest(E2eCase):
    def setUp(self):
        # The second start of a user who chose English: the prompt may come after a finished book.
        for name, text in (("lang.txt", "en,Droid Sans Fallback,true"), ("country.txt", "us|en"),
                           ("MusicMute.txt", "1"), ("rating.txt", "1"), ("times.txt", "1")):
            with open(os.path.join(self.storage, name), "w", encoding="utf-8") as f:
                f.write(text)
        # The test's browser: SDL opens addresses with xdg-open.
        self.bin = tempfile.mkdtemp(prefix="talvani-e2e-browser-")
        self.opened = os.path.join(self.bin, "opened.txt")
        browser = os.path.join(self.bin, "xdg-open")
        with open(browser, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened}"\n')
        os.chmod(browser, stat.S_IRWXU)
        self.display = Display(self.Size)

    def tearDown(self):
        self.display.close()
        shutil.rmtree(self.bin, ignore_errors=True)

    def test_only_a_right_answer_opens_the_store(self):
        layout = self.layout
        pages = self.page_count(Popo)
        _, preview_y, _, preview_h = layout.preview()
        s = self.script()
        t = s.wait(0, MusicSettled) + SettleMs
        t = s.tap(t, (layout.width / 2, preview_y + preview_h / 2))
        t = s.wait(t, "Page 1 shown") + SettleMs
        for page in range(2, pages + 1):
            t = s.tap(t, layout.next_page())
            t = s.wait(t, f"Page {page} shown") + SettleMs
        # The last page stays long enough to count as read.
        t = s.wait(t, f"Page {pages} stayed") + SettleMs
        t = s.tap(t, layout.back())
        t = s.wait(t, "Rating prompt opened") + 700
        s.action(t, "press-on ButOk")
        s.action(t + 50, "release-on ButOk")
        t = s.wait(t + 60, "Grown-ups' gate passed")
        s.quit(t + 500)

        log = os.path.join(self.out_dir, "gate-log.txt")
        script = os.path.join(self.out_dir, "gate-script.txt")
        with open(script, "w") as f:
            f.write(s.text())
        env = dict(os.environ, DISPLAY=self.display.name, SDL_AUDIODRIVER="dummy", PATH=self.bin + os.pathsep + os.environ["PATH"])
        env.pop("SDL_VIDEODRIVER", None)
        with CompanionServer(self.app_dir, "us") as server:
            program = subprocess.Popen(
                [os.path.join(self.app_dir, "talvani"), "--size", f"{layout.width}x{layout.height}", "--dpi", str(layout.dpi),
                 "--lang", "en-US", "--storage", self.storage, "--main-domain", server.url,
                 "--stats-url", server.url + "/apps/Books/stats.php", "--script", script, "--log", log],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                task = self.wait_for(log, r"Grown-ups' gate shown: (.*)$")
                self.assertIsNone(self.stored_url(), "the store opened before the gate was answered")
                self.assertEqual(self.stored("rating.txt"), "2", "the answer was recorded before the gate")
                digits = [Words[word.strip().lower()] for word in task.split(",")]
                for digit in digits:
                    self.display.click(layout.gate_key(digit))
                self.assertEqual(program.wait(timeout=WaitS), 0)
            finally:
                if program.poll() is None:
                    program.kill()
        lines = open(log, encoding="utf-8").read().split("\n")
        self.assertIn("Grown-ups' gate passed", lines)
        self.assertEqual(self.stored_url(), self.store_address())
        self.assertEqual(self.stored("rating.txt"), "10000")

    def wait_for(self, log, pattern):
        deadline = time.monotonic() + WaitS
        while time.monotonic() < deadline:
            if os.path.exists(log):
                for line in open(log, encoding="utf-8", errors="replace").read().split("\n"):
                    found = re.match(pattern, line)
                    if found:
                        return found.group(1)
            time.sleep(0.05)
        self.fail(f"the log never showed {pattern!r}")

    def stored_url(self):
        if not os.path.exists(self.opened):
            return None
        return open(self.opened).read().strip()

    def store_address(self):
        lines = [line for line in open(os.path.join(self.out_dir, "gate-log.txt"), encoding="utf-8").read().split("\n")
                 if line.startswith("Open ")]
        self.assertEqual(len(lines), 1, "the store is opened once")
        return lines[0][len("Open "):]


if __name__ == "__main__":
    unittest.main()
