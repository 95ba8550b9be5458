"""Seeded random calls over every function of the module, as a careless or hostile program would
make them, each sequence in a process of its own with a time limit (see generator.py for what a
sequence holds and prelude.py for how its script runs). run_seeds() runs seeds side by side and
gives back, for each failed seed, a report with the seed, what failed, and a replay script (cut
down to a short one when a shrink budget is given)."""

import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from .generator import generate
from .runner import module_dir, run_script
from .shrink import shrink


def module_functions():
    """The names of the module's functions, read from its method table in a fresh process."""
    code = ("import json, _pycorv\n"
            "print(json.dumps(sorted(n for n in dir(_pycorv) if type(getattr(_pycorv, n)).__name__ "
            "== 'builtin_function_or_method')))")
    env = dict(os.environ, PYTHONPATH=module_dir(), CORV_DISPLAY="headless")
    result = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True,
                            stdin=subprocess.DEVNULL, timeout=120, check=True)
    return json.loads(result.stdout.strip().splitlines()[-1])


class Result:
    def __init__(self, seed, failure, seconds, script_path, replay_path=None, replay=None):
        self.seed, self.failure, self.seconds = seed, failure, seconds
        self.script_path, self.replay_path, self.replay = script_path, replay_path, replay

    def report(self):
        text = [f"seed {self.seed}: {self.failure.kind} ({self.failure.key}), last call {self.failure.last_call}",
                self.failure.detail.rstrip(), f"replay script: {self.script_path}"]
        if self.replay_path:
            body = self.replay.split("# ---- end of the run-time; the calls follow.\n", 1)[-1]
            text += [f"shortened replay (with the same run-time at its head): {self.replay_path}", body.rstrip()]
        text.append(f"run it: PYTHONPATH={module_dir()} CORV_DISPLAY=headless {sys.executable} "
                    f"{self.replay_path or self.script_path}")
        return "\n".join(text)


def run_seed(seed, functions, folder, shrink_budget_s=0, guard_callbacks=None):
    sequence = generate(seed, functions, guard_callbacks=guard_callbacks)
    path = os.path.join(folder, f"seed-{seed}.py")
    with open(path, "w") as file:
        file.write(sequence.script())
    failure, seconds = run_script(path)
    if failure is None or shrink_budget_s <= 0:
        return Result(seed, failure, seconds, path)
    replay, _ = shrink(sequence, failure, folder, shrink_budget_s)
    replay_path = os.path.join(folder, f"seed-{seed}-short.py")
    with open(replay_path, "w") as file:
        file.write(replay)
    return Result(seed, failure, seconds, path, replay_path, replay)


def run_seeds(seeds, folder, jobs=2, shrink_budget_s=0, functions=None, progress=None, guard_callbacks=None):
    """Runs the seeds, jobs at a time; returns their Results in seed order."""
    functions = functions or module_functions()
    os.makedirs(folder, exist_ok=True)

    def one(seed):
        result = run_seed(seed, functions, folder, shrink_budget_s, guard_callbacks)
        if progress:
            progress(result)
        return result

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(one, seeds))
