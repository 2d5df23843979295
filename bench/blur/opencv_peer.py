"""OpenCV's GaussianBlur on one thread, timed in-process, for compare_peers.py.

Run by the system interpreter, where python3-opencv lives:
  opencv_peer.py PICTURE X Y W H SIGMA...
Prints JSON {"patch": {sigma: ms}, "frame": {sigma: ms}}: for each sigma the
best single call over at least 0.2 s (and at least two calls) on the W x H
patch at X, Y (a contiguous copy, so OpenCV replicates its own border, the
least work for that output) and on the whole picture, four channels like ours.
"""
import json
import sys
import time

import cv2


def best_call(image, sigma):
    times = []
    start = time.perf_counter()
    while len(times) < 2 or time.perf_counter() - start < 0.2:
        t = time.perf_counter()
        cv2.GaussianBlur(image, (0, 0), sigma, borderType=cv2.BORDER_REPLICATE)
        times.append((time.perf_counter() - t) * 1000)
    return min(times)


def main():
    cv2.setNumThreads(1)
    picture = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED)
    if picture.shape[2] == 3:
        picture = cv2.cvtColor(picture, cv2.COLOR_BGR2BGRA)
    x, y, w, h = (int(v) for v in sys.argv[2:6])
    patch = picture[y:y + h, x:x + w].copy()
    sigmas = [float(s) for s in sys.argv[6:]]
    print(json.dumps({"patch": {s: best_call(patch, s) for s in sigmas},
                      "frame": {s: best_call(picture, s) for s in sigmas}}))


if __name__ == "__main__":
    main()
