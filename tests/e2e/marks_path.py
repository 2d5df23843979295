"""A person writing a short how-to on the screenshot: numbered steps 1 and
2, a highlighter over the line of text, a freehand circle, then a crop to
the part that matters and a copy, read back by xclip. Called from
user_path.py after the first saves, on the image with its arrow, blur and
text."""

import math
import os
import time

import e2e_images as images
from e2e_desktop import check, click, clipboard, drag, key, log, press, wait_for, xdotool

# Canvas pixels of the fixture (see user_path.py).
STEPS = [(60, 40), (130, 40)]
STEP_SIZE = 48  # the step tool's default diameter
CORAL = (0xF3, 0x4D, 0x43)
GREEN = (60, 170, 90)
HIGHLIGHTER_YELLOW = (0xFF, 0xD8, 0x4D)
BAND_Y, BAND_FROM, BAND_TO = 270, 24, 300
CIRCLE_CENTRE, CIRCLE_RADIUS = (470, 300), 50
CROP_FROM = (20, 10)


def multiplied(under, ink):
    return tuple(round(u * i / 255) for u, i in zip(under, ink))


def stroke(points):
    """A pointer drag through `points`, as a hand draws a line."""
    xdotool("mousemove", "--sync", *points[0])
    time.sleep(0.05)
    xdotool("mousedown", 1)
    for x, y in points[1:]:
        xdotool("mousemove", x, y)
        time.sleep(0.01)
    time.sleep(0.05)
    xdotool("mouseup", 1)


def write_how_to(run, focus_window, canvas_map, width, height):
    """`width` x `height` is the image the path drew on, shown on the screen
    as `canvas_map` says (the note panel has made the canvas smaller since
    the first drawings)."""
    run.choose_tool("Step")
    for x, y in STEPS:
        click(*canvas_map.point(x, y))
        time.sleep(0.2)
    run.shots.take("steps")

    run.choose_tool("Highlighter")
    drag(canvas_map.point(BAND_FROM, BAND_Y), canvas_map.point(BAND_TO, BAND_Y))
    time.sleep(0.3)
    run.shots.take("highlighter")

    run.choose_tool("Pen")
    cx, cy = CIRCLE_CENTRE
    stroke([canvas_map.point(cx + CIRCLE_RADIUS * math.cos(a * math.pi / 18),
                             cy + CIRCLE_RADIUS * math.sin(a * math.pi / 18))
            for a in range(0, 37)])
    time.sleep(0.3)
    run.shots.take("pen-circle")

    # Crop from near the top-left corner to beyond the bottom-right one: the
    # cut stops at the canvas's edge there.
    run.choose_tool("Crop")
    far = canvas_map.point(700, 460)
    drag(canvas_map.point(*CROP_FROM), far)
    time.sleep(0.3)
    run.shots.take("crop-rectangle")
    focus_window(run.app)
    key("Return")
    time.sleep(0.5)
    run.shots.take("cropped")

    before = clipboard("image/png")
    press(run.button(run.app, "Copy to Clipboard"))

    def copied():
        data = clipboard("image/png")
        return data if data and data != before else None
    png = wait_for("the cropped copy on the clipboard", copied, 10)
    with open(os.path.join(run.out, "how-to.png"), "wb") as f:
        f.write(png)
    check_how_to(images.decode_png(png), canvas_map, width, height)
    log("marks path: steps 1 and 2, a highlighted line, a pen circle, cropped and copied")


def check_how_to(image, canvas_map, width, height):
    # Where the crop began, in canvas pixels. The map is read off a screen
    # grab, so it knows the image's corner to a pixel; the far edges are the
    # canvas's own and exact.
    left = round((canvas_map.point(*CROP_FROM)[0] - canvas_map.left) / canvas_map.scale)
    top = round((canvas_map.point(*CROP_FROM)[1] - canvas_map.top) / canvas_map.scale)
    slack = 1
    check(abs(image.width - (width - left)) <= slack and
          abs(image.height - (height - top)) <= slack,
          "the cropped copy is %dx%d, not %dx%d" % (image.width, image.height, width - left,
                                                     height - top))

    def at(x, y):
        return image.pixel(x - left, y - top)

    # Each step's circle in coral, above its number.
    for x, y in STEPS:
        check(images.close_to(at(x, y - STEP_SIZE // 2 + 6), CORAL, 40),
              "step at %s is %s, not coral" % ((x, y), at(x, y - STEP_SIZE // 2 + 6)))
    # The band multiplies yellow onto the green paper, the same all along.
    band = [at(x, BAND_Y) for x in (BAND_FROM + 4, BAND_FROM + 10)]
    for colour in band:
        check(images.close_to(colour, multiplied(GREEN, HIGHLIGHTER_YELLOW), 16),
              "the highlighted green is %s, not %s" % (colour, multiplied(GREEN, HIGHLIGHTER_YELLOW)))
    # The pen's circle passes through its points.
    cx, cy = CIRCLE_CENTRE
    on_circle = [at(int(cx + CIRCLE_RADIUS * math.cos(a)), int(cy + CIRCLE_RADIUS * math.sin(a)))
                 for a in (0.3, 1.9, 3.5, 5.0)]
    coral = sum(1 for p in on_circle if images.close_to(p, CORAL, 60))
    check(coral >= 3, "the pen circle is missing on the copy (%s)" % on_circle)
