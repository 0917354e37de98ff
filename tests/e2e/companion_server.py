"""The companion server on a free loopback port, with its SQLite database in a temporary dir."""

import os
import re
import signal
import sqlite3
import subprocess
import tempfile
import time


class CompanionServer:
    # Generous: a busy machine may take long to start a process; a healthy server is quick.
    StartTimeoutS = 120

    def __init__(self, app_dir, default_country):
        self.data_dir = tempfile.mkdtemp(prefix="talvani-e2e-server-")
        self.log_path = os.path.join(self.data_dir, "server.log")
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                [os.path.join(app_dir, "talvani-server"), "--address", "127.0.0.1", "--port", "0",
                 "--data-dir", self.data_dir, "--default-country", default_country],
                stdout=log, stderr=subprocess.STDOUT)
        self.port = self._wait_for_port()
        self.url = f"http://127.0.0.1:{self.port}"

    def _wait_for_port(self):
        deadline = time.monotonic() + self.StartTimeoutS
        while time.monotonic() < deadline:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                found = re.search(r"listening on port (\d+)", f.read())
            if found:
                return int(found.group(1))
            if self.process.poll() is not None:
                break
            time.sleep(0.02)
        self.stop()
        raise RuntimeError(f"talvani-server did not start: {open(self.log_path).read()}")

    def rows(self):
        """Every statistics row stored so far, oldest first."""
        with sqlite3.connect(os.path.join(self.data_dir, "stats.sqlite"), timeout=5) as db:
            return db.execute(
                "SELECT country, language, book, page, session, last_page FROM page_views ORDER BY rowid").fetchall()

    def wait_for_rows(self, count, timeout_s=120):
        """The rows once count of them are stored; the app's requests are fire-and-forget."""
        deadline = time.monotonic() + timeout_s
        rows = self.rows()
        while len(rows) < count and time.monotonic() < deadline:
            time.sleep(0.05)
            rows = self.rows()
        return rows

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        subprocess.run(["rm", "-rf", self.data_dir], check=False)
