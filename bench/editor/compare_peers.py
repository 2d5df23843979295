#!/usr/bin/env python3
"""Decodes the inputs of bench_editor with Qt's QImageReader, PIL, OpenCV,
vips and ImageMagick, in one run beside EditorModel::openImage on the same
files, in interleaved rounds.

Every peer runs on one thread, as ours does. QImageReader is timed inside
bench_editor; PIL and OpenCV in-process under the system Python
(python_peers.py); vips and ImageMagick decode the whole image without
writing one ("vips avg", "convert ... null:"), so their times include process
start, and the same command on a 1 x 1 image gives that start-up, which is
taken off before comparing. Each round times ours and every peer once (best
of several calls within the round); the best round counts, and the spread
between rounds (slowest over fastest) is printed as the noise. Ratios are
peer time over ours: above 1 means ours is faster.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from peer_tools import best, ensure, ensure_module  # noqa: E402

SYSTEM_PYTHON = "/usr/bin/python3"
ROUNDS = 3
PNGS = ("screenshot.png", "screenshot-rgba.png", "noisy.png")
INPUTS = PNGS + ("photo.jpg",)


def ours(binary, index):
    """openImage and Qt's decoder alone on input `index`, in ms."""
    out = subprocess.run([binary, "--benchmark_format=json",
                          f"--benchmark_filter=^(openImage|decodeOnly)/{index}/",
                          "--benchmark_min_time=1"],
                         check=True, capture_output=True, text=True).stdout
    times = {b["name"].split("/")[0]: b["real_time"] for b in json.loads(out)["benchmarks"]}
    return times["openImage"], times["decodeOnly"]


def noise(times):
    return (max(times) / min(times) - 1) * 100


def main():
    build = sys.argv[1]
    ensure("vips", "libvips-tools")
    ensure("convert", "imagemagick")
    ensure_module(SYSTEM_PYTHON, "PIL", "python3-pil")
    ensure_module(SYSTEM_PYTHON, "cv2", "python3-opencv")
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    binary = os.path.join(build, "bench", "editor", "bench_editor")
    vips_env = dict(os.environ, VIPS_CONCURRENCY="1")
    python_peers = os.path.join(os.path.dirname(os.path.abspath(__file__)), "python_peers.py")
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([binary, "--write-inputs", work], check=True)
        paths = {name: os.path.join(work, name) for name in INPUTS}
        tiny = {ext: os.path.join(work, "tiny" + ext) for ext in (".png", ".jpg")}
        for path in tiny.values():
            subprocess.run(["convert", "-size", "1x1", "xc:white", path], check=True)
        startup = {ext: {"vips": best(["vips", "avg", path], env=vips_env),
                         "ImageMagick": best(["convert", "-limit", "thread", "1", path, "null:"])}
                   for ext, path in tiny.items()}

        series = {name: {} for name in INPUTS}
        for _ in range(ROUNDS):
            python = json.loads(subprocess.run(
                [SYSTEM_PYTHON, python_peers] + [paths[n] for n in INPUTS],
                check=True, capture_output=True, text=True).stdout)
            for index, name in enumerate(INPUTS):
                ext = os.path.splitext(name)[1]
                mine, qt = ours(binary, index)
                vips = best(["vips", "avg", paths[name]], env=vips_env) - startup[ext]["vips"]
                magick = (best(["convert", "-limit", "thread", "1", paths[name], "null:"])
                          - startup[ext]["ImageMagick"])
                for peer, ms in (("ours", mine), ("QImageReader", qt),
                                 ("PIL", python[paths[name]]["PIL"]),
                                 ("OpenCV", python[paths[name]]["OpenCV"]),
                                 ("vips", vips), ("ImageMagick", magick)):
                    series[name].setdefault(peer, []).append(ms)

        print(f"opening an image: EditorModel::openImage against full decodes, one thread, "
              f"best of {ROUNDS} interleaved rounds (vips and ImageMagick net of their start-up: "
              f"PNG {startup['.png']['vips']:.0f} / {startup['.png']['ImageMagick']:.0f} ms)")
        for name in INPUTS:
            times = {peer: min(values) for peer, values in series[name].items()}
            mine = times["ours"]
            print(f" {name}: openImage {mine:.1f} ms (noise {noise(series[name]['ours']):.0f} %)")
            for peer in ("QImageReader", "PIL", "OpenCV", "vips", "ImageMagick"):
                print(f"  {peer:<14} {times[peer]:8.1f} ms  ratio {times[peer] / mine:5.2f}x"
                      f"  (noise {noise(series[name][peer]):.0f} %)")
            fastest = min((times[p], p) for p in ("QImageReader", "PIL", "OpenCV", "vips"))
            print(f"  against the fastest of QImageReader, PIL, OpenCV and vips ({fastest[1]}):"
                  f" {fastest[0] / mine:.2f}x")


if __name__ == "__main__":
    main()
