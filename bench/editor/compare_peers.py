#!/usr/bin/env python3
"""Decodes the inputs of bench_editor with vips and ImageMagick, in one run
beside EditorModel::openImage on the same files.

Peers run on one thread (VIPS_CONCURRENCY=1, -limit thread 1), as Qt's
decoders do, and decode the whole image without writing one ("vips avg",
"convert ... null:"). Each peer time is the best of three runs of the command
line, so it includes process start; the same command on a 1 x 1 image gives
that start-up, shown beside it. Ratios are peer time over ours: above 1 means
ours is faster.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from peer_tools import best, ensure  # noqa: E402


def ours(binary):
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    return {b["label"]: b["real_time"] for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}


def row(label, peer, baseline, mine):
    print(f"  {label:<28} {peer:8.1f} ms (start-up {baseline:5.1f})  ours {mine:7.1f} ms"
          f"  ratio {peer / mine:5.2f}x  (net of start-up {max(peer - baseline, 0) / mine:5.2f}x)")


def main():
    build = sys.argv[1]
    ensure("vips", "libvips-tools")
    ensure("convert", "imagemagick")
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    binary = os.path.join(build, "bench", "editor", "bench_editor")
    vips_env = dict(os.environ, VIPS_CONCURRENCY="1")
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([binary, "--write-inputs", work], check=True)
        mine = ours(binary)
        print("opening an image: EditorModel::openImage against full decodes, one thread")
        for name in ("screenshot.png", "photo.jpg"):
            decode = mine["decode " + name]
            print(f" {name}: openImage {mine[name]:.1f} ms, Qt's decoder alone {decode:.1f} ms"
                  f" (the model adds {mine[name] - decode:.1f} ms)")
            source = os.path.join(work, name)
            tiny = os.path.join(work, "tiny" + os.path.splitext(name)[1])
            subprocess.run(["convert", "-size", "1x1", "xc:white", tiny], check=True)
            row("vips avg", best(["vips", "avg", source], env=vips_env),
                best(["vips", "avg", tiny], env=vips_env), mine[name])
            row("ImageMagick to null:", best(["convert", "-limit", "thread", "1", source, "null:"]),
                best(["convert", "-limit", "thread", "1", tiny, "null:"]), mine[name])


if __name__ == "__main__":
    main()
