#!/usr/bin/python3
"""A person's whole path through Quibbet, on a real X server: the consent
sheet, opening a file, drawing, undo and redo, copying, saving, a second
launch, bad input and quitting. Controls are found and pressed over AT-SPI
by their accessible names; the canvas gets real pointer drags and keys
through xdotool; what comes out is read back by xclip and from the files.

run_user_path.sh starts this inside its own X server and D-Bus session."""

import argparse
import os
import signal
import subprocess
import sys
import time
import traceback

import clipboard_path
import dark_path
import german_path
import e2e_images as images
import marks_path
import screenshot_path
from e2e_desktop import (StepFailed, Screenshots, application, check, click, clipboard,
                         centre, drag, extents, find, find_all, grab_screen, key, log, press,
                         states, text_of, type_text, wait_control, wait_for, wait_gone)

# The fixture: four blocks of known colour, one of them a fine checkerboard
# for the blur to smooth.
WIDTH, HEIGHT = 640, 400
BLUE = (40, 80, 200)
GREEN = (60, 170, 90)
YELLOW = (240, 210, 60)
CELL = 4
PURPLE = (150, 60, 170)
# The arrow preset the editor starts with.
CORAL = (0xF3, 0x4D, 0x43)

ARROW_FROM, ARROW_TO = (40, 100), (280, 100)
BLUR_FROM, BLUR_TO = (350, 30), (610, 170)
TEXT_AT = (40, 235)
TEXT_AREA = (20, 205, 290, 190)
NOTE = "Fix the arrow & blur\nThen ship it"
NOTE_HTML = "Fix the arrow &amp; blur<br>Then ship it"

DONT_SHARE = "Don\u2019t Share"
DISCARD_TITLE = "Unsaved annotations"


