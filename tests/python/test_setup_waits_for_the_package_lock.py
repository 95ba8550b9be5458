"""Set-up beside another package install: apt-get is retried while the package lock is held, with a
word about the wait, and gives up with a clear message when the lock stays held too long. A stand-in
apt-get plays the other install; nothing is installed."""

import os
import stat
import subprocess
import time

from conftest import ROOT

WAITING = os.path.join(ROOT, "scripts", "apt-get-waiting")
LOCKED = ("E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)\n"
          "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process "
          "using it?\n")


def stand_in(tmp_path, locked_runs, other_error=False):
    """An apt-get that finds the lock held on its first locked_runs runs, then succeeds (or fails with
    another error); each run's arguments go to calls.txt."""
    calls = tmp_path / "calls.txt"
    script = tmp_path / "apt-get"
    script.write_text(f"""#!/usr/bin/env bash
echo "$*" >> {calls}
runs=$(wc -l < {calls})
if (( runs <= {locked_runs} )); then printf '%s' '{LOCKED}' >&2; exit 100; fi
{"echo 'E: Unable to locate package nothere' >&2; exit 100" if other_error else "echo installed"}
""")
    script.chmod(script.stat().st_mode | stat.S_IEXEC)
    return script, calls


def run(script, wait=60):
    env = dict(os.environ, APT_GET=str(script), SETUP_LOCK_WAIT=str(wait), SETUP_LOCK_POLL="0.2")
    return subprocess.run([WAITING, "install", "-y", "thing"], env=env, capture_output=True, text=True,
                          timeout=60)


def test_a_held_lock_is_waited_for_and_the_install_then_runs(tmp_path):
    script, calls = stand_in(tmp_path, locked_runs=3)
    done = run(script)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "installed\n"
    assert calls.read_text().splitlines() == ["install -y thing"] * 4
    # The wait is said once, with who holds the lock; apt's own lock errors are not repeated.
    assert done.stderr.count("waiting for it") == 1
    assert "held by process 4242 (apt-get)" in done.stderr and "E: Could not get lock" not in done.stderr


def test_a_lock_held_too_long_fails_with_a_clear_message(tmp_path):
    script, _ = stand_in(tmp_path, locked_runs=10**6)
    started = time.monotonic()
    done = run(script, wait=1)
    assert done.returncode == 100
    assert time.monotonic() - started < 20
    assert "still holds the package lock after 1 s" in done.stderr
    assert "E: Could not get lock" in done.stderr  # apt's own words, once, at the end


def test_other_failures_are_not_retried(tmp_path):
    script, calls = stand_in(tmp_path, locked_runs=0, other_error=True)
    done = run(script)
    assert done.returncode == 100 and "Unable to locate package nothere" in done.stderr
    assert len(calls.read_text().splitlines()) == 1 and "waiting" not in done.stderr
