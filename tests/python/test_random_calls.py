"""Seeded random calls over every function of the module, as a careless or hostile program makes them
(the random_calls package says what a sequence holds). Each seed's sequence runs in a process of its
own with a time limit and fails on a signal, a time-out, a wait that does not end when what ends it
is done, a sanitizer report, a SystemError (in a call or a callback) or an end before its last call;
the failure names the seed, what failed and a replay script, cut down to a short one.

A fixed set of seeds runs here: CI_SEEDS on the plain module, SANITIZED_SEEDS (fewer: each takes
several times longer) when scripts/asan-python runs this file on the sanitized one. Seeds are
arbitrary: a range of consecutive ones, as many as the time budget of each run allows, less those
that meet a fault not yet mended (named where they are left out). Environment:
RANDOM_CALLS_SEEDS=N and RANDOM_CALLS_FROM=S run N seeds from S instead, RANDOM_CALLS_JOBS the
sequences run side by side (default 2), RANDOM_CALLS_SHRINK_S the seconds spent cutting down each
failure (default 120). scripts/random-calls runs many more."""

import os
import tempfile

import pytest

from random_calls import run_seeds
from random_calls.runner import sanitized

CI_SEEDS = range(1, 81)
SANITIZED_SEEDS = range(1, 17)


def seeds():
    if "RANDOM_CALLS_SEEDS" in os.environ:
        start = int(os.environ.get("RANDOM_CALLS_FROM", "1"))
        return range(start, start + int(os.environ["RANDOM_CALLS_SEEDS"]))
    return SANITIZED_SEEDS if sanitized() else CI_SEEDS


@pytest.fixture(scope="module")
def results():
    folder = tempfile.mkdtemp(prefix="random-calls-")
    found = run_seeds(list(seeds()), folder, jobs=int(os.environ.get("RANDOM_CALLS_JOBS", "2")),
                      shrink_budget_s=float(os.environ.get("RANDOM_CALLS_SHRINK_S", "120")))
    return {result.seed: result for result in found}


@pytest.mark.parametrize("seed", seeds())
def test_random_calls_end_with_answers_or_ordinary_exceptions(results, seed):
    result = results[seed]
    assert result.failure is None, result.report()
