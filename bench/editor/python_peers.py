"""PIL and OpenCV decoding image files, timed in-process, for compare_peers.py.

Run by the system interpreter, where python3-pil and python3-opencv live:
  python_peers.py FILE...
Prints JSON {file: {"PIL": ms, "OpenCV": ms}}: for each file the best full
decode over at least 1 s (and at least three decodes), OpenCV on one thread.
"""
import json
import sys
import time

import cv2
from PIL import Image


def best(decode):
    times = []
    start = time.perf_counter()
    while len(times) < 3 or time.perf_counter() - start < 1.0:
        t = time.perf_counter()
        decode()
        times.append((time.perf_counter() - t) * 1000)
    return min(times)


def pil_decode(path):
    with Image.open(path) as image:
        image.load()


def main():
    cv2.setNumThreads(1)
    result = {}
    for path in sys.argv[1:]:
        result[path] = {
            "PIL": best(lambda: pil_decode(path)),
            "OpenCV": best(lambda: cv2.imread(path, cv2.IMREAD_UNCHANGED)),
        }
    print(json.dumps(result))


if __name__ == "__main__":
    main()
