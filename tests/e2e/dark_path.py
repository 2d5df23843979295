"""A person's desktop switching to its dark style while the editor is open:
the settings portal's colour scheme changes and the editor repaints dark at
once, then light again, with no restart. Called from user_path.py."""

import os
import subprocess
import time

import e2e_images as images
from e2e_desktop import StepFailed, check, extents, grab_screen, log, wait_for

# The ground around the image in each appearance (see CanvasStyle::background).
DARK_GROUND = (0x17, 0x12, 0x0F)
LIGHT_GROUND = (237, 240, 242)


class FakePortal:
    """The test program that serves the desktop portal's settings on the
    session bus; each line on its input announces one change."""

    def __init__(self, binary, out):
        self.log = open(os.path.join(out, "fake-portal.log"), "w")
        self.process = subprocess.Popen(
            [binary, "org.freedesktop.appearance", "color-scheme", "u", "2"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, text=True)
        ready = self.process.stdout.readline().strip()
        if ready != "ready":
            raise StepFailed("the fake settings portal did not start (see fake-portal.log)")

    def color_scheme(self, value):
        self.process.stdin.write("org.freedesktop.appearance color-scheme u %d\n" % value)
        self.process.stdin.flush()

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def ground_at(canvas):
    x, y, _, _ = extents(canvas)
    return grab_screen().pixel(x + 4, y + 4)


def follow_dark_desktop(run):
    binary = os.environ.get("QUIBBET_FAKE_PORTAL")
    if not binary or not os.access(binary, os.X_OK):
        log("dark path: skipped, no fake settings portal (QUIBBET_FAKE_PORTAL)")
        return
    portal = FakePortal(binary, run.out)
    try:
        # The portal came up after the editor: its first word is a change.
        portal.color_scheme(1)
        wait_for("the editor to turn dark",
                 lambda: images.close_to(ground_at(run.canvas), DARK_GROUND, 6), timeout=10)
        run.shots.take("dark-appearance")
        portal.color_scheme(2)
        wait_for("the editor to turn light again",
                 lambda: images.close_to(ground_at(run.canvas), LIGHT_GROUND, 6), timeout=10)
        time.sleep(0.3)
        run.shots.take("light-again")
        log("dark path: the editor followed the desktop to dark and back without a restart")
    finally:
        portal.stop()
