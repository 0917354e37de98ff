"""One start of the real launcher program, headless, driven by a script, its log read back."""

import os
import subprocess


class AppRun:
    # The longest script ends well before this; a hung program fails the test instead of the run.
    SlackS = 60

    def __init__(self, app_dir, work_dir, name, size, dpi, languages, storage, server):
        self.app_dir, self.work_dir, self.name = app_dir, work_dir, name
        self.size, self.dpi, self.languages = size, dpi, languages
        self.storage, self.server = storage, server
        self.log_path = os.path.join(work_dir, f"{name}-log.txt")
        self.audio_path = os.path.join(work_dir, f"{name}-audio.raw")
        self.lines = []
        self.returncode = None
        self.stderr = ""

    def run(self, script, record_audio=False):
        script_path = os.path.join(self.work_dir, f"{self.name}-script.txt")
        with open(script_path, "w") as f:
            f.write(script.text())
        for stale in (self.log_path, self.audio_path):
            if os.path.exists(stale):
                os.remove(stale)
        env = dict(os.environ)
        if record_audio:
            # SDL's disk driver writes what would be heard, in real time, 16-bit stereo.
            env["SDL_AUDIODRIVER"] = "disk"
            env["SDL_DISKAUDIOFILE"] = self.audio_path
        else:
            env["SDL_AUDIODRIVER"] = "dummy"
        last_ms = max(float(line.split()[0]) for line in script.lines)
        done = subprocess.run(
            [os.path.join(self.app_dir, "talvani"), "--headless",
             "--size", f"{self.size[0]}x{self.size[1]}", "--dpi", str(self.dpi),
             "--lang", self.languages, "--storage", self.storage,
             "--main-domain", self.server.url, "--stats-url", self.server.url + "/apps/Books/stats.php",
             "--script", script_path, "--log", self.log_path],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=last_ms / 1000 + self.SlackS)
        self.returncode = done.returncode
        self.stderr = done.stderr.decode("utf-8", errors="replace")
        if os.path.exists(self.log_path):
            with open(self.log_path, encoding="utf-8") as f:
                self.lines = f.read().splitlines()
        return self

    def has(self, line):
        return line in self.lines

    def starting(self, prefix):
        return [line for line in self.lines if line.startswith(prefix)]

    def index(self, line):
        return self.lines.index(line)

    def audio(self):
        with open(self.audio_path, "rb") as f:
            return f.read()
