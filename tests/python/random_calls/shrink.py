"""Cuts a failing sequence down: drops units (and then the lines inside callbacks and threads) while
the script still fails the same way, within a time budget. A failure that comes only now and then
is tried a few times before a cut is refused."""

import os
import time

from .generator import Unit
from .runner import run_script, time_limit


class Shrinker:
    def __init__(self, sequence, failure, folder, budget_s):
        self.sequence, self.failure, self.folder = sequence, failure, folder
        self.deadline = time.monotonic() + budget_s
        self.runs = 0
        self.path = os.path.join(folder, f"shrink-{sequence.seed}.py")
        # A hang is tried once, for less than the full limit: a trial that hangs costs its limit.
        hang = failure.kind in ("time-out", "stuck wait")
        self.tries = 1 if hang else 2
        self.limit = min(time_limit(), 40.0) if hang else time_limit()

    def out_of_time(self):
        return time.monotonic() > self.deadline

    def fails(self, units):
        for _ in range(self.tries):
            if self.out_of_time():
                return False
            with open(self.path, "w") as file:
                file.write(self.sequence.script(units))
            self.runs += 1
            failure, _ = run_script(self.path, self.limit, self.folder)
            if self.failure.same(failure):
                return True
        return False

    def shrink(self):
        units = list(self.sequence.units[:-1])
        end = self.sequence.units[-1:]  # finish(): always kept
        chunk = max(1, len(units) // 2)
        while chunk >= 1 and not self.out_of_time():
            index, removed = 0, False
            while index < len(units) and not self.out_of_time():
                trial = units[:index] + units[index + chunk:]
                if self.fails(trial + end):
                    units, removed = trial, True
                else:
                    index += chunk
            if not removed:
                chunk //= 2
        units = self.shrink_bodies(units, end)
        return units + end

    def shrink_bodies(self, units, end):
        for position, unit in enumerate(units):
            if unit.body is None:
                continue
            body = list(unit.body)
            index = 0
            while index < len(body) and not self.out_of_time():
                trial = units[:position] + [Unit(unit.text, body[:index] + body[index + 1:])] + units[position + 1:]
                if self.fails(trial + end):
                    body = body[:index] + body[index + 1:]
                    units = trial
                else:
                    index += 1
        return units


def shrink(sequence, failure, folder, budget_s):
    """The shortest script found that still fails the same way, as (script text, runs made)."""
    shrinker = Shrinker(sequence, failure, folder, budget_s)
    units = shrinker.shrink()
    return sequence.script(units), shrinker.runs
