#!/usr/bin/python3
"""Work that survives the process: a person draws several kinds and a note,
the process is killed with SIGKILL, and the next start offers the unsaved
work back; what it restores exports pixel for pixel as before. Then SIGTERM:
the process ends at once without a question and leaves its copy behind.

run_user_path.sh starts this (QUIBBET_E2E_SCRIPT=recovery_path.py) inside its
own X server and D-Bus session, like the person's main path."""

import glob
import os
import signal
import sys
import time

import clipboard_path
import user_path
import e2e_images as images
from e2e_desktop import (application, check, clipboard, drag, find, find_all, key, log,
                         press, states, text_of, wait_control, wait_for, wait_gone)
from user_path import ARROW_FROM, ARROW_TO, CORAL, CanvasMap, Run, focus_window, window_of

RESTORE = "Restore"


class RecoveryRun(Run):
    def recovery_copies(self):
        state = os.environ["XDG_STATE_HOME"]
        return glob.glob(os.path.join(state, "quibbet", "recovery", "*", "document.json"))

    def export(self, app, label):
        """Copy to Clipboard, read back as decoded pixels."""
        self.app = app
        clipboard_before = None
        try:
            clipboard_before = clipboard("image/png")
        except Exception:
            pass
        press(self.button(app, "Copy to Clipboard"))
        png = wait_for("the clipboard to take the canvas (%s)" % label,
                       lambda: (lambda data: data if data and data != clipboard_before else None)(
                           clipboard("image/png")), 10)
        with open(os.path.join(self.out, "%s.png" % label), "wb") as f:
            f.write(png)
        return images.decode_png(png)

    def restore(self, label):
        app = self.launch(label)
        question = wait_for("the question to restore unsaved work",
                            lambda: app.alive() and find(application(app.pid), "push button", RESTORE),
                            30)
        labels = [n.name for n in self.all_labels(app)]
        check(any(name.startswith("Restore unsaved work from ") and name.endswith("?")
                  for name in labels),
              "the restore question reads %s" % labels)
        check(find(application(app.pid), "push button", "Discard") is not None,
              "the restore question offers no Discard")
        self.shots.take("%s-question" % label)
        press(question)
        wait_gone(app.pid, "push button", RESTORE)
        window_of(app)
        self.canvas = app.control("filler", "Canvas")
        time.sleep(1.0)
        self.shots.take("%s-restored" % label)
        return app

    def all_labels(self, app):
        from e2e_desktop import find_all
        return find_all(application(app.pid), "label")

    def same_pixels(self, before, after, what):
        """Pixel-identical exports: the same records render the same in the
        process that made them and in a fresh one."""
        check((before.width, before.height) == (after.width, after.height),
              "%s: %dx%d before, %dx%d after" % (what, before.width, before.height,
                                                after.width, after.height))
        if before.rgb == after.rgb:
            return
        differing, largest, first = 0, 0, None
        for i in range(0, len(before.rgb), 3):
            a, b = before.rgb[i:i + 3], after.rgb[i:i + 3]
            if a == b:
                continue
            differing += 1
            if first is None:
                first = ((i // 3) % before.width, (i // 3) // before.width)
            largest = max(largest, max(abs(a[k] - b[k]) for k in range(3)))
        check(False, "%s: %d pixels differ by up to %d levels, the first at %s" %
              (what, differing, largest, first))

    def kill_and_restore(self):
        self.open_file()
        self.draw()
        self.note()
        before = self.export(self.app, "before-kill")
        # The copy follows the last edit within a second.
        wait_for("a recovery copy on disk", self.recovery_copies, 5)
        time.sleep(1.5)
        self.app.process.send_signal(signal.SIGKILL)
        self.app.process.wait()
        log("recovery 1: drew arrow, blur, text and a note, exported, then SIGKILL")

        restored = self.restore("after-kill")
        after = self.export(restored, "after-kill")
        self.same_pixels(before, after, "the export after SIGKILL and Restore")
        self.restored = restored
        log("recovery 1: Restore brought the work back; the exports match")

    def terminate(self):
        app = self.restored
        self.app = app
        self.choose_tool("Arrow")
        from e2e_desktop import extents
        x, y, w, h = extents(self.canvas)
        drag((x + w // 2 - 60, y + h // 2), (x + w // 2 + 60, y + h // 2 + 30))
        time.sleep(0.3)
        before = self.export(app, "before-term")
        # At once: no waiting for the one-second delay.
        app.process.send_signal(signal.SIGTERM)
        status = app.wait_exit(15)
        check(status == 0, "SIGTERM ended the editor with status %s" % status)
        copies = self.recovery_copies()
        check(len(copies) == 1, "after SIGTERM the recovery folder holds %s" % copies)
        log("recovery 2: SIGTERM ended the editor with 0, no question, copy written")

        again = self.restore("after-term")
        after = self.export(again, "after-term")
        self.same_pixels(before, after, "the export after SIGTERM and Restore")
        self.app = again
        log("recovery 2: the arrow drawn just before SIGTERM came back")

    def save_reopen_and_move(self):
        app = self.app
        press(self.button(app, "Save\u2026"))
        dialog = wait_for("the export folder dialog",
                          lambda: find(application(app.pid), None, "Choose Export Folder"), 10)
        fields = [n for n in find_all(dialog, "text") if "editable" in states(n)]
        check(fields, "the folder dialog has no editable text field")
        fields[0].queryEditableText().setTextContents(self.exports)
        wait_for("the folder path in the dialog's field", lambda: text_of(fields[0]) == self.exports, 5)
        press(wait_control(app.pid, "push button", "Choose Folder", within=dialog))
        pngs = wait_for("the saved PNG", lambda: [n for n in os.listdir(self.exports)
                                                  if n.endswith(".png")], 10)
        saved = os.path.join(self.exports, pngs[0])
        # Another program takes the clipboard, so the quit is not kept
        # waiting to serve the copies exported above.
        clipboard_path.take_clipboard("recovery path")
        focus_window(app)
        key("ctrl+q")
        status = app.wait_exit(15)
        check(status == 0, "quitting after the save ended with status %s" % status)
        check(not self.recovery_copies(), "a saved document left a recovery copy behind")
        log("recovery 3: saved %s and quit without a question" % pngs[0])

        self.app = app = self.launch("reopened", saved)
        app.tree()
        window_of(app)
        app.control("filler", "Opened \u00b7 %s (editable)" % pngs[0], timeout=15)
        self.canvas = app.control("filler", "Canvas")
        time.sleep(1.0)
        from e2e_desktop import grab_screen
        self.map = CanvasMap(self.canvas, grab_screen())
        self.choose_tool("Select")
        middle = ((ARROW_FROM[0] + ARROW_TO[0]) // 2, ARROW_FROM[1])
        drag(self.map.point(*middle), self.map.point(middle[0], middle[1] + 280))
        time.sleep(0.5)
        self.shots.take("arrow-moved")
        moved = self.export(app, "arrow-moved")
        def coral_along(y):
            points = [moved.pixel(x, y) for x in range(ARROW_FROM[0] + 40, ARROW_TO[0] - 40, 4)]
            return sum(1 for p in points if images.close_to(p, CORAL, 50)) / len(points)
        check(coral_along(ARROW_FROM[1] + 280) > 0.8 and coral_along(ARROW_FROM[1]) < 0.2,
              "the arrow did not move as a mark (coral %.2f at its new row, %.2f at its old)" %
              (coral_along(ARROW_FROM[1] + 280), coral_along(ARROW_FROM[1])))
        log("recovery 3: the saved PNG reopened editable and its arrow moved")

    def run(self):
        self.consent()
        self.kill_and_restore()
        self.terminate()
        self.save_reopen_and_move()


def main():
    return user_path.main(RecoveryRun, "every recovery path passed")


if __name__ == "__main__":
    sys.exit(main())
