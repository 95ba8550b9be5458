"""More seeds than CI runs, on request (scripts/random-calls sets up the module to test):
    python3.11 -m random_calls [--seeds N] [--from S] [--jobs J] [--shrink SECONDS] [--out DIR]
Prints each failure as it comes, then the failures grouped by what failed, each group with its
seeds and a replay script cut down from one of them (the shortest); writes the same as summary.json
in the output folder."""

import argparse
import json
import os
import sys
import time

from . import Result, module_functions, run_seeds
from .generator import generate
from .shrink import shrink


def main():
    parser = argparse.ArgumentParser(prog="random-calls")
    parser.add_argument("--seeds", type=int, default=100, help="how many seeds (default 100)")
    parser.add_argument("--from", dest="start", type=int, default=1000, help="the first seed (default 1000)")
    parser.add_argument("--jobs", type=int, default=3, help="sequences at a time (default 3)")
    parser.add_argument("--shrink", type=float, default=0, help="seconds to cut down each failure (default 0)")
    parser.add_argument("--guard-callbacks", action="store_true",
                        help="every callback guarded against being entered again")
    parser.add_argument("--out", default="/tmp/random-calls", help="where the scripts go")
    args = parser.parse_args()

    seeds = list(range(args.start, args.start + args.seeds))
    functions = module_functions()
    began = time.monotonic()

    def progress(result):
        if result.failure is not None:
            print(f"FAILED seed {result.seed}: {result.failure.kind} ({result.failure.key}) "
                  f"at call {result.failure.last_call}", flush=True)

    guard = True if args.guard_callbacks else None
    results = run_seeds(seeds, args.out, jobs=args.jobs, functions=functions, progress=progress,
                        guard_callbacks=guard)
    failed = [r for r in results if r.failure is not None]
    groups = {}
    for result in failed:
        groups.setdefault((result.failure.kind, result.failure.key), []).append(result)
    summary = []
    print(f"\n{len(seeds)} seeds, {len(failed)} failed, in {time.monotonic() - began:.0f} s; "
          f"{len(groups)} kinds of failure")
    for (kind, key), members in sorted(groups.items(), key=lambda item: -len(item[1])):
        shortest = min(members, key=lambda r: len(open(r.script_path).read()))
        if args.shrink > 0:
            sequence = generate(shortest.seed, functions, guard_callbacks=guard)
            replay, _ = shrink(sequence, shortest.failure, args.out, args.shrink)
            replay_path = os.path.join(args.out, f"seed-{shortest.seed}-short.py")
            with open(replay_path, "w") as file:
                file.write(replay)
            shortest = Result(shortest.seed, shortest.failure, shortest.seconds, shortest.script_path,
                              replay_path, replay)
        print(f"\n== {kind} ({key}): {len(members)} seeds: {' '.join(str(r.seed) for r in members)}")
        print(shortest.report())
        summary.append({"kind": kind, "key": key, "seeds": [r.seed for r in members],
                        "replay": shortest.replay_path or shortest.script_path})
    with open(os.path.join(args.out, "summary.json"), "w") as file:
        json.dump(summary, file, indent=1)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
