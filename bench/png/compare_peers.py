#!/usr/bin/env python3
"""Runs the peer tools beside our benchmarks on the same inputs, in one run.

  compare_peers.py blur BUILD_DIR   OpenCV GaussianBlur at every blur strength,
                                    vips gaussblur and ImageMagick -blur
  compare_peers.py png BUILD_DIR    vips and ImageMagick PNG writers (size and time), and
                                    ImageMagick drawing the export scene

Peers run on one thread (VIPS_CONCURRENCY=1, -limit thread 1, OpenCV's
setNumThreads(1)) like ours. The command-line peers read their own fast
formats (.v, .mpc), prepared untimed, and their times include process start;
the start-up of a do-nothing copy is shown beside them. OpenCV runs
in-process. Ours and the main peers (OpenCV, vips pngsave) run in interleaved
rounds and the best of each counts; the spread between rounds is printed as
the noise. Time ratios are peer time over ours.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from peer_tools import best, ensure, ensure_module  # noqa: E402

PATCH = (1420, 580, 1000, 1000)  # as in blur_bench.cpp


def ours(binary, pattern):
    out = subprocess.run([binary, f"--benchmark_filter={pattern}", "--benchmark_format=json",
                          "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b
    return result


def row(label, peer, baseline, mine):
    print(f"  {label:<44} {peer:9.1f} ms (start-up {baseline:6.1f})  ours {mine:7.1f} ms"
          f"  ratio {peer / mine:6.1f}x  (net of start-up {max(peer - baseline, 0) / mine:6.1f}x)")


STRENGTHS = (1, 4, 7, 10, 13, 16, 19)  # the blur tool's strengths, used as sigma
SYSTEM_PYTHON = "/usr/bin/python3"  # where Debian's python3-opencv is importable
ROUNDS = 5


def ours_once(binary, pattern):
    """One run of the matching benchmarks: {run name: its results}, times in ms."""
    out = subprocess.run([binary, f"--benchmark_filter={pattern}", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    return {b["run_name"]: b for b in json.loads(out)["benchmarks"]}


def spread(times):
    return (max(times) - min(times)) / min(times) * 100


def blur_against_opencv(binary, shot):
    """Ours and OpenCV at every strength, in interleaved rounds; the best of
    each. Returns our best times by benchmark name."""
    peer = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "blur", "opencv_peer.py")
    mine, theirs = {}, {}
    for _ in range(ROUNDS):
        for name, b in ours_once(binary, "blurPatch|blurFullFrame").items():
            mine.setdefault(name, []).append(b["real_time"])
        out = subprocess.run([SYSTEM_PYTHON, peer, shot] + [str(v) for v in PATCH] +
                             [str(s) for s in STRENGTHS],
                             check=True, capture_output=True, text=True).stdout
        for kind, times in json.loads(out).items():
            for sigma, ms in times.items():
                theirs.setdefault((kind, int(float(sigma))), []).append(ms)

    print(f"blur against OpenCV GaussianBlur (BORDER_REPLICATE, one thread), best of {ROUNDS}"
          " interleaved rounds; ratio is OpenCV's time over ours")
    print("  strength   1000x1000 patch: ours   OpenCV   ratio"
          "    4K frame: ours    OpenCV   ratio")
    spreads = {"ours": [], "OpenCV": []}
    for s in STRENGTHS:
        p, f = mine[f"blurPatch/{s}/min_time:0.500"], mine[f"blurFullFrame/{s}/min_time:0.500"]
        cp, cf = theirs[("patch", s)], theirs[("frame", s)]
        spreads["ours"] += [spread(p), spread(f)]
        spreads["OpenCV"] += [spread(cp), spread(cf)]
        print(f"  {s:8d}  {min(p):17.2f} ms {min(cp):7.2f} ms {min(cp) / min(p):6.2f}x"
              f"  {min(f):12.1f} ms {min(cf):7.1f} ms {min(cf) / min(f):6.2f}x")
    for who, values in spreads.items():
        values.sort()
        print(f"  noise, {who}: slowest round over fastest, median {values[len(values) // 2]:.0f} %,"
              f" worst {values[-1]:.0f} %")
    return {name: min(times) for name, times in mine.items()}


def blur(build, work):
    ensure("vips", "libvips-tools")
    ensure_module(SYSTEM_PYTHON, "cv2", "python3-opencv")
    binary = os.path.join(build, "bench", "blur", "bench_blur")
    subprocess.run([binary, "--write-inputs", work], check=True)
    shot = os.path.join(work, "screenshot.png")
    mine = blur_against_opencv(binary, shot)
    vips_env = dict(os.environ, VIPS_CONCURRENCY="1")
    patch19 = mine["blurPatch/19/min_time:0.500"]
    patch1 = mine["blurPatch/1/min_time:0.500"]
    full = mine["blurFullFrame/19/min_time:0.500"]

    # The peers get the patch with the same margin ours reads (4 sigma + 1).
    margin = 77
    x, y, w, h = PATCH
    region = (x - margin, y - margin, w + 2 * margin, h + 2 * margin)
    geometry = "%dx%d+%d+%d" % (region[2], region[3], region[0], region[1])
    v_region, v_full = os.path.join(work, "region.v"), os.path.join(work, "full.v")
    subprocess.run(["vips", "crop", shot, v_region] + [str(n) for n in region], check=True)
    subprocess.run(["vips", "copy", shot, v_full], check=True)
    m_region, m_full = os.path.join(work, "region.mpc"), os.path.join(work, "full.mpc")
    subprocess.run(["convert", shot, "-crop", geometry, "+repage", m_region], check=True)
    subprocess.run(["convert", shot, m_full], check=True)
    out_v, out_m = os.path.join(work, "out.v"), os.path.join(work, "out.mpc")

    print("blur, sigma 19, one thread")
    vips_start = best(["vips", "copy", v_region, out_v], env=vips_env)
    row("vips gaussblur, 1000x1000 patch + margin", best(
        ["vips", "gaussblur", v_region, out_v, "19"], env=vips_env), vips_start, patch19)
    im_start = best(["convert", "-limit", "thread", "1", m_region, out_m])
    row("ImageMagick -blur 0x19, patch + margin", best(
        ["convert", "-limit", "thread", "1", m_region, "-blur", "0x19", out_m], runs=1),
        im_start, patch19)
    vips_full_start = best(["vips", "copy", v_full, out_v], env=vips_env)
    row("vips gaussblur, whole 4K frame", best(
        ["vips", "gaussblur", v_full, out_v, "19"], env=vips_env), vips_full_start, full)
    print(f"  ours across strengths: sigma 1 {patch1:.1f} ms, sigma 19 {patch19:.1f} ms"
          f" (ratio {max(patch1, patch19) / min(patch1, patch19):.2f})")


def timed(args, env=None):
    start = time.perf_counter()
    subprocess.run(args, check=True, env=env, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000


def png(build, work):
    ensure("vips", "libvips-tools")
    binary = os.path.join(build, "bench", "png", "bench_png")
    subprocess.run([binary, "--write-inputs", work], check=True)
    env = dict(os.environ, VIPS_CONCURRENCY="1")
    names = ("screenshot", "photo")
    for name in names:
        source = os.path.join(work, name + ".png")
        subprocess.run(["vips", "copy", source, os.path.join(work, name + ".v")], check=True)
        subprocess.run(["convert", source, os.path.join(work, name + ".mpc")], check=True)

    # Ours (the defaults, and level 1 with adaptive filters, the defaults
    # before the level was picked by content), Qt's writer and vips pngsave
    # in interleaved rounds; the best of each.
    mine, size = {}, {}
    vips, vips_start = {n: [] for n in names}, {n: [] for n in names}
    out = os.path.join(work, "peer.png")
    for _ in range(ROUNDS):
        for run, b in ours_once(binary, "encodePng/[01]/[01]/2/|qtDefaultPng").items():
            mine.setdefault(run, []).append(b["real_time"])
            size[run] = b["bytes"]
        for name in names:
            v = os.path.join(work, name + ".v")
            vips[name].append(timed(["vips", "pngsave", v, out], env=env))
            vips_start[name].append(timed(["vips", "copy", v, os.path.join(work, "copy.v")],
                                          env=env))

    print(f"PNG encoding, 4K, one thread, best of {ROUNDS} interleaved rounds"
          " (ours: the defaults; before: level 1, adaptive filters)")
    for which, name in enumerate(names):
        key = f"encodePng/{which}/0/2/min_time:0.500"
        before = f"encodePng/{which}/1/2/min_time:0.500"
        qt = f"qtDefaultPng/{which}/min_time:0.500"
        me = min(mine[key])
        source = os.path.join(work, name + ".v")
        subprocess.run(["vips", "pngsave", source, out], check=True, env=env)
        vips_size = os.path.getsize(out)
        print(f" {name}: ours {me:.1f} ms, {size[key] / 1e6:.3f} MB;"
              f" before {min(mine[before]):.1f} ms, {size[before] / 1e6:.3f} MB"
              f" (time {me / min(mine[before]):.2f} of before, size {size[key] / size[before]:.2f})")
        print(f"  Qt default writer {min(mine[qt]):.1f} ms, {size[qt] / 1e6:.3f} MB"
              f" (time ratio {min(mine[qt]) / me:.1f}x, size ours/Qt {size[key] / size[qt]:.2f})")
        row("vips pngsave", min(vips[name]), min(vips_start[name]), me)
        print(f"    vips file {vips_size / 1e6:.3f} MB, size ours/vips {size[key] / vips_size:.3f};"
              f" noise (slowest round over fastest): ours {spread(mine[key]):.0f} %,"
              f" vips {spread(vips[name]):.0f} %")
        m = os.path.join(work, name + ".mpc")
        row("ImageMagick convert to PNG", best(
            ["convert", "-limit", "thread", "1", m, out], runs=1),
            best(["convert", "-limit", "thread", "1", m, os.path.join(work, "copy.mpc")]), me)
        print(f"    ImageMagick file {os.path.getsize(out) / 1e6:.3f} MB")

    mine = ours(binary, "renderScenePng")
    print("export of a 4K photo with 20 annotations and 3 blur patches, to PNG")
    subprocess.run(["convert", os.path.join(work, "photo.png"), os.path.join(work, "photo.mpc")],
                   check=True)
    with open(os.path.join(work, "scene_magick.args"), "rb") as f:
        args = [a.decode() for a in f.read().split(b"\0")]
    scene = mine["renderScenePng/min_time:0.500"]["real_time"]
    row("ImageMagick drawing and saving the scene",
        best(["convert", "-limit", "thread", "1"] + args, runs=1),
        best(["convert", "-limit", "thread", "1", args[0], os.path.join(work, "copy.mpc")]),
        scene)


def main():
    mode, build = sys.argv[1], sys.argv[2]
    ensure("convert", "imagemagick")
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    with tempfile.TemporaryDirectory() as work:
        {"blur": blur, "png": png}[mode](build, work)


if __name__ == "__main__":
    main()
