"""The screenshot step of a person's path: `quibbet --capture` handed to the
running Quibbet, answered by a screenshot portal of our own on the session
bus. Called from user_path.py with the run's state."""

import json
import os
import subprocess
import sys

import e2e_images as images
from e2e_desktop import application, check, find, log, wait_control, wait_for

TEAL = (20, 150, 150)
HERE = os.path.dirname(os.path.abspath(__file__))


def capture_through_portal(run):
    picture = os.path.join(run.work, "Screenshot from the portal.png")
    with open(picture, "wb") as f:
        f.write(images.encode_png(images.Image(360, 240, bytes(TEAL) * (360 * 240))))
    record = os.path.join(run.work, "portal-request.json")
    portal = subprocess.Popen([sys.executable, os.path.join(HERE, "fake_screenshot_portal.py"),
                               picture, record], stdout=subprocess.PIPE, text=True)
    try:
        check(portal.stdout.readline().strip() == "ready", "the fake portal did not start")
        launch = run.launch("capture-launch", "--capture")
        status = launch.wait_exit(10)
        check(status == 0, "quibbet --capture ended with status %s" % status)
        wait_control(run.app.pid, "filler",
                     "Opened \u00b7 Screenshot from the portal.png", timeout=15)
        wait_for("the screenshot on the canvas", lambda: run.canvas_shows(TEAL), 10)
        run.shots.take("captured")
        with open(record) as f:
            asked = json.load(f)
        options = asked["options"]
        check(options.get("interactive") is True,
              "the portal was not asked for an interactive screenshot: %s" % options)
        check(options.get("handle_token"), "the request carried no handle_token: %s" % options)
        check(asked["parent_window"].startswith("x11:"),
              "the portal was not told our window: %r" % asked["parent_window"])
        log("screenshot: --capture went to the running Quibbet, which opened the portal's "
            "picture (asked with %s)" % sorted(options))
    finally:
        portal.terminate()
        portal.wait(10)


def capture_without_portal(run):
    """With no portal on the bus, X11 grabs the screen itself: the window
    hides for the grab, comes back and opens the picture."""
    launch = run.launch("grab-launch", "--capture")
    status = launch.wait_exit(10)
    check(status == 0, "quibbet --capture ended with status %s" % status)
    wait_control(run.app.pid, "filler", "Opened \u00b7 Screenshot.png", timeout=15)
    check(find(application(run.app.pid), "push button", "OK") is None,
          "an alert showed after grabbing the screen")
    # The bare root of the X server, black: the editor was not in the picture.
    wait_for("the grabbed screen on the canvas", lambda: run.canvas_shows((0, 0, 0)), 10)
    run.shots.take("grabbed")
    log("screenshot: without a portal, --capture grabbed the X11 screen and opened it")
