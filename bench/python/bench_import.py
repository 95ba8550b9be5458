#!/usr/bin/python3.11
"""Import cost of the module against pycairo's, in the same run: each is imported in fresh
interpreters, one after the other in turn (so a change of machine load reaches both alike), and
the time of the import statement alone is taken inside each interpreter.

The module is imported headless (CORV_DISPLAY=headless): the toolkit starts, the hidden windows and
the process window are made, but no display is opened and nothing that only a display needs is
loaded. `import cairo` is what a pycairo program pays before its first call.

Run after a build: /usr/bin/python3.11 bench/python/bench_import.py [build-dir] [runs]
(default: $CORV_BUILD_DIR or build, 20 runs each). Reports the median (and the range) of each in
milliseconds of wall time and the ratio of the medians; the goal: the module's import at most 5x
pycairo's. Beside it, the median processor time the import statement took, summed over every thread
of the interpreter (the module starts its toolkit on threads of its own), which a loaded machine
disturbs less than the wall time.
"""

import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_DIR = os.path.join(ROOT, sys.argv[1] if len(sys.argv) > 1 else os.environ.get("CORV_BUILD_DIR", "build"))
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 20
MODULE_DIR = os.path.join(BUILD_DIR, "python")
GOAL = 5.0

TIMED = ("import time\n"
         "cpu = time.process_time()\n"
         "start = time.perf_counter()\n"
         "import {name}\n"
         "wall = time.perf_counter() - start\n"
         "print(wall * 1000, (time.process_time() - cpu) * 1000)")


def import_ms(name):
    """One fresh interpreter: milliseconds of `import name`, wall and processor time."""
    env = dict(os.environ, PYTHONPATH=MODULE_DIR, CORV_DISPLAY="headless")
    out = subprocess.run([sys.executable, "-c", TIMED.format(name=name)], env=env, capture_output=True,
                         text=True, check=True)
    wall, cpu = out.stdout.strip().splitlines()[-1].split()
    return float(wall), float(cpu)


def main():
    names = {"_pycorv (headless)": "_pycorv", "cairo": "cairo"}
    try:
        import_ms("cairo")
    except subprocess.CalledProcessError:
        print("pycairo is not installed: nothing to compare with")
        return 1
    samples = {label: [] for label in names}
    cpu = {label: [] for label in names}
    for _ in range(RUNS):
        for label, name in names.items():
            wall, used = import_ms(name)
            samples[label].append(wall)
            cpu[label].append(used)
    print(f"Import in a fresh interpreter (median of {RUNS} each, taken in turn; goal: at most {GOAL:g}x cairo):")
    for label, values in samples.items():
        print(f"  {label:22s} {statistics.median(values):7.1f} ms  (min {min(values):.1f}, max {max(values):.1f})"
              f"  processor {statistics.median(cpu[label]):.1f} ms")
    ratio = statistics.median(samples["_pycorv (headless)"]) / statistics.median(samples["cairo"])
    verdict = "met" if ratio <= GOAL else "missed"
    print(f"  ratio {ratio:.2f}x cairo: goal {verdict}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
