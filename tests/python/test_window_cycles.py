"""A long-running program's window cycle: a window with a button, a slider and an input box is made
and closed by the user, over and over. A closed window keeps its id and its record for the life of
the program; what a cycle costs must not grow with the windows closed before it. Runs in its own
interpreter, so the count of closed windows is the test's own."""

from conftest import run_python


def test_a_window_cycle_costs_no_more_after_hundreds_of_closed_windows():
    # The engine used to walk every kept record to find a window or control by its handle, many
    # times a cycle: the 700th cycle cost about five times the 50th, and more after every cycle.
    # A call that updates every window (as WindowGetEvent and WindowSetAutoUpdate do) updated the
    # closed ones too: 700 closed windows made it a hundred times dearer.
    result = run_python("""
        import time
        import _pycorv, _corvtest
        _corvtest.WaitIdle()
        live = _pycorv.NewWindow('live', width=200, height=100)
        def update_all():
            costs = []
            for _ in range(40):
                start = time.perf_counter()
                _pycorv.WindowSetAutoUpdate(live, 'on')
                costs.append(time.perf_counter() - start)
            return sorted(costs)[3] * 1000
        print('early_update', update_all())
        costs = []
        for n in range(700):
            start = time.perf_counter()
            window = _pycorv.NewWindow('cycle', width=320, height=200)
            _pycorv.WindowNewButton(window, 'OK', 10, 10)
            _pycorv.WindowNewSlider(window, 'Size', 10, 50, 150)
            _pycorv.WindowNewInputBox(window, 10, 100, 100)
            _corvtest.PressClose(window)
            costs.append(time.perf_counter() - start)
        assert _pycorv.WindowClosing(window)
        # The fourth-cheapest of 40 cycles: what a cycle costs when the machine's other work lets it.
        print('early', sorted(costs[10:50])[3] * 1000)
        print('late', sorted(costs[-40:])[3] * 1000)
        print('late_update', update_all())
    """, timeout=300)
    assert result.returncode == 0, result.stderr[-2000:]
    figures = {name: float(value) for name, value in (line.split() for line in result.stdout.splitlines())}
    assert figures["late"] <= 2 * figures["early"], result.stdout
    # A few microseconds each: a floor keeps the machine's jitter out of the comparison.
    assert figures["late_update"] <= 2 * figures["early_update"] + 0.05, result.stdout