def fixture_pixel(x, y):
    if y < HEIGHT // 2:
        if x < WIDTH // 2:
            return BLUE
        return (0, 0, 0) if ((x // CELL) + (y // CELL)) % 2 else (255, 255, 255)
    return GREEN if x < WIDTH // 2 else YELLOW


def write_fixtures(folder):
    rgb = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            rgb += bytes(fixture_pixel(x, y))
    shot = os.path.join(folder, "shot.png")
    with open(shot, "wb") as f:
        f.write(images.encode_png(images.Image(WIDTH, HEIGHT, bytes(rgb))))
    other = os.path.join(folder, "other.png")
    with open(other, "wb") as f:
        f.write(images.encode_png(images.Image(400, 300, bytes(PURPLE) * (400 * 300))))
    empty = os.path.join(folder, "empty.png")
    open(empty, "wb").close()
    return shot, other, empty


class App:
    """One quibbet process, its output kept in the output folder."""

    def __init__(self, binary, out, label, *arguments):
        self.label = label
        self.log_path = os.path.join(out, "%s.log" % label)
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([binary, *arguments], stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.pid = self.process.pid
        log("started %s (pid %d): quibbet %s" % (label, self.pid, " ".join(arguments)))

    def tree(self):
        return wait_for("%s to publish its accessibility tree" % self.label,
                        lambda: self.alive() and application(self.pid), timeout=30)

    def alive(self):
        if self.process.poll() is not None:
            raise StepFailed("%s ended early with status %s (see %s)" %
                             (self.label, self.process.returncode, self.log_path))
        return True

    def control(self, role, name, timeout=10.0):
        self.alive()
        return wait_control(self.pid, role, name, timeout)

    def wait_exit(self, timeout=15.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise StepFailed("%s did not end within %.0fs" % (self.label, timeout))

    def kill(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        self.log.close()


def window_of(app, title=None):
    """The editor's window: titled `title` when given, else "Quibbet" or
    "<image> — Quibbet" (with "*" after the name while work is unsaved)."""
    def titled(name):
        return name == title if title is not None else (
            name == "Quibbet" or name.endswith(" \u2014 Quibbet"))

    def probe():
        root = application(app.pid)
        if root is None:
            return None
        return next((node for node in find_all(root, "frame") if titled(node.name)), None)
    return wait_for("the editor window titled %r" % (title or "Quibbet"), probe, 30)


def focus_window(app):
    """Gives the application's top window the keyboard: there is no window
    manager here to do it on a click."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)],
                         capture_output=True, text=True, timeout=10).stdout.split()
    check(ids, "no visible X window of %s to give the keyboard to" % app.label)
    # The last one mapped is the topmost (a sheet over the editor).
    subprocess.run(["xdotool", "windowfocus", "--sync", ids[-1]], timeout=10)


class CanvasMap:
    """Where the image's pixels are on the screen, found from the fixture's
    blocks in a screen grab of the canvas."""

    def __init__(self, canvas, screen):
        region = extents(canvas)
        blue = images.bounding_box(screen, BLUE, 6, region)
        yellow = images.bounding_box(screen, YELLOW, 6, region)
        check(blue and yellow, "the canvas at %s does not show the fixture's blue and yellow "
              "blocks" % (region,))
        self.scale = (yellow[2] + 1 - blue[0]) / WIDTH
        self.left, self.top = blue[0], blue[1]
        scale_y = (yellow[3] + 1 - blue[1]) / HEIGHT
        check(abs(scale_y - self.scale) < 0.02,
              "the image is not shown at its aspect ratio (%.3f wide, %.3f high)" %
              (self.scale, scale_y))
        log("image shown at %.3f from (%d, %d)" % (self.scale, self.left, self.top))

    def point(self, x, y):
        return int(self.left + x * self.scale), int(self.top + y * self.scale)

    def rect(self, left, top, width, height):
        x, y = self.point(left, top)
        return x, y, int(width * self.scale), int(height * self.scale)


def count_not_green(screen, region):
    return region[2] * region[3] - images.count_near(screen, GREEN, 40, region)


class Run:
    def __init__(self, arguments):
        self.binary = arguments.app
        self.out = arguments.out
        self.work = arguments.work
        self.shots = Screenshots(self.out)
        self.apps = []
        self.exports = os.path.join(os.environ["HOME"], "Exports")
        os.makedirs(self.exports)
        self.shot, self.other, self.empty = write_fixtures(self.work)

    def launch(self, label, *arguments):
        app = App(self.binary, self.out, label, *arguments)
        self.apps.append(app)
        return app

    def button(self, app, name, timeout=10.0):
        return app.control("push button", name, timeout)

    def enabled(self, node):
        return "enabled" in states(node)

    # 1. First launch: the consent sheet stays until it is answered.
    def consent(self):
        app = self.launch("first-launch")
        app.tree()
        decline = self.button(app, DONT_SHARE, timeout=30)
        share = self.button(app, "Share")
        self.shots.take("consent-sheet")
        focus_window(app)
        # Keys reach the sheet: Tab moves from the focused "Don't Share" on.
        wait_for("the focus on %r" % DONT_SHARE, lambda: "focused" in states(decline), 5)
        key("Tab")
        wait_for("Tab to move the focus to 'Share'", lambda: "focused" in states(share), 5)
        key("shift+Tab")
        wait_for("Shift+Tab to move the focus back", lambda: "focused" in states(decline), 5)
        key("Escape")
        time.sleep(1.0)
        check(find(application(app.pid), "push button", DONT_SHARE) is not None,
              "Escape closed the consent sheet")
        self.shots.take("consent-after-escape")
        press(decline)
        wait_gone(app.pid, "push button", DONT_SHARE)
        self.shots.take("consent-answered")
        focus_window(app)
        key("ctrl+q")
        status = app.wait_exit()
        check(status == 0, "quitting the first launch ended with status %s" % status)
        log("path 1: the sheet survived Escape, went with %r, and the launch quit with 0" % DONT_SHARE)

    # 2. Opening a file from the command line; no sheet the second time.
    def open_file(self):
        self.app = app = self.launch("editor", self.shot)
        app.tree()
        window_of(app, "shot.png \u2014 Quibbet")
        toast = app.control("filler", "Opened \u00b7 shot.png", timeout=15)
        check(toast is not None, "no status for the opened file")
        self.canvas = app.control("filler", "Canvas")
        time.sleep(1.0)
        root = application(app.pid)
        check(find(root, "push button", DONT_SHARE) is None,
              "the consent sheet came back on the second launch")
        check(find(root, "alert") is None and find(root, "push button", "OK") is None,
              "an error alert is showing after opening shot.png")
        screen = grab_screen()
        self.map = CanvasMap(self.canvas, screen)
        self.shots.take("opened-shot")
        log("path 2: shot.png is on the canvas, no sheet, no alert")

    def choose_tool(self, name):
        tool = self.button(self.app, name)
        press(tool)
        wait_for("the %s tool to be selected" % name, lambda: "selected" in states(tool), 5)

    # 3. Drawing with the tools from the tool bar.
    def draw(self):
        undo = self.button(self.app, "Undo")
        check(not self.enabled(undo), "Undo is enabled before anything was drawn")
        self.choose_tool("Select")
        self.choose_tool("Arrow")
        drag(self.map.point(*ARROW_FROM), self.map.point(*ARROW_TO))
        wait_for("Undo to become enabled after the arrow", lambda: self.enabled(undo), 5)
        self.shots.take("arrow")

        self.choose_tool("Blur")
        drag(self.map.point(*BLUR_FROM), self.map.point(*BLUR_TO))
        time.sleep(0.5)
        self.shots.take("blur")

        self.choose_tool("Text")
        focus_window(self.app)
        click(*self.map.point(*TEXT_AT))
        time.sleep(0.5)
        type_text("Hello, world")
        key("Escape")
        self.text_area = self.map.rect(*TEXT_AREA)
        wait_for("the text to show on the canvas",
                 lambda: count_not_green(grab_screen(), self.text_area) > 40, 5)
        self.shots.take("text")
        log("path 3: arrow, blur and text drawn from the tool bar")

    # 4. Undo and redo, by keys and by the row's buttons.
    def undo_redo(self):
        undo = self.button(self.app, "Undo")
        redo = self.button(self.app, "Redo")
        check(self.enabled(undo) and not self.enabled(redo),
              "before undoing: Undo %s, Redo %s" % (states(undo), states(redo)))
        text_shown = lambda: count_not_green(grab_screen(), self.text_area) > 40
        text_gone = lambda: count_not_green(grab_screen(), self.text_area) < 10
        focus_window(self.app)
        key("ctrl+z")
        wait_for("Ctrl+Z to take the text away", text_gone, 5)
        wait_for("Redo to become enabled", lambda: self.enabled(redo), 5)
        self.shots.take("undone")
        key("ctrl+shift+z")
        wait_for("Ctrl+Shift+Z to bring the text back", text_shown, 5)
        wait_for("Redo to become disabled", lambda: not self.enabled(redo), 5)
        press(undo)
        wait_for("the Undo button to take the text away", text_gone, 5)
        wait_for("Redo to become enabled", lambda: self.enabled(redo), 5)
        press(redo)
        wait_for("the Redo button to bring the text back", text_shown, 5)
        wait_for("Redo to become disabled", lambda: not self.enabled(redo), 5)
        check(self.enabled(undo), "Undo is disabled with three annotations drawn")
        self.shots.take("redone")
        log("path 4: Ctrl+Z, Ctrl+Shift+Z and the Undo/Redo buttons; their states follow")

    # The note, typed into the panel.
    def note(self):
        press(self.button(self.app, "Add canvas note"))
        # The toggle takes the same name once the panel is open; the editor
        # is the text field.
        editor = self.app.control("text", "Canvas note", timeout=5)
        focus_window(self.app)
        click(*centre(editor))
        first, second = NOTE.split("\n")
        type_text(first)
        key("Return")
        type_text(second)
        wait_for("the note editor to hold the note", lambda: text_of(editor) == NOTE, 5)
        self.shots.take("note")
        log("path 3: the note typed into the panel")

    def check_export(self, png, what):
        image = images.decode_png(png)
        check((image.width, image.height) == (WIDTH, HEIGHT),
              "%s is %dx%d, not the image's %dx%d" % (what, image.width, image.height, WIDTH, HEIGHT))
        y = ARROW_FROM[1]
        samples = [image.pixel(x, y) for x in range(ARROW_FROM[0] + 40, ARROW_TO[0] - 40, 4)]
        coral = sum(1 for p in samples if images.close_to(p, CORAL, 50))
        check(coral >= 0.8 * len(samples),
              "%s: only %d of %d points along the arrow are its colour (%s...)" %
              (what, coral, len(samples), samples[:4]))
        inside = images.local_variance(image, (390, 60, 176, 72), window=8)
        outside = images.local_variance(image, (330, 176, 296, 16), window=8)
        check(inside < outside / 10,
              "%s: the blur patch is not smooth (variance %.0f inside, %.0f outside)" %
              (what, inside, outside))
        text = count_not_green(image, TEXT_AREA)
        check(text > 40, "%s: no text in the green block (%d pixels)" % (what, text))
        check(images.close_to(image.pixel(480, 300), YELLOW, 4),
              "%s: the untouched yellow block changed to %s" % (what, image.pixel(480, 300)))
        return image

    # 5. Copy to Clipboard, read back by xclip.
    def copy(self):
        press(self.button(self.app, "Copy to Clipboard"))
        def targets():
            listed = clipboard("TARGETS").decode().split()
            return listed if "image/png" in listed else None
        listed = wait_for("the clipboard to offer image/png", targets, 10)
        for wanted in ("text/html", "text/plain"):
            check(wanted in listed, "the clipboard lacks %s (it offers %s)" % (wanted, listed))
        png = clipboard("image/png")
        with open(os.path.join(self.out, "clipboard.png"), "wb") as f:
            f.write(png)
        self.check_export(png, "the clipboard's PNG")
        plain = clipboard("text/plain").decode("utf-8")
        check(plain == NOTE, "text/plain is %r, not the note %r" % (plain, NOTE))
        html = clipboard("text/html").decode("utf-8")
        check(NOTE_HTML in html, "text/html does not carry the note %r" % NOTE_HTML)
        self.shots.take("copied")
        log("path 5: the clipboard offers %s; PNG, HTML and text check out" % " ".join(listed))

    # 6. Save: the first asks for the folder, the second writes new names.
    def save(self):
        press(self.button(self.app, "Save\u2026"))
        dialog = wait_for("the export folder dialog",
                          lambda: find(application(self.app.pid), None, "Choose Export Folder"), 10)
        self.shots.take("folder-dialog")
        fields = [n for n in find_all(dialog, "text") if "editable" in states(n)]
        check(fields, "the folder dialog has no editable text field")
        fields[0].queryEditableText().setTextContents(self.exports)
        wait_for("the folder path in the dialog's field", lambda: text_of(fields[0]) == self.exports, 5)
        press(wait_control(self.app.pid, "push button", "Choose Folder", within=dialog))
        wait_for("the PNG and the note in %s" % self.exports,
                 lambda: len(os.listdir(self.exports)) == 2, 10)
        first = sorted(os.listdir(self.exports))
        self.check_saved(first)
        before = {name: open(os.path.join(self.exports, name), "rb").read() for name in first}
        saved_title = "Save to Exports"
        again = self.button(self.app, saved_title, timeout=5)
        self.shots.take("saved-once")
        press(again)
        wait_for("a second PNG and note in %s" % self.exports,
                 lambda: len(os.listdir(self.exports)) == 4, 10)
        check(find(application(self.app.pid), None, "Choose Export Folder") is None,
              "the second save asked for the folder again")
        second = sorted(set(os.listdir(self.exports)) - set(first))
        self.check_saved(second)
        for name, data in before.items():
            check(open(os.path.join(self.exports, name), "rb").read() == data,
                  "the second save changed %s" % name)
        self.shots.take("saved-twice")
        log("path 6: saved %s, then %s; the button reads %r" % (first, second, saved_title))

    def check_saved(self, names):
        pngs = [n for n in names if n.endswith(".png")]
        notes = [n for n in names if n.endswith(".txt")]
        check(len(pngs) == 1 and len(notes) == 1 and pngs[0][:-4] == notes[0][:-4],
              "a save wrote %s, not one PNG and its note" % names)
        with open(os.path.join(self.exports, pngs[0]), "rb") as f:
            self.check_export(f.read(), pngs[0])
        with open(os.path.join(self.exports, notes[0]), encoding="utf-8") as f:
            text = f.read()
        check(text == NOTE, "%s holds %r, not the note" % (notes[0], text))

    def answer_discard(self, answer):
        question = wait_for("the question %r" % DISCARD_TITLE,
                            lambda: find(application(self.app.pid), None, DISCARD_TITLE), 10)
        self.shots.take("discard-question")
        press(wait_control(self.app.pid, "push button", answer, within=question))
        wait_gone(self.app.pid, "push button", answer)

    def canvas_shows(self, colour):
        x, y, w, h = extents(self.canvas)
        region = (x + w // 2 - 20, y + h // 2 - 20, 40, 40)
        return images.count_near(grab_screen(), colour, 6, region) > 1500

    # 7. A second launch hands its file to the running one.
    def second_instance(self):
        # Saved work goes without a question; one more arrow is not saved.
        self.choose_tool("Arrow")
        drag(self.map.point(360, 240), self.map.point(600, 360))
        time.sleep(0.3)
        self.shots.take("unsaved-arrow")
        second = self.launch("second-launch", self.other)
        self.answer_discard("Discard Changes")
        wait_control(self.app.pid, "filler", "Opened \u00b7 other.png", timeout=3)
        self.shots.take("opened-other")
        status = second.wait_exit(10)
        check(status == 0, "the second launch ended with status %s" % status)
        wait_for("other.png on the canvas", lambda: self.canvas_shows(PURPLE), 5)
        log("path 7: the second launch handed other.png over and ended with 0")

    # 9. Bad input: a missing file and an empty one.
    def bad_input(self):
        missing = os.path.join(self.work, "missing.png")
        result = subprocess.run([self.binary, missing], capture_output=True, text=True, timeout=30)
        check(result.returncode == 2, "quibbet missing.png ended with %s" % result.returncode)
        check("missing.png" in result.stderr,
              "quibbet missing.png said %r, which does not name the file" % result.stderr)
        log("path 9: quibbet missing.png said %r and ended with 2" % result.stderr.strip())

        third = self.launch("empty-launch", self.empty)
        status = third.wait_exit(10)
        check(status == 0, "handing over empty.png ended with status %s" % status)
        ok = wait_control(self.app.pid, "push button", "OK", timeout=10)
        self.shots.take("open-error")
        labels = [n.name for n in find_all(application(self.app.pid), "label")]
        check(any(name.startswith("Could not open this image") for name in labels),
              "the alert does not say the image could not be opened (it shows %s)" % labels)
        check(self.canvas_shows(PURPLE), "the canvas lost other.png after the failed open")
        press(ok)
        wait_gone(self.app.pid, "push button", "OK")
        check(self.canvas_shows(PURPLE), "the canvas lost other.png after the alert")
        log("path 9: empty.png showed the open error and the canvas kept other.png")

    # 10. A plain launch and an image piped in while Quibbet runs: both go
    # to the running one, which stays the only Quibbet.
    def plain_and_piped_launches(self):
        plain = self.launch("plain-launch")
        status = plain.wait_exit(10)
        check(status == 0, "a plain quibbet ended with status %s" % status)
        window_of(self.app)
        check(self.quibbet_processes() == [self.app.pid],
              "after a plain launch these Quibbets run: %s" % self.quibbet_processes())
        with open(self.shot, "rb") as image:
            piped = subprocess.run([self.binary, "-"], stdin=image, capture_output=True,
                                   text=True, timeout=30)
        check(piped.returncode == 0,
              "cat shot.png | quibbet - ended with %s: %r" % (piped.returncode, piped.stderr))
        wait_control(self.app.pid, "filler", "Opened \u00b7 Screenshot.png", timeout=15)
        wait_for("the piped image on the canvas", lambda: not self.canvas_shows(PURPLE), 10)
        self.shots.take("piped-in")
        check(self.quibbet_processes() == [self.app.pid],
              "after a piped launch these Quibbets run: %s" % self.quibbet_processes())
        log("path 10: a plain launch and a piped image went to the running Quibbet, "
            "which is the only one")

    def quibbet_processes(self):
        """The processes running this build's quibbet."""
        binary = os.path.realpath(self.binary)
        found = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    if os.path.realpath("/proc/%s/exe" % entry) == binary:
                        found.append(int(entry))
                except OSError:
                    pass
        return sorted(found)

    # 8. Quitting with unsaved work asks first.
    def quit(self):
        self.choose_tool("Arrow")
        x, y, w, h = extents(self.canvas)
        drag((x + w // 2 - 60, y + h // 2), (x + w // 2 + 60, y + h // 2 + 30))
        focus_window(self.app)
        key("ctrl+q")
        self.answer_discard("Continue Editing")
        time.sleep(0.5)
        check(self.app.process.poll() is None, "Continue Editing ended the process")
        window_of(self.app)
        focus_window(self.app)
        key("ctrl+q")
        self.answer_discard("Discard Changes")
        clipboard_path.copy_outlives_quit(self, focus_window)
        status = self.app.wait_exit(15)
        check(status == 0, "quitting ended with status %s" % status)
        log("path 8: Continue Editing kept the window; Discard Changes quit with 0")

    def run(self):
        self.consent()
        self.open_file()
        dark_path.follow_dark_desktop(self)
        self.draw()
        self.undo_redo()
        self.note()
        self.copy()
        self.save()
        marks_path.write_how_to(self, focus_window, CanvasMap(self.canvas, grab_screen()), WIDTH,
                                HEIGHT)
        self.second_instance()
        self.bad_input()
        self.plain_and_piped_launches()
        screenshot_path.capture_through_portal(self)
        screenshot_path.capture_without_portal(self)
        clipboard_path.paste_then_copy(self, focus_window)
        self.quit()
        german_path.menus_and_tool_bar(self, focus_window, window_of)


def main(run_class=None, passed="every path passed"):
    """Runs one path script: `run_class` (Run by default) drives the
    application; on a failure the screenshots and output are kept."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--work", required=True)
    run = (run_class or Run)(parser.parse_args())
    try:
        run.run()
    except Exception as failure:
        run.shots.take("failure")
        log("FAILED: %s" % failure)
        if not isinstance(failure, StepFailed):
            traceback.print_exc()
        log("screenshots and the application's output are in %s" % run.out)
        return 1
    finally:
        for app in run.apps:
            app.kill()
    log(passed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
