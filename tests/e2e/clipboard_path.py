"""The clipboard steps of a person's path: an image pasted from another
program with Ctrl+V, and a copy that is still there to paste after Quibbet
quit. Called from user_path.py with the run's state."""

import os
import subprocess
import time

import e2e_images as images
from e2e_desktop import application, check, clipboard, find, key, log, press, wait_for

ORANGE = (240, 140, 30)


def visible_windows(pid):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                          capture_output=True, text=True, timeout=10).stdout.split()


def offer_png(path):
    """Another program owns the clipboard with `path` as image/png. xclip
    forks a server that stays until the clipboard is taken from it."""
    subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-i", path],
                   check=True, timeout=10)


def take_clipboard(text):
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                   check=True, timeout=10)


def paste_then_copy(run, focus_window):
    """Ctrl+V opens the image another program put on the clipboard; then
    Quibbet copies it, so it owns the clipboard for the quit."""
    path = os.path.join(run.work, "pasted.png")
    with open(path, "wb") as f:
        f.write(images.encode_png(images.Image(320, 200, bytes(ORANGE) * (320 * 200))))
    offer_png(path)
    focus_window(run.app)
    key("ctrl+v")
    status = "Opened \u00b7 Pasted Image.png"

    def opened_or_asked():
        root = application(run.app.pid)
        if find(root, "push button", "Discard Changes") is not None:
            return "asked"
        return find(root, "filler", status) is not None and "opened"
    if wait_for("the pasted image to open", opened_or_asked, 15) == "asked":
        run.answer_discard("Discard Changes")
        wait_for("the pasted image to open",
                 lambda: find(application(run.app.pid), "filler", status), 15)
    wait_for("the pasted image on the canvas", lambda: run.canvas_shows(ORANGE), 10)
    run.shots.take("pasted")
    log("clipboard: Ctrl+V opened the PNG xclip offered as %r" % "Pasted Image.png")

    # The copy made now is the one that must outlive the window.
    press(run.button(run.app, "Copy to Clipboard"))

    def ours():
        # xclip offers TARGETS and the one type it was given; Qt adds more.
        listed = clipboard("TARGETS").decode().split()
        return "image/png" in listed and "TIMESTAMP" in listed
    wait_for("Quibbet to own the clipboard", ours, 10)
    run.copied_png = clipboard("image/png")
    check(run.copied_png.startswith(b"\x89PNG"), "the copied image/png is not a PNG")
    log("clipboard: copied the pasted image back (%d bytes of PNG)" % len(run.copied_png))


def copy_outlives_quit(run, focus_window):
    """After the quit the process keeps serving its copy with no window,
    and ends once another program takes the clipboard."""
    app = run.app
    wait_for("the window to go away", lambda: not visible_windows(app.pid), 10)
    time.sleep(1.0)
    check(app.process.poll() is None,
          "the process ended while it owned the clipboard; the copy went with it")
    png = clipboard("image/png")
    check(png == run.copied_png,
          "after the quit the clipboard's PNG differs from the copy (%d bytes, copied %d)"
          % (len(png), len(run.copied_png)))
    run.shots.take("quit-still-serving")
    log("clipboard: after the quit, with no window, xclip still reads the copied PNG")
    # A launch meanwhile is the running instance: a fresh window comes back,
    # and quitting it serves the copy again.
    launch = run.launch("launch-while-serving")
    status = launch.wait_exit(10)
    check(status == 0, "a launch while serving the clipboard ended with status %s" % status)
    wait_for("the window to come back", lambda: visible_windows(app.pid), 10)
    check(find(application(app.pid), "push button", "Copy to Clipboard") is not None,
          "the window that came back has no editor")
    run.shots.take("window-back")
    focus_window(app)
    key("ctrl+q")
    wait_for("the window to go away again", lambda: not visible_windows(app.pid), 10)
    check(clipboard("image/png") == run.copied_png, "the copy changed over the second quit")
    log("clipboard: a launch brought a fresh window back; quitting it kept serving the copy")
    take_clipboard("something else")
    status = app.wait_exit(15)
    check(status == 0, "the process ended with status %s once the clipboard was taken" % status)
    log("clipboard: the process ended with 0 once xclip took the clipboard")
