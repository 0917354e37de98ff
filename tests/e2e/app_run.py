"""One start of the real launcher program, headless, driven by a script, its log read back."""

import os
import subprocess
import tempfile
import time


class AppRun:
    # The scripts wait for log lines, so a busy machine stretches them; a hung program still fails
    # the test instead of hanging the run.
    SlackS = 240
    WatchS = 0.02

    def __init__(self, app_dir, work_dir, name, size, dpi, languages, storage, server):
        self.app_dir, self.work_dir, self.name = app_dir, work_dir, name
        self.size, self.dpi, self.languages = size, dpi, languages
        self.storage, self.server = storage, server
        self.log_path = os.path.join(work_dir, f"{name}-log.txt")
        self.audio_path = os.path.join(work_dir, f"{name}-audio.raw")
        self.lines = []
        self.seen_at = []
        self.peak_kb = 0
        self.returncode = None
        self.stderr = ""

    def run(self, script, record_audio=False, window=False):
        """window: a real window under Xvfb instead of the headless offscreen one, so the
        program uses its desktop services (the espeak-ng voice among them)."""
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
        command = [os.path.join(self.app_dir, "talvani"), "--headless",
                   "--size", f"{self.size[0]}x{self.size[1]}", "--dpi", str(self.dpi),
                   "--lang", self.languages, "--storage", self.storage,
                   "--main-domain", self.server.url, "--stats-url", self.server.url + "/apps/Books/stats.php",
                   "--script", script_path, "--log", self.log_path]
        if window:
            command.remove("--headless")
            env.pop("SDL_VIDEODRIVER", None)
            screen = f"-screen 0 {self.size[0]}x{self.size[1]}x24"
            command = ["xvfb-run", "-a", "-s", screen] + command
        with tempfile.TemporaryFile() as err:
            self.wall_ms = (int(time.time() * 1000), None)
            started = time.monotonic()
            process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=err)
            deadline = started + last_ms / 1000 + self.SlackS
            # Watching the log while the program runs tells roughly when each line came, which
            # explains a step that a busy machine made miss its moment.
            while process.poll() is None:
                if time.monotonic() > deadline:
                    process.kill()
                    process.wait()
                    break
                self._read_log(started)
                self._read_peak_memory(process.pid)
                time.sleep(self.WatchS)
            self._read_log(started)
            self.wall_ms = (self.wall_ms[0], int(time.time() * 1000) + 1)
            self.returncode = process.returncode
            err.seek(0)
            self.stderr = err.read().decode("utf-8", errors="replace")
        with open(os.path.join(self.work_dir, f"{self.name}-timeline.txt"), "w", encoding="utf-8") as f:
            f.write(self.timeline() + "\n")
        # Figures for people, not for assertions.
        first = self.starting("First frame at ")
        print(f"{self.name}: {first[0] if first else 'no first frame'}; peak memory {self.peak_kb / 1024:.0f} MB",
              flush=True)
        return self

    def _read_peak_memory(self, pid):
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        self.peak_kb = max(self.peak_kb, int(line.split()[1]))
        except OSError:
            pass

    def _read_log(self, started):
        if not os.path.exists(self.log_path):
            return
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            complete = f.read().split("\n")[:-1]
        now_ms = (time.monotonic() - started) * 1000
        self.seen_at.extend(now_ms for _ in complete[len(self.lines):])
        self.lines = complete

    def timeline(self):
        """The log with the time, from the process start, by which each line had come."""
        return "\n".join(f"{at:7.0f} ms  {line}" for at, line in zip(self.seen_at, self.lines))

    def has(self, line):
        return line in self.lines

    def starting(self, prefix):
        return [line for line in self.lines if line.startswith(prefix)]

    def index(self, line):
        return self.lines.index(line)

    def audio(self):
        with open(self.audio_path, "rb") as f:
            return f.read()
