"""The process's resident size, and how much a run of failing calls grows it: for the tests that make
sure failures release everything they took, and for the memory tests run in interpreters of their own."""


def rss_kb():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * 4


def rss_mb():
    return rss_kb() / 1024


def growth_kb(calls, *, warm=20000, count=100000, after_each=lambda: None):
    """Runs the calls in turn (their exceptions ignored) warm times, then count times more; the growth
    of the resident size in kB over the second run."""
    def run(times):
        for i in range(times):
            try:
                calls[i % len(calls)]()
            except Exception:
                pass
            after_each()

    run(warm)
    before = rss_kb()
    run(count)
    return rss_kb() - before
