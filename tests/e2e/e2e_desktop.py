"""Finding and pressing controls over AT-SPI, pointer and keys through
xdotool, the clipboard through xclip, and screen grabs through ImageMagick.

Controls are found by role and accessible name: Qt 6.4 does not publish
object names over AT-SPI (accessibleId is empty), so the names a screen
reader reads are also what the driver goes by."""

import os
import subprocess
import time

import pyatspi
from gi.repository import Atspi

import e2e_images

STARTED = time.monotonic()


class StepFailed(Exception):
    pass


def log(message):
    print("[%6.1fs] %s" % (time.monotonic() - STARTED, message), flush=True)


# Every wait is stretched by this factor: the sanitizer build on a busy
# two-core machine (ctest runs other tests beside this one) can be several
# times slower than a quiet desktop.
PATIENCE = float(os.environ.get("QUIBBET_E2E_PATIENCE", "3"))


def wait_for(what, probe, timeout=10.0, interval=0.1):
    """Polls `probe` until it returns something true and returns that; fails
    naming `what` (and the last error the probe raised) after `timeout`
    (stretched by PATIENCE)."""
    timeout *= PATIENCE
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # the tree changes under our feet
            last_error = error
        if time.monotonic() >= deadline:
            detail = " (last error: %s)" % last_error if last_error else ""
            raise StepFailed("timed out after %.0fs waiting for %s%s" % (timeout, what, detail))
        time.sleep(interval)


def check(condition, message):
    if not condition:
        raise StepFailed(message)


# -- The accessibility tree ------------------------------------------------

def application(pid):
    """The application object of process `pid`, uncached, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        try:
            if app.get_process_id() == pid:
                # Nobody runs an event loop here to keep a cache current.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        except Exception:
            continue
    return None


def walk(node):
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def is_showing(node):
    return {"showing", "visible"} <= states(node)


def find_all(root, role=None, name=None, showing=True):
    found = []
    for node in walk(root):
        try:
            if role is not None and node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if showing and not is_showing(node):
                continue
        except Exception:
            continue
        found.append(node)
    return found


def find(root, role=None, name=None, showing=True):
    nodes = find_all(root, role, name, showing)
    return nodes[0] if nodes else None


def wait_control(pid, role, name, timeout=10.0, within=None):
    """A showing control of `pid` with this role and name, within the
    subtree `within` when given."""
    def probe():
        root = within if within is not None else application(pid)
        return find(root, role, name) if root is not None else None
    return wait_for("the %s %r" % (role, name), probe, timeout)


def wait_gone(pid, role, name, timeout=10.0):
    def probe():
        app = application(pid)
        return app is None or find(app, role, name) is None
    wait_for("the %s %r to go away" % (role, name), probe, timeout)


def press(node):
    """Runs the control's press action, as a screen reader does."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("press", "Press", "click", "activate", "toggle", "ShowMenu"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise StepFailed("%r offers no press action (it has %s)" % (node.name, names))


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


# -- X input ---------------------------------------------------------------

def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True, timeout=20)


def click(x, y):
    xdotool("mousemove", "--sync", x, y)
    time.sleep(0.05)
    xdotool("click", 1)


def drag(start, end, steps=12):
    """A pointer drag in small moves, as a hand makes it."""
    xdotool("mousemove", "--sync", *start)
    time.sleep(0.05)
    xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        xdotool("mousemove", x, y)
        time.sleep(0.02)
    time.sleep(0.05)
    xdotool("mouseup", 1)


def key(*names):
    xdotool("key", "--clearmodifiers", *names)


def type_text(text):
    xdotool("type", "--delay", 30, text)


# -- The clipboard and the screen ------------------------------------------

def clipboard(target):
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target],
                            capture_output=True, timeout=10)
    if result.returncode != 0:
        raise StepFailed("xclip could not read %s: %s" % (target, result.stderr.decode(errors="replace")))
    return result.stdout


def grab_screen():
    data = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"],
                          capture_output=True, check=True, timeout=20).stdout
    return e2e_images.decode_ppm(data)


class Screenshots:
    """One numbered screen grab per step, in the output folder."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def take(self, label):
        self.count += 1
        path = os.path.join(self.folder, "%02d-%s.png" % (self.count, label))
        subprocess.run(["import", "-silent", "-window", "root", path], timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path
