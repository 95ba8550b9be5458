"""Runs a replay script in a process of its own and tells whether it failed, and how: a signal, a
time-out, a wait that never ended, a sanitizer report, a SystemError (in a call or in a callback),
or an end before its last call. Ordinary exceptions and warnings are answers, not failures."""

import os
import re
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "AddressSanitizer:DEADLYSIGNAL",
                   "ERROR: LeakSanitizer", "WARNING: AddressSanitizer failed to allocate")


def sanitized():
    return os.environ.get("CORV_SANITIZED") == "address"


def module_dir():
    return os.path.join(ROOT, os.environ.get("CORV_BUILD_DIR", "build"), "python")


def time_limit():
    """Seconds a sequence may take: generous, since a loaded machine must not fail a good run."""
    default = 300 if sanitized() else 60
    return float(os.environ.get("RANDOM_CALLS_TIME_LIMIT", default))


def stuck_limit():
    return float(os.environ.get("RANDOM_CALLS_STUCK_S", 90 if sanitized() else 20))


class Failure:
    """What went wrong: kind (signal, time-out, stuck, sanitizer, SystemError, early end), a key that
    tells one fault from another for shrinking, and the lines that show it."""

    def __init__(self, kind, key, detail, last_call):
        self.kind, self.key, self.detail, self.last_call = kind, key, detail, last_call

    def same(self, other):
        return other is not None and (self.kind, self.key) == (other.kind, other.key)

    def __str__(self):
        return f"{self.kind} ({self.key}) at call {self.last_call}\n{self.detail}"


def last_call(stderr):
    found = re.findall(r"^\[call ([^\]]+)\]", stderr, re.M)
    return found[-1] if found else "?"


def _sanitizer(stderr):
    index = min((stderr.find(mark) for mark in SANITIZER_MARKS if mark in stderr), default=-1)
    if index < 0:
        return None
    start = stderr.rfind("\n", 0, index) + 1
    lines = stderr[start:].splitlines()[:40]
    first = lines[0]
    match = re.search(r"runtime error: ([a-z -]+)", first) or \
        re.search(r"AddressSanitizer: ([\w-]+)", "\n".join(lines[:3]))
    what = match.group(1).strip() if match else first[:60]
    # The first frame in the project's own code (not the sanitizer's or the C library's).
    frame = next((re.sub(r"^\s*#\d+ 0x[0-9a-f]+ in ", "", line) for line in lines
                  if re.match(r"\s*#\d+ ", line) and "/work/" in line), "")
    if not frame and ":" in first and "runtime error" in first:
        frame = first.split(": runtime error")[0]
    frame = frame.replace("(anonymous namespace)::", "")
    where = re.sub(r"\(.*", "", frame.split(" ")[0]) if frame else ""
    # A thread whose stack ran out fails wherever it was: what shows it is the event callback
    # entered again and again on that stack.
    if sum("EventCallbackTrampoline" in line for line in stderr[start:].splitlines()[:400]) >= 3:
        where = "the event callback entered again and again"
    return Failure("sanitizer", f"{what} in {where}", "\n".join(lines[:25]), last_call(stderr))


def crashed_in(stderr, script):
    """The module function the crashing thread was in, from the Python stacks faulthandler wrote
    ('?' when there are none: a thread whose stack ran out gets no report)."""
    block = stderr.split("Current thread", 1)
    if len(block) < 2:
        return "no Python stack"
    lines = script.splitlines()
    for number in re.findall(r'File "[^"]+", line (\d+) in <lambda>', block[1].split("\n\n", 1)[0]):
        index = int(number) - 1
        if 0 <= index < len(lines):
            called = re.search(r"lambda: (?:[A-Z]\.)?(\w+)\(", lines[index])
            if called:
                return called.group(1)
    return "?"


def calls_in_flight(stderr, script):
    """The module calls every thread was in when the Python stacks were written (a hang's key)."""
    lines = script.splitlines()
    found = set()
    for block in stderr.split("\n\n"):
        if "Thread 0x" not in block and "Current thread" not in block:
            continue
        numbers = re.findall(r'line (\d+) in <lambda>', block)
        if numbers and 0 < int(numbers[0]) <= len(lines):
            called = re.search(r"lambda: (?:[A-Z]\.)?(\w+)\(", lines[int(numbers[0]) - 1])
            if called:
                found.add(called.group(1))
    return " + ".join(sorted(found)) or "no call in flight"


def classify(returncode, stderr, timed_out, script=""):
    report = _sanitizer(stderr)
    if report is not None:
        return report
    calls = last_call(stderr)
    tail = "\n".join(stderr.splitlines()[-30:])
    if timed_out:
        return Failure("time-out", calls_in_flight(stderr, script), tail, calls)
    stuck = re.search(r"RANDOM-CALLS STUCK at call (\S+): .*", stderr)
    if stuck:
        what = re.search(r"after (\w+) began", stuck.group(0))
        return Failure("stuck wait", what.group(1) if what else "?", stuck.group(0) + "\n" + tail, stuck.group(1))
    if returncode < 0:
        name = signal.Signals(-returncode).name
        return Failure("signal", f"{name} in {crashed_in(stderr, script)}", tail, calls)
    errors = re.findall(r"RANDOM-CALLS SystemError (?:at call (\S+)|in a callback): (.*)", stderr)
    if errors or "SystemError" in stderr:
        where, message = errors[0] if errors else ("?", "SystemError in the output")
        key = re.sub(r"\d+", "N", message)[:80]
        return Failure("SystemError", key, message, where or "callback")
    if "RANDOM-CALLS DONE" not in stderr:
        return Failure("early end", f"exit {returncode}", tail, calls)
    if returncode != 0:
        return Failure("exit", f"exit {returncode}", tail, calls)
    return None


def run_script(path, limit=None, folder=None):
    """Runs the script; returns (Failure or None, seconds taken)."""
    folder = folder or os.path.dirname(path)
    env = dict(os.environ)
    env["PYTHONPATH"] = module_dir()
    env["CORV_DISPLAY"] = "headless"
    env["RANDOM_CALLS_STUCK_S"] = str(stuck_limit())
    env.pop("CORV_SNAPSHOT_DIR", None)
    limit = limit or time_limit()
    out_path, err_path = path + ".out", path + ".err"
    start = time.monotonic()
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        process = subprocess.Popen([sys.executable, path], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=err, start_new_session=True)
        if not sanitized():
            _limit_memory(process.pid)
        timed_out = False
        try:
            process.wait(limit)
        except subprocess.TimeoutExpired:
            timed_out = True
            _signal_group(process, signal.SIGUSR1)  # the threads' Python stacks, then the end
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                pass
            _signal_group(process, signal.SIGKILL)
            process.wait()
    with open(err_path, "rb") as err:
        stderr = err.read().decode("utf-8", "replace")
    with open(path) as file:
        script = file.read()
    return classify(process.returncode, stderr, timed_out, script), time.monotonic() - start


def _signal_group(process, number):
    try:
        os.killpg(process.pid, number)
    except ProcessLookupError:
        pass


def _limit_memory(pid):
    """A runaway size fails as MemoryError, not by taking the machine. Set from outside once the
    process runs (a preexec_fn is not safe in a parent with threads, as the test process is); the
    sanitized module has its own limits (ASan reserves its shadow as address space)."""
    import resource
    limit = 8 << 30
    try:
        resource.prlimit(pid, resource.RLIMIT_AS, (limit, limit))
    except (ProcessLookupError, PermissionError):
        pass
