#!/usr/bin/env python3
"""Memory of the whole program over a reading session, measured from outside.

Starts build/app/talvani-main headless at 1280 x 800 (160 DPI), waits for the main screen, then
reads books from the first page to the last with the next-page arrow, going back to the row
between them, and samples the resident memory (VmRSS) of the process every 20 ms.

  bench/reader/reading_session.py [--books N] [--size WxH --dpi N] [--shots DIR]

Prints the main screen's own RSS, the RSS after each book, the growth per book against its
pictures at the reader's decode size, and the session's peak (VmHWM).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
APP = os.path.join(ROOT, "build", "app", "talvani-main")
# The row starts with "The rabbit who ran away" in the middle; "Who Is Better" is two previews on.
BOOKS = ["Who Is Better", "Mini Wants To Play", "Candies are bad for teeth"]


def status(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def breakdown(pid):
    """Resident memory by what maps it: each library or file, the heap, and anonymous maps."""
    groups = {}
    name = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                parts = line.split()
                if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                    name = parts[5] if len(parts) > 5 else "[anonymous]"
                    if "/" in name:
                        name = os.path.basename(name)
                elif parts and parts[0] == "Rss:":
                    groups[name] = groups.get(name, 0) + int(parts[1]) / 1024.0
    except OSError:
        pass
    return groups


def pages_of(book):
    with open(os.path.join(ROOT, "build", "app", "Books", book, "0links.txt")) as f:
        return len([p for p in re.split(r"[\r\n]+", f.read()) if p.strip()])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--books", type=int, default=3)
    ap.add_argument("--size", default="1280x800")
    ap.add_argument("--dpi", type=int, default=160)
    ap.add_argument("--turn-ms", type=int, default=400)
    ap.add_argument("--smaps", action="store_true", help="resident memory by mapping at each mark")
    ap.add_argument("--shots", help="a folder for a screenshot of each book's last page")
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))
    b = min(w / 10, args.dpi)
    storage = tempfile.mkdtemp(prefix="talvani-session-")
    with open(os.path.join(storage, "lang.txt"), "w") as f:
        f.write("en,Droid Sans Fallback,true")
    with open(os.path.join(storage, "country.txt"), "w") as f:
        f.write("us|en,es")
    lines = []
    marks = []
    t = 5000
    preview_step = 0.66 * w  # the distance from one preview's middle to the next's
    for index, book in enumerate(BOOKS[: args.books]):
        # Two previews along for the first book, one for each after it.
        for _ in range(2 if index == 0 else 1):
            x, y = w / 2 + preview_step / 2, h / 2
            lines.append(f"{t} press {x:.0f} {y:.0f}")
            steps = 20
            for i in range(1, steps + 1):
                t += 16
                lines.append(f"{t} move {x - preview_step * i / steps:.0f} {y:.0f}")
            t += 300
            lines.append(f"{t} release {x - preview_step:.0f} {y:.0f}")
            t += 1500
        # The roller has come to rest with the book's preview in the middle.
        if index == 0:
            marks.append((t - 100, "main screen"))
        lines.append(f"{t} press {w / 2:.0f} {h / 2:.0f}")
        lines.append(f"{t + 50} release {w / 2:.0f} {h / 2:.0f}")
        t += 1500
        for _ in range(pages_of(book) - 1):
            lines.append(f"{t} press {w - b / 2:.0f} {h / 2:.0f}")
            lines.append(f"{t + 50} release {w - b / 2:.0f} {h / 2:.0f}")
            t += args.turn_ms
        t += 1500
        marks.append((t, f"read {book}"))
        if args.shots:
            lines.append(f"{t} screenshot {args.shots}/{index + 1}-last-page.png")
        lines.append(f"{t + 100} press {b / 2:.0f} {b / 2:.0f}")
        lines.append(f"{t + 150} release {b / 2:.0f} {b / 2:.0f}")
        t += 1500
    lines.append(f"{t} quit")
    script = os.path.join(storage, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    log = os.path.join(storage, "log.txt")
    start = time.monotonic()
    proc = subprocess.Popen([APP, "--headless", "--size", args.size, "--dpi", str(args.dpi), "--lang", "en-US",
                             "--storage", storage, "--script", script, "--log", log],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []
    peak = [0.0]
    maps = {}

    def sample():
        while proc.poll() is None:
            now = (time.monotonic() - start) * 1000
            for when, what in marks:
                if args.smaps and what not in maps and now >= when:
                    maps[what] = breakdown(proc.pid)
            rss = status(proc.pid, "VmRSS")
            hwm = status(proc.pid, "VmHWM")
            if rss is not None:
                samples.append(((time.monotonic() - start) * 1000, rss))
            if hwm is not None:
                peak[0] = max(peak[0], hwm)
            time.sleep(0.02)

    sampler = threading.Thread(target=sample)
    sampler.start()
    proc.wait()
    sampler.join()
    opened = re.findall(r"Book opened (.*?), (\d+) pages", open(log).read())
    print("books opened:", opened)
    # The script's times are program time; the program starts a little after the process does,
    # so each mark is read as the last sample before it, shifted by the start-up.
    first_frame = re.search(r"First frame at (\d+) ms", open(log).read())
    shift = 0
    def at(ms):
        before = [rss for when, rss in samples if when <= ms + shift]
        return before[-1] if before else float("nan")
    picture = 1280 * 960 * 4 / (1024 * 1024)
    main_rss = at(marks[0][0])
    print(f"main screen's own RSS: {main_rss:.0f} MB")
    previous = main_rss
    largest = 0
    for (when, what), book in zip(marks[1:], BOOKS):
        rss = at(when)
        pictures = pages_of(book) * picture
        largest = max(largest, pictures)
        print(f"after {what}: {rss:.0f} MB, {rss - main_rss:+.0f} MB over the main screen,"
              f" pictures {pictures:.0f} MB, growth / pictures = {(rss - main_rss) / pictures:.2f}")
        previous = rss
    print(f"peak RSS (VmHWM): {peak[0]:.0f} MB; bound main + 1.2 x largest book's pictures ="
          f" {main_rss + 1.2 * largest:.0f} MB")
    for what, groups in maps.items():
        total = sum(groups.values())
        print(f"\n{what}: {total:.0f} MB resident by mapping")
        for name, mb in sorted(groups.items(), key=lambda item: -item[1])[:14]:
            print(f"  {mb:7.1f} MB  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
