#!/usr/bin/python3.11
"""Window settings and controls from Python: the cost of a drawing-state setter, a scene of 50
circles drawn under a rotation set once against the same scene unrotated, and filling a list box
with 10,000 items. Medians of several rounds.

Run after a build: /usr/bin/python3.11 bench/python/bench_settings.py [build-dir]
(default: $CORV_BUILD_DIR or build). Goals: a setter under 1 us a call; the rotated scene at most
1.1x the unrotated one; 10,000 list items under 50 ms.
"""

import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bench_module  # noqa: E402,F401  (puts the build's module folder on sys.path, headless display)

import _pycorv as corv  # noqa: E402

ROUNDS = 9


def median_seconds(work, repeat=1):
    samples = []
    for _ in range(ROUNDS):
        start = time.perf_counter()
        for _ in range(repeat):
            work()
        samples.append((time.perf_counter() - start) / repeat)
    return statistics.median(samples)


def setter_us(w):
    calls = 20000
    results = {}
    for name, call in [("WindowSetPenSize", lambda: corv.WindowSetPenSize(w, 3)),
                       ("DrawSetDrawOpacity", lambda: corv.DrawSetDrawOpacity(w, 200))]:
        def run(call=call):
            for _ in range(calls):
                call()
        results[name] = median_seconds(run) / calls * 1e6
    return results


def scene(w):
    for i in range(50):
        corv.WindowDrawCircle(w, 60 + (i * 37) % 680, 60 + (i * 53) % 480, 30, (200, 40, 40), False)


def rotated_ratio(w):
    # The two scenes take turns within each round so that load changes reach both alike.
    plain, turned = [], []
    for _ in range(ROUNDS * 3):
        corv.DrawResetTransform(w)
        start = time.perf_counter()
        scene(w)
        plain.append(time.perf_counter() - start)
        corv.DrawTranslateTransform(w, 400, 300)
        corv.DrawRotateTransform(w, 30)
        corv.DrawTranslateTransform(w, -400, -300)
        start = time.perf_counter()
        scene(w)
        turned.append(time.perf_counter() - start)
    corv.DrawResetTransform(w)
    return statistics.median(plain) * 1e3, statistics.median(turned) * 1e3


def list_fill_ms(w):
    text = "\n".join(f"item {i}" for i in range(10000))
    samples = []
    for _ in range(5):
        box = corv.WindowNewListbox(w, 10, 10, "", width=200, height=300)
        start = time.perf_counter()
        corv.ListboxAddItem(box, text)
        samples.append(time.perf_counter() - start)
        assert corv.ListboxGetNumItems(box) == 10000
    return statistics.median(samples) * 1e3


def main():
    w = corv.NewWindow("bench settings", width=800, height=600)
    corv.WindowSetAutoUpdate(w, "off")
    corv.WindowCls(w, "black")
    for name, us in setter_us(w).items():
        print(f"{name:24s} {us:8.3f} us/call   (goal < 1 us)")
    plain, turned = rotated_ratio(w)
    print(f"50 circles r=30 unrotated {plain:8.3f} ms, rotated {turned:8.3f} ms, ratio {turned / plain:5.2f}"
          "   (goal <= 1.1)")
    lists = corv.NewWindow("bench lists", width=400, height=400)
    print(f"ListboxAddItem 10,000 items {list_fill_ms(lists):8.2f} ms   (goal < 50 ms)")


if __name__ == "__main__":
    main()
