"""A script of timed touches and screenshots for the program's --script option."""


class TapScript:
    # A finger resting on the glass: a press and its release this far apart.
    TapMs = 50
    # Moves come at about the frame rate, as a finger's would.
    MoveMs = 16

    def __init__(self, shots_dir):
        self.lines = []
        self.shots_dir = shots_dir
        self.shots = {}

    def tap(self, at, point):
        x, y = point
        self.lines.append(f"{at:.0f} press {x:.1f} {y:.1f}")
        self.lines.append(f"{at + self.TapMs:.0f} release {x:.1f} {y:.1f}")
        return at + self.TapMs

    def drag(self, at, start, distance, hold_ms=250, step=20):
        """Drags by distance pixels, then holds still before lifting so the roller stops dead."""
        x, y = start
        self.lines.append(f"{at:.0f} press {x:.1f} {y:.1f}")
        moved, t = 0.0, at
        while abs(moved) < abs(distance):
            moved = min(moved + step, distance) if distance > 0 else max(moved - step, distance)
            t += self.MoveMs
            self.lines.append(f"{t:.0f} move {x + moved:.1f} {y:.1f}")
        t += hold_ms
        self.lines.append(f"{t:.0f} release {x + distance:.1f} {y:.1f}")
        return t

    def screenshot(self, at, name):
        path = f"{self.shots_dir}/{name}.png"
        self.shots[name] = path
        self.lines.append(f"{at:.0f} screenshot {path}")

    def wait(self, at, line_start):
        """From `at` on, the program holds the script until its log shows a line starting so;
        every later action moves by the time it waited."""
        self.lines.append(f"{at:.0f} wait {line_start}")
        return at

    def action(self, at, verb):
        self.lines.append(f"{at:.0f} {verb}")

    def quit(self, at):
        self.action(at, "quit")

    def text(self):
        # The program runs the actions in file order, so they must stand in time order; a wait
        # keeps its place before the actions written after it at the same time.
        timed = sorted(enumerate(self.lines), key=lambda item: (float(item[1].split()[0]), item[0]))
        return "".join(line + "\n" for _, line in timed)
