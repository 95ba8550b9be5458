#!/usr/bin/python3.11
"""Timing of the Python module: the cost of a module call that does nothing, and import to ready.

Run after a build: /usr/bin/python3.11 bench/python/bench_module.py [build-dir]
(default: $CORV_BUILD_DIR or build). Reports medians. Goals: a call under 150 ns, import to ready
under 100 ms.
"""

import os
import statistics
import subprocess
import sys
import timeit

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_DIR = os.path.join(ROOT, sys.argv[1] if len(sys.argv) > 1 else os.environ.get("CORV_BUILD_DIR", "build"))
MODULE_DIR = os.path.join(BUILD_DIR, "python")
os.environ.setdefault("CORV_DISPLAY", "headless")
sys.path.insert(0, MODULE_DIR)


def call_cost_ns(statement, setup, number=1_000_000, repeat=9):
    times = timeit.repeat(statement, setup=setup, number=number, repeat=repeat)
    return statistics.median(times) / number * 1e9


def import_time_ms(pre_import, runs=15):
    code = (f"import time; {pre_import}\n"
            "start = time.perf_counter()\n"
            "import _pycorv\n"
            "print((time.perf_counter() - start) * 1000)")
    env = dict(os.environ, PYTHONPATH=MODULE_DIR)
    samples = []
    for _ in range(runs):
        out = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, check=True)
        samples.append(float(out.stdout.strip().splitlines()[-1]))
    return statistics.median(samples), min(samples), max(samples)


def main():
    import _corvtest  # noqa: F401  (starts the module before timing calls)

    setup = "import _pycorv, _corvtest"
    rows = [
        ("Canceled() (direct entry, no arguments)", call_cost_ns("_pycorv.Canceled()", setup)),
        ("SetDebug(0) (single-argument entry)", call_cost_ns("_pycorv.SetDebug(0)", setup)),
        ("dispatched call, no arguments", call_cost_ns("_corvtest.Noop()", setup)),
        ("dispatched call, three arguments", call_cost_ns("_corvtest.Noop(1, 2.5, 'x')", setup)),
        ("baseline: len(()) (a builtin doing nothing)", call_cost_ns("len(())", "")),
    ]
    print("Module call that does nothing (median of 9 x 1,000,000 calls; goal < 150 ns):")
    for name, ns in rows:
        print(f"  {name:48s} {ns:7.1f} ns")

    print("Import to ready (median of 15 fresh interpreters; goal < 100 ms):")
    for label, pre in [("numpy already imported", "import numpy"), ("fresh interpreter (numpy loads only when used)", "pass")]:
        median, low, high = import_time_ms(pre)
        print(f"  {label:48s} {median:7.1f} ms  (min {low:.1f}, max {high:.1f})")


if __name__ == "__main__":
    main()
